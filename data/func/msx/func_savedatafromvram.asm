; func_savedatafromvram: writes the VRAM block at the address in $CA00, of
; the length in $CA02, to the file named in the FCB at $C800, which is
; created or emptied first; 256 bytes at a time through the buffer at $C900
; and the BIOS routine LDIRMV. Result in $CA04 (see func_adjustfilename).
; Changes all registers and the words at $CA00 and $CA02.
#include "func\msx\func_adjustfilename.asm"
FIL_LDIRMV EQU $0059
func_savedatafromvram:
    call fil_create
    ret nz
    ld de,FIL_BUFFER
    call fil_setdta
fsv_chunk:
    ld hl,(FIL_LENGTH)
    ld a,h
    or a
    jr z,fsv_part
    ld hl,256
fsv_part:
    ld a,h
    or l
    jp z,fil_close      ; all written
    push hl
    ld b,h
    ld c,l
    ld hl,(FIL_ADDRESS)
    ld de,FIL_BUFFER
    call FIL_LDIRMV
    pop hl
    push hl
    ld c,$26
    call fil_fcbcall
    pop bc
    or a
    jp nz,fil_movedclose
    ld hl,(FIL_ADDRESS)
    add hl,bc
    ld (FIL_ADDRESS),hl
    ld hl,(FIL_LENGTH)
    sbc hl,bc           ; carry is clear after "or a"
    ld (FIL_LENGTH),hl
    jr fsv_chunk
