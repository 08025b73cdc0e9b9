#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Keeps the licence line "SPDX-License-Identifier: GPL-3.0-or-later" at the top of ZAL's sources.
#   scripts/spdx.sh --check   lists the source files without a licence line; exits 1 if any
#   scripts/spdx.sh --add     adds the line where it is missing; files that have one (whatever
#                             licence it names) are left alone, so it is safe to run again
# Source files: C++ (.h .hpp .cpp .cc .cxx), CMake (CMakeLists.txt, .cmake), shell (.sh),
# Python (.py), any other file whose "#!" line runs a shell or Python, and the packaging's text
# formats (desktop entry, XML and its templates, SVG, manual page). The line goes first, after a
# "#!" line, a Python coding line or an XML declaration where there is one. Other files (pictures,
# the help file, the Debian changelog and copyright, JSON) cannot all carry a comment:
# packaging/copyright gives their licence.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
IDENTIFIER="SPDX-License-Identifier: GPL-3.0-or-later"

usage() {
    echo "Usage: $0 --check | --add" >&2
    exit 2
}

[ $# -eq 1 ] || usage
case "$1" in
--check | --add) MODE=$1 ;;
*) usage ;;
esac

cd "$ROOT"

# Tracked files and new ones not ignored; without git, every file outside the build folders.
list_files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git -c core.quotePath=false ls-files --cached --others --exclude-standard
    else
        find . \( -name .git -o -path './build*' -o -path ./out \) -prune -o -type f -print |
            sed 's|^\./||'
    fi
}

# The comment syntax of a file, or nothing when it is not a source file.
comment_style() {
    case "$1" in
    *.h | *.hpp | *.cpp | *.cc | *.cxx) echo cpp ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh | *.py | *.desktop) echo hash ;;
    *.xml | *.xml.in | *.svg) echo xml ;;
    *.[1-9] | *.[1-9].in) echo roff ;;
    *)
        if head -n 1 "$1" | grep -Eq '^#!.*[/ ](sh|bash|dash|python[0-9.]*)([[:space:]]|$)'; then
            echo hash
        fi
        ;;
    esac
}

# A licence line counts where tools look for it: in the first lines of the file.
has_identifier() {
    head -n 5 "$1" | grep -q 'SPDX-License-Identifier:'
}

add_identifier() {
    file=$1
    case "$2" in
    cpp) line="// $IDENTIFIER" ;;
    hash) line="# $IDENTIFIER" ;;
    xml) line="<!-- $IDENTIFIER -->" ;;
    roff) line=".\\\" $IDENTIFIER" ;;
    esac
    tmp=$(mktemp)
    # Lines that must stay first: "#!", a Python coding line (first or second line only), an XML
    # declaration.
    awk -v line="$line" -v style="$2" '
        !done && FNR == 1 && style == "hash" && /^#!/ { print; next }
        !done && FNR <= 2 && style == "hash" && /^#.*coding[:=]/ { print; next }
        !done && FNR == 1 && style == "xml" && /^<\?xml/ { print; next }
        !done { print line; done = 1 }
        { print }
        END { if (!done) print line }
    ' "$file" >"$tmp"
    # Written back in place, so the file keeps its mode (scripts stay executable).
    cat "$tmp" >"$file"
    rm -f "$tmp"
}

# One file a line: the project's paths hold no line breaks.
report=$(list_files | while IFS= read -r file; do
    if [ ! -f "$file" ] || [ -L "$file" ]; then continue; fi
    style=$(comment_style "$file")
    [ -n "$style" ] || continue
    has_identifier "$file" && continue
    if [ "$MODE" = --add ]; then
        add_identifier "$file" "$style"
        echo "added: $file"
    else
        echo "$file"
    fi
done)

[ -z "$report" ] || echo "$report"
if [ "$MODE" = --check ] && [ -n "$report" ]; then
    echo "$(echo "$report" | wc -l) source file(s) without a licence line: run $0 --add" >&2
    exit 1
fi
