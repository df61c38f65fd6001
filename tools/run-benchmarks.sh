#!/bin/bash
# Runs the benchmarks of a build folder (default: build), each in turn; one
# that fails is named at the end and the others still run.
#
#   tools/run-benchmarks.sh [--smoke] [build folder] [benchmark...]
#
# Benchmarks (default: all): asm project editor frame long-inputs runtime
# interrupt-wrapper graphics drawing paint paint-openmsx.
# --smoke runs each once on a tiny input, its figures not to be read: CTest
# runs every benchmark so, so that none stops working unseen. There a
# benchmark whose tool or program is missing ends with 77 (skipped).
set -eu
cd "$(dirname "$0")/.."
all=(asm project editor frame long-inputs runtime interrupt-wrapper graphics drawing paint paint-openmsx)
smoke=false
if [ "${1:-}" = --smoke ]; then
  smoke=true
  shift
fi
build=${1:-build}
[ $# -gt 0 ] && shift
chosen=("$@")
[ ${#chosen[@]} -gt 0 ] || chosen=("${all[@]}")
[ -d "$build" ] || { echo "build first: $build is missing" >&2; exit 1; }
build=$(cd "$build" && pwd)
data=$build/data
if $smoke; then
  lines=5000 runs=1 project_lines=200 editor_lines=200 frame_lines=10 frame_repeats=1 long_bytes=10000
else
  lines=${BENCH_LINES:-60000} runs=${BENCH_RUNS:-5}
  project_lines=5000 editor_lines=20000 frame_lines=20000 frame_repeats=300 long_bytes=1000000
fi
folder=$(mktemp -d "${TMPDIR:-/tmp}/vorlane-bench.XXXXXX")
trap 'rm -rf "$folder"' EXIT

# What a benchmark needs and cannot find: a note, and in a smoke run "skipped".
missing() {
  echo "$1"
  exit 77
}

need() {
  [ -x "$1" ] || missing "$2: not built ($1 is missing)"
}

# Best wall-clock time of $runs runs of a command, in seconds.
best_time() {
  local best= start end r
  for ((r = 0; r < runs; r++)); do
    start=$EPOCHREALTIME
    "$@" >/dev/null || return 1
    end=$EPOCHREALTIME
    best=$(awk -v s="$start" -v e="$end" -v b="$best" 'BEGIN { t = e - s; if (b == "" || t < b) b = t; printf "%.6f", b }')
  done
  echo "$best"
}

# The assembler on a generated multi-part source, and pasmo on the same parts
# (best of the same number of runs) beside it; both must make the same bytes.
bench_asm() {
  need "$build/bench/asm_bench" "assembler bench"
  VORLANE_DATA=$data "$build/bench/asm_bench" --lines "$lines" --runs "$runs" --source-folder "$folder/asm" \
    --image "$folder/asm/ours.bin"
  if ! command -v pasmo >/dev/null; then
    echo "pasmo: not installed, no comparison"
    return
  fi
  local total best
  total=$(cat "$folder"/asm/main_pasmo.asm "$folder"/asm/part*.asm | wc -l)
  best=$(best_time pasmo --bin "$folder/asm/main_pasmo.asm" "$folder/asm/pasmo.bin")
  awk -v n="$total" -v t="$best" -v r="$runs" \
    'BEGIN { printf "pasmo:              %d lines in %.3f s (best of %d): %.0f lines/s\n", n, t, r, n / t }'
  cmp -s "$folder/asm/ours.bin" "$folder/asm/pasmo.bin" ||
    { echo "the assembler and pasmo made different bytes of the benchmark source" >&2; return 1; }
}

# The whole command-line build of a generated project (DIM, labels, jumps,
# included assembly), best of the runs.
bench_project() {
  need "$build/vorlane" "command-line build"
  local project=$folder/project i best
  mkdir -p "$project"
  printf '  nop\r\n' > "$project/part.asm"
  {
    for ((i = 0; i < project_lines; i++)); do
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
    printf 'L%d:\r\nGoto L%d\r\n' "$project_lines" "$project_lines"
  } > "$project/bench.msxproj"
  best=$(best_time "$build/vorlane" "-FILEPROJ=$project/bench.msxproj" -TARGET=ROM)
  awk -v n="$project_lines" -v t="$best" -v r="$runs" \
    'BEGIN { printf "command-line build: %d-line project in %.3f s (best of %d)\n", n, t, r }'
}

# Typing, layout, recolouring and find on a long document.
bench_editor() {
  need "$build/bench/editor_bench" "editor bench"
  "$build/bench/editor_bench" --lines "$editor_lines"
}

# Frame time of a full window of coloured text and of a scroll through a long
# document, on the OpenGL renderer under Xvfb (Mesa).
bench_frame() {
  need "$build/bench/frame_bench" "frame bench (needs the window layer)"
  command -v Xvfb >/dev/null || missing "frame bench: Xvfb is not installed"
  VORLANE_DATA=$data tests/window/with_xvfb.sh 1400x800x24 \
    "$build/bench/frame_bench" --lines "$frame_lines" --repeats "$frame_repeats"
}

# A long line and a large binary include (1 MB each), linear in their size.
bench_long-inputs() {
  bench/long_inputs.sh "$build" "$long_bytes"
}

# T-states of the Z80 runtime library's routines (average and worst over
# random inputs), measured in the CPU emulator of the runtime test bench.
bench_runtime() {
  need "$build/tests/runtime/runtime_bench" "runtime bench (needs libz80ex and pasmo)"
  if $smoke; then
    VORLANE_DATA=$data "$build/tests/runtime/runtime_bench" --calls 20
  else
    VORLANE_DATA=$data "$build/tests/runtime/runtime_bench"
  fi
}

# What the wrapper of a StartInterrupt routine costs per interrupt (saving
# and restoring the fixed RAM the routine uses), for a few routines.
bench_interrupt-wrapper() {
  need "$build/tests/runtime/runtime_tests" "interrupt wrapper figures (need libz80ex and pasmo)"
  VORLANE_DATA=$data XDG_CONFIG_HOME=$folder "$build/tests/runtime/runtime_tests" \
    --gtest_filter='InterruptWrapperTest.*' > "$folder/wrapper.txt" ||
    { cat "$folder/wrapper.txt"; return 1; }
  grep '^interrupt wrapper' "$folder/wrapper.txt" ||
    { echo "the interrupt wrapper tests printed no figure" >&2; return 1; }
}

# T-states per pixel of the drawing routines (LINE, PSET, CIRCLE, PAINT on
# SCREEN 2 and SCREEN 5), measured the same way.
bench_graphics() {
  need "$build/tests/runtime/graphics_bench" "graphics bench (needs libz80ex and pasmo)"
  VORLANE_DATA=$data "$build/tests/runtime/graphics_bench"
}

# The fast drawing paths (SCREEN 2 boxes and lines, SCREEN 5-8 boxes,
# SCREEN 5 circles) beside their goals, measured the same way.
bench_drawing() {
  need "$build/tests/runtime/drawing_bench" "drawing bench (needs libz80ex and pasmo)"
  VORLANE_DATA=$data "$build/tests/runtime/drawing_bench"
}

# PAINT beside the drawing goals: T-states in the CPU emulator.
bench_paint() {
  need "$build/tests/runtime/paint_bench" "paint bench (needs libz80ex and pasmo)"
  if $smoke; then
    VORLANE_DATA=$data "$build/tests/runtime/paint_bench" --smoke
  else
    VORLANE_DATA=$data "$build/tests/runtime/paint_bench"
  fi
}

# PAINT's emulated times in openMSX with the video processors' real access
# timing.
bench_paint-openmsx() {
  need "$build/tests/e2e/e2e_tests" "PAINT in openMSX"
  tests/e2e/msxrun.sh --check || missing "PAINT in openMSX: openMSX or C-BIOS is not installed"
  VORLANE_DATA=$data XDG_CONFIG_HOME=$folder "$build/tests/e2e/e2e_tests" \
    --gtest_filter='PaintCartridge.*' > "$folder/paint.txt" 2>&1 ||
    { cat "$folder/paint.txt"; echo "PAINT in openMSX: the cartridges did not run" >&2; return 1; }
  grep '^PAINT' "$folder/paint.txt" || { echo "PAINT in openMSX: no figure printed" >&2; return 1; }
}

failed=() skipped=()
for name in "${chosen[@]}"; do
  if ! declare -F "bench_$name" >/dev/null; then
    echo "no benchmark \"$name\"; there are: ${all[*]}" >&2
    exit 2
  fi
  set +e
  (set -e; "bench_$name")
  status=$?
  set -e
  case $status in
    0) ;;
    77) skipped+=("$name") ;;
    *) failed+=("$name") ;;
  esac
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "benchmarks that failed: ${failed[*]}" >&2
  exit 1
fi
# A smoke run of benchmarks that could not run at all is a skipped test.
if $smoke && [ ${#skipped[@]} -eq ${#chosen[@]} ]; then exit 77; fi
exit 0
