; func_drawtext_0: draws the text at HL (ended by a 0 byte) on a graphics
; screen in the characters of the machine's font (8 x 8 pixels each), the
; first one's top left pixel at x ($CA10), y ($CA12), in colour ($CA14),
; combined by the operation ($CA16: 0 none, 1 AND, 2 OR, 3 XOR). Only the
; characters' own pixels are drawn, clipped to the screen; text screens
; show nothing. Changes all registers but IX, IY.
#include "func\msx\func_graphics.asm"
DT_CGTABL EQU $0004
DT_X EQU $CA10
DT_Y EQU $CA12
DT_COLOUR EQU $CA14
DT_OP EQU $CA16
DT_TEXT EQU GX_W        ; 2: next character
DT_FONT EQU GX_W+2      ; 2: the character's next font row
DT_ROW EQU GX_W+4       ; 1: rows left
DT_COLX EQU GX_W+5      ; 2: x of the character
func_drawtext_0:
    ld (DT_TEXT),hl
    ld a,(DT_OP)
    ld b,a
    ld a,(DT_COLOUR)
    call gx_begin
    ret c
    ld hl,(DT_X)
    ld (DT_COLX),hl
dt_char:
    ld hl,(DT_TEXT)
    ld a,(hl)
    or a
    jp z,gx_flush
    inc hl
    ld (DT_TEXT),hl
    ld l,a
    ld h,0
    add hl,hl
    add hl,hl
    add hl,hl
    ld de,(DT_CGTABL)
    add hl,de
    ld (DT_FONT),hl
    ld de,(DT_COLX)
    ld hl,(DT_Y)
    ld a,8
dt_row:                 ; DE = x of the character, HL = y of the row, A =
    ld (DT_ROW),a       ; rows left
    push hl
    ld hl,(DT_FONT)
    ld c,(hl)
    inc hl
    ld (DT_FONT),hl
    pop hl
    ld b,8
dt_pixel:
    sla c
    push bc
    call c,gx_pset      ; (keeps DE, HL)
    pop bc
    inc de
    djnz dt_pixel
    ld a,e
    sub 8
    ld e,a
    jr nc,dt_x
    dec d
dt_x:
    inc hl
    ld a,(DT_ROW)
    dec a
    jr nz,dt_row
    ld hl,8
    add hl,de
    ld (DT_COLX),hl
    jr dt_char
