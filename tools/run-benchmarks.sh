#!/bin/bash
# Runs the benchmarks of the build folder (default: build). The assembler
# benchmark writes its generated source into a scratch folder, and pasmo is
# timed on the same source (best of the same number of runs) beside it.
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
lines=${BENCH_LINES:-60000}
runs=${BENCH_RUNS:-5}
[ -x "$build/bench/asm_bench" ] || { echo "build first: $build/bench/asm_bench is missing" >&2; exit 1; }
folder=$(mktemp -d "${TMPDIR:-/tmp}/vorlane-bench.XXXXXX")
trap 'rm -rf "$folder"' EXIT

VORLANE_DATA="$PWD/$build/data" "$build/bench/asm_bench" --lines "$lines" --runs "$runs" --source-folder "$folder"

if ! command -v pasmo >/dev/null; then
  echo "pasmo: not installed, no comparison"
  exit 0
fi
total=$(cat "$folder"/main_pasmo.asm "$folder"/part*.asm | wc -l)
best=
for ((r = 0; r < runs; r++)); do
  start=$EPOCHREALTIME
  pasmo --bin "$folder/main_pasmo.asm" "$folder/pasmo.bin" >/dev/null
  end=$EPOCHREALTIME
  best=$(awk -v s="$start" -v e="$end" -v b="$best" 'BEGIN { t = e - s; if (b == "" || t < b) b = t; printf "%.6f", b }')
done
awk -v n="$total" -v t="$best" -v r="$runs" \
  'BEGIN { printf "pasmo:              %d lines in %.3f s (best of %d): %.0f lines/s\n", n, t, r, n / t }'
