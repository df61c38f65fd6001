; func_circle: the circle of radius HL (0-16383; others draw nothing) around
; x DE, y (GRPACY) in colour A, drawn pixel by pixel (midpoint steps),
; clipped to the screen. Changes all registers but IX, IY.
#include "func\msx\func_graphics.asm"
CI_GRPACY EQU $FCB9
CI_CX EQU GX_W          ; 2: centre
CI_CY EQU GX_W+2        ; 2
CI_X EQU GX_W+4         ; 2: offsets of the octant's point
CI_Y EQU GX_W+6         ; 2
CI_D EQU GX_W+8         ; 2: decision value
func_circle:
    ld b,0
    call gx_begin
    ret c
    ld a,h
    and $C0
    ret nz
    ld (CI_CX),de
    ld de,(CI_GRPACY)
    ld (CI_CY),de
    ld (CI_Y),hl
    ex de,hl
    ld hl,1
    or a
    sbc hl,de
    ld (CI_D),hl        ; d = 1 - r
    ld hl,0
    ld (CI_X),hl
ci_step:
    ld hl,(CI_Y)        ; while x <= y
    ld de,(CI_X)
    call gx_scmp
    jp c,gx_flush
    ld bc,(CI_X)
    ld de,(CI_Y)
    call ci_four
    ld bc,(CI_Y)
    ld de,(CI_X)
    call ci_four
    ld hl,(CI_D)
    ld de,(CI_X)
    bit 7,h
    jr z,ci_inner
    add hl,de           ; d < 0: d += 2x + 3
    add hl,de
    ld de,3
    jr ci_next
ci_inner:
    ex de,hl            ; d += 2(x - y) + 5, y -= 1
    ld bc,(CI_Y)
    or a
    sbc hl,bc
    add hl,hl
    add hl,de
    dec bc
    ld (CI_Y),bc
    ld de,5
ci_next:
    add hl,de
    ld (CI_D),hl
    ld hl,(CI_X)
    inc hl
    ld (CI_X),hl
    jr ci_step
; The four points (cx +- BC, cy +- DE).
ci_four:
    ld hl,(CI_CY)
    add hl,de
    call ci_two
    ld hl,(CI_CY)
    or a
    sbc hl,de
ci_two:                 ; (cx + BC, HL) and (cx - BC, HL)
    push de
    push hl
    ld hl,(CI_CX)
    add hl,bc
    ex de,hl
    pop hl
    push hl
    push bc
    call gx_pset
    pop bc
    pop hl
    push hl
    push bc
    ld de,(CI_CX)
    ex de,hl
    or a
    sbc hl,bc
    ex de,hl
    pop bc
    pop hl
    push bc
    call gx_pset
    pop bc
    pop de
    ret
