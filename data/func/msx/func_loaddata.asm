; func_loaddata: reads the whole file named in the FCB at $C800 into RAM
; from the address in $CA00 (at most 65535 bytes). Result in $CA04 (see
; func_adjustfilename); a missing file changes no memory. Changes all
; registers.
#include "func\msx\func_adjustfilename.asm"
func_loaddata:
    call fil_open
    ret nz
    ld de,(FIL_ADDRESS)
    call fil_setdta
    ld hl,(FIL_FCB+18)  ; 64 KB or more: as much as a block call moves
    ld a,h
    or l
    ld hl,(FIL_FCB+16)
    jr z,fld_read
    ld hl,$ffff
fld_read:
    ld a,h
    or l
    jp z,fil_close      ; an empty file
    ld c,$27
    call fil_fcbcall
    jp fil_movedclose
