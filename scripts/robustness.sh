#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the robustness tests with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer
# and runs them headless: the randomized sessions in their long form (20 seeds of 1,000 actions),
# the age field's bad inputs and the privacy session, offscreen; then the randomized sessions
# once more and the privacy session on a real X server (Xvfb), with the error boxes really shown
# and answered, and no desktop session bus. Last, the readers of exchanged files under libFuzzer
# (the `fuzz` preset, Debian's clang) for ZAL_FUZZ_SECONDS (60), seeded with the bundles the
# round-trip test writes. Any sanitizer report or fuzzer finding fails the run.
#
# Usage: scripts/robustness.sh [build-dir]     (default: build/sanitize, the `sanitize` preset's)
#   ZAL_ROBUSTNESS_SEEDS / ZAL_ROBUSTNESS_ACTIONS change the size of the randomized run.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${1:-"$ROOT/build/sanitize"}

# clang and its compiler-rt build and run the fuzzer.
"$ROOT/scripts/install-deps.sh" clang libclang-rt-14-dev

# The `sanitize` preset, in the folder given.
cmake -S "$ROOT" --preset sanitize -B "$BUILD_DIR" -DZAL_BUILD_TESTS=ON >/dev/null
cmake --build "$BUILD_DIR" --target tst_robustness tst_badinput tst_privacy tst_exchange

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT INT TERM
mkdir -m 700 "$WORK/runtime"
export XDG_RUNTIME_DIR="$WORK/runtime"
export QT_QPA_PLATFORM=offscreen
export LC_ALL=C.UTF-8
# intercept_tls_get_addr=0: the leak check at exit stays on, but GCC 12's sanitizer runtime no
# longer guesses the bounds of each thread's dynamic TLS blocks (those of libraries loaded at run
# time, Qt's plugins among them). Its guess takes a block that glibc's malloc placed 16 bytes past
# a 4 KiB boundary for the header of glibc 2.19 and earlier, and reads the bounds from the two
# words before it: one run in so many, LeakSanitizer's tracer then scans a range that is not
# mapped and dies ("Tracer caught signal 11") after every test has passed. Without the guess those
# blocks are no longer scanned as roots of their own: that could only add leak reports, never hide
# one, and the runs stay free of findings.
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ZAL_ROBUSTNESS_LONG=1

status=0
# run_test <name> <label> <command...>: runs one test, reports it and its sanitizer findings.
run_test() {
    test=$1
    label=$2
    shift 2
    log="$WORK/$test-$label.log"
    echo "== $test ($label)"
    if "$@" >"$log" 2>&1; then
        result=passed
    else
        result="FAILED (exit $?)"
        status=1
    fi
    # A sanitizer may report from a child process whose own exit the test only sees as a code.
    findings=$(grep -c -E "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$log" || true)
    [ "$findings" -eq 0 ] || status=1
    grep -E "^([0-9]+: )?Totals:" "$log" || true
    echo "$test ($label): $result, sanitizer findings: $findings"
    if [ "$result" != passed ] || [ "$findings" -ne 0 ]; then
        grep -v -E "propagateSizeHints|^PASS" "$log" | tail -n 80
    fi
}

for test in tst_robustness tst_badinput tst_privacy; do
    run_test "$test" offscreen "$BUILD_DIR/tests/robustness/$test"
done

export QT_QPA_PLATFORM=xcb
run_test tst_robustness x11 env ZAL_ROBUSTNESS_REAL_BOXES=1 xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD_DIR/tests/robustness/tst_robustness"
# The privacy session on X11 as the test suite starts it (tests/robustness/CMakeLists.txt).
run_test tst_privacy x11 ctest --test-dir "$BUILD_DIR" -R '^tst_privacy_x11$' -V

# The readers of exchanged files under libFuzzer, from the files the round-trip test writes.
FUZZ_DIR="$(dirname "$BUILD_DIR")/fuzz"
FUZZ_SECONDS=${ZAL_FUZZ_SECONDS:-60}
echo "== fuzz_readers (${FUZZ_SECONDS} s)"
cmake -S "$ROOT" --preset fuzz -B "$FUZZ_DIR" >/dev/null
cmake --build "$FUZZ_DIR" --target fuzz_readers
mkdir -p "$WORK/fuzz/seeds" "$WORK/fuzz/corpus" "$WORK/fuzz/findings"
ZAL_EXCHANGE_SEED_DIR="$WORK/fuzz/seeds" "$BUILD_DIR/tests/exchange/tst_exchange" writeFuzzSeeds \
    >"$WORK/fuzz/seeds.log" 2>&1 || { cat "$WORK/fuzz/seeds.log"; status=1; }
if (cd "$WORK/fuzz" && "$FUZZ_DIR/tests/fuzz/fuzz_readers" -max_total_time="$FUZZ_SECONDS" \
        -timeout=10 -rss_limit_mb=2048 -max_len=65536 -artifact_prefix="$WORK/fuzz/findings/" \
        corpus seeds >"$WORK/fuzz/fuzz.log" 2>&1); then
    result=passed
else
    result="FAILED (exit $?)"
    status=1
fi
grep -E "^(Done|stat::number_of_executed_units)" "$WORK/fuzz/fuzz.log" || tail -n 3 "$WORK/fuzz/fuzz.log"
echo "fuzz_readers: $result"
if [ "$result" != passed ]; then
    tail -n 60 "$WORK/fuzz/fuzz.log"
    # The input that broke a reader outlives the run: make it a row of tst_exchange's bad files.
    mkdir -p "$ROOT/build/fuzz/findings"
    cp "$WORK/fuzz/findings/"* "$ROOT/build/fuzz/findings/" 2>/dev/null || true
    echo "findings kept in $ROOT/build/fuzz/findings"
fi
exit $status
