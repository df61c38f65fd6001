; func_setattrsprites: copies the attributes of B sprites (4 bytes each: y,
; x, pattern, colour, as the video processor keeps them) from RAM address
; HL to the attribute table from plane IX on; planes past 31 are left out.
; Changes all registers but IX, IY.
#include "func\msx\func_setspriteaddress.asm"
func_setattrsprites:
    call spr_mode
    ret c
    push ix
    pop de
    ld a,d
    or a
    ret nz
    ld a,e
    call spr_count      ; planes E to E + B - 1, at most to 31
    ret c
    push hl
    ld a,e
    call spr_attr
    ex de,hl
    ld a,b              ; 4 bytes a sprite, at most 32 sprites
    add a,a
    add a,a
    ld c,a
    ld b,0
    pop hl
    xor a
    jp vr_ldirvm
