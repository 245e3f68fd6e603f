# Sourced by ./test: installs Debian's OpenFOAM (OpenCFD v1912) and its tutorials, which the tests
# labelled openfoam run through scripts/openfoam-case.sh. ./run does not need them.
source "$(dirname "${BASH_SOURCE[0]}")/packages.sh"
korvane_install_missing openfoam openfoam-examples
