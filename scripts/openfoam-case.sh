#!/usr/bin/env bash
# Makes a runnable copy of one of OpenFOAM's tutorial cases (Debian's openfoam-examples) with the
# function objects Korvane reads added to its controlDict, and runs it with OpenFOAM's environment.
#
#   scripts/openfoam-case.sh [OPTIONS] NAME DIR    copy tutorial NAME into DIR, mesh it, solve it
#   scripts/openfoam-case.sh --run DIR [CMD...]    run CMD (default: the case's solver) in DIR
#
# NAME is a tutorial's path under /usr/share/doc/openfoam-examples/examples (or a case folder),
# e.g. incompressible/simpleFoam/airFoil2D. DIR must not exist or be empty. Gzipped files are
# unzipped, 0.orig is copied to 0, and the mesh is made when the tutorial does not ship one
# (Allrun.pre, or blockMesh, surfaceFeatureExtract and snappyHexMesh -overwrite, as its dicts ask).
# Every step writes its log to DIR/log.<application>; a failing step stops the script.
#
# Options:
#   --prepare-only      copy and add the function objects; no mesh, no solver
#   --mesh-only         prepare and mesh; no solver
#   --end-time T        endTime of the run               --write-interval N   writeInterval
#   --wall PATCH        wall patch of forceCoeffs and the yPlus area average (default: the
#                       tutorial's known wall, else the first wall patch of the mesh, else walls)
#   --mag-u-inf U       free-stream speed of forceCoeffs (default: the tutorial's, else 1)
#   --no-functions      leave controlDict's function objects as the tutorial has them
#
# Function objects added (names are the postProcessing folders): forceCoeffs1 (forceCoeffs on the
# wall, rho rhoInf), solverInfo1 (p and U residuals), yPlus1 (yPlus, also writing the field),
# areaAverageYPlus (surfaceFieldValue areaAverage of yPlus on the wall, writing its header with
# Faces and Area). For airFoil2D, `openfoam-case.sh incompressible/simpleFoam/airFoil2D DIR`
# meshes nothing (the mesh is shipped) and converges in 313 iterations (about 7 s on 2 cores).
set -euo pipefail

examples="${KORVANE_OPENFOAM_EXAMPLES:-/usr/share/doc/openfoam-examples/examples}"
foam_dir="${KORVANE_OPENFOAM_DIR:-/usr/share/openfoam}"

die() { echo "openfoam-case: $*" >&2; exit 1; }

# OpenFOAM's bashrc reads unset variables and returns non-zero from some tests: source it loosely.
foam_env() {
    [ -f "$foam_dir/etc/bashrc" ] || die "OpenFOAM is not installed ($foam_dir/etc/bashrc missing): ./test installs it"
    set +eu
    # shellcheck disable=SC1091
    source "$foam_dir/etc/bashrc" >/dev/null 2>&1
    set -eu
    export WM_PROJECT_DIR="${WM_PROJECT_DIR:-$foam_dir}"
}

# run_step DIR APP [ARGS...]: runs APP in DIR with its output in DIR/log.APP.
run_step() {
    local dir="$1" app="$2"
    shift 2
    echo "openfoam-case: $app${*:+ $*} in $dir"
    if ! (cd "$dir" && "$app" "$@" >"log.$app" 2>&1); then
        tail -n 30 "$dir/log.$app" >&2 || true
        die "$app failed (log: $dir/log.$app)"
    fi
}

application() { sed -n 's/^[[:space:]]*application[[:space:]]\+\([^;[:space:]]*\).*/\1/p' "$1/system/controlDict" | head -n 1; }

# Sets (or adds) a top-level keyword of controlDict.
set_control() {
    local dict="$1/system/controlDict" key="$2" value="$3"
    if grep -q "^[[:space:]]*$key[[:space:]]" "$dict"; then
        sed -i "s/^\([[:space:]]*$key[[:space:]]\+\)[^;]*;/\1$value;/" "$dict"
    else
        printf '\n%s %s;\n' "$key" "$value" >>"$dict"
    fi
}

# The first patch of type wall in the mesh's boundary file, if there is a mesh.
first_wall() {
    local boundary="$1/constant/polyMesh/boundary"
    [ -f "$boundary" ] || return 0
    awk '/^[[:space:]]*[A-Za-z_][A-Za-z0-9_.:-]*[[:space:]]*$/ { name = $1 }
         /^[[:space:]]*type[[:space:]]+wall;/ { print name; exit }' "$boundary"
}

# Appends Korvane's function objects to controlDict. A second `functions` dictionary merges into
# one the tutorial already has (the default input mode of OpenCFD's dictionaries is merge).
add_functions() {
    local dir="$1" wall="$2" u="$3"
    cat >>"$dir/system/controlDict" <<EOF

// Function objects read by Korvane
functions
{
    forceCoeffs1
    {
        type            forceCoeffs;
        libs            ("libforces.so");
        writeControl    timeStep;
        writeInterval   1;
        log             false;
        patches         ($wall);
        rho             rhoInf;
        rhoInf          1;
        liftDir         $lift_dir;
        dragDir         $drag_dir;
        CofR            (0 0 0);
        pitchAxis       (0 0 1);
        magUInf         $u;
        lRef            1;
        Aref            1;
    }
    solverInfo1
    {
        type            solverInfo;
        libs            ("libutilityFunctionObjects.so");
        fields          (p U);
        writeResidualFields no;
    }
    yPlus1
    {
        type            yPlus;
        libs            ("libfieldFunctionObjects.so");
        writeControl    writeTime;
        log             false;
    }
    areaAverageYPlus
    {
        type            surfaceFieldValue;
        libs            ("libfieldFunctionObjects.so");
        writeControl    writeTime;
        log             false;
        writeFields     false;
        regionType      patch;
        name            $wall;
        operation       areaAverage;
        fields          (yPlus);
    }
}
EOF
}

if [ "${1:-}" = "--run" ]; then
    [ $# -ge 2 ] || die "usage: openfoam-case.sh --run DIR [CMD...]"
    dir="$2"
    shift 2
    [ -f "$dir/system/controlDict" ] || die "$dir is not a case (no system/controlDict)"
    foam_env
    if [ $# -eq 0 ]; then
        set -- "$(application "$dir")"
        [ -n "$1" ] || die "no application in $dir/system/controlDict"
    fi
    run_step "$dir" "$@"
    exit 0
fi

stage=solve functions=yes end_time="" write_interval="" wall="" mag_u=""
while [ $# -gt 0 ]; do
    case "$1" in
        --prepare-only) stage=prepare ;;
        --mesh-only) stage=mesh ;;
        --no-functions) functions=no ;;
        --end-time) end_time="${2:?--end-time needs a value}"; shift ;;
        --write-interval) write_interval="${2:?--write-interval needs a value}"; shift ;;
        --wall) wall="${2:?--wall needs a patch name}"; shift ;;
        --mag-u-inf) mag_u="${2:?--mag-u-inf needs a value}"; shift ;;
        -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
        -*) die "unknown option $1" ;;
        *) break ;;
    esac
    shift
done
[ $# -eq 2 ] || die "usage: openfoam-case.sh [OPTIONS] NAME DIR (--help for more)"
name="$1" dir="$2"
src="$name"
[ -d "$src" ] || src="$examples/$name"
[ -f "$src/system/controlDict" ] || [ -f "$src/system/controlDict.gz" ] \
    || die "no tutorial $name (looked in $examples; ./test installs openfoam-examples)"
if [ -e "$dir" ] && [ -n "$(ls -A "$dir")" ]; then die "$dir is not empty"; fi

# Per-tutorial settings of forceCoeffs: the wall, the free stream and the lift and drag directions.
lift_dir="(0 1 0)" drag_dir="(1 0 0)" known_wall="" known_u=1
case "$name" in
    *airFoil2D*) known_wall=walls known_u=26 lift_dir="(-0.1392 0.9903 0)" drag_dir="(0.9903 0.1392 0)" ;;
    *wingMotion*) known_wall=wing ;;
    *motorBike*) known_wall=motorBikeGroup known_u=20 lift_dir="(0 0 1)" ;;
esac

mkdir -p "$dir"
cp -r "$src/." "$dir/"
chmod -R u+w "$dir"
find "$dir" -name '*.gz' -type f -exec gunzip -f {} +
[ -d "$dir/0.orig" ] && [ ! -d "$dir/0" ] && cp -r "$dir/0.orig" "$dir/0"
[ -n "$end_time" ] && set_control "$dir" endTime "$end_time"
[ -n "$write_interval" ] && set_control "$dir" writeInterval "$write_interval"

foam_env
if [ "$stage" != prepare ]; then
    if [ -x "$dir/Allrun.pre" ]; then
        (cd "$dir" && ./Allrun.pre) || die "Allrun.pre failed in $dir"
    else
        if [ -f "$dir/system/blockMeshDict" ] && [ ! -f "$dir/constant/polyMesh/faces" ]; then
            run_step "$dir" blockMesh
        fi
        [ -f "$dir/system/surfaceFeatureExtractDict" ] && run_step "$dir" surfaceFeatureExtract
        [ -f "$dir/system/snappyHexMeshDict" ] && run_step "$dir" snappyHexMesh -overwrite
    fi
fi

if [ "$functions" = yes ]; then
    [ -n "$wall" ] || wall="$known_wall"
    [ -n "$wall" ] || wall="$(first_wall "$dir")"
    [ -n "$wall" ] || wall=walls
    add_functions "$dir" "$wall" "${mag_u:-$known_u}"
fi

[ "$stage" = solve ] || exit 0
if [ ! -d "$dir/0" ]; then
    echo "openfoam-case: $dir has no 0 folder: meshed, not solved"
    exit 0
fi
app="$(application "$dir")"
[ -n "$app" ] || die "no application in $dir/system/controlDict"
run_step "$dir" "$app"
