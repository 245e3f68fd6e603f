# Sourced by ./run and ./test: installs the Debian packages the build needs when one is missing.
# Arguments of the calling script are not packages: only the list below is installed.
source "$(dirname "${BASH_SOURCE[0]}")/packages.sh"
# desktop-file-validate checks the desktop entry; dpkg-dev and file make the Debian package.
# zlib reads the compressed files of OpenFOAM cases.
korvane_packages=(cmake ninja-build g++ qt6-base-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev
                  fonts-dejavu-core fonts-liberation2 desktop-file-utils dpkg-dev file)

korvane_ensure_deps() {
    korvane_install_missing "${korvane_packages[@]}"
}
korvane_ensure_deps
