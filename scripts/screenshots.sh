#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the screenshot tool and renders the README pictures into docs/, headless.
# Usage: scripts/screenshots.sh [build-dir]; by default the `default` preset's build, the one of
# scripts/run.sh.
# Needs the packages of scripts/setup.sh (fonts-liberation2 among them: the pictures depend on the
# fonts installed).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${1:-"$ROOT/build/default"}

if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    cmake -S "$ROOT" --preset default -B "$BUILD_DIR"
fi
cmake --build "$BUILD_DIR" --target zal_screenshots

RUNTIME_DIR=$(mktemp -d)
trap 'rm -rf "$RUNTIME_DIR"' EXIT
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$RUNTIME_DIR" LC_ALL=C.UTF-8 \
    "$BUILD_DIR/tools/zal_screenshots" "$ROOT/docs"
