# shellcheck shell=sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The Wine environment of everything of ours that runs under Wine, written here once: sourced by
# wineprefix.sh (the test prefix), by wine-run.sh (CTest's emulator for the test programs) and by
# scripts/windows.sh (the checks of the program and its installer).

# The Liberation fonts: the prefix's Arial is made of them, and the offscreen platform, which has
# no system font list on Windows, reads its fonts from their folder.
ZAL_WINE_FONTS=/usr/share/fonts/truetype/liberation2

# windows_path <path>: the path as a Windows program under Wine names it (drive Z: is the root).
windows_path() {
    printf 'Z:%s\n' "$1" | sed 's|/|\\|g'
}

# wine_env <prefix>: Wine quiet, in that prefix, with no Mono or Gecko installer and no menu
# entries written on the host for what is installed there. Wine hands a Windows program no QT_
# variable, only WINEQT_X as QT_X; Qt Test writes to the debugger's channel on Windows unless told
# to use stderr.
wine_env() {
    export WINEPREFIX="$1"
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
    export WINEQT_FORCE_STDERR_LOGGING=1
}

# wine_build_env <build dir> <Qt prefix>: what a program of the build tree (a test, a benchmark)
# needs on top: Qt's DLLs and the MinGW run-time from the build's wine-runtime folder, Qt's plugins
# from Qt's prefix, and the offscreen platform's fonts. An installed program needs none of these.
wine_build_env() {
    WINEPATH=$(windows_path "$1/wine-runtime")
    WINEQT_PLUGIN_PATH=$(windows_path "$2/plugins")
    WINEQT_QPA_FONTDIR=$(windows_path "$ZAL_WINE_FONTS")
    export WINEPATH WINEQT_PLUGIN_PATH WINEQT_QPA_FONTDIR
}
