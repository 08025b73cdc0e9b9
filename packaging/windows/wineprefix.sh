#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Wine prefix in which ZAL's Windows programs are tested, once: wineprefix.sh <folder>.
# A new prefix has no Arial and no Tahoma, which the forms and Windows' own dialogs ask for:
# Liberation Sans (Arial's metrics) renamed Arial, face by face, and Wine's Tahoma are copied into
# the prefix's fonts folder. These fonts live in this prefix only. A prefix is taken as made only
# once a marker is written at the end, so an interrupted set-up starts again; the marker holds a
# hash of this set-up, so a changed set-up makes the prefix again.
set -eu
PREFIX=$1
HERE=$(cd "$(dirname "$0")" && pwd)
MARKER="$PREFIX/.zal-prefix-ready"
STAMP=$(cat "$HERE/wineprefix.sh" "$HERE/wine-env.sh" "$HERE/arial-twin.py" | sha256sum |
    cut -c1-16)
[ "$(cat "$MARKER" 2>/dev/null)" = "$STAMP" ] && exit 0

# shellcheck source=packaging/windows/wine-env.sh
. "$HERE/wine-env.sh"
wine_env "$PREFIX"
unset DISPLAY
if [ -d "$PREFIX" ]; then
    wineserver -k 2>/dev/null || true
    rm -rf "$PREFIX"
fi
mkdir -p "$PREFIX"
wineboot -i >/dev/null 2>&1
/usr/bin/python3 "$HERE/arial-twin.py" "$ZAL_WINE_FONTS" "$PREFIX/drive_c/windows/Fonts"
for font in tahoma.ttf tahomabd.ttf; do
    if [ ! -f "/usr/share/wine/fonts/$font" ]; then
        echo "Wine's $font is missing (package fonts-wine)" >&2
        exit 1
    fi
    cp "/usr/share/wine/fonts/$font" "$PREFIX/drive_c/windows/Fonts/"
done
wineserver -w
echo "$STAMP" >"$MARKER"
