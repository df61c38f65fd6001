; func_setpage: shows page A (SCREEN 5 and 6: 0-3, SCREEN 7 and 8: 0-1) and
; keeps it in DPPAGE. Other screens, other pages and an MSX1: nothing.
; Changes AF, BC.
SP_MSXVER EQU $002D
SP_SCRMOD EQU $FCAF
SP_DPPAGE EQU $FAF5
SP_WRTVDP EQU $0047
func_setpage:
    ld b,a
    ld a,(SP_MSXVER)
    or a
    ret z
    ld a,(SP_SCRMOD)
    cp 5
    ret c
    cp 9
    ret nc
    ld c,4
    cp 7
    jr c,sp_pages
    ld c,2
sp_pages:
    ld a,b
    cp c
    ret nc
    ld (SP_DPPAGE),a
    rrca                ; the page into bits 6-5 of register 2
    rrca
    rrca
    or $1F
    ld b,a
    ld c,2
    jp SP_WRTVDP
