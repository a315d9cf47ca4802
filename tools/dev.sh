#!/usr/bin/env bash
# Set-up, build and run in one step on a Debian 12 machine.
#   bash tools/dev.sh play [squidge options]   build and start the game
#   bash tools/dev.sh test [preset]            build and run every test (preset: default, debug, asan)
#   bash tools/dev.sh bench                    build and run the benchmarks
#   bash tools/dev.sh web [test]               build the browser page into build/web (and play it in Chromium)
set -euo pipefail
cd "$(dirname "$0")/.."

runtime_packages=(cmake g++ pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
                  libbox2d-dev nlohmann-json3-dev fonts-dejavu-core fonts-quicksand fonts-wqy-microhei)
test_packages=(libgtest-dev libgmock-dev googletest libbenchmark-dev tiled)
web_packages=(emscripten ninja-build dpkg-dev nodejs fonts-dejavu-core fonts-quicksand fonts-wqy-microhei)

install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "installing: ${missing[*]}"
        DEBIAN_FRONTEND=noninteractive apt-get update -q
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
    else
        echo "missing packages; install them with:"
        echo "  sudo apt-get install -y ${missing[*]}"
        exit 1
    fi
}

jobs=$(nproc 2>/dev/null || echo 2)

# The browser build: the libraries are built from Debian's sources at the
# versions the desktop build uses (its -dev packages pin them). With "test",
# the page is played in headless Chromium with touch and checked against the
# desktop build.
build_web() {
    install_missing "${web_packages[@]}" "${runtime_packages[@]}"
    cmake --preset web >/dev/null
    cmake --build --preset web -j "$jobs"
    echo "the page is in build/web; serve it with: python3 -m http.server -d build/web --bind 127.0.0.1 8000"
    [ "${1:-}" = test ] || return 0
    install_missing chromium
    cmake --build --preset default --target squidge -j "$jobs"
    node tools/web/web_test.mjs --page build/web --native build/default/squidge --out build/web-test
}
command=${1:-play}
shift || true
case "$command" in
    play)
        install_missing "${runtime_packages[@]}" libgtest-dev libbenchmark-dev
        cmake --preset default >/dev/null
        cmake --build --preset default --target squidge -j "$jobs"
        exec build/default/squidge "$@"
        ;;
    test)
        preset=${1:-default}
        install_missing "${runtime_packages[@]}" "${test_packages[@]}"
        cmake --preset "$preset" >/dev/null
        cmake --build --preset "$preset" -j "$jobs"
        build/"$preset"/squidge --validate
        ctest --preset "$preset" -j "$jobs"
        # Every test includes the game in a phone's browser (SQUIDGE_WEB=0 skips it).
        if [ "$preset" = default ] && [ "${SQUIDGE_WEB:-1}" != 0 ]; then build_web test; fi
        ;;
    bench)
        install_missing "${runtime_packages[@]}" "${test_packages[@]}"
        cmake --preset default >/dev/null
        cmake --build --preset default --target squidge_bench -j "$jobs"
        build/default/bench/squidge_bench --benchmark_out=build/default/bench.json --benchmark_out_format=json "$@"
        ;;
    web)
        build_web "${1:-}"
        ;;
    *)
        echo "usage: bash tools/dev.sh play|test [preset]|bench|web [test]" >&2
        exit 2
        ;;
esac
