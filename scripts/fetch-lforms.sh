#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the npm tools of the LHC-Forms round trip (tests/exchange/lforms): LHC-Forms, SDC's
# population and puppeteer-core, which drives Debian's chromium (it downloads no browser).
# Usage: scripts/fetch-lforms.sh [--print-path] [folder]    (default: build/downloads/lforms)
# The work is scripts/fetch-npm-tools.sh's, which also installs the other round trip's and the
# validators' tools.
set -eu
if [ "${1:-}" = "--print-path" ]; then
    shift
    exec "$(dirname "$0")/fetch-npm-tools.sh" --print-path lforms "$@"
fi
exec "$(dirname "$0")/fetch-npm-tools.sh" lforms "$@"
