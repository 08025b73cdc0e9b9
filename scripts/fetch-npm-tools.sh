#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the npm test tools of one folder of tests/exchange, as its lock file pins them, into
# build/downloads/<tools>: `npm ci` without install scripts, from the registry alone. A folder with
# a build.mjs then builds its page with the tools just installed (the Smart Forms renderer is
# bundled into one static script). Does nothing when they are there for this lock file and page.
#   lforms       LHC-Forms, SDC's population and puppeteer-core (the first forms round trip)
#   smartforms   the Smart Forms renderer, React, SDC's population, esbuild and puppeteer-core
#   validators   @medplum/core and its R4 definitions, HL7's fhirpath, @medplum/fhir-router
# Usage: scripts/fetch-npm-tools.sh [--print-path] TOOLS [folder]
#   --print-path   prints the node_modules folder the tests read, and installs nothing: the tests'
#                  build asks here, so the path is written in this script alone
set -eu

PRINT_PATH=false
if [ "${1:-}" = "--print-path" ]; then
    PRINT_PATH=true
    shift
fi
TOOLS_NAME=${1:?"usage: $0 [--print-path] lforms|smartforms|validators [folder]"}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
TOOLS="$ROOT/tests/exchange/$TOOLS_NAME"
if [ ! -f "$TOOLS/package-lock.json" ]; then
    echo "$0: no npm tools named $TOOLS_NAME (tests/exchange/$TOOLS_NAME/package-lock.json)" >&2
    exit 2
fi
DEST=${2:-"$ROOT/build/downloads/$TOOLS_NAME"}
if $PRINT_PATH; then
    echo "$DEST/node_modules"
    exit 0
fi

# What the installed tools were made from: the lock file, and the page and its build script.
STAMP="$DEST/node_modules/.zal-lock.sha256"
SUM=$(cd "$TOOLS" && cat package-lock.json $(ls build.mjs page.jsx 2>/dev/null) | sha256sum | cut -d' ' -f1)
if [ -f "$STAMP" ] && [ "$(cat "$STAMP")" = "$SUM" ]; then
    exit 0
fi
for tool in npm node; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is needed to install the test tools of tests/exchange/$TOOLS_NAME" \
            "(install Debian's packages npm and nodejs: scripts/install-deps.sh)" >&2
        exit 1
    fi
done

echo "Installing the npm tools of tests/exchange/$TOOLS_NAME into $DEST"
mkdir -p "$DEST"
rm -f "$STAMP"
cp "$TOOLS/package.json" "$TOOLS/package-lock.json" "$DEST/"
(cd "$DEST" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --silent)
if [ -f "$TOOLS/build.mjs" ]; then
    node "$TOOLS/build.mjs" "$DEST"
fi
echo "$SUM" >"$STAMP"
