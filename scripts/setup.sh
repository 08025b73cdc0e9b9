#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages ZAL and its tests need (only those missing) and the FHIR schema of
# the tests, then configures and builds it.
# Usage: scripts/setup.sh [build-dir]. Safe to run again: it does only what is left to do.
# The build is the `default` preset's (build/default), in the folder given if there is one.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${1:-"$ROOT/build/default"}

"$ROOT/scripts/install-deps.sh"
# HL7's FHIR schema, which the tests of the FHIR export validate against.
"$ROOT/scripts/fetch-fhir-schema.sh"
# LHC-Forms and puppeteer-core, with which the forms round trip renders the Questionnaire.
"$ROOT/scripts/fetch-lforms.sh"

if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    cmake -S "$ROOT" --preset default -B "$BUILD_DIR"
fi
cmake --build "$BUILD_DIR"
