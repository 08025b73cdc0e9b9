#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up what is missing, builds ZAL and runs every test headless: the `default` preset's build
# and tests (build/default).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
cd "$ROOT"
exec ctest --preset default -j "$(nproc)"
