#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the README pictures into docs/, headless, when asked: nothing else writes them (the
# form of LHC-Forms through the forms round trip of tests/exchange/forms).
# Usage: scripts/screenshots.sh [build-dir]
#            the Linux pictures, by the screenshot tool of the build (by default the `default`
#            preset's, the one of scripts/run.sh), which is built first
#        scripts/screenshots.sh --windows
#            docs/windows.png, the installed zal.exe under Wine: scripts/windows.sh runs, its
#            check installed_program_starts captures the window into its work folder (in build/),
#            and the picture is taken from there only when every check passed
# Needs the packages of scripts/setup.sh (fonts-liberation2 among them: the pictures depend on the
# fonts installed).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" = "--windows" ]; then
    "$ROOT/scripts/windows.sh"
    cp "$ROOT/build/windows/checks/windows.png" "$ROOT/docs/windows.png"
    echo "docs/windows.png written"
    exit 0
fi

BUILD_DIR=${1:-"$ROOT/build/default"}

if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    cmake -S "$ROOT" --preset default -B "$BUILD_DIR"
fi
cmake --build "$BUILD_DIR" --target zal_screenshots zal

RUNTIME_DIR=$(mktemp -d)
trap 'rm -rf "$RUNTIME_DIR"' EXIT
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$RUNTIME_DIR" LC_ALL=C.UTF-8 \
    "$BUILD_DIR/tools/zal_screenshots" "$ROOT/docs"
# The Questionnaire as a record system shows it: LHC-Forms in headless chromium, filled for the
# forms round trip's first patient.
"$ROOT/scripts/fetch-lforms.sh"
node "$ROOT/tests/exchange/forms/roundtrip.mjs" --renderer lforms --zal "$BUILD_DIR/zal" \
    --modules "$("$ROOT/scripts/fetch-lforms.sh" --print-path)" --out "$RUNTIME_DIR/lforms" \
    --only-screenshot "$ROOT/docs/questionnaire-lhc-forms.png"
