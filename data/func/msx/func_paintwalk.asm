; PAINT's fill in fixed memory, for the pieces its list of pending runs has
; no room for. pw_fill fills the 4-connected area of fillable pixels (as
; pa_can decides) around pixel DE,HL, keeping only a few cells on the stack.
;
; The painter stands on an edge: a pixel P of the unfilled area and a side
; R (0 up, 1 right, 2 down, 3 left) that is a wall, and walks keeping that
; wall on its right hand; the edges between the area and one 8-connected
; group of walls form one loop. It paints P only where the area stays
; connected without it: when P's fillable neighbours are joined within its
; 3 x 3 neighbourhood, or when that neighbourhood has two wall groups that
; belong to two different groups of the picture. The latter is tested by
; two walkers going round from P's edges to the two groups, a step each in
; turn: the first at the other's start shows them one group, the first back
; at its own start shows them apart. More wall groups are tested a pair at
; a time, and P stays. A pair of one group shows that P cuts the area: the
; painter goes on round the side of P the walker that ended went round, the
; shorter one (on the longer one it would meet and test P again on every
; round; all the pixels round a small hole may cut off dead ends). With no
; fillable side left the last pixel is painted and the area is empty.
; The eight pixels around P, clockwise from the one above, are bits 0-7 of
; a ring byte: bit 2d is side d, bit 2d + 1 the corner after it. After a
; step to a side, five of them are known from the last ring (only P itself
; may have changed: it is the one pixel painted), so three are read.
; On SCREEN 5-8 pixels are read from VRAM directly: the engine is waited
; for once at the start and after each plot, not before each read.
;
; pw_run: pw_fill on each pixel DE .. HL of row BC (pixels already filled
; cost one read). Both change all registers but IX, IY; they use PAINT's
; colours and cells as func_paint sets them.
#include "func\msx\func_paint.asm"
pw_run:
    push hl
    push de
    push bc
    ld h,b
    ld l,c
    call pw_fill
    pop bc
    pop de
    pop hl
    or a
    sbc hl,de
    ret z
    add hl,de
    inc de
    jr pw_run
PW_A EQU 4              ; frame: 0 the painter's edge (x, y, side), 4 and
PW_B EQU 8              ; 8 the edges to two wall groups, 12 and 16 the
PW_W1 EQU 12            ; walkers from them, 20 a pixel shown to cut the
PW_G EQU 20             ; area (x, y), 23 its ring, 24 the ring with a
PW_RING EQU 23          ; corner between two wall sides counted as a wall,
PW_S EQU 24             ; 25 the wall groups, 26 the pairs of them left
PW_K EQU 25
PW_N EQU 26             ; 27 $10, 0 once the ring's pixel is painted
PW_PF EQU 27
pw_fill:
    call pw_wait        ; reads go straight to VRAM
    call pw_rd
    ret z
    push ix
    ld ix,-28
    add ix,sp
    ld sp,ix
    ld (ix+1),$80       ; no ring yet
pw_up:                  ; up to a wall: the first edge
    dec hl
    call pw_rd
    jr nz,pw_up
    inc hl
    ld c,0
pw_nog:
    ld (ix+PW_G+1),$FF
pw_loop:                ; DE, HL, C: the painter's edge
    ld a,d              ; its pixel less that of the ring (at 0): within
    cp (ix+1)           ; one step, the pixels both rings see are known
    jr nz,pw_far
    ld a,e
    sub (ix+0)
    inc a
    cp 3
    jr nc,pw_far
    ld b,a
    ld a,l
    sub (ix+2)
    inc a
    cp 3
    jr nc,pw_far
    dec a               ; H, B: the step (y, x)
    dec b
    ld h,a
    and b
    jr nz,pw_far        ; a corner: read all
    ld a,h
    or b
    jr z,pw_keep        ; the same pixel: the same ring
    ld a,b              ; A: twice the step's side, 2 + 2y + (4 if x < 0)
    and 4
    add a,h
    add a,h
    add a,2
    push de
    ld e,a              ; the old ring turned so that the step is up
    ld b,a
    ld a,(ix+PW_RING)
    call pw_rot
    ld d,a              ; the pixels right and left of both
    add a,a
    and $0C
    ld h,a
    ld a,d
    rrca
    and $60
    or h
    or (ix+PW_PF)       ; and the old one unless painted
    ld h,a              ; turned back: the known pixels' values in PW_N,
    ld a,8              ; their bits in PW_K
    sub e
    ld e,a
    ld b,a
    ld a,h
    call pw_rot
    ld (ix+PW_N),a
    ld b,e
    ld a,$7C
    call pw_rot
    ld (ix+PW_K),a
    pop de
    jr pw_y0
pw_far:
    ld (ix+PW_K),0      ; all eight to read
pw_y0:
    ld h,0
    ld (ix+0),e
    ld (ix+1),d
    ld (ix+2),l
    ld b,8              ; the ring, pixel 7 first
pw_rg:
    sla (ix+PW_K)
    jr nc,pw_rgr
    sla (ix+PW_N)
    jr pw_rg1
pw_rgr:
    sla (ix+PW_N)
    push de
    push hl
    ld a,b
    dec a
    call pw_move
    call pw_rd
    pop hl
    pop de
    scf                 ; carry: fillable
    jr nz,pw_rg1
    ccf
pw_rg1:
    rl (ix+PW_RING)
    djnz pw_rg
pw_keep:
    ld (ix+3),c
    ld (ix+PW_PF),$10
    ld a,(ix+PW_RING)
    and $55             ; corners kept beside a fillable side
    ld b,a
    rlca
    ld (ix+PW_S),a
    ld a,b
    rrca
    or (ix+PW_S)
    or $55
    and (ix+PW_RING)
    ld (ix+PW_S),a
    rrca                ; groups: fillable pixels before a wall
    cpl
    and (ix+PW_S)
    ld b,0
pw_cnt:
    or a
    jr z,pw_cntd
    add a,a
    jr nc,pw_cnt
    inc b
    jr pw_cnt
pw_cntd:
    ld a,b
    cp 2
    jp c,pw_paint
    ld (ix+PW_K),a
    dec a
    ld (ix+PW_N),a
    ld a,(ix+PW_G)      ; not this pixel again
    cp e
    jr nz,pw_test
    ld a,(ix+PW_G+1)
    cp d
    jr nz,pw_test
    ld a,(ix+PW_G+2)
    cp l
    jp z,pw_walk
pw_test:                ; each wall group and the next, clockwise from the
    ld (ix+PW_G),e      ; hand's (with two groups, the one pair)
    ld (ix+PW_G+1),d
    ld (ix+PW_G+2),l
    ld (ix+PW_A),e
    ld (ix+PW_A+1),d
    ld (ix+PW_A+2),l
    ld (ix+PW_A+3),c
    ld a,c
    add a,a
    ld b,a
pw_pair:                ; the next group's edge: that of its first pixel
pw_j1:                  ; after the fillable ones
    call pw_sbit
    jr c,pw_j2
    inc b
    jr pw_j1
pw_j2:
    call pw_sbit
    jr nc,pw_j3
    inc b
    jr pw_j2
pw_j3:
    xor a
    call pw_get
    push bc
    ld a,b
    and 7
    rra
    jr nc,pw_side
    ld b,a              ; a corner: its edge from the side before it
    add a,a
    call pw_move
    ld a,b
    inc a
    and 3
pw_side:
    ld (ix+PW_B),e
    ld (ix+PW_B+1),d
    ld (ix+PW_B+2),l
    ld (ix+PW_B+3),a
    call pw_apart
    pop bc
    jr c,pw_apt
    or a                ; one group: P cuts the area; on round the shorter
    ld a,PW_A           ; side between them, where the walker that ended
    jr z,pw_go          ; went (on the longer one P would be met and
    ld a,PW_B           ; tested again on every round)
pw_go:
    call pw_get
    jp pw_loop
pw_apt:                 ; apart
    ld a,(ix+PW_K)
    cp 3
    jr c,pw_two
    ld a,PW_B           ; the next pair
    call pw_at
    ld d,h
    ld e,l
    dec de
    dec de
    dec de
    dec de
    push bc
    ld bc,4
    ldir
    pop bc
    dec (ix+PW_N)
    jr nz,pw_pair
    xor a               ; all apart: on from P
    call pw_get
pw_walk:
    call pw_step
    jp pw_loop
pw_two:                 ; two groups apart: P may go
    xor a
    call pw_get
pw_paint:
    push bc
    push de
    push hl
    ld a,(GX_MODE)      ; SCREEN 3: the block's top left pixel
    cp 3
    call z,pa_x4
    call gx_plot
    call pw_wait
    ld (ix+PW_PF),0
    pop hl
    pop de
    pop bc
    ld a,(ix+PW_RING)
    and $55
    jr z,pw_done
    ld a,c              ; on to a fillable side, from ahead on to the left
pw_on:
    add a,3
    and 3
    ld c,a
    add a,a
    ld b,a
    ld a,(ix+PW_RING)
    call pw_bit
    ld a,c
    jr nc,pw_on
    ld a,b
    call pw_move
    ld a,c
    add a,2
    and 3
    ld c,a
    jp pw_nog
pw_done:
    ld hl,28
    add hl,sp
    ld sp,hl
    pop ix
    jp gx_flush
; Carry: bit B of the ring with wall corners. B steps on (mod 8).
pw_sbit:
    ld a,b
    and 7
    ld b,a
    ld a,(ix+PW_S)
; Carry: bit B of A. Keeps BC, DE, HL.
pw_bit:
    push bc
    inc b
pw_bl:
    rrca
    djnz pw_bl
    pop bc
    ret
; A turned right B times (B 0-8).
pw_rot:
    inc b
pw_rt:
    dec b
    ret z
    rrca
    jr pw_rt
; Carry set when the groups of the edges at PW_A and PW_B are apart; else
; A = 0 when the walker from PW_A ended first, 1 when the one from PW_B did.
pw_apart:
    ld a,PW_A
    call pw_at
    push hl
    ld de,8
    add hl,de
    ex de,hl
    pop hl
    ld bc,8
    ldir
pw_al:
    ld bc,$080C         ; the other starts at PW_B, this walker at PW_W1
    call pw_wk
    ld a,0
    ret z
    ld bc,$0410         ; ... at PW_A, at PW_W1 + 4
    call pw_wk
    ld a,1
    ret z
    jr pw_al
; Steps the walker at offset C, which started at offset C - 8; B: the
; other's start. Zero flag set when the walk ends: carry clear at the
; other's start, set back at its own.
pw_wk:
    push bc
    ld a,c
    call pw_at
    push hl
    call pw_ld
    call pw_step
    ld a,l
    pop hl
    push hl
    ld (hl),e
    inc hl
    ld (hl),d
    inc hl
    ld (hl),a
    inc hl
    ld (hl),c
    pop de
    pop bc
    ld a,b
    call pw_same
    ret z
    ld a,c
    sub 8
    call pw_same
    ret nz
    scf
    ret
; Zero flag set when the edge at DE equals the one at offset A; then carry
; clear. Keeps BC, DE.
pw_same:
    call pw_at
    push bc
    push de
    ld b,4
pw_sl:
    ld a,(de)
    cp (hl)
    jr nz,pw_sx
    inc hl
    inc de
    djnz pw_sl
pw_sx:
    pop de
    pop bc
    ret
; DE, HL, C: the edge at offset A. Keeps B.
pw_get:
    call pw_at
pw_ld:
    ld e,(hl)
    inc hl
    ld d,(hl)
    inc hl
    ld a,(hl)
    inc hl
    ld c,(hl)
    ld l,a
    ld h,0
    ret
; HL: the frame's cell A. Keeps BC, DE.
pw_at:
    push ix
    pop hl
    add a,l
    ld l,a
    adc a,h
    sub l
    ld h,a
    ret
; The edge DE, HL, C after this one. Changes AF.
pw_step:
    push bc
    ld a,c
    add a,3
    and 3
    ld b,a              ; B: the way ahead
    push de
    push hl
    add a,a
    call pw_move
    call pw_rd
    jr nz,pw_ahead
    pop hl              ; a wall ahead: turn left
    pop de
    pop bc
    ld a,c
    add a,3
    and 3
    ld c,a
    ret
pw_ahead:
    ld a,c              ; ahead on the right: the corner of the wall
    add a,a
    call pw_move
    call pw_rd
    jr nz,pw_round
    pop hl              ; along the wall
    pop de
    ld a,b
    add a,a
    call pw_move
    pop bc
    ret
pw_round:               ; round its corner
    pop af
    pop af
    pop bc
    ld a,c
    inc a
    and 3
    ld c,a
    ret
; DE, HL: the ring's pixel A (0-7) of pixel DE, HL. Keeps BC.
pw_move:
    push bc
    push hl
    ld hl,pw_tab
    add a,a
    ld c,a
    ld b,0
    add hl,bc
    ld a,(hl)
    inc hl
    ld c,(hl)
    ex de,hl
    call pw_add
    ex de,hl
    pop hl
    ld a,c
    call pw_add
    pop bc
    ret
; HL += A (-1, 0 or 1).
pw_add:
    or a
    ret z
    inc hl
    dec a
    ret z
    dec hl
    dec hl
    ret
pw_tab:                 ; x and y steps to the ring's pixels
    DB 0,$FF,1,$FF,1,0,1,1,0,1,$FF,1,$FF,0,$FF,$FF
; Zero flag clear when pixel DE, HL is in the area. Keeps BC, DE, HL.
; On SCREEN 5-8 the engine must be done (pw_wait after each plot).
pw_rd:
    call gx_clip
    jr c,pw_off
    push bc
    ld a,(GX_MODE)
    cp 5
    jr c,pw_rd2
    call gx_cmdpeek
    call pa_can2
    pop bc
    ret
pw_rd2:
    call pa_can
    pop bc
    ret
pw_off:
    xor a
    ret
; Waits for the engine on SCREEN 5-8.
pw_wait:
    ld a,(GX_MODE)
    cp 5
    ret c
    jp gx_cmdwait
