; func_setcolor: palette entry A (0-15) = red D, green H, blue B (0-7 each,
; higher bits ignored). An MSX1 has no palette: nothing. Changes AF, C.
SE_MSXVER EQU $002D
func_setcolor:
    ld c,a
    ld a,(SE_MSXVER)
    or a
    ret z
    ld a,c
    cp 16
    ret nc
    di
    out ($99),a
    ld a,$90            ; register 16: the palette pointer
    out ($99),a
    ld a,d
    and 7
    rlca
    rlca
    rlca
    rlca
    ld c,a
    ld a,b
    and 7
    or c
    out ($9A),a
    ld a,h
    and 7
    out ($9A),a
    ei
    ret
