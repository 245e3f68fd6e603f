# Sourced by ./run and ./test: installs the Debian packages the build needs when one is missing.
# Arguments of the calling script are not packages: only the list below is installed.
# desktop-file-validate checks the desktop entry; dpkg-dev and file make the Debian package.
korvane_packages=(cmake ninja-build g++ qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev
                  fonts-dejavu-core fonts-liberation2 desktop-file-utils dpkg-dev file)

korvane_ensure_deps() {
    local missing=()
    for p in "${korvane_packages[@]}"; do
        dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
korvane_ensure_deps
