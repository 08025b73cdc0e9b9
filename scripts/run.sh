#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up what is missing, builds and starts ZAL (the `default` preset's build, build/default).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR="$ROOT/build/default"
"$ROOT/scripts/setup.sh" "$BUILD_DIR"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting ZAL on a virtual X server (xvfb-run)." >&2
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$BUILD_DIR/zal" "$@"
fi
exec "$BUILD_DIR/zal" "$@"
