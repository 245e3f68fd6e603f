#!/usr/bin/env bash
# The results plot of one column of a 30-column, 100000-row monitored csv file as a PNG, timed
# side by side:
#   korvane-cli    `korvane-cli stability FILE --png OUT --size WxH`: the whole command (reads all
#                  30 columns, analyses them, prints the results, draws column 2, writes the PNG)
#   plot_render    the drawing alone of that column, batched and one segment at a time
#   gnuplot        the same two curves of that column (raw values in yellow, the trend coloured by
#                  its band) with gnuplot's pngcairo terminal, from a file of that column alone
#
#   bench/plot_vs_gnuplot.sh            # release build in build/release, files in /tmp/korvane-plot-bench
#   BUILD=/path/to/release RUNS=10 ROWS=100000 COLS=30 WIDTH=1600 HEIGHT=900 OUT=/tmp/x bench/plot_vs_gnuplot.sh
#
# The generated files stay in OUT (never inside the repository); the three pictures are left
# there to compare by eye.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$ROOT/build/release}
OUT=${OUT:-/tmp/korvane-plot-bench}
ROWS=${ROWS:-100000}
COLS=${COLS:-30}
RUNS=${RUNS:-10}
WIDTH=${WIDTH:-1600}
HEIGHT=${HEIGHT:-900}
CSV=$OUT/resid_${COLS}x$ROWS.csv

need_apt() {   # package, test command
    if ! eval "$2" >/dev/null 2>&1; then
        echo "installing $1 ..."
        if [ "$(id -u)" -ne 0 ]; then echo "run as root or install $1 yourself" >&2; exit 1; fi
        apt-get update -qq && apt-get install -y -qq "$1" >/dev/null
    fi
}
need_apt gnuplot-nox "command -v gnuplot"
need_apt hyperfine "command -v hyperfine"

if [ ! -x "$BUILD/bench/plot_render" ] || [ ! -x "$BUILD/src/korvane-cli" ]; then
    [ -f "$BUILD/CMakeCache.txt" ] ||
        cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release
    cmake --build "$BUILD" --target plot_render korvane-cli
fi
CLI="$BUILD/src/korvane-cli"

mkdir -p "$OUT"
if [ ! -s "$CSV" ]; then
    echo "writing $ROWS rows of $COLS columns to $CSV ..."
    # Values settling with noise, each column at its own pace, as solver output has them.
    awk -v n="$ROWS" -v cols="$COLS" 'BEGIN { srand(11); printf "Time (s)";
        for (c = 2; c <= cols; c++) printf ",c%d", c; printf "\n";
        for (i = 1; i <= n; i++) {
            s = exp(-i / 20000.0); printf "%d", i;
            for (c = 2; c <= cols; c++)
                printf ",%.9g", c * (0.42 + 0.25 * s * sin(i / (700.0 + 10 * c))) + 0.01 * (0.2 + s) * (rand() - 0.5);
            printf "\n" } }' >"$CSV.part"
    mv "$CSV.part" "$CSV"
fi
echo "file: $CSV ($(du -m "$CSV" | cut -f1) MB), picture ${WIDTH}x${HEIGHT}, $(nproc) cores"

# The trend's band colours for gnuplot, and korvane's own step times.
DATA=$OUT/column2.txt
"$BUILD/bench/plot_render" "$CSV" 2 "$WIDTH" "$HEIGHT" "$OUT/korvane.png" --dump "$DATA"
"$BUILD/bench/plot_render" "$CSV" 2 "$WIDTH" "$HEIGHT" "$OUT/korvane_every_segment.png" --every-segment

cat >"$OUT/plot.gp" <<GP
set terminal pngcairo size $WIDTH,$HEIGHT background rgb '#dedede'
set output '$OUT/gnuplot.png'
unset key
set margins 0,0,0,0
unset border; unset xtics; unset ytics
set xrange [0:$ROWS + 50]
plot '$DATA' using 1:2 with lines lc rgb '#ffff00' lw 1, \
     '' using 1:(\$4 < 0 ? NaN : \$3):4 with lines lc rgb variable lw 3
GP

# gnuplot again, its raw curve read from the same 30-column file that korvane-cli reads.
tr ' ' ',' <"$DATA" >"$DATA.csv"
cat >"$OUT/plot_file.gp" <<GP
set terminal pngcairo size $WIDTH,$HEIGHT background rgb '#dedede'
set output '$OUT/gnuplot_file.png'
unset key
set margins 0,0,0,0
unset border; unset xtics; unset ytics
set xrange [0:$ROWS + 50]
set datafile separator ","
plot '$CSV' every ::500 using 1:2 with lines lc rgb '#ffff00' lw 1, \
     '$DATA.csv' using 1:(\$4 < 0 ? NaN : \$3):4 with lines lc rgb variable lw 3
GP

JSON=$OUT/times.json
hyperfine --warmup 1 --runs "$RUNS" --export-json "$JSON" \
    -n korvane-cli "$CLI stability $CSV --png $OUT/korvane-cli.png --size ${WIDTH}x$HEIGHT" \
    -n korvane "$BUILD/bench/plot_render $CSV 2 $WIDTH $HEIGHT $OUT/korvane.png" \
    -n "korvane every segment" "$BUILD/bench/plot_render $CSV 2 $WIDTH $HEIGHT $OUT/korvane_every_segment.png --every-segment" \
    -n gnuplot "gnuplot $OUT/plot.gp" \
    -n "gnuplot same file" "gnuplot $OUT/plot_file.gp"

/usr/bin/python3 - "$JSON" <<'PY'
import json, sys
runs = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
print()
for name, t in runs.items():
    print(f"{name:22s} median {t * 1000:8.1f} ms (whole process)")
k = runs["korvane"]
print()
print(f"every segment / korvane : {runs['korvane every segment'] / k:5.2f}x")
print(f"gnuplot / korvane-cli   : {runs['gnuplot'] / runs['korvane-cli']:5.2f}x  "
      "(korvane-cli reads and analyses every column; gnuplot reads the drawn column only)")
print(f"gnuplot same file / korvane-cli : {runs['gnuplot same file'] / runs['korvane-cli']:5.2f}x  "
      "(gnuplot reads its raw curve from the same csv file)")
PY
