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
CI_COL EQU GX_W+11      ; 1: the colour in both halves of a byte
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
    sbc hl,de           ; (no carry after "and")
    ld (CI_D),hl        ; d = 1 - r
    ld h,b              ; (B = 0)
    ld l,b
    ld (CI_X),hl
    ld a,(GX_MODE)
    cp 5
    jr z,ci5_begin
ci_step:
    ld hl,(CI_Y)        ; while x <= y
    ld de,(CI_X)
    call gx_scmp
    jp c,gx_flush
    ld b,d
    ld c,e
    ex de,hl            ; BC = x, DE = y
    call ci_four
    push bc
    ld b,d
    ld c,e
    pop de              ; BC = y, DE = x
    call ci_four
    call ci_next
    jr ci_step
; The next midpoint step: d, y and x (x += 1) of the next point.
ci_next:
    ld hl,(CI_D)
    ld de,(CI_X)
    bit 7,h
    jr z,ci_inner
    add hl,de           ; d < 0: d += 2x + 3
    add hl,de
    ld de,3
    jr ci_nextd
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
ci_nextd:
    add hl,de
    ld (CI_D),hl
    ld hl,(CI_X)
    inc hl
    ld (CI_X),hl
    ret
; The four points (cx +- BC, cy +- DE).
ci_four:
    ld hl,(CI_CY)
    add hl,de
    call ci_two
    ld hl,(CI_CY)
    or a
    sbc hl,de
ci_two:                 ; (cx + BC, HL) and (cx - BC, HL); keeps BC, DE
    push de
    ld de,(CI_CX)
    ex de,hl
    add hl,bc
    ex de,hl
    push bc
    call gx_pset        ; (keeps DE, HL)
    pop bc
    ld de,(CI_CX)
    ex de,hl
    or a
    sbc hl,bc
    ex de,hl
    push bc
    call gx_pset
    pop bc
    pop de
    ret
; SCREEN 5: each point read and written through the VRAM ports. The two
; points of a row share their address's upper part, and both have the same
; half of their byte (their x differ by an even number). IYl, IYh: the
; bytes of the columns cx - u and cx + u in a line (bit 7 set: off the
; screen). IXh: register 14 of the page's first line.
ci5_begin:
    call gx_cmdwait
    push iy
    push ix
    ld a,(GX_PAGE)      ; a page is 32 KB: register 14 = page x 2 + y / 128
    add a,a
    ld ixh,a
    ld a,(GX_COL)
    and 15
    ld h,a
    ld l,$F0
    ld (CI_ODD),hl      ; odd x: the high half stays, the low one is set
    rlca
    rlca
    rlca
    rlca
    ld h,a
    ld l,$0F
    ld (CI_EVEN),hl     ; even x: the low half stays, the high one is set
    ld hl,(CI_CY)       ; the whole circle on the screen: bytes suffice
    ld a,l
    ld ixl,a            ; (IXl: cy there)
    ld de,(CI_Y)
    or a
    sbc hl,de
    jp m,ci5_step       ; cy - r < 0
    add hl,de
    add hl,de
    ld bc,212
    sbc hl,bc
    jr nc,ci5_step      ; cy + r >= 212
    ld hl,(CI_CX)
    or a
    sbc hl,de
    jp m,ci5_step       ; cx - r < 0
    add hl,de
    add hl,de
    ld a,h
    or a
    jr z,cf_step        ; cx + r < 256
ci5_step:
    ld hl,(CI_Y)        ; while x <= y (-1 to 16383: no overflow)
    ld de,(CI_X)
    or a
    sbc hl,de
    jp m,ci5_end
    call ci5_cols       ; rows cy - y, cy + y in the columns cx +- x
    ld de,(CI_Y)
    call ci5_pair
    ld de,(CI_Y)        ; rows cy + x, cy - x in the columns cx +- y:
    call ci5_cols       ; register 14 changes at most twice a step
    ld hl,(CI_X)        ; DE = -x
    xor a
    sub l
    ld e,a
    sbc a,a
    sub h
    ld d,a
    call ci5_pair
    call ci_next
    jr ci5_step
ci5_end:
    pop ix
    pop iy
    jp vw_r14zero
; The rows cy - DE and cy + DE in the columns IY (C = the half that stays,
; B = the colour in the other).
ci5_pair:
    ld hl,(CI_CY)
    or a
    sbc hl,de
    push bc
    push de
    call ci5_rowc
    pop de
    pop bc
    ld hl,(CI_CY)
    add hl,de
    jp ci5_rowc
; The whole circle on the screen: x, y, the rows and columns are bytes
; (y -1 at the end), the columns go into IY and their halves into B, L.
cf_step:
    ld a,(CI_X)
    ld b,a
    ld a,(CI_Y)
    sub b               ; while x <= y (|x - y| < 128)
    jp m,ci5_end
    ld a,(CI_CX)        ; columns cx +- x
    add a,b
    rra                 ; carry: x odd
    ld iyh,a
    ld hl,(CI_EVEN)     ; even x: the high half
    jr nc,cf_even
    ld hl,(CI_ODD)
cf_even:
    ld a,(CI_CX)
    sub b
    rra
    ld iyl,a
    ld b,h
    ld c,$99
    ld a,(CI_Y)         ; rows cy - y, cy + y
    ld e,a
    ld a,ixl
    sub e
    call cf_row
    ld a,(CI_Y)
    ld e,a
    ld a,ixl
    add a,e
    call cf_row
    ld a,(CI_Y)         ; columns cx +- y
    ld e,a
    ld a,(CI_CX)
    add a,e
    rra
    ld iyh,a
    ld hl,(CI_EVEN)
    jr nc,cf_even2
    ld hl,(CI_ODD)
cf_even2:
    ld a,(CI_CX)
    sub e
    rra
    ld iyl,a
    ld b,h
    ld a,(CI_X)         ; rows cy + x, cy - x
    ld e,a
    ld a,ixl
    add a,e
    call cf_row
    ld a,(CI_X)
    ld e,a
    ld a,ixl
    sub e
    call cf_row
    ld hl,(CI_D)
    ld a,(CI_X)
    ld e,a
    ld d,0
    bit 7,h
    jr z,cf_inner
    add hl,de           ; d < 0: d += 2x + 3
    add hl,de
    ld de,3
    jr cf_next
cf_inner:
    ld a,(CI_Y)         ; d += 2(x - y) + 5, y -= 1
    ld c,a
    dec a
    ld (CI_Y),a
    ld a,e
    sub c
    ld e,a
    sbc a,a
    ld d,a
    add hl,de
    add hl,de
    ld de,5
cf_next:
    add hl,de
    ld (CI_D),hl
    ld hl,CI_X
    inc (hl)
    jp cf_step
; The points of the row A in the columns IYh, IYl (all on the screen); L =
; the half of the byte that stays, B = the colour in the other, C = $99.
; Keeps BC, L, IY.
cf_row:
    cp 127
    jp z,ci5_r127
    di
    rrca                ; y x 128: H = y / 2, E = bit 7
    ld e,a
    rlca                ; register 14 written each row: cheaper than
    rlca                ; asking whether it changed
    and 1
    or ixh
    out (c),a
    ld a,$8E
    out (c),a
    ld a,e
    and $3F
    ld h,a
    or $40
    ld d,a              ; D = the high address byte for writing
    ld a,e
    and $80
    ld e,a
    ld a,iyh
    or e
    out (c),a
    out (c),h           ; read
    ex af,af'
    in a,($98)          ; [>= 14]
    and l
    or b
    ex af,af'
    out (c),a
    out (c),d           ; write
    ex af,af'
    out ($98),a
    ld a,iyl
    or e
    out (c),a
    out (c),h           ; read
    ex af,af'
    in a,($98)          ; [>= 14]
    and l
    or b
    ex af,af'
    out (c),a
    out (c),d           ; write
    ex af,af'
    out ($98),a
    ei
    ret
; The columns cx + DE, cx - DE: IYh, IYl = their bytes in a line (bit 7
; set: off the screen); C = the half of their byte that stays, B = the
; colour in the other half.
ci5_cols:
    ld hl,(CI_CX)
    add hl,de
    ld a,l
    srl a               ; carry: x odd
    inc h
    dec h
    jr z,cq_a
    ld a,$80
cq_a:
    ld bc,(CI_EVEN)     ; even x: the high half
    jr nc,cq_even
    ld bc,(CI_ODD)
cq_even:
    ld hl,(CI_CX)
    or a
    sbc hl,de
    ex af,af'
    ld a,l
    srl a
    inc h
    dec h
    jr z,cq_b
    ld a,$80
cq_b:
    ld iyl,a
    ex af,af'
    ld iyh,a
    ret
ci5_out:                ; register 14 = A
    out ($99),a
    ld a,$8E
    out ($99),a
    ret
; The points of the row HL when on the screen, in the columns IYh, IYl
; (bit 7 set: off the screen); C = the half of the byte that stays, B = the
; colour in the other. A column off the screen takes the other one's place
; (its byte is then written twice, to the same value).
ci5_rowc:
    ld a,h
    or a
    ret nz
    ld a,l
    cp 212
    ret nc
    ld l,c
    ld c,$99
    ld e,a
    push iy
    ld a,iyh
    ld d,iyl
    or a
    jp p,crc_high
    ld a,d              ; the first one off
    ld iyh,a
crc_high:
    bit 7,d
    jr z,crc_low
    ld iyl,a            ; the second one off
crc_low:
    ld a,iyl
    and iyh
    ld a,e
    call p,cf_row
    pop iy
    ret
; Line 127 (in C = $99, L, B as in the rows): past the 16 KB's last byte
; (reading its last but one prefetches it) the VDP counts register 14 up,
; so each access sets register 14 first.
ci5_r127:
    di
    ld a,iyh
    call c127_point
    ld a,iyl
    call c127_point
    ei
    ret
c127_point:
    or a
    ret m               ; off the screen
    or $80
    ld e,a
    call c127_r14
    out (c),e
    ld a,$3F
    out (c),a           ; read
    nop
    nop
    in a,($98)          ; [>= 19]
    and l
    or b
    ld d,a
    call c127_r14
    out (c),e
    ld a,$7F
    out (c),a           ; write
    ld a,d
    out ($98),a
    ret
c127_r14:
    ld a,ixh
    jr ci5_out
