#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs, through apt-get (as root or with sudo), whichever of ZAL's build packages, of its test
# packages and of the packages named as arguments are missing. Installs nothing when all are there.
# Usage: scripts/install-deps.sh [--no-tests] [package...]
#   --no-tests: only what building the program needs (the Debian package's build).
set -eu

# The compte rendu prints a patient's name in any script: besides Liberation (Latin, Greek,
# Cyrillic, Hebrew), DejaVu (Arabic), WenQuanYi Zen Hei (Chinese, Japanese, Korean) and Symbola
# (emoji, symbols), all TrueType, which Qt's PDF writer embeds as subsets. Record ids are checked by
# ICU's spoof checker.
BUILD_PACKAGES="cmake ninja-build g++ qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev
    libicu-dev fonts-liberation2 fonts-dejavu-core fonts-wqy-zenhei fonts-symbola xvfb xauth"
# The tests read the PDFs with Poppler's Qt binding, validate PDF/A-1b with PDFBox Preflight (a
# Java program; on Java 17 it needs the activation and JAXB jars besides its own) and the FHIR
# bundles with HL7's JSON schema through Python's jsonschema.
# The packaging checks run the desktop entry, AppStream, manual page and package validators.
# The listening tests run the program under the Orca screen reader on a private X server with a
# window manager, the AT-SPI bus and a session bus, and type into it with xdotool; another drives
# the program over the AT-SPI bus with Python's pyatspi.
# The hand-back checks make a FAT image (mkfs.vfat) for a folder that ignores letter case.
# The forms round trip renders the Questionnaire in LHC-Forms in headless chromium, from node
# (npm fetches the schema and the test's npm tools; some nodejs builds bring their own npm).
TEST_PACKAGES="pkg-config libpoppler-qt6-dev libpdfbox2-java libactivation-java
    libjaxb-api-java default-jre-headless python3-jsonschema
    desktop-file-utils appstream man-db lintian dpkg-dev
    orca openbox dbus-x11 at-spi2-core xdotool xclip python3-pyatspi dosfstools
    nodejs chromium"
if ! command -v npm >/dev/null 2>&1; then
    TEST_PACKAGES="$TEST_PACKAGES npm"
fi

if [ "${1:-}" = "--no-tests" ]; then
    shift
    TEST_PACKAGES=""
fi
PACKAGES="$BUILD_PACKAGES $TEST_PACKAGES $*"

missing=""
for package in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done

if [ -n "$missing" ]; then
    echo "Installing:$missing"
    if [ "$(id -u)" -eq 0 ]; then
        SUDO=""
    elif command -v sudo >/dev/null 2>&1; then
        SUDO="sudo"
    else
        echo "These packages are missing and neither root nor sudo is available:$missing" >&2
        exit 1
    fi
    # Another install running on the machine holds the package lock for a while: wait for it.
    LOCK_WAIT="-o DPkg::Lock::Timeout=600"
    # shellcheck disable=SC2086
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get $LOCK_WAIT update -qq
    # shellcheck disable=SC2086
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get $LOCK_WAIT install -y -qq \
        --no-install-recommends $missing
fi

