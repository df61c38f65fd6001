; Sprite tables. The attribute table's address is kept in ATRBAS ($F928),
; the pattern table's in PATBAS ($F926), as the BIOS sets them with the
; screen mode. SCREEN 1-3 have sprite mode 1 (one colour byte in the
; attributes), SCREEN 4-8 mode 2 (16 colour lines a sprite, in the table
; 512 bytes before the attributes). SCREEN 0 has no sprites: the sprite
; routines do nothing there.
; func_setspriteaddress: sets ATRBAS and PATBAS from the video processor's
;   registers 5, 6 and 11 (the BIOS's copies), for tables that a program
;   moved with SETVDP. Changes AF, DE, HL.
; spr_mode: A = sprite mode (1 or 2); carry set on SCREEN 0 or an unknown
;   mode. Changes AF.
; spr_attr: HL = attribute address of plane A. Changes AF, DE.
; spr_colours: HL = colour-line address of plane A (mode 2). Changes AF, DE.
; spr_unit: DE = bytes of one sprite pattern (8, or 32 for 16 x 16).
; spr_count: B = how many of the B sprites from plane A exist (up to
;   plane 31); carry set when none. C = A. Changes AF.
; spr_rd: A = the VRAM byte at HL (first 64 KB). Keeps all but AF.
; spr_wr: writes A at VRAM HL (first 64 KB). Keeps all but F.
#include "func\msx\func_prep_read_vram.asm"
SS_SCRMOD EQU $FCAF
SS_ATRBAS EQU $F928
SS_PATBAS EQU $F926
SS_RG1SAV EQU $F3E0
SS_RG5SAV EQU $F3E4
SS_RG6SAV EQU $F3E5
SS_RG11SAV EQU $FFEA
SS_MSXVER EQU $002D
func_setspriteaddress:
    call spr_mode
    ret c
    dec a
    ld a,(SS_RG5SAV)    ; mode 1: register 5 bits 6-0 are address bits
    jr z,ssa_mode1      ; 13-7; mode 2: bits 7-3 the colour lines' 14-10,
    and $F8             ; the attributes 512 bytes on
    add a,4
    jr ssa_x128
ssa_mode1:
    and $7F
ssa_x128:               ; HL = A x 128 (no carry here)
    ld l,0
    rra
    rr l
    ld h,a
    ld a,(SS_MSXVER)    ; bit 15 from register 11
    or a
    jr z,ssa_attr
    ld a,(SS_RG11SAV)
    rrca
    and $80
    or h
    ld h,a
ssa_attr:
    ld (SS_ATRBAS),hl
    ld a,(SS_RG6SAV)
    and $1F
    add a,a
    add a,a
    add a,a
    ld h,a
    ld l,0
    ld (SS_PATBAS),hl
    ret
spr_mode:
    ld a,(SS_SCRMOD)
    or a
    scf
    ret z
    cp 9
    ccf
    ret c
    cp 4
    ld a,2
    sbc a,0             ; 1 below SCREEN 4; no carry
    ret
spr_attr:
    and 31
    add a,a
    add a,a
    ld e,a
    ld d,0
    ld hl,(SS_ATRBAS)
    add hl,de
    ret
spr_colours:
    and 31
    ld l,a
    ld h,0
    add hl,hl
    add hl,hl
    add hl,hl
    add hl,hl
    ld de,(SS_ATRBAS)
    add hl,de
    dec h
    dec h
    ret
spr_unit:
    ld de,8
    ld a,(SS_RG1SAV)
    and 2
    ret z
    ld e,32
    ret
spr_rd:
    xor a
    call vr_setrd17
    in a,($98)
    ei
    ret
spr_wr:
    push af
    xor a
    call vr_setwr17
    pop af
    out ($98),a
    ei
    ret
spr_count:
    ld c,a
    cp 32
    ccf
    ret c
    add a,b
    jr c,spc_cut
    cp 33
    jr c,spc_some
spc_cut:
    ld a,32
    sub c
    ld b,a
spc_some:
    ld a,b
    cp 1
    ret
