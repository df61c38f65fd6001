; func_savedata: writes the RAM block at the address in $CA00, of the
; length in $CA02, to the file named in the FCB at $C800, which is created
; or emptied first. Result in $CA04 (see func_adjustfilename). Changes all
; registers.
#include "func\msx\func_adjustfilename.asm"
func_savedata:
    call fil_create
    ret nz
    ld de,(FIL_ADDRESS)
    call fil_setdta
    ld hl,(FIL_LENGTH)  ; 0 records: the file stays empty
    ld c,$26
    call fil_fcbcall
    jp fil_movedclose
