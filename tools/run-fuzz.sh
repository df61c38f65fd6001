#!/bin/bash
# Builds the fuzz targets with clang and libFuzzer in build-fuzz/ and runs each
# for a bounded time on a copy of its seed corpus: the assembler for the given
# seconds (default 60), the expression compiler for half as long, and whole
# pages of BASIC (front end, generator, assembler) for half as long, at most 30 s,
# and the editor (keys, clicks and pastes on one document) likewise, then the
# whole environment without a window (updates of menus, dialogs, panes, builds)
# and the settings file's reading for a quarter of the time, at most 15 s.
# The targets run side by side, one per core.
# Usage: tools/run-fuzz.sh [seconds]
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
command -v clang++ >/dev/null || { echo "clang++ is missing (apt-get install clang libclang-rt-14-dev)" >&2; exit 1; }
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVORLANE_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz --target asm_fuzz expr_fuzz page_fuzz editor_fuzz ui_fuzz settings_fuzz data_folder

run() {  # target seconds
  local corpus
  corpus=$(mktemp -d "${TMPDIR:-/tmp}/vorlane-fuzz.XXXXXX")
  if [ -d "fuzz/corpus/${1%_fuzz}" ]; then cp "fuzz/corpus/${1%_fuzz}"/* "$corpus/"; fi
  # The assembler also starts from the test fixtures rather than copies of them.
  if [ "$1" = asm_fuzz ]; then cp tests/asm/fixtures/common_subset.asm tests/e2e/fixtures/hello.asm "$corpus/"; fi
  # Pages start from the example and test projects, with the language's words.
  # The build's tables keep their memory between inputs: no leak scans, which
  # would rescan those large tables after every input.
  local extra=()
  if [ "$1" = page_fuzz ]; then
    for f in examples/*/*.msxproj tests/e2e/projects/*/*.msxproj; do cp "$f" "$corpus/$(echo "$f" | tr / _)"; done
    extra=(-dict=fuzz/page.dict -detect_leaks=0)
  fi
  # stdout carries the builds' messages: closed. Crashes leave crash-*
  # files in the current folder and a non-zero exit status.
  local status=0
  VORLANE_DATA="$PWD/build-fuzz/data" "./build-fuzz/fuzz/$1" "$corpus" \
    -max_total_time="$2" -max_len=4096 -timeout=60 -rss_limit_mb=4096 -close_fd_mask=1 -print_final_stats=1 \
    "${extra[@]}" || status=$?
  rm -rf "$corpus"
  return $status
}
# The targets run side by side, as many at a time as there are cores (or
# FUZZ_JOBS); each one's output is printed whole when it ends.
slots=${FUZZ_JOBS:-$(nproc)}
declare -A names=() logs=()
failed=()
finish_one() {
  local pid status=0
  wait -n -p pid || status=$?
  echo "=== ${names[$pid]} ==="
  cat "${logs[$pid]}"
  rm -f "${logs[$pid]}"
  [ "$status" -eq 0 ] || failed+=("${names[$pid]}")
  unset "names[$pid]" "logs[$pid]"
}
start() {  # target seconds
  while [ ${#names[@]} -ge "$slots" ]; do finish_one; done
  local log
  log=$(mktemp "${TMPDIR:-/tmp}/vorlane-fuzz-log.XXXXXX")
  run "$1" "$2" >"$log" 2>&1 &
  names[$!]=$1
  logs[$!]=$log
}
half=$((seconds / 2 > 0 ? seconds / 2 : 1))
quarter=$((seconds / 4 > 0 ? seconds / 4 : 1))
start asm_fuzz "$seconds"
start expr_fuzz "$half"
start page_fuzz $((half < 30 ? half : 30))
start editor_fuzz $((half < 30 ? half : 30))
start ui_fuzz $((quarter < 15 ? quarter : 15))
start settings_fuzz $((quarter < 15 ? quarter : 15))
while [ ${#names[@]} -gt 0 ]; do finish_one; done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets that failed: ${failed[*]}" >&2
  exit 1
fi
