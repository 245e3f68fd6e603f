#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, address and UB sanitizers) and runs every fuzz target
# for KORVANE_FUZZ_SECONDS (30) on a scratch copy of its seed corpus in tests/fuzz/corpus (with
# the words of tests/fuzz/<target>.dict when there is one), so the repository is not changed. Fails when a target crashes; the crashing input is kept under
# build/fuzz/crashes/ and printed into the log (base64 and hex).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
# Debian 12: clang 14; libFuzzer and the sanitizer runtimes are in libclang-rt-14-dev.
korvane_install_missing cmake ninja-build clang libclang-rt-14-dev

seconds="${KORVANE_FUZZ_SECONDS:-30}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
crashes="build/fuzz/crashes"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=()
for corpus in tests/fuzz/corpus/*/; do
    target="$(basename "$corpus")"
    program="build/fuzz/tests/fuzz/fuzz_$target"
    rm -rf "${crashes:?}/$target"   # only this run's crashes are printed
    mkdir -p "$scratch/$target" "$crashes/$target"
    cp "$corpus"* "$scratch/$target/"
    log="$scratch/$target.log"
    dict=()
    [ -f "tests/fuzz/$target.dict" ] && dict=(-dict="tests/fuzz/$target.dict")
    if "$program" "${dict[@]}" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$crashes/$target/" "$scratch/$target" >"$log" 2>&1; then
        execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
        echo "fuzz_$target: ${execs:-?} execs in $seconds s, no crash"
    else
        status=$?
        echo "fuzz_$target: FAILED (exit $status); the end of its log:"
        tail -n 80 "$log"
        for input in "$crashes/$target"/*; do
            [ -f "$input" ] || continue
            echo "--- input $input ($(stat -c %s "$input") bytes), base64:"
            base64 "$input"
            echo "--- hex:"
            od -A x -t x1z -v "$input" | head -n 256
        done
        failed+=("$target")
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "Fuzzing failed: ${failed[*]}"
    exit 1
fi
