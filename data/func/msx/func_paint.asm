; func_paint: fills, from pixel DE,HL, the area of pixels that are neither
; the border colour A nor the fill colour B, with colour B (pixels meet by
; their sides). SCREEN 2 and 4 paint whole colour groups' foreground as
; their pixels are set, so there the border is best drawn in the fill
; colour, as MSX-BASIC expects. Up to 200 unfinished rows are remembered;
; an area needing more is left partly unfilled. A start off the screen or on
; a text screen does nothing. Changes all registers but IX, IY.
#include "func\msx\func_graphics.asm"
PA_MAX EQU 200
PA_BORDER EQU GX_W      ; 1: border colour
PA_COUNT EQU GX_W+1     ; 1: rows waiting on the stack
PA_Y EQU GX_W+2         ; 2: row being filled
PA_XL EQU GX_W+4        ; 2: its first ...
PA_XR EQU GX_W+6        ; 2: ... and last pixel
PA_NY EQU GX_W+8        ; 2: row above or below
PA_RUN EQU GX_W+10      ; 1: nonzero inside a run of fillable pixels
PA_PASS EQU GX_W+11     ; 1: 0 the row above, 1 the row below
func_paint:
    ld c,a
    ld a,b
    ld b,0
    call gx_begin
    ret c
    call gx_clip
    ret c
    ld a,(GX_MODE)      ; colours as the screen keeps them
    ld b,15
    cp 6
    jr nz,pa_mask
    ld b,3
pa_mask:
    cp 8
    jr nz,pa_masked
    ld b,255
pa_masked:
    ld a,c
    and b
    ld (PA_BORDER),a
    ld a,(GX_COL)
    and b
    ld (GX_COL),a
    ld a,1
    ld (PA_COUNT),a
    push hl
    push de
pa_pop:
    ld a,(PA_COUNT)
    or a
    jp z,gx_flush
    dec a
    ld (PA_COUNT),a
    pop de
    pop hl
    call pa_can
    jr z,pa_pop
    ld (PA_Y),hl
    push de
pa_left:
    ld a,d
    or e
    jr z,pa_lefted
    dec de
    call pa_can
    jr nz,pa_left
    inc de
pa_lefted:
    ld (PA_XL),de
    pop de
pa_right:
    ld hl,(GX_XMAX)
    or a
    sbc hl,de
    jr z,pa_righted
    inc de
    ld hl,(PA_Y)
    call pa_can
    jr nz,pa_right
    dec de
pa_righted:
    ld (PA_XR),de
    ld a,(GX_MODE)      ; SCREEN 5-8: the row in one LMMV command
    cp 5
    jr c,pa_soft
    ld hl,(PA_XL)
    ld (GX_CMD+4),hl
    ex de,hl
    or a
    sbc hl,de
    inc hl
    ld (GX_CMD+8),hl
    ld hl,(PA_Y)
    ld a,(GX_PAGE)
    ld h,a
    ld (GX_CMD+6),hl
    ld hl,1
    ld (GX_CMD+10),hl
    xor a
    ld (GX_CMD+13),a
    ld a,$80
    call gx_cmddraw
    jr pa_filled
pa_soft:
    ld de,(PA_XL)
pa_fill:
    ld hl,(PA_Y)
    call gx_plot
    ld hl,(PA_XR)
    or a
    sbc hl,de
    inc de
    jr nz,pa_fill
pa_filled:
    xor a
    ld (PA_PASS),a
    ld hl,(PA_Y)
    dec hl
pa_row:                 ; a seed for each run of fillable pixels beside
    ld (PA_NY),hl
    bit 7,h
    jr nz,pa_rowdone
    ex de,hl
    ld hl,(GX_YMAX)
    or a
    sbc hl,de
    jr c,pa_rowdone
    xor a
    ld (PA_RUN),a
    ld de,(PA_XL)
pa_scan:
    ld hl,(PA_NY)
    call pa_can
    jr z,pa_out
    ld a,(PA_RUN)
    or a
    jr nz,pa_next
    inc a
    ld (PA_RUN),a
    ld a,(PA_COUNT)
    cp PA_MAX
    jr nc,pa_next
    inc a
    ld (PA_COUNT),a
    push hl
    push de
    jr pa_next
pa_out:
    xor a
    ld (PA_RUN),a
pa_next:
    ld hl,(PA_XR)
    or a
    sbc hl,de
    jr z,pa_rowdone
    inc de
    jr pa_scan
pa_rowdone:
    ld a,(PA_PASS)
    or a
    jp nz,pa_pop
    inc a
    ld (PA_PASS),a
    ld hl,(PA_Y)
    inc hl
    jr pa_row
; Zero flag clear when pixel DE,HL may be filled. Keeps DE, HL.
pa_can:
    call gx_point
    ld b,a
    ld a,(PA_BORDER)
    cp b
    ret z
    ld a,(GX_COL)
    cp b
    ret
