; func_scroll_new: DE = horizontal scroll 0-511, HL = vertical scroll 0-255,
; B = mask of the left 8 pixels (0 off, else on), A = two-page scrolling
; (0 off, else on); 65535 (DE, HL) and 255 (B, A) leave a value as it is.
; The vertical scroll needs an MSX2, the others an MSX2+; on other machines
; those values do nothing. Changes all registers but IX, IY.
SC_MSXVER EQU $002D
SC_WRTVDP EQU $0047
SC_RG25SAV EQU $FFFA
func_scroll_new:
    ld c,a
    ld a,(SC_MSXVER)
    or a
    ret z
    push bc
    ld a,h              ; vertical: register 23
    and l
    inc a
    jr z,sc_novert
    ld b,l
    ld c,23
    call SC_WRTVDP      ; (changes AF, BC only)
sc_novert:
    pop bc
    ld a,(SC_MSXVER)
    cp 2
    ret c
    push bc
    ld a,d              ; horizontal: register 26 in 8-pixel steps to the
    and e               ; left, register 27 back to the right by 0-7
    inc a
    jr z,sc_nohor
    ld a,e
    neg
    and 7
    push af             ; (register 27)
    ld a,d
    and 1
    ld h,a
    ld l,e
    ld de,7
    add hl,de
    add hl,hl
    add hl,hl
    add hl,hl
    add hl,hl
    add hl,hl           ; H = (x + 7) / 8
    ld a,h
    and $3F
    ld b,a
    ld c,26
    call SC_WRTVDP
    pop bc
    ld c,27
    call SC_WRTVDP
sc_nohor:
    pop bc
    ld a,(SC_RG25SAV)
    ld e,a
    ld a,b              ; mask: register 25 bit 1
    inc a
    jr z,sc_nomask
    res 1,e
    dec a
    jr z,sc_nomask
    set 1,e
sc_nomask:
    ld a,c              ; two pages: register 25 bit 0
    inc a
    jr z,sc_nopages
    res 0,e
    dec a
    jr z,sc_nopages
    set 0,e
sc_nopages:
    ld a,(SC_RG25SAV)
    cp e
    ret z
    ld b,e
    ld c,25
    jp SC_WRTVDP
