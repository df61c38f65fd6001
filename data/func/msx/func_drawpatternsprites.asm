; func_drawpatternsprites: copies D sprite patterns from RAM address HL to
; the pattern table from pattern A on; a pattern is 8 bytes (32 for 16 x 16
; sprites: the pattern numbers then count whole sprites, as in PUT SPRITE).
; Patterns past the 2 KB table are left out. Changes all registers but IX,
; IY.
#include "func\msx\func_setspriteaddress.asm"
func_drawpatternsprites:
    ld c,a
    call spr_mode
    ret c
    push hl
    ld b,d
    call spr_unit       ; DE = bytes a pattern
    ld a,c              ; offset = first x unit, within the 2048 bytes
    call dps_times
    ld a,h
    cp 8
    jr nc,dps_none
    push hl
    ld a,b              ; bytes = count x unit
    call dps_times
    pop de              ; DE = offset, HL = bytes
    push hl
    ld hl,2048
    or a
    sbc hl,de
    pop bc
    push hl             ; room left
    or a
    sbc hl,bc
    pop hl
    jr nc,dps_fits
    ld b,h
    ld c,l
dps_fits:
    ld hl,(SS_PATBAS)
    add hl,de
    ex de,hl
    pop hl
    xor a
    jp vr_ldirvm
dps_none:
    pop hl
    ret
dps_times:              ; HL = A x DE
    ld hl,0
dps_add:
    or a
    ret z
    add hl,de
    dec a
    jr dps_add
