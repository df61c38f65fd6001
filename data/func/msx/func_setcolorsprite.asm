; func_setcolorsprite: sprite plane A (0-31) takes colour L (0-15): in
; sprite mode 2 every one of its 16 lines. The other bits of the colour
; bytes stay. Changes all registers but IX, IY.
#include "func\msx\func_setspriteaddress.asm"
func_setcolorsprite:
    cp 32
    ret nc
    ld c,a
    ld a,l
    and 15
    ld b,a
    call spr_mode
    ret c
    dec a
    ld a,c
    jr nz,scs_mode2
    call spr_attr
    inc hl
    inc hl
    inc hl
    ld c,1
    jr scs_lines
scs_mode2:
    call spr_colours
    ld c,16
scs_lines:
    call spr_rd
    and $F0
    or b
    call spr_wr
    inc hl
    dec c
    jr nz,scs_lines
    ret
