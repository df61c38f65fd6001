; func_loaddatatovram: reads the whole file named in the FCB at $C800 into
; VRAM from the address in $CA00, 256 bytes at a time through the buffer at
; $C900 and the BIOS routine LDIRVM. Result in $CA04 (see
; func_adjustfilename). Changes all registers and the word at $CA00.
#include "func\msx\func_adjustfilename.asm"
FIL_LDIRVM EQU $005C
func_loaddatatovram:
    call fil_open
    ret nz
    ld de,FIL_BUFFER
    call fil_setdta
flv_chunk:
    ld hl,256
    ld c,$27
    call fil_fcbcall    ; HL = bytes read, 0 at the end of the file
    ld a,h
    or l
    jp z,fil_close
    ld b,h
    ld c,l
    push bc
    ld de,(FIL_ADDRESS)
    ld hl,FIL_BUFFER
    call FIL_LDIRVM
    pop bc
    ld hl,(FIL_ADDRESS)
    add hl,bc
    ld (FIL_ADDRESS),hl
    ld a,b              ; a short chunk was the file's last
    dec a
    or c
    jr z,flv_chunk
    jp fil_close
