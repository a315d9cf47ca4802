#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, SDL2_ttf with FreeType,
# SDL2_mixer, SDL2_image, Box2D, json) for WebAssembly, from Debian's source
# packages, into <deps>/prefix. Emscripten's own ports download from outside
# and cannot be used here; Debian's archive is the one place sources come from.
#
# Versions are pinned to the native -dev packages installed on this machine,
# so the browser runs the same library code as the desktop build. Each library
# is built once: a stamp holding its version marks it done.
#   bash tools/web/build_deps.sh <deps folder>
set -euo pipefail
deps=$(realpath -m "${1:?usage: build_deps.sh <deps folder>}")
here=$(cd "$(dirname "$0")" && pwd)
prefix=$deps/prefix
mkdir -p "$deps/src" "$deps/build" "$prefix"
export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}   # the shim is slow
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}        # emcc's optimiser needs acorn
jobs=$(nproc 2>/dev/null || echo 2)

# source package, the native -dev package whose version it must match
libraries=(
    "libsdl2 libsdl2-dev"
    "freetype libfreetype-dev"
    "libsdl2-ttf libsdl2-ttf-dev"
    "libsdl2-mixer libsdl2-mixer-dev"
    "libsdl2-image libsdl2-image-dev"
    "box2d libbox2d-dev"
    "nlohmann-json3 nlohmann-json3-dev"
)

version_of() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null || true; }

# apt-get source needs deb-src lines; add ones mirroring the deb entries.
ensure_source_lines() {
    if apt-get source --print-uris libsdl2 >/dev/null 2>&1; then return 0; fi
    if [ "$(id -u)" -ne 0 ]; then
        echo "build_deps: apt has no source lines; as root this script adds them" >&2
        exit 1
    fi
    local list=/etc/apt/sources.list.d/squidge-web-src.sources
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed -n 's/^Types: deb$/Types: deb-src/;/^#/!p' /etc/apt/sources.list.d/debian.sources > "$list"
    else
        grep -h '^deb ' /etc/apt/sources.list 2>/dev/null | sed 's/^deb /deb-src /' > "${list%.sources}.list"
    fi
    apt-get update -q >&2
}

fetch() {  # source package, version -> unpacked folder (the only thing it prints on stdout)
    local package=$1 version=$2 wanted=$1
    [ -n "$version" ] && wanted="$package=$version"
    local found
    found=$(find "$deps/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -1)
    if [ -z "$found" ] || [ ! -f "$deps/src/.$package.version" ] || [ "$(cat "$deps/src/.$package.version")" != "$version" ]; then
        ensure_source_lines
        rm -rf "$deps/src/$package-"[0-9]*
        (cd "$deps/src" && apt-get source -q --download-only "$wanted" >&2)
        (cd "$deps/src" && dpkg-source -x --no-check "$(ls -t "$package"_*.dsc | head -1)" >&2)
        echo "$version" > "$deps/src/.$package.version"
        found=$(find "$deps/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -1)
    fi
    echo "$found"
}

cmake_for_web() {  # source folder, build folder, extra options...
    local source=$1 build=$2
    shift 2
    emcmake cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$build.configure.log" 2>&1 || { tail -30 "$build.configure.log" >&2; exit 1; }
    cmake --build "$build" -j "$jobs" >"$build.build.log" 2>&1 || { tail -30 "$build.build.log" >&2; exit 1; }
    cmake --install "$build" >/dev/null
}

for entry in "${libraries[@]}"; do
    read -r package native <<<"$entry"
    version=$(version_of "$native")
    stamp=$prefix/.built-$package
    if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version" ]; then continue; fi
    echo "build_deps: $package ${version:-(newest)}" >&2
    source=$(fetch "$package" "$version")
    build=$deps/build/$package
    rm -rf "$build"
    case $package in
        libsdl2)
            # The configure run's compile checks take minutes; their answers for
            # this toolchain are kept beside this script.
            cmake_for_web "$source" "$build" -C "$here/sdl2-checks.cmake" \
                -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF ;;
        freetype)
            cmake_for_web "$source" "$build" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
                -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON ;;
        libsdl2-ttf)
            cmake_for_web "$source" "$build" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF ;;
        libsdl2-mixer)
            # The game synthesises its sounds: raw PCM and WAV are all it plays.
            cmake_for_web "$source" "$build" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
                -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
                -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF ;;
        libsdl2-image)
            # PNG through the bundled decoder and encoder, nothing else.
            cmake_for_web "$source" "$build" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
                -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_JPG=OFF \
                -DSDL2IMAGE_JPG_SAVE=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
                -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
                -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF \
                -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF ;;
        box2d)
            cmake_for_web "$source" "$build" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
                -DBOX2D_BUILD_DOCS=OFF ;;
        nlohmann-json3)
            # Header-only; its installed config must point into the prefix only
            # (Debian's adds the system include folder, which breaks the build).
            cmake_for_web "$source" "$build" -DJSON_BuildTests=OFF -DJSON_Install=ON ;;
    esac
    echo "$version" > "$stamp"
done
echo "build_deps: libraries ready in $prefix" >&2
