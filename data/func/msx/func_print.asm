; Printing through the MSX BIOS (CHPUT, $00A2) and integer to text.
; func_print_0: prints the text at HL up to its 0 byte. Changes A, HL, F.
; func_crlf: prints CR LF (a new line). Changes A, F.
; func_tab: prints blanks up to the next print zone of 14 columns (at least
;   one blank), the cursor column taken from CSRX ($F3DD). Changes A, B, F.
; i16tostr: writes HL, a signed 16-bit integer, as decimal text at DE with a
;   0 byte after it: "-" for negatives, no leading blank or zeros ("0",
;   "-32768"). DE is left on the 0 byte. Changes A, BC, HL, F.
PRT_CHPUT EQU $00A2
PRT_CSRX EQU $F3DD
func_print_0:
    ld a,(hl)
    or a
    ret z
    push hl
    call PRT_CHPUT
    pop hl
    inc hl
    jr func_print_0
func_crlf:
    ld a,13
    call PRT_CHPUT
    ld a,10
    jp PRT_CHPUT
func_tab:
    ld b,14
prt_blank:
    push bc
    ld a,32
    call PRT_CHPUT
    pop bc
    ld a,(PRT_CSRX)     ; 1 for the first column
    dec a
prt_zone:
    sub 14
    jr nc,prt_zone
    add a,14
    ret z
    djnz prt_blank
    ret
i16tostr:
    bit 7,h
    jr z,i2s_pos
    ld a,45
    ld (de),a
    inc de
    xor a
    sub l
    ld l,a
    sbc a,a
    sub h
    ld h,a
i2s_pos:
    xor a
    ld (F32_WK),a       ; nonzero once a digit is written
    ld bc,-10000
    call i2s_digit
    ld bc,-1000
    call i2s_digit
    ld bc,-100
    call i2s_digit
    ld bc,-10
    call i2s_digit
    ld a,l
    add a,48
    ld (de),a
    inc de
    xor a
    ld (de),a
    ret
i2s_digit:              ; one digit of HL for the power -BC (unsigned)
    ld a,47
i2s_sub:
    inc a
    add hl,bc
    jr c,i2s_sub
    sbc hl,bc
    cp 48
    jr nz,i2s_put
    ld a,(F32_WK)
    or a
    ret z
    ld a,48
i2s_put:
    ld (de),a
    inc de
    ld (F32_WK),a
    ret
