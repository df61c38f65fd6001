; func_put_sprite: puts sprite plane A (0-31) at x IX, y IY; B tells what
; else is given: bit 6 the colour D, bit 5 the pattern H. As in MSX-BASIC
; the sprite's top line shows on screen line y (the table holds y - 1), and
; x from -32 to -1 uses the early-clock bit (the table holds x + 32). A
; sprite with x outside -32..255 or y outside -32..255 is hidden (moved
; below the screen), and so is one at the y that would write the end of
; the sprite list into the table (209 in mode 1, 217 in mode 2). The
; pattern number counts whole sprites (16 x 16 sprites: four 8 x 8
; patterns). Changes all registers but IX, IY.
#include "func\msx\func_setspriteaddress.asm"
PS_PLANE EQU RT_FX+26   ; 1
PS_FLAGS EQU RT_FX+27   ; 1
PS_EC EQU RT_FX+28      ; 1: $80 for the early clock
PS_COL EQU RT_FX+29     ; 1
PS_PAT EQU RT_FX+30     ; 1
func_put_sprite:
    cp 32
    ret nc
    ld c,a
    ld (PS_PLANE),bc    ; (PS_FLAGS after it)
    ld e,d
    ld d,h
    ld (PS_COL),de      ; (PS_PAT after it)
    call spr_mode
    ret c
    push ix             ; x: 0-255 as it is, -32..-1 with the early clock
    pop hl
    call ps_range
    jr c,ps_hide
    ld a,h
    and $80
    ld (PS_EC),a
    ld a,l
    jr z,ps_x
    add a,32
ps_x:
    ld b,a              ; B = the table's x
    push iy             ; y: -32..255
    pop hl
    call ps_range
    jr c,ps_hide
    call spr_mode       ; y 209 (mode 1) or 217 (mode 2) would put the
    add a,a             ; end of the list ($D0, $D8) in the table: both are
    add a,a             ; below the screen, so hidden as the others
    add a,a
    add a,201
    cp l
    jr z,ps_hide
    ld a,l
    dec a
    jr ps_place
ps_hide:
    xor a
    ld (PS_EC),a
    ld b,a
    ld a,212            ; below the screen, not the end marker
ps_place:
    ld c,a              ; C = the table's y
    ld a,(PS_PLANE)
    call spr_attr
    ld a,c
    call spr_wr
    inc hl
    ld a,b
    call spr_wr
    inc hl
    ld a,(PS_FLAGS)     ; the pattern
    and $20
    jr z,ps_nopat
    call spr_unit
    ld a,(PS_PAT)
    bit 5,e
    jr z,ps_small
    add a,a
    add a,a
ps_small:
    call spr_wr
ps_nopat:
    inc hl
    ld b,1              ; the colour and the early clock: mode 1 in the
    call spr_mode       ; attributes, mode 2 in 16 colour lines
    dec a
    jr z,ps_line
    ld a,(PS_PLANE)
    call spr_colours
    ld b,16
ps_line:
    call spr_rd         ; the new early clock and, when given, colour
    and $7F
    ld c,a
    ld a,(PS_FLAGS)
    and $40
    jr z,ps_keep
    ld a,c
    and $70
    ld c,a
    ld a,(PS_COL)
    and 15
    or c
    ld c,a
ps_keep:
    ld a,(PS_EC)
    or c
    call spr_wr
    inc hl
    djnz ps_line
    ret
; Carry set when HL is outside -32..255.
ps_range:
    ld a,h
    or a
    ret z
    inc a
    scf
    ret nz
    ld a,l
    cp $E0
    ret
