#!/bin/bash
# Runs a cartridge ROM headless in openMSX on a C-BIOS MSX1 and prints what
# the program left: the text screen and some bytes of memory.
#
#   msxrun.sh --check                      exit 0 when openMSX and C-BIOS are there, else 77
#   msxrun.sh [--romtype TYPE] [--after WORD]... [--machine NAME] [--tcl FILE] ROM SECONDS [ADDR LEN]
#   ADDR and LEN in decimal; TYPE is an openMSX mapper name such as KonamiSCC
#   (default: openMSX guesses); each WORD is given to openMSX right after the
#   ROM, as a launch places its options; NAME a machine such as C-BIOS_MSX2 (default
#   C-BIOS_MSX1); FILE holds Tcl run before the program starts: it may set up
#   key presses or logs, and a proc "extra_dump {f}" it defines writes more
#   lines to the output when the time is up.
#
# Output, one item per line:
#   mode: TEXT40
#   text: <row>        24 rows of the name table (bytes outside 32..126 as ".")
#   peek: 5A 00        LEN bytes of memory at ADDR, as the Z80 sees it
# SECONDS counts emulated time from power-on (C-BIOS needs about 3 s to
# reach the cartridge). Exit status: 0 ok, 2 usage, 3 emulator failure,
# 4 wall-clock timeout, 77 emulator or C-BIOS missing.
set -u
machine=C-BIOS_MSX1
available() {
  command -v openmsx >/dev/null || return 1
  for d in /usr/share/openmsx/machines "${HOME:-/nonexistent}/.openMSX/share/machines"; do
    [ -e "$d/$machine.xml" ] && return 0
  done
  return 1
}
if [ "${1:-}" = --check ]; then available && exit 0; exit 77; fi
romtype=() after=() extra_tcl=
while [ $# -gt 0 ]; do
  case $1 in
    --romtype) romtype=(-romtype "${2:?}"); shift 2 ;;
    --after) after+=("${2?}"); shift 2 ;;
    --machine) machine=${2:?}; shift 2 ;;
    --tcl) extra_tcl=$(realpath -- "${2:?}"); shift 2 ;;
    *) break ;;
  esac
done
[ $# -ge 2 ] || { echo "usage: $0 ROM SECONDS [ADDR LEN]" >&2; exit 2; }
available || { echo "openMSX or C-BIOS is missing" >&2; exit 77; }
rom=$(realpath -- "$1") seconds=$2 addr=${3:-0} len=${4:-0}
[ -f "$rom" ] || { echo "no such ROM: $1" >&2; exit 2; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/msxrun.XXXXXX") || exit 3
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/xdg" && chmod 700 "$tmp/xdg"
out=$tmp/out.txt

cat >"$tmp/run.tcl" <<TCL
set save_settings_on_exit false
set throttle off
set mute on
set renderer none
after realtime 300 { exit 4 }
proc row {data} {
  binary scan \$data cu* bytes
  set s ""
  foreach b \$bytes { append s [expr {\$b >= 32 && \$b < 127 ? [format %c \$b] : "."}] }
  return [string trimright \$s]
}
# Inside a proc: global names such as "mode" are openMSX settings.
proc dump {} {
  set f [open "$out" w]
  set screen [get_screen_mode]
  puts \$f "mode: \$screen"
  set width [expr {\$screen eq "TEXT40" ? 40 : 32}]
  set base [expr {([vdpreg 2] & 0x7F) << 10}]
  for {set y 0} {\$y < 24} {incr y} {
    puts \$f "text: [row [debug read_block VRAM [expr {\$base + \$y * \$width}] \$width]]"
  }
  if {$len > 0} {
    binary scan [debug read_block memory $addr $len] cu* bytes
    set s ""
    foreach b \$bytes { append s [format " %02X" \$b] }
    puts \$f "peek:\$s"
  }
  if {[llength [info procs extra_dump]]} { extra_dump \$f }
  close \$f
}
TCL
if [ -n "$extra_tcl" ]; then
  [ -f "$extra_tcl" ] || { echo "no such Tcl file: $extra_tcl" >&2; exit 2; }
  cat "$extra_tcl" >>"$tmp/run.tcl"
fi
echo "after time $seconds { dump; exit 0 }" >>"$tmp/run.tcl"

export OPENMSX_HOME=$tmp/home XDG_RUNTIME_DIR=$tmp/xdg SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
timeout -k 5 310 openmsx -machine "$machine" -cart "$rom" "${after[@]}" "${romtype[@]}" -script "$tmp/run.tcl" </dev/null >"$tmp/log" 2>&1
rc=$?
[ -f "$out" ] && cat "$out"
case $rc in
  0) exit 0 ;;
  4|124|137) echo "timeout" >&2; exit 4 ;;
  *) tail -n 5 "$tmp/log" >&2; exit 3 ;;
esac
