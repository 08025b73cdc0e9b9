#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages ZAL and its tests need (only those missing), the FHIR schema and
# the npm tools of the tests, then configures and builds it.
# Usage: scripts/setup.sh [build-dir]. Safe to run again: it does only what is left to do.
# The build is the `default` preset's (build/default), in the folder given if there is one.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${1:-"$ROOT/build/default"}

"$ROOT/scripts/install-deps.sh"
# HL7's FHIR schema, which the tests of the FHIR export validate against.
"$ROOT/scripts/fetch-fhir-schema.sh"
# The npm test tools: the two forms renderers of the round trips (LHC-Forms; the Smart Forms
# renderer, bundled into its page), SDC's population, puppeteer-core, and the FHIR validators.
for tools in lforms smartforms validators; do
    "$ROOT/scripts/fetch-npm-tools.sh" "$tools"
done

if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    cmake -S "$ROOT" --preset default -B "$BUILD_DIR"
fi
cmake --build "$BUILD_DIR"
