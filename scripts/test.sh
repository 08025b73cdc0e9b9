#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up what is missing, builds ZAL and runs every test headless.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR="$ROOT/build/default"
"$ROOT/scripts/setup.sh" "$BUILD_DIR"
export QT_QPA_PLATFORM=offscreen
exec ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
