# Shared by ./run and ./test: install what is missing, then configure and build.
set -euo pipefail

ORVEX_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-translations-l10n qt6-serialport-dev
    libsqlite3-dev libzip-dev libxlsxwriter-dev libgtest-dev libbenchmark-dev libgl-dev
    libcups2-dev cups cups-bsd printer-driver-cups-pdf
    xvfb xauth imagemagick poppler-utils fonts-liberation2)

orvex_install_missing() {
    local missing=()
    for p in "${ORVEX_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

orvex_build() {
    local top
    top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
    cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$top/build" -j "$(nproc)"
}
