#!/usr/bin/env bash
# Draws the two help pictures that lie beside the program:
#   MakingCSVs.jpg    step by step: exporting the wall y+ and area csv from ParaView
#   MonParmsHelp.png  what the monitoring parameters mean (shown under the parameter panel)
# Needs ImageMagick's convert, awk and the DejaVu fonts. The pictures are committed; the build
# does not run this script. Run it again after changing a picture: resources/make-help-pictures.sh
set -euo pipefail
cd "$(dirname "$0")"

if ! command -v convert >/dev/null; then
    echo "ImageMagick is missing: apt-get install -y imagemagick" >&2
    exit 1
fi
DJ=/usr/share/fonts/truetype/dejavu
SANS=$DJ/DejaVuSans.ttf
BOLD=$DJ/DejaVuSans-Bold.ttf
MONO=$DJ/DejaVuSansMono.ttf
MONOB=$DJ/DejaVuSansMono-Bold.ttf
for f in "$SANS" "$BOLD" "$MONO" "$MONOB"; do
    [ -f "$f" ] || { echo "font missing: $f (apt-get install -y fonts-dejavu-core)" >&2; exit 1; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
MVG=$tmp/picture.mvg

# ---- drawing helpers: each appends primitives to $MVG --------------------------------------
out() { printf '%s\n' "$@" >>"$MVG"; }
quote() { local s=${1//\\/\\\\}; s=${s//\'/\\\'}; printf "'%s'" "$s"; }
# txt X Y SIZE FONT COLOUR TEXT [start|middle|end]   (Y is the baseline)
txt() {
    out "push graphic-context" "font '$4'" "font-size $3" "fill $5" "stroke none" \
        "text-anchor ${7:-start}" "text $1,$2 $(quote "$6")" "pop graphic-context"
}
# box X0 Y0 X1 Y1 FILL STROKE [WIDTH] [RADIUS]
box() {
    out "push graphic-context" "fill $5" "stroke $6" "stroke-width ${7:-1}"
    if [ -n "${8:-}" ]; then out "roundrectangle $1,$2 $3,$4 $8,$8"; else out "rectangle $1,$2 $3,$4"; fi
    out "pop graphic-context"
}
# ln X0 Y0 X1 Y1 COLOUR [WIDTH] [DASH]
ln() {
    out "push graphic-context" "stroke $5" "stroke-width ${6:-1}" "fill none"
    [ -n "${7:-}" ] && out "stroke-dasharray $7"
    out "line $1,$2 $3,$4" "pop graphic-context"
}
# arrow X0 Y0 X1 Y1 COLOUR [WIDTH] [HEAD]: a line with a filled head at X1,Y1
arrow() {
    local head
    head=$(awk -v a="$1" -v b="$2" -v c="$3" -v d="$4" -v h="${7:-10}" 'BEGIN {
        dx = c - a; dy = d - b; l = sqrt(dx * dx + dy * dy); ux = dx / l; uy = dy / l
        bx = c - ux * h; by = d - uy * h; w = h * 0.5
        printf "%.1f,%.1f %.1f,%.1f %.1f,%.1f|%.1f,%.1f", c, d, bx - uy * w, by + ux * w,
               bx + uy * w, by - ux * w, bx, by }')
    local tail=${head#*|}
    ln "$1" "$2" "${tail%,*}" "${tail#*,}" "$5" "${6:-2}"
    out "push graphic-context" "fill $5" "stroke none" "polygon ${head%|*}" "pop graphic-context"
}
# darrow X0 Y0 X1 Y1 COLOUR: a thin arrow with heads at both ends
darrow() {
    local mx my
    mx=$(( ($1 + $3) / 2 )); my=$(( ($2 + $4) / 2 ))
    arrow "$mx" "$my" "$1" "$2" "$5" 1 7
    arrow "$mx" "$my" "$3" "$4" "$5" 1 7
}
# check X Y ON LABEL [LABELFONT]: a tick box with its label (X,Y = top left of the box)
check() {
    if [ "$3" = 1 ]; then
        box "$1" "$2" $(($1 + 14)) $(($2 + 14)) '#2b6cb0' '#1c4f86' 1
        out "push graphic-context" "fill none" "stroke white" "stroke-width 2" \
            "polyline $(($1 + 3)),$(($2 + 7)) $(($1 + 6)),$(($2 + 11)) $(($1 + 11)),$(($2 + 3))" \
            "pop graphic-context"
    else
        box "$1" "$2" $(($1 + 14)) $(($2 + 14)) white '#7b8590' 1
    fi
    txt $(($1 + 21)) $(($2 + 12)) 13 "${5:-$SANS}" '#1d232a' "$4"
}
# win X0 Y0 X1 Y1 TITLE: a mock application window with a title bar
win() {
    box "$1" "$2" "$3" "$4" white '#8a939e' 1
    box "$1" "$2" "$3" $(($2 + 22)) '#dfe3e8' '#8a939e' 1
    txt $(($1 + 8)) $(($2 + 16)) 12 "$BOLD" '#39424c' "$5"
}
# button X0 Y0 X1 Y1 LABEL [FILL] [TEXTCOLOUR]
button() {
    box "$1" "$2" "$3" "$4" "${6:-#e9ecef}" '#6c757d' 1 4
    txt $((($1 + $3) / 2)) $(($4 - 9)) 13 "$BOLD" "${7:-#1d232a}" "$5" middle
}
# field X0 Y0 X1 Y1 TEXT [DROPDOWN]: a text box or, with DROPDOWN=1, a combo box
field() {
    box "$1" "$2" "$3" "$4" white '#7b8590' 1
    txt $(($1 + 6)) $(($4 - 6)) 13 "$SANS" '#1d232a' "$5"
    [ "${6:-0}" = 1 ] && txt $(($3 - 12)) $(($4 - 6)) 12 "$SANS" '#39424c' '▼' middle
    return 0
}
# term X0 Y0 X1 Y1 LINE...: a dark terminal box with monospaced lines
term() {
    local x=$1 y=$2 n=0
    box "$1" "$2" "$3" "$4" '#1e2329' '#1e2329' 1 5
    shift 4
    for l in "$@"; do n=$((n + 1)); txt $((x + 10)) $((y + 4 + n * 19)) 13 "$MONO" '#8ae39a' "$l"; done
}
begin_at() { out "push graphic-context" "translate $1,$2"; }
end_at() { out "pop graphic-context"; }
# panel NUMBER TITLE: frame and heading of a step panel (410 x 420), drawn at the current origin
panel() {
    box 0 0 410 420 '#f6f8fb' '#9fb0c8' 2 10
    out "push graphic-context" "fill #1f4e8c" "stroke none" "circle 30,32 30,52" "pop graphic-context"
    txt 30 40 22 "$BOLD" white "$1" middle
    txt 62 40 19 "$BOLD" '#1f4e8c' "$2"
    ln 14 62 396 62 '#c9d3e1' 1
}

render() { # render SIZE BACKGROUND OUTFILE [extra convert options]
    local size=$1 bg=$2 file=$3; shift 3
    convert -size "$size" "xc:$bg" -draw "$(cat "$MVG")" -strip "$@" "$file"
}

# ============================================================================================
# MakingCSVs.jpg (1400 x 1000)
# ============================================================================================
: >"$MVG"
box 0 0 1400 84 '#1f4e8c' none
txt 30 52 32 "$BOLD" white 'Making the y+ csv file for Korvane in ParaView'
txt 1370 36 16 "$SANS" '#dce6f5' 'first line names the columns  yPlus  and  Area' end
txt 1370 62 16 "$SANS" '#dce6f5' 'then one line per wall face:  y+ value, face area' end

# --- 1: load the walls with yPlus --------------------------------------------------------------
begin_at 30 100
panel 1 'Load the walls with yPlus'
txt 16 86 14 "$SANS" '#1d232a' 'a) Compute the yPlus field (your solver):'
term 16 96 394 146 "\$ simpleFoam -postProcess \\" '      -func yPlus -latestTime'
txt 16 170 14 "$SANS" '#1d232a' 'b) File > Open  case.foam,  then in Properties:'
win 16 180 394 384 'Properties'
txt 28 222 13 "$BOLD" '#1d232a' 'Mesh Regions'
check 30 232 0 'internalMesh'
check 30 256 1 'patch/hull'
check 30 280 1 'patch/deck'
check 30 304 0 'patch/inlet'
check 30 328 0 'patch/outlet'
txt 218 222 13 "$BOLD" '#1d232a' 'Cell Arrays'
check 220 232 0 'p'
check 220 256 0 'U'
check 220 280 1 'yPlus' "$BOLD"
button 296 340 382 370 'Apply' '#3f9b45' white
txt 30 368 12 "$SANS" '#c2410c' '← only the wall patches'
txt 16 408 14 "$SANS" '#1d232a' 'Apply, then go to the last time step.'
end_at

# --- 2: face areas -------------------------------------------------------------------------------
begin_at 500 100
panel 2 'Add the area of each face'
txt 16 86 14 "$SANS" '#1d232a' 'c) Filters > Alphabetical > Merge Blocks, Apply'
txt 16 108 14 "$SANS" '#1d232a' 'd) Filters > Alphabetical > Cell Size'
box 16 118 394 142 '#eef0f3' '#b5bcc5' 1
x=24
for m in File Edit View Sources Filters Tools Help; do
    w=$(( ${#m} * 8 + 14 ))
    [ "$m" = Filters ] && box $((x - 5)) 120 $((x + w - 9)) 140 '#cfe0f7' '#7aa3d6' 1
    txt "$x" 136 13 "$SANS" '#1d232a' "$m"
    x=$((x + w))
done
box 172 142 300 208 white '#9aa3ad' 1
txt 182 160 13 "$SANS" '#1d232a' 'Recent'
txt 182 181 13 "$SANS" '#1d232a' 'Common'
box 173 188 299 207 '#cfe0f7' none
txt 182 202 13 "$SANS" '#1d232a' 'Alphabetical'
txt 294 160 11 "$SANS" '#39424c' '▶' end
txt 294 181 11 "$SANS" '#39424c' '▶' end
txt 294 202 11 "$SANS" '#39424c' '▶' end
box 300 188 400 292 white '#9aa3ad' 1
txt 307 205 13 "$SANS" '#1d232a' 'Calculator'
box 301 211 399 230 '#2b6cb0' none
txt 307 226 13 "$BOLD" white 'Cell Size'
txt 307 246 13 "$SANS" '#1d232a' 'Clip'
txt 307 266 13 "$SANS" '#1d232a' 'Merge Blocks'
txt 307 286 13 "$SANS" '#1d232a' 'Pass Arrays'
win 16 218 282 384 'Properties (CellSize1)'
check 28 252 0 'Compute Vertex Count'
check 28 276 0 'Compute Length'
check 28 300 1 'Compute Area' "$BOLD"
check 28 324 0 'Compute Volume'
button 184 346 270 376 'Apply' '#3f9b45' white
txt 16 408 14 "$SANS" '#1d232a' '→ adds the cell array  Area  (each face'"'"'s area)'
end_at

# --- 3: keep yPlus and Area ----------------------------------------------------------------------
begin_at 970 100
panel 3 'Keep only yPlus and Area'
txt 16 86 14 "$SANS" '#1d232a' 'e) Filters > Alphabetical > Pass Arrays'
win 16 96 394 290 'Properties (PassArrays1)'
txt 28 138 13 "$BOLD" '#1d232a' 'Point Arrays'
check 30 148 0 'p'
check 30 172 0 'U'
check 30 196 0 'yPlus'
txt 210 138 13 "$BOLD" '#1d232a' 'Cell Arrays'
check 212 148 0 'p'
check 212 172 0 'U'
check 212 196 1 'yPlus' "$BOLD"
check 212 220 1 'Area' "$BOLD"
button 296 250 382 280 'Apply' '#3f9b45' white
txt 30 272 12 "$SANS" '#c2410c' 'untick all the others'
txt 16 316 14 "$SANS" '#1d232a' 'Spreadsheet View, Attribute: Cell Data'
box 16 326 394 410 white '#8a939e' 1
box 16 326 394 346 '#e8ebef' '#8a939e' 1
txt 26 341 13 "$BOLD" '#1d232a' 'Cell ID'
txt 150 341 13 "$BOLD" '#1d232a' 'yPlus'
txt 280 341 13 "$BOLD" '#1d232a' 'Area'
r=0
for row in '0|12.4087|2.5103e-06' '1|8.90312|2.4876e-06' '2|0.734519|1.0221e-06'; do
    IFS='|' read -r a b c <<<"$row"
    y=$((363 + r * 20))
    txt 26 "$y" 13 "$MONO" '#1d232a' "$a"
    txt 150 "$y" 13 "$MONO" '#1d232a' "$b"
    txt 280 "$y" 13 "$MONO" '#1d232a' "$c"
    r=$((r + 1))
done
ln 140 326 140 410 '#c3c9d0' 1
ln 270 326 270 410 '#c3c9d0' 1
end_at

# --- 4: save as csv ------------------------------------------------------------------------------
begin_at 30 565
panel 4 'Save Data as csv'
txt 16 86 14 "$SANS" '#1d232a' 'f) Pass Arrays selected:  File > Save Data...'
win 16 96 394 190 'Save File'
txt 28 138 13 "$SANS" '#1d232a' 'File name:'
field 128 122 384 144 'wall.csv'
txt 28 174 13 "$SANS" '#1d232a' 'Files of type:'
field 128 158 384 180 'CSV File (*.csv)' 1
win 16 202 394 410 'Configure Writer (CSVWriter)'
txt 28 246 13 "$SANS" '#1d232a' 'Precision'
field 196 230 262 252 '9'
txt 28 278 13 "$SANS" '#1d232a' 'Field Association'
field 196 262 384 284 'Cell Data' 1
box 195 261 385 285 none '#c2410c' 2
check 28 296 1 'Choose Arrays To Write'
check 52 320 1 'yPlus' "$BOLD"
check 160 320 1 'Area' "$BOLD"
check 28 346 0 'Add Meta Data'
check 196 346 0 'Add Time'
button 300 372 384 402 'OK'
end_at

# --- 5: the first line -------------------------------------------------------------------------
begin_at 500 565
panel 5 'Check the first line'
txt 16 86 14 "$SANS" '#1d232a' 'g) Open wall.csv in a text editor. ParaView wrote:'
box 16 96 394 190 white '#8a939e' 1
box 16 96 46 190 '#eef0f3' '#8a939e' 1
n=0
for l in '"yPlus","Area"' '12.408731,2.5103e-06' '8.9031214,2.4876e-06' '0.7345192,1.0221e-06'; do
    n=$((n + 1)); y=$((96 + n * 21))
    txt 38 "$y" 14 "$MONO" '#7b8590' "$n" end
    if [ $n = 1 ]; then
        box 48 $((y - 16)) 392 $((y + 5)) '#e7f6ea' none
        txt 56 "$y" 14 "$MONOB" '#2b7a30' "$l"
        txt 386 "$y" 13 "$BOLD" '#2b7a30' 'read as is' end
    else
        txt 56 "$y" 14 "$MONO" '#1d232a' "$l"
    fi
done
txt 16 214 14 "$BOLD" '#1d232a' 'Korvane reads the first line when it names:'
box 16 224 394 290 '#e7f6ea' '#3f9b45' 2 5
txt 28 250 16 "$MONOB" '#2b7a30' 'yPlus  (or yPlus [-])  and  Area'
txt 28 278 13 "$SANS" '#39424c' 'quoted or not, in any order, other columns beside them'
txt 16 314 14 "$SANS" '#1d232a' '•  pick the arrays yPlus and Area only (step f):'
txt 16 334 14 "$SANS" '#1d232a' '    a smaller file, read the fastest'
txt 16 358 14 "$SANS" '#1d232a' '•  other arrays (Points:0, U:0, ...) are skipped'
txt 16 382 14 "$SANS" '#1d232a' '•  every line after the first:  one face, with a'
txt 16 402 14 "$SANS" '#1d232a' '    value in each column the first line names'
end_at

# --- 6: click it in Korvane ------------------------------------------------------------------------
begin_at 970 565
panel 6 'Click the file in Korvane'
txt 16 86 14 "$SANS" '#1d232a' 'h) Put wall.csv in any folder, browse to that'
txt 16 106 14 "$SANS" '#1d232a' '    folder in Korvane and click the file:'
win 16 116 394 340 'Korvane v2.05'
box 26 146 190 246 white '#8a939e' 1
txt 34 164 13 "$SANS" '#1d232a' 'inlet.csv'
box 27 172 189 192 '#2b6cb0' none
txt 34 187 13 "$BOLD" white 'wall.csv'
txt 34 210 13 "$SANS" '#1d232a' 'wing.csv'
out "push graphic-context" "fill white" "stroke black" "stroke-width 1" \
    "polygon 128,184 128,204 133,199 137,208 141,206 137,197 144,197" "pop graphic-context"
sy=160
for s in 'Faces:|3,482,120' 'Total Area:|12.857' 'y+ area average:|41.273' 'y+ MAX:|1,204.550' \
         'y+ MIN:|0.01262'; do
    txt 200 "$sy" 12 "$SANS" '#39424c' "${s%%|*}"
    txt 388 "$sy" 12 "$BOLD" '#1d232a' "${s#*|}" end
    sy=$((sy + 19))
done
box 26 254 384 274 white '#8a939e' 1
txt 32 269 12 "$SANS" '#39424c' '/home/me/cases/hull/walls'
box 26 282 384 330 '#c0c0c0' '#8a939e' 1
i=0
for spec in 'black|black|0.10' 'blue|blue|0.22' 'lime|lime|0.55' 'yellow|yellow|0.95' \
            'orange|orange|0.70' 'red|red|0.30' 'black|white|0.08'; do
    IFS='|' read -r fill edge frac <<<"$spec"
    x0=$((26 + i * 358 / 7)); x1=$((26 + (i + 1) * 358 / 7))
    top=$(awk -v f="$frac" 'BEGIN { printf "%d", 330 - f * 46 }')
    box "$x0" "$top" "$x1" 330 "$fill" "$edge" 1
    i=$((i + 1))
done
txt 16 364 14 "$SANS" '#1d232a' 'The report is written beside the csv file:'
txt 16 388 15 "$MONOB" '#1f4e8c' 'wall_yPlusAve_41.273.txt'
txt 16 408 12 "$SANS" '#5c6670' 'faces, total area, area and cell averages of y+'
end_at

# --- connectors between the steps ----------------------------------------------------------------
for x in 446 916; do
    out "push graphic-context" "fill #1f4e8c" "stroke none" \
        "polygon $x,296 $((x + 30)),296 $((x + 30)),284 $((x + 48)),310 $((x + 30)),336 $((x + 30)),324 $x,324" \
        "pop graphic-context"
    out "push graphic-context" "fill #1f4e8c" "stroke none" \
        "polygon $x,761 $((x + 30)),761 $((x + 30)),749 $((x + 48)),775 $((x + 30)),801 $((x + 30)),789 $x,789" \
        "pop graphic-context"
done
out "push graphic-context" "fill none" "stroke #1f4e8c" "stroke-width 6" "stroke-linejoin round" \
    "polyline 1175,522 1175,542 235,542 235,552" "pop graphic-context"
out "push graphic-context" "fill #1f4e8c" "stroke none" "polygon 222,550 248,550 235,565" \
    "pop graphic-context"
render 1400x1000 white MakingCSVs.jpg -quality 92 -sampling-factor 4:4:4
echo "wrote resources/MakingCSVs.jpg"

# ============================================================================================
# MonParmsHelp.png (760 x 300): raw curve, trend line, stability window and the five ranges
# ============================================================================================
: >"$MVG"
PX0=38 PY0=30 PX1=446 PY1=236        # plot area
box 0 0 759 299 white '#9aa3ad' 1
txt 10 20 14 "$BOLD" '#1f4e8c' 'What the monitoring parameters mean'
box $PX0 $PY0 $PX1 $PY1 '#f3f4f6' '#8a939e' 1

# The example: N = 20, L = 50, ranges 1, 2, 4, 8, 16 %, a damped oscillation with noise.
awk -v X0=$PX0 -v Y0=$PY0 -v X1=$PX1 -v Y1=$PY1 -v J=150 'BEGIN {
    n = 360; N = 20; L = 50; pi = 3.141592653589793; seed = 12345
    split("1 2 4 8 16", lim, " ")
    split("#00c000 #00c0c0 #0000ff #ff80ff #ff0000 #000000", col, " ")
    for (i = 1; i <= n; i++) {
        seed = (seed * 16807) % 2147483647; u = seed / 2147483647 * 2 - 1
        raw[i] = 1 + 0.25 * exp(-i / 70) * cos(2 * pi * i / 45) + 0.06 * exp(-i / 110) * u
    }
    s = 0
    for (i = 1; i <= n; i++) {
        s += raw[i]; if (i > N) s -= raw[i - N]
        ma[i] = s / (i < N ? i : N)
    }
    for (j = L; j <= n; j++) {
        lo = 1e10; hi = -1e10
        for (r = j - L; r <= j; r++) if (r > 0) { if (ma[r] < lo) lo = ma[r]; if (ma[r] > hi) hi = ma[r] }
        pct = (hi - lo) / (ma[j] < 0 ? -ma[j] : ma[j]) * 100
        b = 6; for (k = 5; k >= 1; k--) if (pct <= lim[k]) b = k
        band[j] = b; wlo[j] = lo; whi[j] = hi
    }
    vmin = 0.70; vmax = 1.30
    W = X1 - X0 - 8; H = Y1 - Y0 - 8
    for (i = 1; i <= n; i++) {
        v = raw[i]; if (v > vmax) v = vmax; if (v < vmin) v = vmin
        xs[i] = X0 + 4 + (i - 1) * W / (n - 1)
        yr[i] = Y0 + 4 + (vmax - v) / (vmax - vmin) * H
        ym[i] = Y0 + 4 + (vmax - ma[i]) / (vmax - vmin) * H
    }
    # stability window of iteration J
    printf "push graphic-context\nfill #2b6cb0\nfill-opacity 0.13\nstroke none\n"
    printf "rectangle %.1f,%d %.1f,%d\npop graphic-context\n", xs[J - L], Y0 + 1, xs[J], Y1 - 1
    printf "push graphic-context\nstroke #2b6cb0\nstroke-width 1\nstroke-dasharray 4 3\n"
    printf "line %.1f,%d %.1f,%d\nline %.1f,%d %.1f,%d\npop graphic-context\n", \
        xs[J - L], Y0 + 1, xs[J - L], Y1 + 6, xs[J], Y0 + 1, xs[J], Y1 + 6
    # raw values
    printf "push graphic-context\nfill none\nstroke #b59b00\nstroke-width 1\npolyline"
    for (i = 1; i <= n; i++) printf " %.1f,%.1f", xs[i], yr[i]
    printf "\npop graphic-context\n"
    # trend line: grey until the window is full, then in the colour of its band
    printf "push graphic-context\nfill none\nstroke #6b7280\nstroke-width 3\nstroke-linejoin round\npolyline"
    for (i = 1; i <= L; i++) printf " %.1f,%.1f", xs[i], ym[i]
    printf "\npop graphic-context\n"
    i = L
    while (i < n) {
        b = band[i + 1]; k = i
        printf "push graphic-context\nfill none\nstroke %s\nstroke-width 3\nstroke-linejoin round\npolyline %.1f,%.1f", col[b], xs[k], ym[k]
        while (k < n && band[k + 1] == b) { k++; printf " %.1f,%.1f", xs[k], ym[k] }
        printf "\npop graphic-context\n"
        i = k
    }
    # window max and min of the trend line, and the dot at iteration J
    ylo = Y0 + 4 + (vmax - wlo[J]) / (vmax - vmin) * H
    yhi = Y0 + 4 + (vmax - whi[J]) / (vmax - vmin) * H
    printf "push graphic-context\nstroke #111111\nstroke-width 1\nstroke-dasharray 5 3\n"
    printf "line %.1f,%.1f %.1f,%.1f\nline %.1f,%.1f %.1f,%.1f\npop graphic-context\n", \
        xs[J - L] - 6, yhi, xs[J] + 28, yhi, xs[J - L] - 6, ylo, xs[J] + 28, ylo
    printf "push graphic-context\nfill white\nstroke black\nstroke-width 1.5\ncircle %.1f,%.1f %.1f,%.1f\npop graphic-context\n", \
        xs[J], ym[J], xs[J] + 4.5, ym[J]
    # hand the positions the labels need to the shell
    printf "#POS %d %d %d %d %d %d %d %d %d %d\n", xs[J - L], xs[J], yhi, ylo, xs[n - N + 1], xs[n], ym[n], xs[12], yr[12], ym[35]
    printf "#PCT %.1f\n", (whi[J] - wlo[J]) / ma[J] * 100
}' >>"$MVG"
read -r _ WL WR YHI YLO NL NR YEND XR YR YM < <(grep '^#POS' "$MVG")
read -r _ PCTJ < <(grep '^#PCT' "$MVG")
sed -i '/^#/d' "$MVG"

# labels inside the plot
darrow "$WL" $((PY0 + 18)) "$WR" $((PY0 + 18)) '#1f4e8c'
txt $(((WL + WR) / 2)) $((PY0 + 13)) 12 "$BOLD" '#1f4e8c' 'L' middle
txt $((WR + 31)) $((YHI + 4)) 11 "$BOLD" '#111111' 'max'
txt $((WR + 31)) $((YLO + 9)) 11 "$BOLD" '#111111' 'min'
txt $((WR + 31)) $((YLO + 22)) 10 "$SANS" '#39424c' "(${PCTJ} %)"
darrow "$NL" $((YEND + 22)) "$NR" $((YEND + 22)) '#1f4e8c'
txt $(((NL + NR) / 2)) $((YEND + 38)) 12 "$BOLD" '#1f4e8c' 'N' middle
ln "$XR" $((YR - 2)) $((XR + 26)) $((PY0 + 16)) '#6b5a00' 1
txt $((XR + 28)) $((PY0 + 18)) 11 "$SANS" '#6b5a00' 'raw values'
ln 90 $((YM + 2)) 100 $((PY1 - 28)) '#39424c' 1
txt 76 $((PY1 - 14)) 11 "$SANS" '#39424c' 'trend line (moving average)'
# axis under the plot
txt "$WL" $((PY1 + 16)) 11 "$BOLD" '#1f4e8c' 'j − L' middle
txt "$WR" $((PY1 + 16)) 11 "$BOLD" '#1f4e8c' 'j' middle
txt $PX1 $((PY1 + 16)) 11 "$SANS" '#39424c' 'iteration →' end
txt 10 $((PY1 + 36)) 12 "$SANS" '#1d232a' \
    '% stable at iteration j  =  (max − min) / | trend value at j |  × 100'
txt 10 $((PY1 + 54)) 11 "$SANS" '#5c6670' \
    'The results table lists the first iteration at which the trend line enters each range.'

# explanations on the right
RX=462
txt $RX 42 12 "$BOLD" '#1f4e8c' 'N   moving-average length'
txt $((RX + 24)) 56 11 "$SANS" '#1d232a' '"# of Iterations in moving average filter"'
txt $((RX + 24)) 70 11 "$SANS" '#5c6670' 'trend value = mean of the last N raw values'
txt $RX 92 12 "$BOLD" '#1f4e8c' 'L   stability-window length'
txt $((RX + 24)) 106 11 "$SANS" '#1d232a' '"# of Iterations for ORSI % calculations"'
txt $((RX + 24)) 120 11 "$SANS" '#5c6670' 'window = the L iterations up to j; max, min'
txt $((RX + 24)) 134 11 "$SANS" '#5c6670' '= highest and lowest trend value in it'
txt $RX 156 12 "$BOLD" '#1f4e8c' '"% stable" ranges and trend colours'
ry=164
for spec in '#00c000|≤ 1 %|Smallest percentage range' '#00c0c0|≤ 2 %|Next largest range' \
            '#0000ff|≤ 4 %|Next largest range' '#ff80ff|≤ 8 %|Next largest range' \
            '#ff0000|≤ 16 %|Largest percentage range' '#000000|> 16 %|outside all ranges'; do
    IFS='|' read -r c short long <<<"$spec"
    box $((RX + 2)) "$ry" $((RX + 34)) $((ry + 12)) "$c" '#39424c' 1
    txt $((RX + 42)) $((ry + 11)) 11 "$BOLD" '#1d232a' "$short"
    txt $((RX + 98)) $((ry + 11)) 11 "$SANS" '#1d232a' "$long"
    ry=$((ry + 17))
done
txt $((RX + 2)) $((ry + 12)) 10 "$SANS" '#5c6670' 'Example: N = 20, L = 50, ranges 1, 2, 4, 8, 16 %'
render 760x300 white MonParmsHelp.png -depth 8 -define png:exclude-chunks=date,time
echo "wrote resources/MonParmsHelp.png"
