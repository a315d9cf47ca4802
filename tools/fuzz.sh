#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan + UBSan; the "fuzz" preset)
# and runs each one for a while over its seed corpus.
#   bash tools/fuzz.sh [SECONDS] [TARGET...]
#     SECONDS  per target (default 60); TARGET: level prefab prefs input_script level_records game_record scene_list command_line (default: all)
#   FUZZ_FLAGS="-jobs=2 -workers=2"  extra libFuzzer options
# New inputs that add coverage collect in build/fuzz/corpus/<target>/ (kept
# between runs); a finding is written to build/fuzz/findings/ and stops the
# run with a non-zero exit. Keep it as a regression: copy the file into
# fuzz/regressions/<target>/ (the suite replays that folder) and fix the reader.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(level prefab prefs input_script level_records game_record scene_list command_line)
jobs=$(nproc 2>/dev/null || echo 2)

# clang with libFuzzer (Debian 12: clang-14 and its runtime libraries).
needed=()
for p in clang libclang-rt-14-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || needed+=("$p")
done
if [ ${#needed[@]} -gt 0 ]; then
    if [ "$(id -u)" -eq 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get update -q
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${needed[@]}"
    else
        echo "fuzz: missing packages; install them with:"
        echo "  sudo apt-get install -y ${needed[*]}"
        exit 1
    fi
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# The targets write every input to a scratch file (and the preferences store
# flushes each write to the disk): a memory-backed folder keeps that cheap.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p build/fuzz/findings
failed=()
for target in "${targets[@]}"; do
    binary=build/fuzz/fuzz/fuzz_$target
    if [ ! -x "$binary" ]; then
        echo "fuzz: no target \"$target\"" >&2
        exit 2
    fi
    work=build/fuzz/corpus/$target
    mkdir -p "$work"
    dict=()
    [ -f "fuzz/$target.dict" ] && dict=(-dict="fuzz/$target.dict")
    echo "== fuzz_$target for ${seconds}s"
    # shellcheck disable=SC2086  # FUZZ_FLAGS is a list of options
    if ! "$binary" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
            -artifact_prefix="build/fuzz/findings/${target}-" "${dict[@]}" ${FUZZ_FLAGS:-} \
            "$work" "fuzz/corpus/$target" 2>build/fuzz/fuzz_$target.log; then
        failed+=("$target")
        tail -n 60 build/fuzz/fuzz_$target.log >&2
    else
        grep -E "^stat::number_of_executed_units|^Done" build/fuzz/fuzz_$target.log || true
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: findings in: ${failed[*]} (inputs in build/fuzz/findings/)" >&2
    exit 1
fi
