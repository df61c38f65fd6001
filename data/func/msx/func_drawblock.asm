; func_drawblock: copies a block of pixel bytes from RAM address DE to VRAM
; address HL (in SCREEN 5-8 counted from the start of the active page):
; (GRPACY) rows of (GRPACX) bytes; the RAM rows follow each other, the VRAM
; rows are one screen line apart (128 bytes in SCREEN 5 and 6, else 256).
; Interrupts are off while a row is copied. Changes all registers but IX, IY.
#include "func\msx\func_prep_write_vram.asm"
DB_GRPACX EQU $FCB7
DB_GRPACY EQU $FCB9
DB_WIDTH EQU RT_FX+26   ; 2: bytes a row
DB_ROWS EQU RT_FX+28    ; 2: rows left
DB_SRC EQU RT_FX+30     ; 2: source rows' distance
DB_DST EQU RT_FX+32     ; 2: destination rows' distance
func_drawblock:
    ld bc,(DB_GRPACX)
    ld (DB_WIDTH),bc
    ld (DB_SRC),bc
    ld bc,(DB_GRPACY)
    ld (DB_ROWS),bc
    ld a,(VR_SCRMOD)
    ld bc,128
    sub 5
    cp 2
    jr c,db_line        ; SCREEN 5, 6
    ld bc,256
db_line:
    ld (DB_DST),bc
; The rows: RAM DE, VRAM HL and the four cells above.
db_rows:
    ld bc,(DB_ROWS)
    ld a,b
    or c
    ret z
    dec bc
    ld (DB_ROWS),bc
    push de
    push hl
    call vr_pageaddr
    ex de,hl
    ld bc,(DB_WIDTH)
    call vr_ldirvm
    pop hl
    pop de
    ld bc,(DB_DST)
    add hl,bc
    ex de,hl
    ld bc,(DB_SRC)
    add hl,bc
    ex de,hl
    jr db_rows
