#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program, from a Debian 12 machine, in one command: installs the Debian packages it
# needs, builds Qt for x86_64-w64-mingw32 from Debian's qt6-base source once (cached outside the
# work tree), cross-builds ZAL with the `windows` preset, runs the test suite under Wine, checks
# that every text of the forms fits its control on Qt's windows platform at 96 and 144 DPI, starts
# zal.exe on Qt's real windows platform under Xvfb, builds the installer zal-<version>-win64.exe and
# installs, starts and uninstalls it under Wine, compares the Wine registry and profile before and
# after a session, and checks the files zal.exe exported with the Linux readers.
# The last line is "N passed, M failed" over every check it ran.
#
# Usage: scripts/windows.sh
#   ZAL_QT_JOBS=2   build jobs for Qt (its build runs under nice)
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR="$ROOT/build/windows"
WORK="$BUILD_DIR/checks"
STARTED=$(date +%s)
PASSED=0
FAILED=0

say() { echo "== $*" >&2; }
pass() {
    PASSED=$((PASSED + 1))
    echo "ok     $1" >&2
}
fail() {
    FAILED=$((FAILED + 1))
    echo "FAILED $1" >&2
}
# check <name> <command...>: one check; its output goes to $WORK/<name>.log, shown on failure.
check() {
    name=$1
    shift
    if "$@" >"$WORK/$name.log" 2>&1; then
        pass "$name"
    else
        fail "$name (log: $WORK/$name.log)"
        tail -n 30 "$WORK/$name.log" >&2
    fi
}
finish() {
    echo "Windows chain: $(($(date +%s) - STARTED)) s" >&2
    echo "$PASSED passed, $FAILED failed"
    [ "$FAILED" -eq 0 ]
}
abort() {
    fail "$1"
    finish || true
    exit 1
}

say "Debian packages"
"$ROOT/scripts/windows/install-packages.sh" || abort "package installation"

say "Qt for Windows (built once, then cached)"
QT_DIR=$("$ROOT/scripts/windows/build-qt.sh" | tail -n 1) || abort "Qt build"
export ZAL_QT_WINDOWS_DIR="$QT_DIR"

say "ZAL for Windows"
LAUNCHER=""
if command -v ccache >/dev/null 2>&1; then
    LAUNCHER="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi
# shellcheck disable=SC2086
cmake --preset windows -S "$ROOT" $LAUNCHER >/dev/null || abort "configure (cmake --preset windows)"
(cd "$ROOT" && nice -n 10 cmake --build --preset windows --parallel 2) || abort "build"
rm -rf "$WORK"
mkdir -p "$WORK"

. "$ROOT/packaging/windows/wine-env.sh"
. "$ROOT/scripts/windows/checks.sh"
wine_env "$BUILD_DIR/wineprefix"
# Wine's X11 driver gets a display of its own, whether or not this shell has one.
start_display

say "Tests under Wine"
(cd "$ROOT" && ctest --preset windows -j 2) >"$WORK/ctest.log" 2>&1 || true
grep -E "Test +#|tests passed|Failed|\*\*\*" "$WORK/ctest.log" >&2 || true
TOTAL=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\2/p' "$WORK/ctest.log")
TESTS_FAILED=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of.*/\1/p' "$WORK/ctest.log")
if [ -z "$TOTAL" ]; then
    abort "ctest gave no summary (log: $WORK/ctest.log)"
fi
PASSED=$((PASSED + TOTAL - TESTS_FAILED))
FAILED=$((FAILED + TESTS_FAILED))

say "The forms' texts whole, with Wine's own fonts, at 96 and 144 DPI"
check text_fit_96dpi text_fit_at_dpi 96
check text_fit_144dpi text_fit_at_dpi 144
grep -h -e "^QINFO.*text fit at" -e "^QINFO.*cut: " "$WORK"/text_fit_*dpi.log >&2 || true

say "The program, its installer, its traces and its exports"
cmake --install "$BUILD_DIR" --prefix "$WORK/stage" --strip >/dev/null || abort "install tree"
(cd "$BUILD_DIR" && cpack -G NSIS -B "$BUILD_DIR/installer" >"$WORK/cpack.log" 2>&1) ||
    { cat "$WORK/cpack.log" >&2; abort "installer (cpack)"; }
# The installer's name (zal-<version>-win64), as the configured build gave it to CPack. Reading
# CPack's configuration prints the warning cpack.log shows; both go to the log.
INSTALLER_NAME=$(cmake -D "SCRIPT=$BUILD_DIR/CPackConfig.cmake" -D VARIABLE=CPACK_PACKAGE_FILE_NAME \
    -P "$ROOT/cmake/print-variable.cmake" 2>"$WORK/installer-name.log") ||
    abort "installer name (log: $WORK/installer-name.log)"
INSTALLER="$BUILD_DIR/installer/$INSTALLER_NAME.exe"

check zal_exe_is_gui_program gui_program_64_bit "$WORK/stage/zal.exe"
check smoke_zal_exe smoke_run "$WORK/stage/zal.exe"
check privacy_registry_and_profile privacy_session
check export_pdf_preflight preflight "$WORK/privacy/exports/compte-rendu.pdf"
check export_pdf_text pdf_text "$WORK/privacy/exports/compte-rendu.pdf"
check export_pdf_as_linux pdf_as_linux "$WORK/privacy/exports/compte-rendu.pdf"
check export_fhir_schema fhir_schema "$WORK/privacy/exports/dossier.json"
check export_fhir_same_as_linux fhir_same_as_linux "$WORK/privacy/exports/dossier.json"
check started_with_patient started_with_patient "$WORK/stage/zal.exe"
check bundle_opened_from_folder_with_blanks bundle_opened_from_folder_with_blanks "$WORK/stage/zal.exe"
check evaluated_without_window evaluated_without_window "$WORK/stage/zal.exe"
check handed_back_together handed_back_together "$WORK/stage/zal.exe"
check installer_is_64_bit gui_program_64_bit "$INSTALLER"
check installer_silent_install installer_install "$INSTALLER"
check installed_program_starts installed_program_starts
check installer_silent_uninstall installer_uninstall

say "Start-up under Wine"
startup_times >&2 || echo "(start-up not measured)" >&2

finish
