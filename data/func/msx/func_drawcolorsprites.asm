; func_drawcolorsprites: copies the colours of D sprites from RAM address HL
; from plane A on: in sprite mode 2 the 16 colour lines of each sprite (16
; bytes a sprite), in mode 1 the colour byte of its attributes (1 byte a
; sprite). Planes past 31 are left out. Changes all registers but IX, IY.
#include "func\msx\func_setspriteaddress.asm"
func_drawcolorsprites:
    ld b,d
    call spr_count      ; C = the first plane
    ret c
    call spr_mode
    ret c
    dec a
    jr z,dcs_mode1
    push hl
    ld a,c
    call spr_colours
    ex de,hl
    ld l,b
    ld h,0
    add hl,hl
    add hl,hl
    add hl,hl
    add hl,hl
    ld b,h
    ld c,l
    pop hl
    xor a
    jp vr_ldirvm
dcs_mode1:
    ld a,c
    push hl
    call spr_attr
    inc hl
    inc hl
    inc hl
    ex de,hl
    pop hl
dcs_sprite:
    ld a,(hl)
    inc hl
    ex de,hl
    call spr_wr
    inc hl
    inc hl
    inc hl
    inc hl
    ex de,hl
    djnz dcs_sprite
    ret
