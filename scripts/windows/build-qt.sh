#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt 6.4.2 for x86_64-w64-mingw32 from Debian's qt6-base source, once, into a cache outside
# the work tree: ${XDG_CACHE_HOME:-~/.cache}/zal/qt-6.4.2-mingw64-<key>, where the key is a hash of
# the Debian source version, the configure options, the toolchain file and our patches. A later run
# with the same key reuses the cache. The prefix is moved into place only once Qt is installed
# whole, so a broken or interrupted build is never taken for a finished one.
# Prints the prefix as its last line. Environment: ZAL_QT_JOBS (default 2), ZAL_CACHE_DIR.
# Usage: build-qt.sh [--print-prefix]   (--print-prefix: print where the cache is, build nothing)
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
QT_VERSION=6.4.2
CACHE=${ZAL_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zal}
JOBS=${ZAL_QT_JOBS:-2}
TOOLCHAIN=$ROOT/cmake/mingw-w64-x86_64.cmake
PATCHES=$ROOT/packaging/windows/qt-patches

# Only Core, Gui, Widgets, PrintSupport, Test and their plugins. Debian's +dfsg source has no
# wintab and no sqlite (tablet events and SQL off); Debian's cross patch turns androiddeployqt on;
# FEATURE_opengl=OFF alone leaves dynamic OpenGL on, INPUT_opengl=no does not; direct2d stays on
# because PrintSupport and the windows platform plugin use the DirectWrite engine it brings.
CONFIGURE_OPTIONS="-DCMAKE_BUILD_TYPE=Release
-DQT_HOST_PATH=/usr
-DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
-DQT_BUILD_EXAMPLES=OFF
-DQT_BUILD_TESTS=OFF
-DFEATURE_pkg_config=OFF
-DINPUT_opengl=no
-DFEATURE_opengl=OFF
-DFEATURE_vulkan=OFF
-DFEATURE_dbus=OFF
-DFEATURE_sql=OFF
-DFEATURE_network=OFF
-DFEATURE_concurrent=OFF
-DFEATURE_xml=OFF
-DFEATURE_tabletevent=OFF
-DFEATURE_androiddeployqt=OFF
-DFEATURE_direct2d=ON
-DFEATURE_testlib=ON
-DFEATURE_printsupport=ON"

mkdir -p "$CACHE/src"
cd "$CACHE/src"
if [ -z "$(find . -maxdepth 1 -name "qt6-base_$QT_VERSION*.dsc")" ]; then
    echo "Fetching Debian's qt6-base source" >&2
    apt-get source --download-only "qt6-base=$QT_VERSION+dfsg-10" >&2
fi
DSC=$(find "$CACHE/src" -maxdepth 1 -name "qt6-base_$QT_VERSION*.dsc" | sort | tail -n 1)

KEY=$( (
    basename "$DSC"
    printf '%s\n' "$CONFIGURE_OPTIONS"
    cat "$TOOLCHAIN"
    cat "$PATCHES"/*.patch 2>/dev/null || true
) | sha256sum | cut -c1-12)
PREFIX=$CACHE/qt-$QT_VERSION-mingw64-$KEY
WORK=$CACHE/work-qt-$QT_VERSION-mingw64-$KEY

if [ "${1:-}" = "--print-prefix" ]; then
    echo "$PREFIX"
    exit 0
fi

# A second caller waits for the first one's build rather than starting its own.
exec 9>"$CACHE/qt-$KEY.lock"
flock 9

if [ -f "$PREFIX/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    echo "Qt for Windows is cached in $PREFIX" >&2
    echo "$PREFIX"
    exit 0
fi

echo "Building Qt $QT_VERSION for Windows into $PREFIX (log: $WORK.log)" >&2
mkdir -p "$WORK"
if [ ! -f "$WORK/src/.patched" ]; then
    rm -rf "$WORK/src"
    dpkg-source --no-check -x "$DSC" "$WORK/src" >&2
    for patch in "$PATCHES"/*.patch; do
        [ -f "$patch" ] || continue
        echo "Applying $(basename "$patch")" >&2
        patch -d "$WORK/src" -p1 <"$patch" >&2
    done
    touch "$WORK/src/.patched"
fi

LAUNCHER=""
if command -v ccache >/dev/null 2>&1; then
    LAUNCHER="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi
LOG=$WORK.log
step() {
    echo "== $1 $(date -u +%FT%TZ)" >>"$LOG"
    shift
    if ! "$@" >>"$LOG" 2>&1; then
        echo "Building Qt for Windows failed; the end of $LOG:" >&2
        tail -n 40 "$LOG" >&2
        exit 1
    fi
}
# shellcheck disable=SC2086
step configure cmake -S "$WORK/src" -B "$WORK/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_INSTALL_PREFIX="$PREFIX" $LAUNCHER $CONFIGURE_OPTIONS
step build nice -n 10 cmake --build "$WORK/build" --parallel "$JOBS"
rm -rf "$WORK/stage"
step install env DESTDIR="$WORK/stage" cmake --install "$WORK/build"
echo "== done $(date -u +%FT%TZ)" >>"$LOG"

# The staged tree holds the whole prefix path; one rename puts it in place.
mv "$WORK/stage$PREFIX" "$PREFIX"
rm -rf "$WORK"
echo "Qt for Windows is built in $PREFIX" >&2
echo "$PREFIX"
