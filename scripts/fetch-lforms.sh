#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the npm tools of the forms round trip (tests/exchange/lforms): LHC-Forms, the FHIR
# Questionnaire renderer record systems embed, and puppeteer-core, which drives Debian's chromium
# (it downloads no browser). `npm ci` installs them as the lock file pins them, without their
# install scripts. Does nothing when they are there for this lock file.
# Usage: scripts/fetch-lforms.sh [--print-path] [folder]    (default: build/downloads/lforms)
#   --print-path   prints the node_modules folder the test reads, and installs nothing: the
#                  tests' build asks here, so the path is written in this script alone
set -eu

PRINT_PATH=false
if [ "${1:-}" = "--print-path" ]; then
    PRINT_PATH=true
    shift
fi
ROOT=$(cd "$(dirname "$0")/.." && pwd)
DEST=${1:-"$ROOT/build/downloads/lforms"}
TOOLS="$ROOT/tests/exchange/lforms"
if $PRINT_PATH; then
    echo "$DEST/node_modules"
    exit 0
fi

STAMP="$DEST/node_modules/.zal-lock.sha256"
LOCK_SUM=$(sha256sum "$TOOLS/package-lock.json" | cut -d' ' -f1)
if [ -f "$STAMP" ] && [ "$(cat "$STAMP")" = "$LOCK_SUM" ]; then
    exit 0
fi
if ! command -v npm >/dev/null 2>&1; then
    echo "npm is needed to install lforms and puppeteer-core (install Debian's package npm)" >&2
    exit 1
fi

echo "Installing lforms and puppeteer-core into $DEST"
mkdir -p "$DEST"
cp "$TOOLS/package.json" "$TOOLS/package-lock.json" "$DEST/"
(cd "$DEST" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --silent)
echo "$LOCK_SUM" >"$STAMP"
