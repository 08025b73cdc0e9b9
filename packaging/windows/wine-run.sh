#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# CTest's emulator for the test programs of a Windows build: runs one under Wine, in the build's
# own prefix, with the environment of wine-env.sh.
# Usage: wine-run.sh <build dir> <Qt prefix> <program.exe> [argument...]
set -eu
# shellcheck source=packaging/windows/wine-env.sh
. "$(dirname "$0")/wine-env.sh"
wine_env "$1/wineprefix"
wine_build_env "$1" "$2"
shift 2
exec wine "$@"
