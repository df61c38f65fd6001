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
CI_XS EQU GX_W+14       ; 2: bytes of the columns cx - d and cx + d in a line
CI_R14W EQU GX_W+16     ; 1: register 14 as last written ($FF: not yet)
CI_EVEN EQU GX_W+17     ; 2: CI_KEEP, CI_SET of an even x ...
CI_ODD EQU GX_W+19      ; 2: ... and of an odd one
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
    ld c,a
    and $F0
    ld b,a
    ld a,$0F
    ld (CI_EVEN),a      ; even x: the low half stays, the high one is set
    ld a,b
    ld (CI_EVEN+1),a
    ld a,c
    and $0F
    ld b,a
    ld a,$F0
    ld (CI_ODD),a
    ld a,b
    ld (CI_ODD+1),a
    ld a,$FF
    ld (CI_R14W),a
ci5_step:
    ld hl,(CI_Y)        ; while x <= y
    ld de,(CI_X)
    call gx_scmp
    jp c,vw_r14zero
    ld de,(CI_X)        ; rows cy +- y, points cx +- x
    call ci5_cols
    ld de,(CI_Y)
    call ci5_rows
    ld de,(CI_Y)        ; rows cy +- x, points cx +- y
    call ci5_cols
    ld de,(CI_X)
    call ci5_rows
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
; The columns cx + DE and cx - DE: CI_XS = their bytes in a line (bit 7
; set: off the screen); CI_KEEP, CI_SET for their half.
ci5_cols:
    ld hl,(CI_CX)
    add hl,de
    ld a,l
    srl a
    inc h
    dec h
    jr z,cic_a
    ld a,$80
cic_a:
    ld (CI_XS+1),a
    ld hl,(CI_CX)
    or a
    sbc hl,de
    ld a,l
    srl a
    inc h
    dec h
    jr z,cic_b
    ld a,$80
cic_b:
    ld (CI_XS),a
    ld a,l
    rra
    ld hl,(CI_EVEN)     ; even x: the high half
    jr nc,cic_even
    ld hl,(CI_ODD)
cic_even:
    ld (CI_KEEP),hl
    ret
; The rows cy + DE and cy - DE, in the columns of ci5_cols.
ci5_rows:
    ld hl,(CI_CY)
    add hl,de
    push de
    call ci5_row
    pop de
    ld hl,(CI_CY)
    or a
    sbc hl,de
; The points of the row HL when on the screen, in the bytes CI_XS (bit 7
; set: none).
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
    ld b,a
    ld a,(CI_R14W)
    cp b
    di
    jr z,cir_r14
    ld a,b
    ld (CI_R14W),a
    out ($99),a
    ld a,$8E
    out ($99),a
cir_r14:
    ld a,l              ; y x 128: H = y / 2, L = bit 7
    rrca
    ld l,a
    and $3F
    ld h,a
    or $40
    ld d,a              ; D = the high address byte for writing
    ld a,l
    and $80
    ld l,a
    ld bc,(CI_KEEP)     ; B = the colour in its half, C = the half that stays
    ld a,(CI_XS+1)
    or a
    jp m,cir_second
    or l
    ld e,a
    out ($99),a
    ld a,h
    out ($99),a         ; read
    nop
    nop
    in a,($98)          ; [>= 19]
    and c
    or b
    ex af,af'
    ld a,e
    out ($99),a
    ld a,d
    out ($99),a         ; write
    ex af,af'
    out ($98),a
cir_second:
    ld a,(CI_XS)
    or a
    jp m,cir_done
    or l
    ld e,a
    out ($99),a
    ld a,h
    out ($99),a         ; read
    nop
    nop
    in a,($98)          ; [>= 19]
    and c
    or b
    ex af,af'
    ld a,e
    out ($99),a
    ld a,d
    out ($99),a         ; write
    ex af,af'
    out ($98),a
cir_done:
    ei
    ret
