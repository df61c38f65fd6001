#!/bin/bash
# Builds the assembler's fuzz target with clang and libFuzzer in build-fuzz/
# and runs it for a bounded time (default 60 s) on a copy of the seed corpus.
# Usage: tools/run-fuzz.sh [seconds]
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
command -v clang++ >/dev/null || { echo "clang++ is missing (apt-get install clang libclang-rt-14-dev)" >&2; exit 1; }
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVORLANE_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz --target asm_fuzz data_folder
corpus=$(mktemp -d "${TMPDIR:-/tmp}/vorlane-fuzz.XXXXXX")
trap 'rm -rf "$corpus"' EXIT
cp fuzz/corpus/asm/* "$corpus/"
# stdout is the assembler's "ERR" lines: closed. Crashes leave crash-* files
# in the current folder and a non-zero exit status.
VORLANE_DATA="$PWD/build-fuzz/data" ./build-fuzz/fuzz/asm_fuzz "$corpus" \
  -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=4096 -close_fd_mask=1 -print_final_stats=1
