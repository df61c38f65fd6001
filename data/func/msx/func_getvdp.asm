; func_getvdp: HL = the video processor value n (in HL) as VDP(n) of
; MSX-BASIC: 0-7 registers 0-7, 8 status register 0 (as the interrupt
; handler saved it), 9-24 registers 8-23 (MSX2), -1 to -9 status registers
; 1-9 (MSX2). The registers are read from the BIOS's copies. Anything else
; gives 0. Changes AF, HL.
#include "func\msx\func_vdpstatus.asm"
GV_MSXVER EQU $002D
GV_RG0SAV EQU $F3DF
GV_STATFL EQU $F3E7
GV_RG8SAV EQU $FFE7
func_getvdp:
    bit 7,h
    jr nz,gv_status
    ld a,h
    or a
    jr nz,gv_zero
    ld a,l
    cp 8
    jr z,gv_s0
    ld hl,GV_RG0SAV
    jr c,gv_read
    cp 25
    jr nc,gv_zero
    ld l,a
    ld a,(GV_MSXVER)
    or a
    jr z,gv_zero
    ld a,l
    sub 9
    ld hl,GV_RG8SAV
gv_read:                ; (no copy crosses a 256-byte page)
    add a,l
    ld l,a
gv_byte:
    ld l,(hl)
gv_h0:
    ld h,0
    ret
gv_s0:
    ld hl,GV_STATFL
    jr gv_byte
gv_status:
    inc h
    jr nz,gv_zero
    ld a,l
    cpl                 ; -n - 1
    cp 9
    jr nc,gv_zero
    inc a
    ld l,a
    ld a,(GV_MSXVER)
    or a
    jr z,gv_zero
    ld a,l
    call vdp_status
    ld l,a
    jr gv_h0
gv_zero:
    ld hl,0
    ret
