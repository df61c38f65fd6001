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

# The whole command-line build of a generated 5,000-line project (DIM,
# labels, jumps, included assembly), best of the runs.
program=$build/vorlane
[ -x "$program" ] || { echo "build first: $program is missing" >&2; exit 1; }
project=$folder/project
mkdir -p "$project"
printf '  nop\r\n' > "$project/part.asm"
{
  for ((i = 0; i < 5000; i++)); do
    case $((i % 10)) in
      0) printf 'L%d:\r\n' "$i" ;;
      1) printf 'Dim V%d As Int = %d\r\n' "$i" "$i" ;;
      2) printf 'Dim B%d As Byte = %d\r\n' "$i" $((i % 256)) ;;
      3) printf 'Gosub S%d\r\n' $((i / 10)) ;;
      4) printf 'Goto L%d\r\n' $(((i / 10) * 10 + 10)) ;;
      5) printf 'S%d:\r\n' $((i / 10)) ;;
      6) printf 'IncludeFile "part.asm"\r\n' ;;
      7) printf 'Return\r\n' ;;
      8) printf "' comment line\r\n" ;;
      9) printf '\r\n' ;;
    esac
  done
  printf 'L5000:\r\nGoto L5000\r\n'
} > "$project/bench.msxproj"
best=
for ((r = 0; r < runs; r++)); do
  start=$EPOCHREALTIME
  "$program" "-FILEPROJ=$project/bench.msxproj" -TARGET=ROM >/dev/null
  end=$EPOCHREALTIME
  best=$(awk -v s="$start" -v e="$end" -v b="$best" 'BEGIN { t = e - s; if (b == "" || t < b) b = t; printf "%.6f", b }')
done
awk -v t="$best" -v r="$runs" \
  'BEGIN { printf "command-line build: 5000-line project in %.3f s (best of %d)\n", t, r }'

# Typing, layout, recolouring and find on a 20,000-line document.
"$build/bench/editor_bench"

# Frame time of a full window of coloured text and of a scroll through a
# 20,000-line document, on the OpenGL renderer under Xvfb (Mesa).
if [ -x "$build/bench/frame_bench" ] && command -v Xvfb >/dev/null; then
  VORLANE_DATA="$PWD/$build/data" tests/window/with_xvfb.sh 1400x800x24 "$build/bench/frame_bench" ||
    echo "frame bench: no window could be opened"
fi

# A 1 MB line and a 1 MB binary include, each under a second.
bench/long_inputs.sh "$build"

# T-states of the Z80 runtime library's routines (average and worst over
# random inputs), measured in the CPU emulator of the runtime test bench.
if [ -x "$build/tests/runtime/runtime_bench" ]; then
  VORLANE_DATA="$PWD/$build/data" "$build/tests/runtime/runtime_bench"
fi

# What the wrapper of a StartInterrupt routine costs per interrupt (saving
# and restoring the fixed RAM the routine uses), for a few routines.
if [ -x "$build/tests/runtime/runtime_tests" ]; then
  VORLANE_DATA="$PWD/$build/data" XDG_CONFIG_HOME="$folder" "$build/tests/runtime/runtime_tests" \
    --gtest_filter='InterruptWrapperTest.*' | grep '^interrupt wrapper' || true
fi

# T-states per pixel of the drawing routines (LINE, PSET, CIRCLE, PAINT on
# SCREEN 2 and SCREEN 5), measured the same way.
if [ -x "$build/tests/runtime/graphics_bench" ]; then
  VORLANE_DATA="$PWD/$build/data" "$build/tests/runtime/graphics_bench"
fi

# The fast drawing paths (SCREEN 2 boxes and lines, SCREEN 5-8 boxes,
# SCREEN 5 circles) beside their goals, measured the same way.
if [ -x "$build/tests/runtime/drawing_bench" ]; then
  VORLANE_DATA="$PWD/$build/data" "$build/tests/runtime/drawing_bench"
fi

# PAINT beside the drawing goals: T-states in the CPU emulator, then the
# emulated times in openMSX with the video processors' real access timing.
if [ -x "$build/tests/runtime/paint_bench" ]; then
  VORLANE_DATA="$PWD/$build/data" "$build/tests/runtime/paint_bench"
fi
if [ -x "$build/tests/e2e/e2e_tests" ] && tests/e2e/msxrun.sh --check; then
  VORLANE_DATA="$PWD/$build/data" XDG_CONFIG_HOME="$folder" "$build/tests/e2e/e2e_tests" \
    --gtest_filter='PaintCartridge.*' 2>&1 | grep '^PAINT' || echo "PAINT in openMSX: the cartridges did not run"
fi
