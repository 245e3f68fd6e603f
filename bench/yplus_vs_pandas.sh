#!/usr/bin/env bash
# Times `korvane-cli yplus` on a 10-million-face y+ file against a pandas + numpy script doing
# the same seven bands, the single-thread from_chars floor and `wc -l`, and prints the ratios.
#
#   bench/yplus_vs_pandas.sh            # release build in build/release, file in /tmp/korvane-bench
#   BUILD=/path/to/release RUNS=10 FACES=10000000 OUT=/tmp/x bench/yplus_vs_pandas.sh
#
# The generated file stays in OUT (never inside the repository) for the next run.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$ROOT/build/release}
OUT=${OUT:-/tmp/korvane-bench}
FACES=${FACES:-10000000}
RUNS=${RUNS:-5}
CSV=$OUT/wall_$FACES.csv

need_apt() {   # package, test command
    if ! eval "$2" >/dev/null 2>&1; then
        echo "installing $1 ..."
        if [ "$(id -u)" -ne 0 ]; then echo "run as root or install $1 yourself" >&2; exit 1; fi
        apt-get update -qq && apt-get install -y -qq "$1" >/dev/null
    fi
}
need_apt python3-pandas "/usr/bin/python3 -c 'import pandas, numpy'"
need_apt hyperfine "command -v hyperfine"

if [ ! -x "$BUILD/src/korvane-cli" ] || [ ! -x "$BUILD/bench/yplus_floor" ]; then
    [ -f "$BUILD/CMakeCache.txt" ] ||
        cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release
    cmake --build "$BUILD" --target korvane-cli yplus_floor
fi

mkdir -p "$OUT"
if [ ! -s "$CSV" ]; then
    echo "writing $FACES faces to $CSV ..."
    # y+ from 0.02 to about 500 on a log scale, areas around 1e-5, as ParaView writes them.
    awk -v n="$FACES" 'BEGIN { srand(7); print "yPlus,Area";
        for (i = 0; i < n; i++) printf "%.7g,%.6e\n", 0.02 * exp(rand() * 10.1), (0.5 + rand()) * 1e-5 }' \
        >"$CSV.part"
    mv "$CSV.part" "$CSV"
fi
echo "file: $CSV ($(du -m "$CSV" | cut -f1) MB), $(nproc) cores"

JSON=$OUT/times.json
hyperfine --warmup 1 --runs "$RUNS" --export-json "$JSON" \
    -n korvane "$BUILD/src/korvane-cli yplus $CSV" \
    -n pandas "/usr/bin/python3 $ROOT/bench/yplus_pandas.py $CSV" \
    -n floor "$BUILD/bench/yplus_floor $CSV" \
    -n "wc -l" "wc -l $CSV"

/usr/bin/python3 - "$JSON" <<'PY'
import json, sys
runs = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
k = runs["korvane"]
print()
for name, t in runs.items():
    print(f"{name:8s} median {t:7.3f} s")
print()
print(f"pandas / korvane : {runs['pandas'] / k:6.1f}x   (goal: at least 8x)")
print(f"korvane / floor  : {k / runs['floor']:6.2f}")
print(f"korvane / wc -l  : {k / runs['wc -l']:6.1f}")
PY
