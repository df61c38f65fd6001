; func_drawattrsprites: copies the whole attribute table, 32 sprites of 4
; bytes (y, x, pattern, colour), from RAM address HL. Changes all registers
; but IX, IY.
#include "func\msx\func_setspriteaddress.asm"
func_drawattrsprites:
    call spr_mode
    ret c
    ld de,(SS_ATRBAS)
    ld bc,128
    xor a
    jp vr_ldirvm
