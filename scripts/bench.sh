#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks in Release (the `release` preset's build) and prints the table: ZAL's
# start-up against a bare Qt Widgets program (wall time under Xvfb and offscreen, peak memory,
# instructions under callgrind), then the handlers and the exports timed inside one process.
#
# Usage: scripts/bench.sh [--quick]
#   RUNS=20            start-up runs per program and display (alternating bare / ZAL)
#   CALLGRIND_RUNS=3   callgrind runs per program (offscreen)
# --quick: 5 runs, 1 callgrind run, fewer handler runs (a smoke test of the script).
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR="$ROOT/build/release"
RUNS=${RUNS:-20}
CALLGRIND_RUNS=${CALLGRIND_RUNS:-3}
HANDLER_ARGS=""
if [ "${1:-}" = "--quick" ]; then
    RUNS=5
    CALLGRIND_RUNS=1
    HANDLER_ARGS="--quick"
fi

# The measurements need valgrind and GNU time besides the build packages; only missing ones
# are installed.
"$ROOT/scripts/install-deps.sh" valgrind time

cmake -S "$ROOT" --preset release -DZAL_BUILD_BENCH=ON >/dev/null
cmake --build "$BUILD_DIR" --target zal_bench_bare zal_startup_probe zal_handlers_bench \
    zal_report_bench zal_evaluate_bench zal zal_bench_runner >/dev/null

BENCH="$BUILD_DIR/bench"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT INT TERM
mkdir -m 700 "$WORK/runtime"
export XDG_RUNTIME_DIR="$WORK/runtime"
unset QT_QPA_PLATFORM

# Whole processes, alternately; two warm-up rounds fill the disk and font caches first. The bare
# program runs twice: at Qt's default size for it (204 x 100), the yardstick, and at ZAL's window
# size (667 x 412), which tells what the bigger frame alone costs.
BARE="bare=$BENCH/zal_bench_bare"
SIZED="sized=$BENCH/zal_bench_bare --size 667x412"
PROBE="zal=$BENCH/zal_startup_probe"
echo "Start-up under Xvfb ($RUNS runs each)..." >&2
xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" \
    "$BENCH/zal_bench_runner" "$RUNS" 2 "$BARE" "$SIZED" "$PROBE" \
    >"$WORK/xvfb.txt" 2>"$WORK/xvfb.err" || { cat "$WORK/xvfb.err" >&2; exit 1; }
echo "Start-up offscreen ($RUNS runs each)..." >&2
QT_QPA_PLATFORM=offscreen "$BENCH/zal_bench_runner" "$RUNS" 2 "$BARE" "$SIZED" "$PROBE" \
    >"$WORK/offscreen.txt" 2>"$WORK/offscreen.err" || { cat "$WORK/offscreen.err" >&2; exit 1; }

# Instructions: the callgrind total of each run, median over the runs.
echo "Start-up under callgrind ($CALLGRIND_RUNS runs each, offscreen)..." >&2
i=0
while [ "$i" -lt "$CALLGRIND_RUNS" ]; do
    for program in bare sized zal; do
        case $program in
        bare) command="$BENCH/zal_bench_bare" ;;
        sized) command="$BENCH/zal_bench_bare --size 667x412" ;;
        zal) command="$BENCH/zal_startup_probe" ;;
        esac
        # shellcheck disable=SC2086
        QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind \
            --callgrind-out-file="$WORK/callgrind.$program.$i" $command >/dev/null 2>&1
        sed -n 's/^summary: *//p' "$WORK/callgrind.$program.$i" | head -n 1 >>"$WORK/ir.$program"
    done
    i=$((i + 1))
done

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
field() { sed -n "s/^$2 .*$3=\([0-9.]*\).*/\1/p" "$1"; }

echo "Handlers (offscreen)..." >&2
# shellcheck disable=SC2086
QT_QPA_PLATFORM=offscreen "$BENCH/zal_handlers_bench" $HANDLER_ARGS >"$WORK/handlers.txt" \
    2>"$WORK/handlers.err" || { cat "$WORK/handlers.err" >&2; exit 1; }
echo "Exports (offscreen)..." >&2
# shellcheck disable=SC2086
QT_QPA_PLATFORM=offscreen "$BENCH/zal_report_bench" $HANDLER_ARGS >"$WORK/exports.txt" \
    2>"$WORK/exports.err" || { cat "$WORK/exports.err" >&2; exit 1; }
echo "zal --evaluate (offscreen)..." >&2
# shellcheck disable=SC2086
"$BENCH/zal_evaluate_bench" $HANDLER_ARGS >"$WORK/evaluate.txt" \
    2>"$WORK/evaluate.err" || { cat "$WORK/evaluate.err" >&2; exit 1; }

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
echo
echo "Machine: $(uname -n), $(nproc) CPUs, $cpu; $(date -u +%Y-%m-%d)"
echo "Release build; start-up = process start to first painted frame, medians of $RUNS runs"
echo
printf '%-26s %13s %13s %8s %8s  %-7s %13s %8s\n' "start-up" "bare" "ZAL" "ratio" "target" "result" \
    "bare 667x412" "ratio"
row() {
    # label bare zal target unit sized
    awk -v label="$1" -v bare="$2" -v zal="$3" -v target="$4" -v unit="$5" -v sized="$6" 'BEGIN {
        ratio = zal / bare
        printf "%-26s %10.2f %-2s %10.2f %-2s %7.3fx %7.2fx  %-7s %10.2f %-2s %7.3fx\n", label, bare,
            unit, zal, unit, ratio, target, (ratio <= target ? "met" : "MISSED"), sized, unit,
            zal / sized
    }'
}
mib() { awk -v k="$1" 'BEGIN { print k / 1024 }'; }
for display in xvfb offscreen; do
    file="$WORK/$display.txt"
    name=Xvfb
    [ "$display" = offscreen ] && name=offscreen
    row "wall, $name" "$(field "$file" bare wall_ms)" "$(field "$file" zal wall_ms)" 1.25 ms \
        "$(field "$file" sized wall_ms)"
done
for display in xvfb offscreen; do
    file="$WORK/$display.txt"
    name=Xvfb
    [ "$display" = offscreen ] && name=offscreen
    row "peak RSS, $name" "$(mib "$(field "$file" bare rss_kib)")" \
        "$(mib "$(field "$file" zal rss_kib)")" 1.15 MiB "$(mib "$(field "$file" sized rss_kib)")"
done
row "instructions (callgrind)" "$(median <"$WORK/ir.bare" | awk '{ print $1 / 1e6 }')" \
    "$(median <"$WORK/ir.zal" | awk '{ print $1 / 1e6 }')" 1.5 M \
    "$(median <"$WORK/ir.sized" | awk '{ print $1 / 1e6 }')"
echo
echo "Spread (min..max wall): Xvfb bare $(field "$WORK/xvfb.txt" bare min_ms)..$(field "$WORK/xvfb.txt" bare max_ms) ms," \
    "ZAL $(field "$WORK/xvfb.txt" zal min_ms)..$(field "$WORK/xvfb.txt" zal max_ms) ms;" \
    "offscreen bare $(field "$WORK/offscreen.txt" bare min_ms)..$(field "$WORK/offscreen.txt" bare max_ms) ms," \
    "ZAL $(field "$WORK/offscreen.txt" zal min_ms)..$(field "$WORK/offscreen.txt" zal max_ms) ms"
echo "Load average at the end: $(cut -d ' ' -f 1-3 /proc/loadavg)"
echo
cat "$WORK/handlers.txt"
echo
cat "$WORK/exports.txt"
echo
cat "$WORK/evaluate.txt"
