#!/bin/sh
# Builds the Debian package of ZAL (Release build in build/package) and prints its path.
# Needs the build packages of scripts/setup.sh and dpkg-dev, whose dpkg-shlibdeps works out the
# package's dependencies on the shared libraries.
# Then: sudo apt-get install ./build/package/zal_<version>_<arch>.deb
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR="$ROOT/build/package"

missing=""
for tool in cmake:cmake ninja:ninja-build dpkg-shlibdeps:dpkg-dev; do
    if ! command -v "${tool%%:*}" >/dev/null 2>&1; then
        missing="$missing ${tool#*:}"
    fi
done
if [ -n "$missing" ]; then
    echo "Missing Debian packages:$missing (and the others of scripts/setup.sh)." >&2
    exit 1
fi

# The installed layout depends on the prefix (under /usr the library folder is multiarch), so the
# prefix is the package's one from the start.
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DZAL_BUILD_TESTS=OFF -DZAL_BUILD_BENCH=OFF -DZAL_BUILD_TOOLS=OFF
cmake --build "$BUILD_DIR"
(cd "$BUILD_DIR" && cpack -G DEB)

VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD_DIR/CMakeCache.txt")
DEB="$BUILD_DIR/zal_${VERSION}_$(dpkg --print-architecture).deb"
if [ ! -f "$DEB" ]; then
    echo "CPack did not produce $DEB" >&2
    exit 1
fi
echo "$DEB"
