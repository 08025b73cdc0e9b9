#!/bin/sh
# Builds the Debian package of ZAL (Release build in build/package) and prints its path.
# Installs what is missing first, dpkg-dev included: its dpkg-shlibdeps works out the package's
# dependencies on the shared libraries.
# Then: sudo apt-get install ./build/package/zal_<version>_<arch>.deb
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR="$ROOT/build/package"

"$ROOT/scripts/install-deps.sh" --no-tests dpkg-dev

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
