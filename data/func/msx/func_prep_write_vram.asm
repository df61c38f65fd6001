; Setting up VRAM writes. Addresses of the first 16 KB are 14-bit; on an
; MSX2 the whole 128 KB are reached through register 14 (bits 16-14).
; vr_wrbyte: writes A at VRAM HL (first 16 KB). Keeps all but F.
; vr_setwr17: write address A:HL (A = bit 16, ignored on an MSX1, where the
;   address wraps at 16 KB); returns with interrupts disabled, the caller
;   sends its bytes to port $98 and enables them. Changes AF.
; vr_pageaddr: A:HL = the 17-bit address of address HL of the active page:
;   in SCREEN 5 and 6 a page is 32 KB, in 7 and 8 64 KB, below 5 there is
;   one page. Changes AF, keeps the others.
; vw_r14zero: on an MSX2, register 14 = 0 (the first 16 KB). Keeps all but
;   AF; carry clear.
; vr_ldirvm: copies BC bytes from RAM HL to VRAM A:DE (interrupts are off
;   meanwhile). Changes AF, BC, DE, HL.
VR_MSXVER EQU $002D
VR_SCRMOD EQU $FCAF
VR_ACPAGE EQU $FAF6
vw_r14zero:
    ld a,(VR_MSXVER)
    or a
    ret z
    xor a
    di
    out ($99),a
    ld a,$8E
    out ($99),a
    ei
    xor a
    ret
vr_wrbyte:
    push af
    ld a,l
    di
    out ($99),a
    ld a,h
    and $3F
    or $40
    out ($99),a
    pop af
    out ($98),a
    ei
    ret
vr_setwr17:
    call vr_r14
    ld a,l
    out ($99),a
    ld a,h
    and $3F
    or $40
    out ($99),a
    ret
; Register 14 from A (bit 16) and H (bits 15, 14) on an MSX2. Interrupts
; are disabled on return. Changes AF.
vr_r14:
    di
    push bc
    ld b,a
    ld a,(VR_MSXVER)
    or a
    jr z,vr_r14end
    ld a,b
    and 1
    rlca
    rlca
    ld b,a
    ld a,h
    rlca
    rlca
    and 3
    or b
    out ($99),a
    ld a,$8E
    out ($99),a
vr_r14end:
    pop bc
    ret
vr_pageaddr:
    ld a,(VR_SCRMOD)
    sub 5
    cp 4
    jr nc,vrp_none      ; not SCREEN 5-8
    cp 2
    ld a,(VR_ACPAGE)
    jr nc,vrp_big       ; SCREEN 7, 8
    and 3
    rra                 ; A = bit 16, carry = bit 15 of the page's start
    ret nc
    bit 7,h             ; HL + 32 KB
    set 7,h
    ret z
    res 7,h
    xor 1               ; (carried into bit 16)
    ret
vrp_big:
    and 1
    ret
vrp_none:
    xor a
    ret
vr_ldirvm:
    ex de,hl
    call vr_setwr17
    ex de,hl
    ld a,b
    or c
    jr z,vrl_end
vrl_byte:
    ld a,(hl)
    out ($98),a
    inc hl
    dec bc
    ld a,b
    or c
    jr nz,vrl_byte
vrl_end:
    ei
    ret
