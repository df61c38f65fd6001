; func_circle: the circle of radius HL (0-16383; others draw nothing) around
; x DE, y (GRPACY) in colour A, drawn pixel by pixel (midpoint steps),
; clipped to the screen. SCREEN 5 writes the pixels straight into VRAM
; (once the command engine is done), the other modes through gx_pset.
; Changes all registers but IX, IY.
#include "func\msx\func_graphics.asm"
CI_GRPACY EQU $FCB9
CI_CX EQU GX_W          ; 2: centre
CI_CY EQU GX_W+2        ; 2
CI_X EQU GX_W+4         ; 2: offsets of the octant's point
CI_Y EQU GX_W+6         ; 2
CI_D EQU GX_W+8         ; 2: decision value
CI_R14 EQU GX_W+10      ; 1: SCREEN 5: register 14 of the page's first line
CI_COL EQU GX_W+11      ; 1: the colour in both halves of a byte
CI_KEEP EQU GX_W+12     ; 1: the half of the byte that stays ...
CI_SET EQU GX_W+13      ; 1: ... and the colour in the other half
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
    ld a,(GX_MODE)
    cp 5
    jp z,ci5_begin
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
; SCREEN 5: each point read and written through the VRAM ports. The two
; points of a row share their address's upper part, and both have the same
; half of their byte (their x differ by an even number).
ci5_begin:
    call gx_cmdwait
    ld a,(GX_PAGE)      ; a page is 32 KB: register 14 = page x 2 + y / 128
    add a,a
    ld (CI_R14),a
    ld a,(GX_COL)
    and 15
    ld b,a
    rlca
    rlca
    rlca
    rlca
    or b
    ld (CI_COL),a
ci5_step:
    ld hl,(CI_Y)        ; while x <= y
    ld de,(CI_X)
    call gx_scmp
    jp c,vw_r14zero
    ld de,(CI_X)        ; rows cy +- y, points cx +- x
    call ci5_half
    ld hl,(CI_CY)
    ld bc,(CI_Y)
    add hl,bc
    call ci5_row
    ld hl,(CI_CY)
    ld bc,(CI_Y)
    or a
    sbc hl,bc
    call ci5_row
    ld de,(CI_Y)        ; rows cy +- x, points cx +- y
    call ci5_half
    ld hl,(CI_CY)
    ld bc,(CI_X)
    add hl,bc
    call ci5_row
    ld hl,(CI_CY)
    ld bc,(CI_X)
    or a
    sbc hl,bc
    call ci5_row
    ld hl,(CI_D)
    ld de,(CI_X)
    bit 7,h
    jr z,ci5_inner
    add hl,de           ; d < 0: d += 2x + 3
    add hl,de
    ld de,3
    jr ci5_next
ci5_inner:
    ex de,hl            ; d += 2(x - y) + 5, y -= 1
    ld bc,(CI_Y)
    or a
    sbc hl,bc
    add hl,hl
    add hl,de
    dec bc
    ld (CI_Y),bc
    ld de,5
ci5_next:
    add hl,de
    ld (CI_D),hl
    ld hl,(CI_X)
    inc hl
    ld (CI_X),hl
    jp ci5_step
; The offset DE: CI_KEEP, CI_SET for the half of x = cx + DE; DE stays.
ci5_half:
    ld a,(CI_CX)
    add a,e
    rra
    ld a,$0F            ; even x: the high half
    jr nc,cih_even
    ld a,$F0
cih_even:
    ld (CI_KEEP),a
    cpl
    ld b,a
    ld a,(CI_COL)
    and b
    ld (CI_SET),a
    ret
; The points (cx +- DE, HL) when on the screen. Keeps DE.
ci5_row:
    ld a,h
    or a
    ret nz
    ld a,l
    cp 212
    ret nc
    rlca                ; register 14: y / 128 ...
    and 1
    ld b,a
    ld a,(CI_R14)       ; ... on the page
    add a,b
    di
    out ($99),a
    ld a,$8E
    out ($99),a
    ld a,l              ; y x 128: H = y / 2, L = bit 7
    rrca
    ld b,a
    and $3F
    ld h,a
    ld a,b
    and $80
    ld l,a
    ld a,(CI_KEEP)
    ld b,a
    ld a,(CI_SET)
    ld c,a
    push de
    push hl
    ld hl,(CI_CX)
    add hl,de
    ex de,hl
    pop hl
    call ci5_point
    pop de
    push de
    push hl
    ld hl,(CI_CX)
    or a
    sbc hl,de
    ex de,hl
    pop hl
    call ci5_point
    pop de
    ei
    ret
; The point at x DE on the row HL (address bits 13-0 of x 0), B the half
; that stays, C the colour in the other. Keeps BC, HL.
ci5_point:
    ld a,d
    or a
    ret nz
    ld a,e
    srl a
    or l
    ld e,a
    out ($99),a
    ld a,h
    out ($99),a         ; read
    or $40
    ld d,a
    nop
    in a,($98)          ; [>= 17]
    and b
    or c
    ex af,af'
    ld a,e
    out ($99),a
    ld a,d
    out ($99),a         ; write
    ex af,af'
    out ($98),a
    ret
