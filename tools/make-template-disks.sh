#!/bin/bash
# Builds the template disks data/default1.dsk .. default16.dsk: 720 KB MSX
# disks (2DD, 80 tracks, 2 sides, 9 sectors) holding AUTOEXEC.BAS, a Disk
# BASIC loader, and one BLOAD file PAGE00.BIN .. PAGEnn.BIN per program page.
#
# The image writer relies on this layout: the directory starts at 0xE00 with
# AUTOEXEC.BAS as entry 0 and page k as entry k + 1; AUTOEXEC.BAS fills
# cluster 2 (0x1C00) and page k's file starts at 0x2000 + k * 0x4400 with
# 17 clusters (17408 bytes) of room. The writer fills in each page's header,
# bytes and the low word of its directory size.
#
# The loader lowers HIMEM to $8EFF, BLOADs each page at $9000 (offset
# $1000 from the $8000 of its header) and copies it into memory-mapper
# segment k + 2 seen at $4000 (RAM slot RAMAD1, port $FD); then it maps
# segment 2 and jumps to $4000, where page 0 starts with "JP start".
#
# Needs mtools. Usage: tools/make-template-disks.sh [output folder]
set -eu
out=${1:-$(dirname "$0")/../data}
command -v mcopy >/dev/null || { echo "mtools is missing (apt-get install mtools)" >&2; exit 1; }
export MTOOLS_SKIP_CHECK=1 MTOOLS_NO_VFAT=1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Boot sector: a jump, the BPB of a 720 KB disk, and at 0x1E a RET so that
# the disk ROM finds no system to boot and starts Disk BASIC.
boot_sector() {
  printf '\xEB\xFE\x90VORLANE '            # 0x00 jump, OEM name
  printf '\x00\x02\x02\x01\x00\x02\x70\x00' # 0x0B 512 B/sector, 2 sectors/cluster, 1 reserved, 2 FATs, 112 entries
  printf '\xA0\x05\xF9\x03\x00\x09\x00\x02' # 0x13 1440 sectors, media F9, 3 sectors/FAT, 9 sectors/track, 2 heads
  printf '\x00\x00\x00\x00\xC9'             # 0x1A .. 0x1E hidden sectors, RET
}

# The loader's machine code, placed at $8F00 by AUTOEXEC.BAS.
#   $8F00 copy:  ld a,(RAMAD1) / ld h,$40 / call ENASLT / ld a,($8FFF) / out ($FD),a
#                ld hl,$9000 / ld de,$4000 / ld bc,$4000 / ldir / ld a,2 / out ($FD),a
#                ld a,(EXPTBL) / ld h,$40 / call ENASLT / ei / ret
#   $8F26 start: ld a,(RAMAD1) / ld h,$40 / call ENASLT / ld a,2 / out ($FD),a / ei / jp $4000
code="3A,42,F3,26,40,CD,24,00,3A,FF,8F,D3,FD,21,00,90,11,00,40,01,00,40,ED,B0,3E,02,D3,FD,3A,C1,FC,26,40,CD,24,00,FB,C9"
code="$code,3A,42,F3,26,40,CD,24,00,3E,02,D3,FD,FB,C3,00,40"

loader() {  # $1 = last page number
  printf '10 CLEAR 200,&H8EFF\r\n'
  printf '20 FOR I=0 TO 53:READ A$:POKE &H8F00+I,VAL("&H"+A$):NEXT\r\n'
  printf '30 DEFUSR=&H8F00:DEFUSR1=&H8F26\r\n'
  printf '40 FOR K=0 TO %d:F$="PAGE"+RIGHT$(STR$(100+K),2)+".BIN"\r\n' "$1"
  printf '50 BLOAD F$,&H1000:POKE &H8FFF,K+2:A=USR(0):NEXT\r\n'
  printf '60 A=USR1(0)\r\n'
  printf '70 DATA %s\r\n' "${code:0:113}"
  printf '80 DATA %s\r\n' "${code:114}"
  printf '\x1A'
}

page_file() {  # an empty BLOAD file of the full room: header, then zeros
  printf '\xFE\x00\x80\xF8\xC3\x00\x80'
  head -c $((0x4400 - 7)) /dev/zero
}

mkdir -p "$out"
for pages in $(seq 1 16); do
  disk="$tmp/default$pages.dsk"
  head -c 737280 /dev/zero >"$disk"
  boot_sector | dd of="$disk" conv=notrunc status=none
  printf '\x55\xAA' | dd of="$disk" bs=1 seek=510 conv=notrunc status=none
  for fat in 0x200 0x800; do
    printf '\xF9\xFF\xFF' | dd of="$disk" bs=1 seek=$((fat)) conv=notrunc status=none
  done
  loader $((pages - 1)) >"$tmp/AUTOEXEC.BAS"
  touch -d '2024-01-01 00:00:00' "$tmp/AUTOEXEC.BAS"
  mcopy -m -i "$disk" "$tmp/AUTOEXEC.BAS" ::AUTOEXEC.BAS
  for ((k = 0; k < pages; k++)); do
    name=$(printf 'PAGE%02d.BIN' "$k")
    page_file >"$tmp/$name"
    touch -d '2024-01-01 00:00:00' "$tmp/$name"
    mcopy -m -i "$disk" "$tmp/$name" "::$name"
  done
  # The writer's offsets must hold: page k's header at 0x2000 + k * 0x4400.
  for ((k = 0; k < pages; k++)); do
    at=$((0x2000 + k * 0x4400))
    [ "$(od -An -tx1 -j $at -N1 "$disk" | tr -d ' ')" = fe ] || { echo "page $k not at $at" >&2; exit 1; }
  done
  cp "$disk" "$out/default$pages.dsk"
done
echo "Template disks written to $out"
