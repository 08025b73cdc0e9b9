#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Wine prefix in which ZAL's Windows programs are tested, once: wineprefix.sh <folder>.
# A new prefix has no Arial and no Tahoma, which the forms and Windows' own dialogs ask for: Arial
# is mapped to Liberation Sans (the same metrics) and Wine's Tahoma is copied into the prefix's
# fonts folder. These settings live in this prefix only. A prefix is taken as made only once a
# marker is written at the end, so an interrupted set-up starts again.
set -eu
PREFIX=$1
MARKER="$PREFIX/.zal-prefix-ready"
[ -f "$MARKER" ] && exit 0

export WINEPREFIX="$PREFIX"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
unset DISPLAY
if [ -d "$PREFIX" ]; then
    WINEPREFIX="$PREFIX" wineserver -k 2>/dev/null || true
    rm -rf "$PREFIX"
fi
mkdir -p "$PREFIX"
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /t REG_SZ \
    /d 'Liberation Sans' /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Arial Bold' /t REG_SZ \
    /d 'Liberation Sans Bold' /f >/dev/null 2>&1
for font in tahoma.ttf tahomabd.ttf; do
    if [ ! -f "/usr/share/wine/fonts/$font" ]; then
        echo "Wine's $font is missing (package fonts-wine)" >&2
        exit 1
    fi
    cp "/usr/share/wine/fonts/$font" "$PREFIX/drive_c/windows/Fonts/"
done
wineserver -w
touch "$MARKER"
