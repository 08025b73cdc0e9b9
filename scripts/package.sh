#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of ZAL (the `package` preset: Release build in build/package), checks
# it with lintian and prints its path. Installs what is missing first: dpkg-dev, whose
# dpkg-shlibdeps works out the package's dependencies on the shared libraries and whose
# dpkg-buildflags gives Debian's compiler and hardening flags, and lintian, which must find no
# error and no warning in the package.
# Then: sudo apt-get install ./build/package/zal_<version>_<arch>.deb
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR="$ROOT/build/package"

"$ROOT/scripts/install-deps.sh" --no-tests dpkg-dev lintian

# Built as Debian builds its packages, all hardening on (read-only relocations bound at start-up,
# checked buffer functions, stack protection). CMake's Release flags come after these. From the
# project root, so that the debugging paths are made relative to it.
cd "$ROOT"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)

# The installed layout depends on the prefix (under /usr the library folder is multiarch), so the
# preset gives the package's prefix from the start.
cmake -S "$ROOT" --preset package -DCMAKE_CXX_FLAGS="$CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS"
cmake --build "$BUILD_DIR"
(cd "$BUILD_DIR" && cpack -G DEB)

VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD_DIR/CMakeCache.txt")
DEB="$BUILD_DIR/zal_${VERSION}_$(dpkg --print-architecture).deb"
if [ ! -f "$DEB" ]; then
    echo "CPack did not produce $DEB" >&2
    exit 1
fi

# Informational tags are shown but pass; any error or warning fails the build.
if ! lintian --fail-on error,warning --display-info "$DEB" >&2; then
    echo "lintian found errors or warnings in $DEB" >&2
    exit 1
fi
echo "$DEB"
