# shellcheck shell=sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts/windows.sh: Wine's environment for the checks, and one Xvfb server for the
# runs on Qt's windows platform (ended when the shell exits).

# wine_env <prefix>: Wine quiet, in that prefix, with no Mono or Gecko installer and no menu entries
# written on the host for what is installed there. Wine hands a Windows program no QT_ variable,
# only WINEQT_X as QT_X.
wine_env() {
    export WINEPREFIX="$1"
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
    export WINEQT_FORCE_STDERR_LOGGING=1
}

# new_prefix <folder>: a copy of the test prefix (made first by the test wine_prefix), so that a
# check starts from the same registry and profile every time.
new_prefix() {
    sh "$ROOT/packaging/windows/wineprefix.sh" "$BUILD_DIR/wineprefix"
    WINEPREFIX="$BUILD_DIR/wineprefix" wineserver -w
    rm -rf "$1"
    cp -a "$BUILD_DIR/wineprefix" "$1"
}

# A display for Wine's X11 driver, without a window manager: a new top-level window waits about
# 2 s for one before it shows.
start_display() {
    exec 5>"$WORK/xvfb.display"
    Xvfb -displayfd 5 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 50); do
        [ -s "$WORK/xvfb.display" ] && break
        sleep 0.1
    done
    DISPLAY=":$(cat "$WORK/xvfb.display")"
    export DISPLAY
    trap 'kill "$XVFB_PID" 2>/dev/null || true' EXIT
}
