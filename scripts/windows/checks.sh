# shellcheck shell=sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts/windows.sh: the checks of the Windows program beyond its test suite. Each
# function is one check; it prints what it saw and returns non-zero on a fault. ROOT, BUILD_DIR,
# WORK, ZAL_QT_WINDOWS_DIR and the functions of packaging/windows/wine-env.sh are set by the caller.

LINUX_BUILD="$ROOT/build/default"

# linux_build <target>: the Linux program or a tool of the `default` preset's build, the one of
# scripts/test.sh, configured and built here when missing.
linux_build() {
    [ -x "$LINUX_BUILD/$1" ] && return 0
    [ -f "$LINUX_BUILD/CMakeCache.txt" ] || cmake -S "$ROOT" --preset default >/dev/null
    (cd "$ROOT" && nice -n 10 cmake --build --preset default --parallel 2 --target "${1##*/}")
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

# wait_for_window <title regex> <seconds>: prints the X window id of the first visible window
# whose title matches.
wait_for_window() {
    for _ in $(seq "$(($2 * 2))"); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.5
    done
    echo "no window titled '$1' within $2 s" >&2
    return 1
}

# wait_for_exit <pid> <seconds>
wait_for_exit() {
    for _ in $(seq "$(($2 * 2))"); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.5
    done
    echo "the program did not end within $2 s" >&2
    return 1
}

# evaluate_site <window>: Ctrl+Tab twice to the patient's second site page (a man of 50's skin
# carcinoma, "A déterminer" until evaluated) and "Valider" (Ctrl+Entrée).
evaluate_site() {
    # Without a window manager a window has the keyboard only when given it.
    xdotool windowfocus --sync "$1"
    xdotool key --delay 300 ctrl+Tab ctrl+Tab ctrl+Return
    sleep 1
}

# export_from_menu <window> <menu letter> <dialog title> <path typed> <file>: one export of the
# Options menu, through the program's save dialog, in which the file's full path is typed (in
# the program's own system: <path typed>); waits for the file (<file>, on this machine).
export_from_menu() {
    xdotool windowfocus --sync "$1"
    xdotool key --delay 300 alt+o "$2"
    dialog=$(wait_for_window "^$3" 30) || return 1
    xdotool windowfocus --sync "$dialog"
    xdotool key ctrl+a
    xdotool type --delay 30 "$4"
    xdotool key Return
    for _ in $(seq 60); do
        [ -s "$5" ] && { sleep 1; return 0; }
        sleep 0.5
    done
    echo "no file $5 after \"$3\""
    return 1
}

# export_both <window> <folder> <program's path of the folder> <separator>: the compte rendu
# (PDF) and the FHIR bundle, into the folder.
export_both() {
    export_from_menu "$1" d "Compte rendu PDF" "$3$4compte-rendu.pdf" "$2/compte-rendu.pdf" &&
        export_from_menu "$1" f "Export FHIR" "$3$4dossier.json" "$2/dossier.json"
}

# report_help_and_quit <window>: the report on the clipboard (Options > Presse-papier), the help
# opened (F1) and closed, and the program quit (Ctrl+Q). Prints the clipboard's text.
report_help_and_quit() {
    window=$1
    xdotool windowfocus --sync "$window"
    printf '' | xclip -selection clipboard
    xdotool key --delay 300 alt+o r
    sleep 2
    xclip -o -selection clipboard 2>/dev/null || true
    xdotool key --delay 300 F1
    help=$(wait_for_window '^Aide - ZAL' 20) || return 1
    xdotool windowfocus --sync "$help"
    xdotool key --delay 300 Escape
    sleep 1
    xdotool windowfocus --sync "$window"
    xdotool key --delay 300 ctrl+q
}

# smoke_run <zal.exe>: the program on Qt's windows platform under Xvfb: its main window shown, a
# site evaluated (its risk group in the clipboard report), the help opened, the program closed.
smoke_run() {
    new_prefix "$WORK/prefix-smoke"
    WINEPREFIX="$WORK/prefix-smoke"
    wine "$1" >"$WORK/smoke.stderr" 2>&1 &
    pid=$!
    window=$(wait_for_window '^Zal [0-9]' 60) || { kill "$pid"; return 1; }
    echo "main window: $(xdotool getwindowname "$window")"
    evaluate_site "$window"
    report=$(report_help_and_quit "$window") || { kill "$pid"; return 1; }
    echo "clipboard report:"
    echo "$report"
    wait_for_exit "$pid" 30 || { kill "$pid"; return 1; }
    # The skin carcinoma's risk group is no longer "A déterminer" once evaluated.
    echo "$report" | grep -A1 "^Epithéliomas" | grep -q "^Groupe à risque : " &&
        ! echo "$report" | grep -A1 "^Epithéliomas" | grep -q "A déterminer"
}

# text_fit_at_dpi <dpi>: the forms' text fit test (tst_textfit) on Qt's windows platform, which
# takes its fonts from Wine's font list (the prefix's Arial twin, Wine's own "MS Sans Serif" if it
# has one) and its scale from the display's DPI: Wine's LogPixels, 96 for 100 %, 144 for 150 %.
text_fit_at_dpi() {
    prefix="$WORK/prefix-dpi$1"
    new_prefix "$prefix"
    WINEPREFIX="$prefix"
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f || return 1
    wineserver -w
    fit_test="$BUILD_DIR/tst_textfit.exe"
    [ -f "$fit_test" ] || { echo "no $fit_test"; return 1; }
    (wine_build_env "$BUILD_DIR" "$ZAL_QT_WINDOWS_DIR" && cd "$WORK" &&
        WINEQT_QPA_PLATFORM=windows timeout 900 wine "$fit_test") || return 1
}

# privacy_session: the registry (user.reg, system.reg) and the files of the Wine prefix before and
# after a session that evaluates sites, prints to a PDF, exports both files to a folder it names,
# opens the help and quits, on Qt's windows platform: nothing of ours may differ, apart from Wine's
# own bookkeeping (the time stamps of keys, and the keys Wine updates at every start).
privacy_session() {
    prefix="$WORK/prefix-privacy"
    new_prefix "$prefix"
    WINEPREFIX="$prefix"
    wineserver -w
    snapshot_prefix "$prefix" "$WORK/privacy-before"
    out="$WORK/privacy"
    mkdir -p "$out/session" "$out/exports"
    # Qt's project set-up puts every program of a Windows build at the top of the build tree.
    privacy_test="$BUILD_DIR/tst_privacy.exe"
    [ -f "$privacy_test" ] || { echo "no $privacy_test"; return 1; }
    # The test program finds Qt and the MinGW run-time where the test suite does.
    (wine_build_env "$BUILD_DIR" "$ZAL_QT_WINDOWS_DIR" && cd "$out/session" &&
        timeout 300 wine "$privacy_test" --session rapport.pdf) || return 1
    wine "$WORK/stage/zal.exe" >/dev/null 2>&1 &
    pid=$!
    window=$(wait_for_window '^Zal [0-9]' 60) || { kill "$pid"; return 1; }
    evaluate_site "$window"
    export_both "$window" "$out/exports" "$(windows_path "$out/exports")" "\\" ||
        { kill "$pid"; return 1; }
    report_help_and_quit "$window" >/dev/null
    wait_for_exit "$pid" 30 || { kill "$pid"; return 1; }
    wineserver -w
    snapshot_prefix "$prefix" "$WORK/privacy-after"
    echo "files written: $(cd "$out" && find . -type f | sort | tr '\n' ' ')"
    [ "$(cd "$out" && find . -type f | sort | tr '\n' ' ')" = \
        "./exports/compte-rendu.pdf ./exports/dossier.json ./session/rapport.pdf " ] || return 1
    for part in registry files; do
        if ! diff -u "$WORK/privacy-before.$part" "$WORK/privacy-after.$part"; then
            echo "the session changed the prefix's $part"
            return 1
        fi
    done
    echo "registry and profile unchanged"
}

# snapshot_prefix <prefix> <base>: <base>.registry, one line per value of both hives, each with
# its key (the time stamps Wine keeps of every key left out, and the keys Wine itself rewrites
# whenever it starts), and <base>.files: every file and folder of drive C with its size, Wine's
# own windows folder aside.
snapshot_prefix() {
    for hive in system.reg user.reg; do
        awk -v hive="$hive" '
            /^\[/ { key = $0; sub(/\] [0-9]+$/, "]", key); print hive " " key; next }
            /^#time=/ || /^;;/ || /^#arch=/ || /^$/ { next }
            { print hive " " key " " $0 }' "$1/$hive"
    done | grep -v -E "$(wine_bookkeeping)" | sort >"$2.registry"
    (cd "$1/drive_c" && find . -path ./windows -prune -o -printf '%y %s %p\n' | sort) >"$2.files"
}

# The keys Wine itself rewrites when it starts, whatever the program does: its devices (display
# adapters, monitors, network cards) and their driver dates.
wine_bookkeeping() {
    printf '%s' '^system\.reg \[System\\\\CurrentControlSet\\\\(Control\\\\(Class|Video|DeviceClasses)|Enum)\\\\|'
    printf '%s' '^system\.reg \[Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion\\\\NetworkCards'
}

# preflight <pdf>: PDFBox Preflight finds it valid PDF/A-1b.
preflight() {
    # The tests' class path: one jar a line, comments aside.
    classpath=$(grep '^/' "$ROOT/tests/report/preflight.classpath" | paste -s -d :)
    java -cp "$classpath" org.apache.pdfbox.preflight.Validator_A1b "$1"
}

# pdf_text <pdf>: Poppler reads the compte rendu's text: its title and the evaluated site.
pdf_text() {
    text=$(pdftotext -layout "$1" -)
    echo "$text" | head -n 30
    echo "$text" | grep -q "Dépistage des cancers : compte rendu" && echo "$text" | grep -q "Epithéliomas"
}

# fhir_schema <json>: valid against HL7's FHIR R4 JSON schema.
fhir_schema() {
    "$ROOT/scripts/fetch-fhir-schema.sh" >/dev/null
    /usr/bin/python3 "$ROOT/tests/report/validate_fhir.py" \
        "$("$ROOT/scripts/fetch-fhir-schema.sh" --print-path)" "$1"
}

# linux_exports: the same keys given to the Linux program, on the same X server with its own
# home folder: the site evaluated, both files exported into $WORK/linux-exports.
linux_exports() {
    linux_out="$WORK/linux-exports"
    [ -f "$linux_out/dossier.json" ] && return 0
    linux_zal="$LINUX_BUILD/zal"
    linux_build zal || return 1
    mkdir -p "$linux_out" "$WORK/linux-home"
    env -u DBUS_SESSION_BUS_ADDRESS HOME="$WORK/linux-home" QT_QPA_PLATFORM=xcb \
        XDG_RUNTIME_DIR="$WORK/linux-home" "$linux_zal" >"$WORK/linux-zal.stderr" 2>&1 &
    pid=$!
    window=$(wait_for_window '^Zal [0-9]' 60) || { kill "$pid"; return 1; }
    evaluate_site "$window"
    export_both "$window" "$linux_out" "$linux_out" / || { kill "$pid"; return 1; }
    xdotool windowfocus --sync "$window"
    xdotool key --delay 300 ctrl+q
    wait_for_exit "$pid" 30 || { kill "$pid"; return 1; }
}

# fhir_same_as_linux <json>: the same session run by the Linux program writes the same bundle,
# byte for byte apart from the entries' identifiers, which are random UUIDs: each is replaced by
# its rank of first appearance, so the references between entries are still compared.
fhir_same_as_linux() {
    linux_exports || return 1
    uuids_ranked "$WORK/linux-exports/dossier.json" >"$WORK/linux-exports/dossier.ranked.json"
    uuids_ranked "$1" >"$WORK/dossier.ranked.json"
    cmp "$WORK/linux-exports/dossier.ranked.json" "$WORK/dossier.ranked.json" &&
        echo "the same bytes as on Linux, identifiers aside"
}

# pdf_as_linux <pdf>: the compte rendu reads as the Linux program's, word for word, and embeds as
# many faces (regular, bold, italic), every one of them: the fonts' names differ (Arial on
# Windows, Liberation Sans on Linux), the layout may by a fraction of a point.
pdf_as_linux() {
    linux_exports || return 1
    linux_pdf="$WORK/linux-exports/compte-rendu.pdf"
    diff -u "$(pdftotext "$linux_pdf" - >"$WORK/linux.txt" && echo "$WORK/linux.txt")" \
        "$(pdftotext "$1" - >"$WORK/windows.txt" && echo "$WORK/windows.txt")" || return 1
    pdffonts "$linux_pdf"
    pdffonts "$1"
    linux_faces=$(pdffonts "$linux_pdf" | tail -n +3 | wc -l)
    windows_faces=$(pdffonts "$1" | tail -n +3 | wc -l)
    not_embedded=$(pdffonts "$1" | tail -n +3 | awk '$(NF - 4) != "yes"' | wc -l)
    echo "faces: $linux_faces on Linux, $windows_faces on Windows, $not_embedded not embedded"
    [ "$linux_faces" -eq "$windows_faces" ] && [ "$not_embedded" -eq 0 ]
}

uuids_ranked() {
    /usr/bin/python3 -c 'import re, sys
ranks = {}
text = open(sys.argv[1], encoding="utf-8", newline="").read()
sys.stdout.write(re.sub(r"[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}",
    lambda m: ranks.setdefault(m.group(0), "uuid-%d" % len(ranks)), text))' "$1"
}

# gui_program_64_bit <exe>: a PE32+ (x86-64) Windows GUI program, which opens no console window
# and which a 64-bit-only Wine and Windows without its 32-bit layer can start. Both the program and
# its installer must be one.
gui_program_64_bit() {
    [ -f "$1" ] || { echo "no file $1"; return 1; }
    file "$1"
    file "$1" | grep -q "PE32+ executable (GUI) x86-64"
}

INSTALL_PREFIX_DIR=""
installed_dir() { echo "$INSTALL_PREFIX_DIR/drive_c/Program Files/ZAL"; }

# installer_install <installer>: "/S" installs silently into Program Files\ZAL the program, Qt, the
# MinGW run-time, the help file and the licence, with a Start-menu entry and an uninstaller
# registered in "Apps & features".
installer_install() {
    INSTALL_PREFIX_DIR="$WORK/prefix-install"
    new_prefix "$INSTALL_PREFIX_DIR"
    WINEPREFIX="$INSTALL_PREFIX_DIR"
    wineserver -w
    snapshot_prefix "$INSTALL_PREFIX_DIR" "$WORK/install-before"
    timeout 300 wine "$1" /S
    wineserver -w
    dir=$(installed_dir)
    (cd "$dir" && find . -type f | sort)
    for file in zal.exe zal.hlp LICENSE.txt qt.conf Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll \
        Qt6PrintSupport.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll \
        platforms/qwindows.dll styles/qwindowsvistastyle.dll translations/qtbase_fr.qm \
        Uninstall.exe; do
        [ -f "$dir/$file" ] || { echo "missing: $file"; return 1; }
    done
    shortcut=$(find "$INSTALL_PREFIX_DIR/drive_c" -path "*Start Menu*" -name "ZAL.lnk" | head -n 1)
    [ -n "$shortcut" ] || { echo "no Start-menu entry"; return 1; }
    # The entry leads to the installed program.
    strings -a "$shortcut" | grep -qF 'C:\Program Files\ZAL\zal.exe' ||
        { echo "the Start-menu entry does not lead to the program"; return 1; }
    # The key's values, up to the blank line that ends it.
    awk '/^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\ZAL\]/ { on = 1 }
        on && /^$/ { exit }
        on' "$INSTALL_PREFIX_DIR/system.reg" | tee "$WORK/uninstall-key.txt"
    grep -q '"UninstallString"=' "$WORK/uninstall-key.txt"
}

# installed_program_starts: the installed zal.exe shows its main window, captured into
# $WORK/windows.png (scripts/screenshots.sh --windows makes the README's picture of it), and closes.
installed_program_starts() {
    [ -n "$INSTALL_PREFIX_DIR" ] || return 1
    WINEPREFIX="$INSTALL_PREFIX_DIR"
    (cd "$(installed_dir)" && wine ./zal.exe) >"$WORK/installed.stderr" 2>&1 &
    pid=$!
    window=$(wait_for_window '^Zal [0-9]' 60) || { kill "$pid"; return 1; }
    echo "main window: $(xdotool getwindowname "$window")"
    sleep 2
    import -window "$window" "$WORK/windows.png"
    xdotool windowfocus --sync "$window"
    xdotool key --delay 300 ctrl+q
    wait_for_exit "$pid" 30 || { kill "$pid"; return 1; }
    [ -s "$WORK/windows.png" ]
}

# installer_uninstall: the registered uninstaller, silent, leaves no file of ours in Program Files,
# no Start-menu entry and no key of ours in the registry: the prefix is as before the install,
# Wine's bookkeeping aside.
installer_uninstall() {
    [ -n "$INSTALL_PREFIX_DIR" ] || return 1
    # shellcheck disable=SC2034 # exported by wine_env; wine and wineserver below read it
    WINEPREFIX="$INSTALL_PREFIX_DIR"
    uninstall=$(sed -n 's/^"UninstallString"="\\"\(.*\)\\""$/\1/p' "$WORK/uninstall-key.txt" |
        sed 's/\\\\/\\/g')
    echo "uninstaller: $uninstall"
    timeout 300 wine "$uninstall" /S
    # The uninstaller copies itself to the temporary folder, runs from there and leaves that copy
    # to be deleted at the next start of Windows: a restart of Wine does it. NSIS's empty folder
    # of that copy stays in the temporary folder, as on Windows.
    sleep 3
    wineserver -w
    wineboot -r
    wineserver -w
    [ ! -e "$(installed_dir)" ] || { echo "left behind:"; find "$(installed_dir)"; return 1; }
    snapshot_prefix "$INSTALL_PREFIX_DIR" "$WORK/install-after"
    grep -v -E '^d [0-9]+ ./users/[^/]+/Temp/~nsu[0-9]*\.tmp$' "$WORK/install-after.files" \
        >"$WORK/install-after.files.kept"
    diff -u "$WORK/install-before.registry" "$WORK/install-after.registry" &&
        diff -u "$WORK/install-before.files" "$WORK/install-after.files.kept" &&
        echo "nothing of ours left, in the registry or on drive C"
}

# startup_times: zal.exe's start-up to its first frame against a bare Qt program cross-built the
# same way, whole processes under Wine (median of 10 each), by the Linux bench's runner.
startup_times() {
    runner="$LINUX_BUILD/bench/zal_bench_runner"
    linux_build bench/zal_bench_runner >/dev/null || return 1
    wine_env "$BUILD_DIR/wineprefix"
    wine_build_env "$BUILD_DIR" "$ZAL_QT_WINDOWS_DIR"
    wineserver -p 60 # one server for every run: its start is not the program's
    bench="$BUILD_DIR"
    for platform in windows offscreen; do
        echo "start-up under Wine, $platform platform:"
        WINEQT_QPA_PLATFORM=$platform \
            "$runner" 10 2 "bare=$(command -v wine) $bench/zal_bench_bare.exe" \
            "zal=$(command -v wine) $bench/zal_startup_probe.exe"
    done
    wineserver -k
}

# ---- The practice's workflow: zal.exe started by a practice software ----------------------------
# Folders named as practices name them, with blanks and accents (and a letter outside Windows'
# Western code page, which only the wide command line carries), under the checks' folder.
PRACTICE="$WORK/Cabinet médical/Dossier Łucja"
# Wine turns the host's arguments into the program's command line by the host's locale.
WINE_LOCALE=C.UTF-8

# workflow_prefix: the workflow checks' own prefix, made by the first of them.
workflow_prefix() {
    WINEPREFIX="$WORK/prefix-workflow"
    [ -d "$WINEPREFIX" ] || new_prefix "$WINEPREFIX"
}

# wine_workflow <zal.exe> <args...>: zal.exe on Qt's windows platform, with arguments as a
# practice software gives them.
wine_workflow() {
    program=$1
    shift
    LC_ALL=$WINE_LOCALE wine "$program" "$@"
}

# transmit_and_quit <window> <folder>: "Transmettre au dossier" (Options, T), the two files
# awaited in the folder, the box that says where closed, the program quit.
transmit_and_quit() {
    xdotool windowfocus --sync "$1"
    xdotool key --delay 300 alt+o t
    for _ in $(seq 60); do
        [ "$(find "$2" -type f | wc -l)" -ge 2 ] && break
        sleep 0.5
    done
    box=$(wait_for_window '^ZAL$' 20) || return 1
    xdotool windowfocus --sync "$box"
    xdotool key --delay 300 Return
    sleep 1
    xdotool windowfocus --sync "$1"
    xdotool key --delay 300 ctrl+q
}

# json_field <file> <python expression over the bundle `b`>: prints it.
json_field() {
    /usr/bin/python3 -c 'import json, sys
b = json.load(open(sys.argv[1], encoding="utf-8"))
print(eval(sys.argv[2]))' "$1" "$2"
}

# started_with_patient <zal.exe>: started with a FHIR Patient file (a name with blanks and
# accents) from a folder with blanks, a record id, the consultation date and a record folder;
# one site evaluated (Ctrl+Tab twice, Ctrl+Entrée) and "Transmettre au dossier": both files in
# the folder, named from the record id and the date, holding the patient as the file gave her.
started_with_patient() {
    workflow_prefix
    mkdir -p "$PRACTICE/transmis"
    cat >"$PRACTICE/patiente à l'accueil.json" <<'JSON'
{"resourceType": "Patient", "name": [{"family": "Le Bihan-Éluard", "given": ["Anne Hélène"]}],
 "gender": "female", "birthDate": "1974-05-02"}
JSON
    wine_workflow "$1" --patient "$(windows_path "$PRACTICE/patiente à l'accueil.json")" \
        --date 2026-12-13 --record-id "DOS 42" \
        --output-dir "$(windows_path "$PRACTICE/transmis")" 2>"$WORK/workflow-patient.stderr" &
    pid=$!
    window=$(wait_for_window '^Zal [0-9]' 60) || { kill "$pid"; return 1; }
    evaluate_site "$window"
    transmit_and_quit "$window" "$PRACTICE/transmis"
    wait_for_exit "$pid" 30 || { kill "$pid"; return 1; }
    (cd "$PRACTICE/transmis" && ls)
    bundle="$PRACTICE/transmis/DOS 42_2026-12-13.json"
    [ -f "$bundle" ] && [ -f "$PRACTICE/transmis/DOS 42_2026-12-13.pdf" ] || return 1
    # Not "name": check(), the caller, keeps the check's name there. The name and the birth date
    # go back in the structure the file gave them.
    patient=$(json_field "$bundle" '" ".join(b["entry"][0]["resource"]["name"][0]["given"] + [b["entry"][0]["resource"]["name"][0]["family"]])')
    birth=$(json_field "$bundle" 'b["entry"][0]["resource"]["birthDate"]')
    identifier=$(json_field "$bundle" 'b["entry"][0]["resource"]["identifier"][0]["value"]')
    age=$(json_field "$bundle" '[i for i in b["entry"][1]["resource"]["item"] if i["linkId"] == "p_age"][0]["answer"][0]["valueInteger"]')
    echo "patient: $patient, born: $birth, record id: $identifier, age: $age"
    pdftotext "$PRACTICE/transmis/DOS 42_2026-12-13.pdf" - | grep -F "Identifiant : DOS 42"
    pdftotext "$PRACTICE/transmis/DOS 42_2026-12-13.pdf" - |
        grep -F "Nom : Anne Hélène Le Bihan-Éluard" || return 1
    [ "$patient" = "Anne Hélène Le Bihan-Éluard" ] && [ "$birth" = 1974-05-02 ] &&
        [ "$identifier" = "DOS 42" ] && [ "$age" = 52 ]
}

# bundle_opened_from_folder_with_blanks <zal.exe>: the bundle handed back above, opened as the
# program's FILE argument from a folder with blanks and accents, handed back again into another
# folder: the same bundle, identifiers aside (every answer and verdict restored).
bundle_opened_from_folder_with_blanks() {
    first="$PRACTICE/transmis/DOS 42_2026-12-13.json"
    [ -f "$first" ] || { echo "no bundle from started_with_patient"; return 1; }
    workflow_prefix
    mkdir -p "$PRACTICE/reçu du cabinet" "$PRACTICE/transmis une 2e fois"
    cp "$first" "$PRACTICE/reçu du cabinet/export de la patiente.json"
    wine_workflow "$1" --output-dir "$(windows_path "$PRACTICE/transmis une 2e fois")" \
        "$(windows_path "$PRACTICE/reçu du cabinet/export de la patiente.json")" \
        2>"$WORK/workflow-bundle.stderr" &
    pid=$!
    window=$(wait_for_window '^Zal [0-9]' 60) || { kill "$pid"; return 1; }
    sleep 2
    transmit_and_quit "$window" "$PRACTICE/transmis une 2e fois"
    wait_for_exit "$pid" 30 || { kill "$pid"; return 1; }
    (cd "$PRACTICE/transmis une 2e fois" && ls)
    again="$PRACTICE/transmis une 2e fois/DOS 42_2026-12-13.json"
    [ -f "$again" ] || return 1
    uuids_ranked "$first" >"$WORK/workflow-first.json"
    uuids_ranked "$again" >"$WORK/workflow-again.json"
    diff -u "$WORK/workflow-first.json" "$WORK/workflow-again.json" &&
        echo "the same bundle, identifiers aside"
}

# evaluated_without_window <zal.exe>: "--evaluate" over the bundle above and a file that is no
# bundle, into a folder with blanks: status 1, standard error one line naming the refused file, the good one's two files written (its bundle the same, identifiers aside); then the good
# one alone: status 0.
evaluated_without_window() {
    good="$PRACTICE/reçu du cabinet/export de la patiente.json"
    [ -f "$good" ] || { echo "no bundle from bundle_opened_from_folder_with_blanks"; return 1; }
    workflow_prefix
    printf '{ pas un export' >"$PRACTICE/reçu du cabinet/pas un export.json"
    out="$PRACTICE/évalués en lot"
    mkdir -p "$out"
    status=0
    wine_workflow "$1" --evaluate "$(windows_path "$good")" \
        "$(windows_path "$PRACTICE/reçu du cabinet/pas un export.json")" \
        --output-dir "$(windows_path "$out")" >"$WORK/evaluate.stdout" 2>"$WORK/evaluate.stderr" ||
        status=$?
    echo "status $status; standard error:"
    cat "$WORK/evaluate.stderr"
    (cd "$out" && ls)
    [ "$status" -eq 1 ] || return 1
    [ "$(wc -l <"$WORK/evaluate.stderr")" -eq 1 ] &&
        grep -q 'pas un export.json : ' "$WORK/evaluate.stderr" || return 1
    [ ! -s "$WORK/evaluate.stdout" ] || return 1
    uuids_ranked "$good" >"$WORK/evaluate-good.json"
    uuids_ranked "$out/DOS 42_2026-12-13.json" >"$WORK/evaluate-out.json"
    [ -f "$out/DOS 42_2026-12-13.pdf" ] && cmp "$WORK/evaluate-good.json" "$WORK/evaluate-out.json" ||
        return 1
    status=0
    wine_workflow "$1" --evaluate "$(windows_path "$good")" \
        --fhir "$(windows_path "$out/seul.json")" 2>"$WORK/evaluate-alone.stderr" || status=$?
    echo "the good file alone: status $status"
    [ "$status" -eq 0 ] && [ -s "$out/seul.json" ]
}

# handed_back_together <zal.exe>: four "--evaluate" at once into one folder, where Windows
# compares names without letter case: record ids "D4711" and "d4711" (one name there), a patient
# name holding a right-to-left override, and a compte rendu already there under the first name.
# Every run's PDF and JSON are there under one name and number, the file already there is
# untouched, no temporary file is left, and neither the file names nor the PDF's text hold the
# override.
handed_back_together() {
    good="$PRACTICE/reçu du cabinet/export de la patiente.json"
    [ -f "$good" ] || { echo "no bundle from bundle_opened_from_folder_with_blanks"; return 1; }
    workflow_prefix
    out="$PRACTICE/dossier partagé"
    rm -rf "$out"
    mkdir -p "$out"
    printf 'déjà là' >"$out/D4711_2026-12-13.pdf"
    for id in D4711 d4711; do
        /usr/bin/python3 -c 'import json, sys
b = json.load(open(sys.argv[1], encoding="utf-8"))
p = b["entry"][0]["resource"]
p["identifier"][0]["value"] = sys.argv[2]
p["name"][0]["text"] = "Anne \u202eLefèvre"
json.dump(b, open(sys.argv[3], "w", encoding="utf-8"), ensure_ascii=False)' \
            "$good" "$id" "$PRACTICE/reçu du cabinet/$id.json" || return 1
    done
    pids=""
    for id in D4711 d4711 D4711 d4711; do
        wine_workflow "$1" --evaluate "$(windows_path "$PRACTICE/reçu du cabinet/$id.json")" \
            --output-dir "$(windows_path "$out")" 2>>"$WORK/together.stderr" &
        pids="$pids $!"
    done
    status=0
    for pid in $pids; do
        wait "$pid" || status=1
    done
    (cd "$out" && ls -a)
    cat "$WORK/together.stderr"
    [ "$status" -eq 0 ] && [ ! -s "$WORK/together.stderr" ] || return 1
    [ "$(cat "$out/D4711_2026-12-13.pdf")" = "déjà là" ] || return 1
    [ "$(find "$out" -name '.zal-*' | wc -l)" -eq 0 ] || return 1
    [ "$(find "$out" -type f -name '*.json' | wc -l)" -eq 4 ] || return 1
    [ "$(find "$out" -type f -name '*.pdf' | wc -l)" -eq 5 ] || return 1
    for json in "$out"/*.json; do
        pdf="${json%.json}.pdf"
        [ -f "$pdf" ] || { echo "$json without its PDF"; return 1; }
        pdftotext "$pdf" - | grep -qF "Nom : Anne Lefèvre" || { echo "$pdf: name"; return 1; }
        if pdftotext "$pdf" - | grep -q "$(printf '\342\200\256')"; then
            echo "$pdf holds the override"
            return 1
        fi
    done
    if ls "$out" | grep -q "$(printf '\342\200\256')"; then
        echo "a file name holds the override"
        return 1
    fi
    # Four names that differ beyond letter case.
    [ "$(ls "$out" | grep '\.json$' | tr 'A-Z' 'a-z' | sort -u | wc -l)" -eq 4 ]
}
