#!/usr/bin/env bash
# Stopping airFoil2D on stable Cd and Cl against the case's own residualControl.
#   bench/stop_vs_residual.sh [KORVANE_CLI] [-- CLI OPTIONS]
# Run A: the tutorial as shipped (residualControl p, U, nuTilda 1e-5; endTime 500).
# Run B: endTime 5000 without residualControl, stopped by korvane-cli --stop-when-stable.
# Prints the last iteration and the final Cd and Cl of both runs.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cli="${1:-$here/build/release/src/korvane-cli}"
shift || true
[ "${1:-}" = "--" ] && shift
options=("$@")
[ ${#options[@]} -gt 0 ] || options=(--ma 20 --window 100 --range 1)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tutorial=incompressible/simpleFoam/airFoil2D

last_coeffs() {   # iteration Cd Cl of the last row
    awk '!/^#/ && NF { t = $1; cd = $2; cl = $4 } END { print t, cd, cl }' \
        "$1/postProcessing/forceCoeffs1/0/coefficient.dat"
}

"$here/scripts/openfoam-case.sh" "$tutorial" "$work/A" >/dev/null
read -r itA cdA clA < <(last_coeffs "$work/A")

"$here/scripts/openfoam-case.sh" --prepare-only --end-time 5000 "$tutorial" "$work/B" >/dev/null
# fvSolution without its residualControl block.
awk '/residualControl/ { skip = 1 } !skip { print } skip && /}/ { skip = 0 }' \
    "$work/B/system/fvSolution" >"$work/fvSolution" && mv "$work/fvSolution" "$work/B/system/fvSolution"
# A case prepared a while before its run: otherwise the solver could not notice a change of
# controlDict in its first fileModificationSkew seconds, and Korvane waits for that.
touch -d "1 minute ago" "$work/B/system/controlDict"
"$here/scripts/openfoam-case.sh" --run "$work/B" >/dev/null &
solver=$!
start=$(date +%s)
"$cli" stability "$work/B" --follow --stop-when-stable "${options[@]}" >"$work/B.out" 2>"$work/B.err" || true
wait "$solver" || true
read -r itB cdB clB < <(last_coeffs "$work/B")

echo "korvane-cli options: ${options[*]}"
grep -h "Stop requested\|did not\|cannot" "$work/B.out" "$work/B.err" | tail -n 2
printf '%-38s %6s %14s %14s\n' run iteration Cd Cl
printf '%-38s %6s %14s %14s\n' "A residualControl 1e-5 (tutorial)" "$itA" "$cdA" "$clA"
printf '%-38s %6s %14s %14s\n' "B Korvane stop, endTime 5000" "$itB" "$cdB" "$clB"
awk -v a="$itA" -v b="$itB" -v ca="$cdA" -v cb="$cdB" -v la="$clA" -v lb="$clB" 'BEGIN {
    printf "iterations B/A %.3f; Cd B/A - 1 = %+.2e; Cl B/A - 1 = %+.2e\n", b / a, cb / ca - 1, lb / la - 1 }'
echo "wall time of run B: $(( $(date +%s) - start )) s"
