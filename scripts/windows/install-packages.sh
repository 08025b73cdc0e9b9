#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs, through apt-get (as root or with sudo), what building and testing ZAL for Windows needs
# on Debian 12: the MinGW-w64 cross compiler with POSIX threads, Wine, NSIS, the fonts of the Wine
# test prefix (and fontTools, which names Liberation Sans Arial there), and the source of Debian's
# qt6-base (which needs a deb-src line for bookworm).
# Installs nothing when all is there.
set -eu

PACKAGES="g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
    wine wine64 nsis fonts-wine fonts-liberation2 qt6-translations-l10n
    xvfb xauth xdotool xclip imagemagick file binutils
    dpkg-dev cmake ninja-build perl qt6-base-dev qt6-base-dev-tools
    libpoppler-qt6-dev poppler-utils libpdfbox2-java libactivation-java libjaxb-api-java
    default-jre-headless python3-jsonschema python3-fonttools"

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
else
    SUDO="missing"
fi
LOCK_WAIT="-o DPkg::Lock::Timeout=600"

as_root() {
    if [ "$SUDO" = "missing" ]; then
        echo "Root or sudo is needed for: $*" >&2
        exit 1
    fi
    $SUDO "$@"
}

# apt-get source reads deb-src lines; Debian's image has deb lines only.
has_deb_src() {
    grep -rhsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/ \
        >/dev/null 2>&1
}

if ! has_deb_src; then
    echo "Adding a deb-src line for bookworm"
    printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' \
        'Suites: bookworm bookworm-updates' 'Components: main' \
        'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
        as_root tee /etc/apt/sources.list.d/zal-deb-src.sources >/dev/null
    # shellcheck disable=SC2086
    as_root env DEBIAN_FRONTEND=noninteractive apt-get $LOCK_WAIT update -qq
fi

# The packages themselves go through the project's one installer, with its own packages beside.
# shellcheck disable=SC2086
"$(dirname "$0")/../install-deps.sh" $PACKAGES
