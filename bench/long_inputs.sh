#!/bin/bash
# Command-line builds of inputs a careless user may hand over: a 1 MB
# expression on one line, 1 MB of statements on one line separated by ":",
# and a 1 MB binary IncludeFile. The front end must stay linear in the line
# length: each should build (here: end in its error) well under a second.
# Usage: bench/long_inputs.sh [build folder] [bytes]   (bytes: 1000000)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
size=${2:-1000000}
program=$build/vorlane
[ -x "$program" ] || { echo "build first: $program is missing" >&2; exit 1; }
folder=$(mktemp -d "${TMPDIR:-/tmp}/vorlane-long.XXXXXX")
trap 'rm -rf "$folder"' EXIT

{
  printf 'Dim A As Int\r\nA = A'
  head -c $((size / 2)) /dev/zero | tr '\0' '+' | sed 's/+/+A/g'
  printf '\r\n'
} > "$folder/expression.msxproj"
{
  printf 'Dim A As Int\r\n'
  head -c $((size / 6)) /dev/zero | tr '\0' '\n' | sed 's/^/A = 1:/' | tr -d '\n'
  printf 'A = 1\r\n'
} > "$folder/statements.msxproj"
head -c $size /dev/urandom > "$folder/data.bin"
printf 'Start:\r\nIncludeFile "data.bin"\r\n' > "$folder/include.msxproj"

for name in expression statements include; do
  bytes=$(wc -c < "$folder/$name.msxproj")
  [ "$name" = include ] && bytes=$(wc -c < "$folder/data.bin")
  start=$EPOCHREALTIME
  status=0
  "$program" "-FILEPROJ=$folder/$name.msxproj" -TARGET=ROM >/dev/null || status=$?
  end=$EPOCHREALTIME
  # An error ends these builds; a signal must not.
  [ $status -lt 126 ] || { echo "long input: $name: the build ended with status $status" >&2; exit 1; }
  awk -v n="$name" -v b="$bytes" -v s="$start" -v e="$end" \
    'BEGIN { t = e - s; printf "long input: %-10s %8d bytes in %.3f s%s\n", n, b, t, (t < 1 ? "" : "  (over 1 s)") }'
done
