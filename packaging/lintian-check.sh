#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a configured and built tree, then fails on any lintian error or
# warning (informational tags are printed but pass).
# Usage: lintian-check.sh <cpack> <build-dir> <work-dir>
set -eu
CPACK=$1
BUILD_DIR=$2
WORK_DIR=$3

rm -rf "$WORK_DIR"
mkdir -p "$WORK_DIR"
if ! "$CPACK" --config "$BUILD_DIR/CPackConfig.cmake" -G DEB -B "$WORK_DIR" >"$WORK_DIR/cpack.log" 2>&1
then
    cat "$WORK_DIR/cpack.log" >&2
    exit 1
fi
for deb in "$WORK_DIR"/*.deb; do
    lintian --fail-on error,warning --display-info "$deb"
done
