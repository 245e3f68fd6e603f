#!/usr/bin/env bash
# Times `korvane-cli stability` on a "force" file of 30 columns x 100 000 rows (moving average 50,
# stability window 500) against merely reading and parsing the same file (`--parse-only`), and
# prints what the analysis and the results text add on top of the parse. Goal: less than the
# parse itself.
#
#   bench/stability_cli.sh            # release build in build/release, file in /tmp/korvane-bench
#   BUILD=/path/to/release RUNS=10 ROWS=100000 OUT=/tmp/x bench/stability_cli.sh
#
# The generated file stays in OUT (never inside the repository) for the next run.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$ROOT/build/release}
OUT=${OUT:-/tmp/korvane-bench}
ROWS=${ROWS:-100000}
RUNS=${RUNS:-10}
CSV=$OUT/force_30x$ROWS.csv

command -v hyperfine >/dev/null || { echo "hyperfine is needed (apt-get install hyperfine)" >&2; exit 1; }

if [ ! -x "$BUILD/src/korvane-cli" ]; then
    [ -f "$BUILD/CMakeCache.txt" ] ||
        cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_BUILD_TESTS=OFF
fi
cmake --build "$BUILD" --target korvane-cli

mkdir -p "$OUT"
if [ ! -s "$CSV" ]; then
    echo "writing $ROWS rows of 30 columns to $CSV ..."
    # Time, six position columns, then 23 force and moment columns settling with noise, written
    # as OpenFOAM's post-processing writes them.
    awk -v n="$ROWS" 'BEGIN { srand(11);
        printf "Time (s),POS_X,POS_Y,POS_Z,CofR_X,CofR_Y,CofR_Z";
        for (c = 8; c <= 30; c++) printf ",F%d", c;
        printf "\n";
        for (r = 1; r <= n; r++) {
            printf "%d", r;
            for (c = 2; c <= 7; c++) printf ",%.6g", 0.1 * c;
            for (c = 8; c <= 30; c++)
                printf ",%.9e", c * 10 * (1 + 0.5 * exp(-r / 20000.0) * sin(r / 50.0 + c)) + (rand() - 0.5);
            printf "\n";
        } }' >"$CSV.part"
    mv "$CSV.part" "$CSV"
fi
echo "file: $CSV ($(du -m "$CSV" | cut -f1) MB), $(nproc) cores"

CLI=$BUILD/src/korvane-cli
JSON=$OUT/stability_times.json
hyperfine --warmup 1 --runs "$RUNS" --export-json "$JSON" \
    -n whole "$CLI stability $CSV --ma 50 --window 500" \
    -n parse "$CLI stability $CSV --parse-only"

/usr/bin/python3 - "$JSON" <<'PY'
import json, sys
runs = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
whole, parse = runs["whole"], runs["parse"]
print()
print(f"whole run   median {whole:7.3f} s")
print(f"parse only  median {parse:7.3f} s")
print(f"added by analysis and results text: {whole - parse:7.3f} s = {(whole - parse) / parse:5.2f} x the parse (goal: below 1)")
PY
