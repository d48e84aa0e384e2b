# Shared by ./run and ./test: install what is missing, then configure and build.
set -euo pipefail

ORVEX_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-translations-l10n qt6-serialport-dev
    libsqlite3-dev libzip-dev libxlsxwriter-dev libgtest-dev libbenchmark-dev libgl-dev
    libcups2-dev cups cups-bsd printer-driver-cups-pdf
    xvfb xauth imagemagick poppler-utils fonts-liberation2 locales)

# The tests that write or read files run under a decimal-comma locale as well as under C.
ORVEX_TEST_LOCALE=it_IT.UTF-8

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

# Makes the tests' decimal-comma locale when the machine lacks it (a fresh machine has only C).
orvex_make_test_locale() {
    local have
    have="$(locale -a 2>/dev/null || true)"
    grep -qix 'it_IT\.utf-\?8' <<<"$have" && return 0
    echo "Making the locale $ORVEX_TEST_LOCALE"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo localedef -i it_IT -f UTF-8 "$ORVEX_TEST_LOCALE"
}

orvex_build() {
    local top
    top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
    # A compiler cache, where the machine has one, makes a rebuild of a fresh checkout quick.
    local cache=()
    command -v ccache >/dev/null && cache=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${cache[@]}" >/dev/null
    cmake --build "$top/build" -j "$(nproc)"
}
