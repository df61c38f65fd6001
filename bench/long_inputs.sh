#!/bin/bash
# Command-line builds of inputs a careless user may hand over: a 1 MB
# expression on one line, 1 MB of statements on one line separated by ":",
# and a 1 MB binary IncludeFile. The front end must stay linear in the line
# length.
# Usage: bench/long_inputs.sh [build folder] [bytes]   (bytes: 1000000)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
size=${2:-1000000}
program=$build/vorlane
[ -x "$program" ] || { echo "build first: $program is missing" >&2; exit 1; }
folder=$(mktemp -d "${TMPDIR:-/tmp}/vorlane-long.XXXXXX")
trap 'rm -rf "$folder"' EXIT

# The three inputs of about $1 bytes in folder $2.
make_inputs() {
  local bytes=$1 dir=$2
  mkdir -p "$dir"
  {
    printf 'Dim A As Int\r\nA = A'
    head -c $((bytes / 2)) /dev/zero | tr '\0' '+' | sed 's/+/+A/g'
    printf '\r\n'
  } > "$dir/expression.msxproj"
  {
    printf 'Dim A As Int\r\n'
    head -c $((bytes / 6)) /dev/zero | tr '\0' '\n' | sed 's/^/A = 1:/' | tr -d '\n'
    printf 'A = 1\r\n'
  } > "$dir/statements.msxproj"
  head -c "$bytes" /dev/urandom > "$dir/data.bin"
  printf 'Start:\r\nIncludeFile "data.bin"\r\n' > "$dir/include.msxproj"
}

# Seconds one command-line build of $1 takes.
build_seconds() {
  local start end status=0
  start=$EPOCHREALTIME
  "$program" "-FILEPROJ=$1" -TARGET=ROM >/dev/null || status=$?
  end=$EPOCHREALTIME
  # An error ends these builds; a signal must not.
  [ $status -lt 126 ] || { echo "long input: $1: the build ended with status $status" >&2; exit 1; }
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f", e - s }'
}

# Each input is also built at half its size: on a busy machine absolute times
# say little, while a time that more than triples when the size doubles says
# the front end is not linear.
make_inputs "$size" "$folder/full"
make_inputs $((size / 2)) "$folder/half"
for name in expression statements include; do
  bytes=$(wc -c < "$folder/full/$name.msxproj")
  [ "$name" = include ] && bytes=$(wc -c < "$folder/full/data.bin")
  full=$(build_seconds "$folder/full/$name.msxproj")
  half=$(build_seconds "$folder/half/$name.msxproj")
  awk -v n="$name" -v b="$bytes" -v t="$full" -v h="$half" \
    'BEGIN { r = (h > 0.01 ? t / h : 2); printf "long input: %-10s %8d bytes in %.3f s, %.1f times the half size%s\n", n, b, t, r, (r <= 3 ? "" : "  (not linear)") }'
done
