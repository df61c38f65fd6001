; func_drawblock_2: copies a block out of a larger image in RAM to VRAM:
; from RAM address DE to VRAM address HL (in SCREEN 5-8 counted from the
; start of the active page), (GRPACY) rows of (GRPACX, one byte) bytes; the
; image's rows are (GXPOS, one byte) bytes apart in RAM and (GYPOS) bytes
; apart in VRAM. Changes all registers but IX, IY.
#include "func\msx\func_drawblock.asm"
DB_GXPOS EQU $FCB3
DB_GYPOS EQU $FCB5
func_drawblock_2:
    ld a,(DB_GRPACX)
    ld c,a
    ld b,0
    ld (DB_WIDTH),bc
    ld bc,(DB_GRPACY)
    ld (DB_ROWS),bc
    ld a,(DB_GXPOS)
    ld c,a
    ld b,0
    ld (DB_SRC),bc
    ld bc,(DB_GYPOS)
    ld (DB_DST),bc
    jr db_rows
