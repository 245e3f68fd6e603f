#!/usr/bin/env bash
# Reads a 100 000-row OpenFOAM forces file (nested vectors, 12 columns) with Korvane's reader and
# with pandas.read_csv and a regex separator, and prints the ratio; then follows a coefficient
# file growing by 10 rows a tick to 100 000 rows and prints the CPU share of one core.
#
#   bench/foam_vs_pandas.sh          # release build in build/release, file in /tmp/korvane-bench
#   BUILD=/path/to/release ROWS=100000 RUNS=5 OUT=/tmp/x bench/foam_vs_pandas.sh
#
# Without pandas (python3-pandas) the comparison is skipped with a message, unless INSTALL=1 asks
# to install it with apt (as root), as yplus_vs_pandas.sh does.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$ROOT/build/release}
OUT=${OUT:-/tmp/korvane-bench}
ROWS=${ROWS:-100000}
RUNS=${RUNS:-5}
FILE=$OUT/forces_$ROWS.dat

if [ ! -x "$BUILD/bench/foam_bench" ]; then
    [ -f "$BUILD/CMakeCache.txt" ] ||
        cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release
    cmake --build "$BUILD" --target foam_bench
fi
mkdir -p "$OUT"
[ -s "$FILE" ] || "$BUILD/bench/foam_bench" forces "$FILE" "$ROWS"
echo "file: $FILE ($(du -k "$FILE" | cut -f1) kB)"

best=""
for _ in $(seq "$RUNS"); do
    t=$("$BUILD/bench/foam_bench" parse "$FILE" | awk '{print $5}')
    best=$(printf '%s\n%s\n' "$t" "$best" | sed '/^$/d' | sort -g | head -1)
done
echo "korvane reader: best of $RUNS $best s"

PY=/usr/bin/python3
if [ "${INSTALL:-0}" = 1 ] && ! $PY -c 'import pandas' 2>/dev/null; then
    if [ "$(id -u)" -ne 0 ]; then echo "run as root or install python3-pandas yourself" >&2; exit 1; fi
    echo "installing python3-pandas ..."
    apt-get update -qq && apt-get install -y -qq python3-pandas >/dev/null
fi
if $PY -c 'import pandas' 2>/dev/null; then
    pandas_best=$($PY - "$FILE" "$RUNS" <<'PY'
import sys, time
import pandas as pd
path, runs = sys.argv[1], int(sys.argv[2])
best = None
for _ in range(runs):
    t0 = time.perf_counter()
    df = pd.read_csv(path, sep=r"[\s()]+", comment="#", header=None, engine="python")
    t = time.perf_counter() - t0
    best = t if best is None else min(best, t)
print(f"{best:.4f}")
PY
)
    echo "pandas.read_csv (regex separator): best of $RUNS $pandas_best s"
    $PY -c "print(f'pandas / korvane: {$pandas_best / $best:.1f}x   (goal: at least 10x)')"
else
    echo "pandas is not installed for $PY (Debian package python3-pandas): comparison skipped"
fi

echo
"$BUILD/bench/foam_bench" follow "$ROWS"
