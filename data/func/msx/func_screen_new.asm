; Lines, boxes, points, page copies and the screen mode.
; func_line_new: line from IX,IY to DE,HL in colour A, operation B (0 none,
;   1 AND, 2 OR, 3 XOR). Both ends are drawn; the pixels are those of the
;   V9938's LINE command, which draws it on SCREEN 5-8 when both ends are
;   on the screen (else the visible pixels are set one by one).
; func_line_new_b: the outline of the box with the corners IX,IY and DE,HL,
;   each pixel once. func_line_new_bf: the filled box. On SCREEN 3 with an
;   operation both combine each 4 x 4 block of the box once.
; func_pset_new: pixel DE,HL in colour A, operation B.
; func_point_new: HL = the colour of pixel DE,HL; -1 off the screen or on
;   a text screen.
; func_copy_new: copies the rectangle DE,HL - IX,IY of page ($FC18) to the
;   point (GRPACX),(GRPACY) of page ($FC19), operation B; SCREEN 5-8 of an
;   MSX2 only. Overlapping rectangles copy as if through a buffer; what
;   falls off the screen at either end is left out.
; func_screen_r1: screen mode A (0-3; 4-8 on an MSX2); other values do
;   nothing. func_screen_r2: sprite size A: 0 8x8, 1 8x8 magnified, 2 16x16,
;   3 16x16 magnified.
; All change every register but IX, IY (the drawing ones IX, IY too).
#include "func\msx\func_graphics.asm"
SN_CHGMOD EQU $005F
SN_WRTVDP EQU $0047
SN_RG1SAV EQU $F3E0
SN_LINWRK EQU $FC18
SN_GRPACX EQU $FCB7
SN_GRPACY EQU $FCB9
LN_X EQU GX_W           ; 2: SCREEN 5-8 filled box: x of its first whole
LN_Y EQU GX_W+2         ; 2: byte, and x after its last
LN_NX EQU GX_CMD+8      ; 2: length along the major axis (the command's NX)
LN_NY EQU GX_CMD+10     ; 2: length along the minor axis (NY)
LN_ERR EQU GX_W+8       ; 2
LN_SX EQU GX_W+10       ; 1: step of x (1 or -1)
LN_SY EQU GX_W+11       ; 1: step of y
LN_ARG EQU GX_W+12      ; 1: bit 0 major axis y, bit 2 x falls, bit 3 y falls
BX_X1 EQU GX_W+13       ; 2: box corners,
BX_X2 EQU GX_W+15       ; each coordinate's pair side by side
BX_Y1 EQU GX_W+17
BX_Y2 EQU GX_W+19
LN_X2 EQU GX_W+29       ; 2: end of a line
LN_Y2 EQU GX_W+31       ; 2
S2_C EQU GX_W+8         ; 1: SCREEN 2: the colour in both halves
S2_BUF EQU GX_W+10      ; 32: colour bytes of a run, 8-aligned (over LN_*
                        ; and BX_*: not in use at the same time)
S2_MSK EQU GX_W+42      ; 8: pixels to set in each line of one cell, at
                        ; S2_BUF + 32 (bit 5 of the address tells them apart)
BF_ML EQU GX_W          ; 1: SCREEN 2 box: pixels of its left byte (0: whole)
BF_MR EQU GX_W+1        ; 1: of its right byte (0: whole or none)
BF_CL EQU GX_W+2        ; 1: x of the left byte (x and $F8)
BF_CR EQU GX_W+3        ; 1: of the right byte
BF_F EQU GX_W+4         ; 1: x of the first whole byte
BF_N EQU GX_W+5         ; 1: whole bytes in a line
BF_Y EQU GX_W+6         ; 1: first line of the band
BF_LN EQU GX_W+7        ; 1: lines in the band
BE_C EQU GX_W+4         ; 1: SCREEN 5-8 filled box: its colour byte
func_line_new:
    call gx_begin
    ret c
    call ln_draw
    jp gx_flush
func_pset_new:
    call gx_begin
    ret c
    call gx_pset
    jp gx_flush
func_point_new:
    ld b,0
    call gx_begin
    jr c,pt_none
    call gx_clip
    jr c,pt_none
    call gx_point
    ld l,a
    ld h,0
    ret
pt_none:
    ld hl,-1
    ret
ln_ends:
    push ix             ; (IX, IY: the first end)
    pop de
    push iy
    pop hl
    call gx_clip
    jr c,ln_tosoft
    ld de,(LN_X2)
    ld hl,(LN_Y2)
    call gx_clip
    jr c,ln_tosoft
ln_engine:              ; (LN_NX, LN_NY are the command's NX, NY)
    ld (GX_CMD+4),ix    ; (IX, IY: the first end)
    ld (GX_CMD+6),iy
    ld a,(GX_PAGE)
    ld (GX_CMD+7),a
    ld a,(LN_ARG)
    ld (GX_CMD+13),a
    ld a,$70
    jp gx_cmddraw
ln_tosoft:
    jp ln_soft
; Line IX,IY - DE,HL with the colour and operation of gx_begin (ln_draw
; below: SCREEN 2 and 4 go to ln_fast straight).
ln_gen:
    ld (LN_X2),de
    ld (LN_Y2),hl
    push hl             ; dx = x2 - x1
    ex de,hl
    push ix
    pop de
    call ln_delta
    ld (LN_SX),a        ; 1 or -1
    ld b,h
    ld c,l              ; BC = |dx|
    pop hl              ; dy = y2 - y1
    push iy
    pop de
    call ln_delta
    ld (LN_SY),a        ; HL = |dy|
    and 8
    ld d,a
    ld a,(LN_SX)
    and 4
    or d                ; the direction bits; carry clear
    sbc hl,bc
    add hl,bc
    jr c,ln_xmajor      ; |dy| < |dx|
    jr z,ln_xmajor
    inc a
    ld (LN_NX),hl
    ld (LN_NY),bc
    jr ln_lengths
ln_xmajor:
    ld (LN_NX),bc
    ld (LN_NY),hl
ln_lengths:
    ld (LN_ARG),a
    call sn_kind        ; both ends visible: the command engine; else
    jr c,ln_ends        ; pixel by pixel
    jp ln_soft
ln_draw:
    call sn_kind        ; SCREEN 2 and 4 without an operation, both ends
    jr c,ln_gen         ; on the screen (x 0-255, y 0-191): the lengths
    jr nz,ln_gen        ; in 8 bits, straight to ln_fast
    ld a,ixh
    or iyh
    or d
    or h
    jr nz,ln_gen
    ld a,iyl
    cp 192
    jr nc,ln_gen
    ld a,l
    cp 192
    jr nc,ln_gen
    ld c,0              ; the direction bits (LN_ARG)
    ld a,e
    sub ixl
    jr nc,lnq_x
    neg
    ld c,4
lnq_x:
    ld b,a              ; |dx|
    ld a,l
    sub iyl
    jr nc,lnq_y
    neg
    set 3,c
lnq_y:
    ld d,a              ; |dy|
    ld e,b
    cp b
    jr c,lnq_go         ; |dy| <= |dx|: x major
    jr z,lnq_go
    ld e,a
    ld d,b
    inc c
lnq_go:
    ld a,c
    ld (LF_DIR),a
; SCREEN 2 and 4, no operation, both ends on the screen: the LINE
; command's steps, gathered by character cell. The pixels of each line of
; the cell collect in S2_MSK (HL points at the current line's mask, C is
; the pixel's bit); when the line leaves the cell, the cell's lines are
; written together (s2_cell: four runs of bytes along the column). One loop
; for each direction: A is the error term, B counts the steps, D and E are
; the minor and the major length; x major: IXl is the major length and E
; the first bit of the run of pixels in the current line (IX costs more in
; the loop); IXh is the colour (S2_C). S2_MSK is
; 8-aligned at the page's end: the mask pointer wraps to 0 past the cell's
; last line.
LF_DIR EQU GX_W+39      ; 1: LN_ARG
LF_MHI EQU S2_MSK/256
LF_MPG EQU LF_MHI*256
LF_M0 EQU S2_MSK-LF_MPG ; low byte of the masks of lines 0 and 7
LF_M7 EQU LF_M0+7
ln_fast:                ; D, E: the minor and the major length, LF_DIR set
    push ix
    push iy
    push de
    call s2_colour
    ld ixh,a            ; the colour for s2_cell
    ld e,ixl            ; (IX, IY: the first end)
    ld a,iyl
    ld l,a
    call gx_s2addr      ; HL = the pattern byte, C = the bit
    push hl
    exx
    pop de              ; the anchor
    exx
    ld a,l
    and 7
    ld hl,S2_MSK
    or l
    ld l,a
    pop de
    ld a,e
    ld b,a
    ld ixl,a            ; x major: the major length, E the run's first bit
    dec a
    srl a
    ld iyl,a            ; the error term
    ld a,(LF_DIR)
    inc b
    dec b
    jp z,lf_yend        ; one pixel
    bit 0,a
    jr nz,lf_ymajor
    ld e,c
    bit 2,a
    jr nz,lf_xleft
    bit 3,a
    ld a,iyl
    jr nz,lf_ru
    jr lf_rd
lf_xleft:
    bit 3,a
    ld a,iyl
    jp nz,lf_lu
    jp lf_ld
lf_ymajor:
    bit 3,a
    jr nz,lf_yup
    bit 2,a
    ld a,iyl
    jp nz,lf_dl
    jp lf_dr
lf_yup:
    bit 2,a
    ld a,iyl
    jp nz,lf_ul
    jp lf_ur
; x major: a minor step ends the run before this pixel; AF' keeps the
; error term meanwhile.
lf_rd:
    rrc c
    jr c,lf_rd_byte
    sub d
    jr c,lf_rd_minor
    djnz lf_rd
    jr lf_rend
lf_rd_byte:             ; into the next byte: the run ends at its edge
    ex af,af'
    ld a,e
    add a,a
    dec a
    ld (hl),a
    ld e,c
    call lf_cd1
    ld a,iyh
    add a,7
    add a,e             ; the anchor A bytes on
    ld e,a
    exx
    ex af,af'
    sub d
    jr nc,lf_rd_nx
    add a,ixl           ; a line on in a cell with no pixels yet
    call lf_downe
lf_rd_nx:
    djnz lf_rd
    jr lf_rend
lf_rd_minor:            ; a line on: the run from bit E rightwards to bit
    add a,ixl           ; 2C: 2 (E - C)
    ex af,af'
    ld a,e
    sub c
    add a,a
    ld (hl),a
    ld e,c
    ex af,af'
    inc l
    call z,lf_crossd
    djnz lf_rd
    jr lf_rend
lf_ru:
    rrc c
    jr c,lf_ru_byte
    sub d
    jr c,lf_ru_minor
    djnz lf_ru
    jr lf_rend
lf_ru_byte:
    ex af,af'
    ld a,e
    add a,a
    dec a
    ld (hl),a
    ld e,c
    call lf_cu1
    ld a,8
    add a,e             ; the anchor A bytes on
    ld e,a
    exx
    ex af,af'
    sub d
    jr nc,lf_ru_nx
    add a,ixl
    call lf_upe
lf_ru_nx:
    djnz lf_ru
    jr lf_rend
lf_ru_minor:
    add a,ixl
    ex af,af'
    ld a,e
    sub c
    add a,a
    ld (hl),a
    ld e,c
    ex af,af'
    dec l
    bit 3,l
    call z,lf_crossu
    djnz lf_ru
; The last run, up to this pixel, rightwards (leftwards).
lf_rend:
    ld a,c
    neg
    ld d,a
    ld a,e
    add a,a
    dec a
    and d
    jr lf_last
lf_lend:
    ld a,c
    add a,a
    dec a
    ld d,a
    ld a,e
    neg
    and d
lf_last:
    ld (hl),a
    jp lf_done
lf_ld:
    rlc c
    jr c,lf_ld_byte
    sub d
    jr c,lf_ld_minor
    djnz lf_ld
    jr lf_lend
lf_ld_byte:
    ex af,af'
    ld a,e
    neg
    ld (hl),a
    ld e,c
    call lf_cd1
    ld a,iyh
    sub 9
    add a,e             ; the anchor A bytes on
    ld e,a
    exx
    ex af,af'
    sub d
    jr nc,lf_ld_nx
    add a,ixl
    call lf_downe
lf_ld_nx:
    djnz lf_ld
    jr lf_lend
lf_ld_minor:            ; the run from bit E leftwards to bit C / 2:
    add a,ixl           ; C - E
    ex af,af'
    ld a,c
    sub e
    ld (hl),a
    ld e,c
    ex af,af'
    inc l
    call z,lf_crossd
    djnz lf_ld
    jr lf_lend
lf_lu:
    rlc c
    jr c,lf_lu_byte
    sub d
    jr c,lf_lu_minor
    djnz lf_lu
    jr lf_lend
lf_lu_byte:
    ex af,af'
    ld a,e
    neg
    ld (hl),a
    ld e,c
    call lf_cu1
    ld a,-8
    add a,e             ; the anchor A bytes on
    ld e,a
    exx
    ex af,af'
    sub d
    jr nc,lf_lu_nx
    add a,ixl
    call lf_upe
lf_lu_nx:
    djnz lf_lu
    jr lf_lend
lf_lu_minor:
    add a,ixl
    ex af,af'
    ld a,c
    sub e
    ld (hl),a
    ld e,c
    ex af,af'
    dec l
    bit 3,l
    call z,lf_crossu
    djnz lf_lu
    jp lf_lend
; y major: one pixel a line.
lf_dr:
    ld (hl),c
    inc l
    jr z,lf_dr_cross
    sub d
    jr c,lf_dr_minor
    djnz lf_dr
    jr lf_yend
lf_dr_minor:
    add a,e
    rrc c
    call c,lf_ybdr
    djnz lf_dr
    jr lf_yend
lf_dr_cross:            ; into the next cell row
    call lf_crossd
    sub d
    jr nc,lf_dr_nx
    add a,e
    rrc c
    call c,lf_xr
lf_dr_nx:
    djnz lf_dr
    jr lf_yend
lf_dl:
    ld (hl),c
    inc l
    jr z,lf_dl_cross
    sub d
    jr c,lf_dl_minor
    djnz lf_dl
    jr lf_yend
lf_dl_minor:
    add a,e
    rlc c
    call c,lf_ybdl
    djnz lf_dl
    jr lf_yend
lf_dl_cross:
    call lf_crossd
    sub d
    jr nc,lf_dl_nx
    add a,e
    rlc c
    call c,lf_xl
lf_dl_nx:
    djnz lf_dl
lf_yend:
    ld (hl),c
lf_done:                ; the last cell
    ld a,(LF_DIR)
    bit 3,a
    push af
    call nz,lf_cu
    pop af
    call z,lf_cd
    exx
    pop iy
    pop ix
    ret
lf_ur:
    ld (hl),c
    dec l
    bit 3,l
    jr z,lf_ur_cross
    sub d
    jr c,lf_ur_minor
    djnz lf_ur
    jr lf_yend
lf_ur_minor:
    add a,e
    rrc c
    call c,lf_ybur
    djnz lf_ur
    jr lf_yend
lf_ur_cross:
    call lf_crossu
    sub d
    jr nc,lf_ur_nx
    add a,e
    rrc c
    call c,lf_xr
lf_ur_nx:
    djnz lf_ur
    jr lf_yend
lf_ul:
    ld (hl),c
    dec l
    bit 3,l
    jr z,lf_ul_cross
    sub d
    jr c,lf_ul_minor
    djnz lf_ul
    jr lf_yend
lf_ul_minor:
    add a,e
    rlc c
    call c,lf_ybul
    djnz lf_ul
    jr lf_yend
lf_ul_cross:
    call lf_crossu
    sub d
    jr nc,lf_ul_nx
    add a,e
    rlc c
    call c,lf_xl
lf_ul_nx:
    djnz lf_ul
    jr lf_yend
; Writing a cell: the other register set keeps in DE the pattern address of
; the cell's anchor, the line drawn first; the cell's lines run from the
; anchor down (or up) to L (lf_cd, lf_cu beside s2_cell). The routines
; below keep the error term (A, in AF' meanwhile), B, C, D, E, IXl, and set
; the next cell's anchor.
lfv_e:                  ; the anchor A bytes on, back to the loop
    add a,e
    ld e,a
    exx
    ex af,af'
    ret
lf_xr:                  ; y major: the cell one byte on, nothing drawn yet
    ex af,af'
    exx
    ld a,8
    jr lfv_e
lf_xl:
    ex af,af'
    exx
    ld a,-8
    jr lfv_e
; y major into the next byte: the cell ends with the line before (after);
; the anchor is this line in the next byte.
lf_ybdr:
    dec l
    call lf_cd
    ld a,iyh
    add a,8
    jr lfv_d
lf_ybdl:
    dec l
    call lf_cd
    ld a,iyh
    sub 8
lfv_d:
    exx
    inc l
    exx
    jr lfv_e
lf_ybur:
    inc l
    call lf_cu
    ld a,7
    jr lfv_u
lf_ybul:
    inc l
    call lf_cu
    ld a,-9
lfv_u:
    exx
    dec l
    exx
    jr lfv_e
; The next cell row: the cell ends with the line before (after).
lf_crossd:
    dec l
    call lf_cd
lfc_down:
    ld a,e
    and $F8
    ld e,a
    inc d               ; line 0 of the cell below
    exx
    ld l,LF_M0
    ex af,af'
    ret
lf_crossu:
    inc l
    call lf_cu          ; DE = line 0
lfc_up:
    ld a,e
    or 7
    ld e,a
    dec d               ; line 7 of the cell above
    exx
    ld l,LF_M7
    ex af,af'
    ret
; x major: the line below (above) in a cell with nothing drawn yet.
lf_downe:
    inc l
    exx
    jr z,lfe_rowd
    inc e
    exx
    ret
lfe_rowd:
    ex af,af'
    jr lfc_down
lf_upe:
    dec l
    bit 3,l
    exx
    jr z,lfe_rowu
    dec e
    exx
    ret
lfe_rowu:
    ex af,af'
    jr lfc_up
; HL = |HL - DE| (up to 65535); A = -1 when HL < DE (signed), else 1.
ln_delta:
    or a
    sbc hl,de
    jp pe,lnd_over
    jp m,lnd_neg
lnd_pos:
    ld a,1
    ret
lnd_over:
    jp m,lnd_pos
lnd_neg:
    xor a
    sub l
    ld l,a
    sbc a,a
    sub h
    ld h,a
    ld a,-1
    ret
; Pixel by pixel: the LINE command's steps, each pixel clipped.
ln_soft:
    ld hl,(LN_NX)
    ld b,h
    ld c,l              ; BC = the steps
    dec hl
    srl h
    rr l
    ld (LN_ERR),hl
    push ix             ; (IX, IY: the first end)
    pop de
    push iy
    pop hl
ln_loop:                ; DE, HL = the pixel
    push bc
    call gx_pset        ; (keeps DE, HL)
    ld a,(LN_ARG)
    rra                 ; carry: y is the major axis
    call ln_step        ; the major step
    push hl
    ld hl,(LN_ERR)
    ld bc,(LN_NY)
    or a
    sbc hl,bc
    jr nc,ln_keep
    ld bc,(LN_NX)
    add hl,bc           ; (carry: the error was not below 0)
ln_keep:                ; carry: a minor step
    ld (LN_ERR),hl
    pop hl
    jr nc,ln_next
    ld a,(LN_ARG)
    rra
    ccf
    call ln_step        ; the minor step
ln_next:
    pop bc
    ld a,b
    or c
    ret z
    dec bc
    jr ln_loop
; One step of x (DE, carry clear) or y (HL, carry set) by LN_SX or LN_SY.
ln_step:
    jr c,lns_y
    ld a,(LN_SX)
    inc de
    or a
    ret p
    dec de
    dec de
    ret
lns_y:
    ld a,(LN_SY)
    inc hl
    or a
    ret p
    dec hl
    dec hl
    ret
; Carry: SCREEN 5-8; else Z: SCREEN 2 or 4 without an operation.
sn_kind:
    ld a,(GX_MODE)
    cp 5
    ccf
    ret c
    cp 3
    ld a,(GX_OP)
    jr nz,snk_op
    inc a               ; SCREEN 3: NZ
snk_op:
    or a
    ret
; Z: SCREEN 3 with an operation.
s3_op:
    ld a,(GX_OP)
    or a
    jr nz,s3o_mode
    inc a
    ret
s3o_mode:
    ld a,(GX_MODE)
    cp 3
    ret
func_line_new_b:
    call gx_begin
    ret c
    call sn_kind
    jr c,bx_lines
    jp z,bx_s2
    call s3_op
    jp z,bx_s3
bx_lines:
    ld (BX_X1),ix
    ld (BX_Y1),iy
    ld (BX_X2),de
    ld (BX_Y2),hl
    push iy
    pop hl
    call ln_draw        ; the side at y1
    ld hl,(BX_Y2)
    ld bc,(BX_Y1)
    or a
    sbc hl,bc
    jr z,bx_done
    add hl,bc
    push hl
    pop iy
    ld de,(BX_X2)
    call ln_draw        ; the side at y2 (IX = x1)
    ld bc,(BX_Y1)
    ld de,(BX_Y2)
    call bx_between
    jr c,bx_done
    push bc
    pop iy              ; IY = upper row, HL = lower row
    ex de,hl
    push hl
    ld de,(BX_X1)
    call ln_draw        ; the side at x1
    ld de,(BX_X2)
    ld hl,(BX_X1)
    or a
    sbc hl,de
    pop hl
    jr z,bx_done
    push de
    pop ix
    call ln_draw        ; the side at x2
bx_done:
    ld ix,(BX_X1)
    jp gx_flush
func_line_new_bf:
    call gx_begin
    ret c
; The box IX,IY - DE,HL filled, after gx_begin.
bf_box:
    push hl
    push ix
    pop bc
    call bf_order       ; BC, DE: x from - to
    ld hl,(GX_XMAX)
    call bf_clip
    pop hl
    ret c
    ld (BX_X1),bc
    ld (BX_X2),de
    push iy
    pop de
    ld b,h
    ld c,l
    call bf_order
    ld hl,(GX_YMAX)
    call bf_clip
    ret c
    ld (BX_Y1),bc
    ld (BX_Y2),de
    call sn_kind
    jr c,bf_engine
    jp z,bf_s2
    call s3_op
    jp z,bf_s3
bf_soft:
    ld hl,(BX_Y1)
bf_row:
    ld de,(BX_X1)
bf_pixel:
    call gx_plot        ; (keeps DE, HL)
    push hl
    ld hl,(BX_X2)
    or a
    sbc hl,de
    pop hl
    inc de
    jr nz,bf_pixel
    push hl
    ld de,(BX_Y2)
    or a
    sbc hl,de
    pop hl
    inc hl
    jr nz,bf_row
    jp gx_flush
bf_engine:              ; SCREEN 5-8: the high-speed fill (HMMV) on the
    ld a,(GX_OP)        ; whole bytes when there is no operation, the
    or a                ; logical fill (LMMV) on the pixels at the edges
    jr nz,bfe_all
    ld hl,(GX_MODE)     ; L = the mode, H = the colour
    ld a,h
    ld b,0
    bit 3,l
    jr nz,bfe_ppb       ; SCREEN 8: a pixel a byte
    inc b
    bit 0,l
    jr nz,bfe_nibble    ; SCREEN 5, 7: two
    ld b,3              ; SCREEN 6: four
    and 3
    ld c,a
    rlca
    rlca
    or c
bfe_nibble:
    and 15
    ld c,a
    rlca
    rlca
    rlca
    rlca
    or c
bfe_ppb:                ; B = pixels in a byte - 1, A = the colour in each
    ld (BE_C),a
    ld hl,(BX_X1)
    ld e,b
    ld d,0
    add hl,de
    ld a,b
    cpl
    ld c,a
    and l
    ld l,a
    ld (LN_X),hl        ; first x of the whole bytes
    ex de,hl
    ld hl,(BX_X2)
    inc hl
    ld a,c
    and l
    ld l,a
    ld (LN_Y),hl        ; x after them
    or a
    sbc hl,de
    jr z,bfe_all        ; no whole byte: the logical fill alone
    jr c,bfe_all
    ld hl,(BX_X1)       ; the pixels before ...
    ex de,hl
    call bfe_part
    ld hl,(BX_X2)       ; ... and after the whole bytes
    inc hl
    ld de,(LN_Y)
    call bfe_part
    ld a,(BE_C)
    ld (GX_CMD+12),a
    ld hl,(LN_X)
    ld de,(LN_Y)
    dec de
    ld a,$C0
    jr bfe_cmd
bfe_all:                ; LMMV on the whole box
    ld hl,(BX_X2)
    inc hl
    ld de,(BX_X1)
; The logical fill on x DE up to HL (not included), when HL > DE.
bfe_part:
    or a
    sbc hl,de
    ret z
    add hl,de
    dec hl
    ex de,hl
    ld a,$80
; The command A ($80 LMMV, $C0 HMMV) on x HL - DE, lines BX_Y1 - BX_Y2.
; LMMV takes the colour and operation of gx_begin, HMMV the byte GX_CMD+12.
bfe_cmd:
    ld (GX_CMD+4),hl
    ex de,hl
    or a
    sbc hl,de
    inc hl
    ld (GX_CMD+8),hl
    ld hl,(BX_Y1)
    ld e,a
    ld a,(GX_PAGE)
    ld h,a
    ld (GX_CMD+6),hl
    ld a,(BX_Y2)
    ld hl,BX_Y1
    sub (hl)            ; lines: up to 212
    ld l,a
    ld h,0
    inc hl
    ld (GX_CMD+10),hl
    xor a
    ld (GX_CMD+13),a
    ld a,e
    cp $C0
    jp nz,gx_cmddraw
    ld (GX_CMD+14),a
    jp gx_cmd36
; SCREEN 2 and 4 box without an operation, BX_X1 - BX_Y2 on the screen: by
; whole bytes wherever a byte's 8 pixels are covered, by pixel masks in its
; left and right bytes; each pattern and colour byte is written once.
bf_s2:
    ld de,(BX_X1)
    call bxs_bit
    add a,a
    dec a
    ld b,a              ; the left byte's pixels: its bit and those after
    ld c,l
    ld de,(BX_X2)
    call bxs_bit
    neg                 ; the right byte's: its bit and those before
    ld e,l
    ld h,a
    ld l,b
    ld (BF_ML),hl       ; (BF_MR after it)
    ld l,c
    ld h,e
    ld (BF_CL),hl       ; (BF_CR after it)
    ld a,c
    sub e
    ld d,a
    jr nz,bfs_wide
    ld a,(BF_ML)        ; one byte wide: both edges in one mask, as the
    ld hl,BF_MR         ; left byte with no bytes between
    and (hl)
    ld (hl),d
    ld (BF_ML),a
    jr bfs_edges
bfs_wide:               ; BF_N = bytes between, plus edges that are whole
    neg
    rrca
    rrca
    rrca
    dec a
    ld d,a              ; bytes strictly between
bfs_edges:
    ld a,c
    add a,8
    ld e,a              ; first whole byte if the left one is partial
    ld a,(BF_ML)
    inc a
    jr nz,bfs_lpart
    ld (BF_ML),a        ; whole: 0
    inc d
    ld e,c
bfs_lpart:
    ld a,(BF_MR)
    inc a
    jr nz,bfs_rpart
    ld (BF_MR),a
    inc d
bfs_rpart:
    ld (BF_F),de        ; (BF_N after it)
bfs_colour:
    call s2_colour
bfs_rows:
    ld a,(BX_Y2)
    ld iyl,a            ; the last line
    ld a,(BX_Y1)
bfs_band:               ; A = first line of a band within one character row
    ld (BF_Y),a
    ld c,a
    or 7
    ld b,a
    ld a,iyl
    cp b
    jr c,bfs_last
    ld a,b
bfs_last:
    sub c
    inc a
    ld (BF_LN),a        ; lines of the band
    ld a,(BF_ML)
    or a
    ld hl,BF_CL
    call nz,bfs_part
    ld a,(BF_MR)
    or a
    ld hl,BF_CR
    call nz,bfs_part
    ld a,(BF_N)
    or a
    jr z,bfs_next
    ld e,a
    call bfs_addr
    ld a,(BF_F)
    add a,l
    ld l,a              ; HL = the first whole byte's first line
    ld a,(BF_LN)
    cp 8
    jr nz,bfs_cells
    ld ixh,e            ; whole character rows: one run, 4 bytes a chunk
    ex de,hl            ; DE = the first byte
bfs_chunk:
    ld a,ixh
    sub 4
    jr c,bfs_tail
    ld ixh,a
    ld b,4
    call s2_run8
    ld a,e
    add a,32
    ld e,a
    ld a,ixh
    or a
    jr nz,bfs_chunk
    jr bfs_next
bfs_tail:
    add a,4
    jr z,bfs_next
    ld b,a
    call s2_run8
    jr bfs_next
bfs_cells:              ; some lines of each byte: cells with every pixel
    push ix             ; set in the band's masks (s2_cell uses them up)
    ld ixh,e
    ex de,hl            ; DE = the first byte
bfsc_cell:
    ld a,e
    and 7
    ld hl,S2_MSK
    or l
    ld l,a
    ld a,(BF_LN)
    ld b,a
bfsc_mask:
    ld (hl),$FF
    inc l
    djnz bfsc_mask
    ld b,a
    ld iyh,b
    call s2_cell
    ld a,e
    add a,8
    ld e,a
    dec ixh
    jr nz,bfsc_cell
    pop ix
bfs_next:
    ld a,(BF_Y)
    or 7
    cp iyl
    jp nc,gx_flush
    inc a
    jp bfs_band
; HL = pattern address of x 0 in the band's first line.
bfs_addr:
    ld a,(BF_Y)
    ld l,a
    rrca
    rrca
    rrca
    and $1F
    ld h,a
    ld a,l
    and 7
    ld l,a
    ret
; The band's lines of the byte at x (HL) take the pixels A.
bfs_part:
    ld d,a
    ld e,(hl)
    call bfs_addr
    ld a,l
    ld bc,S2_MSK
    add a,c
    ld c,a              ; BC = the masks of the band's lines
    ld a,l
    add a,e
    ld l,a              ; HL = the byte's first line in the band
    ld a,(BF_LN)
    ld e,a
    ld iyh,a
bfsp_fill:
    ld a,d
    ld (bc),a
    inc c
    dec e
    jr nz,bfsp_fill
    ld b,iyh
    ex de,hl
    jp s2_cell
; S2_C = the drawing colour in both halves: with a colour byte x,
; (x xor S2_C) and 15 is 0 when the background is the colour, and xor S2_C
; once more gives the byte with the colour in front.
s2_colour:
    ld a,(GX_COL)
    and 15
    ld b,a
    rlca
    rlca
    rlca
    rlca
    or b
    ld (S2_C),a
    ret
; B (1-4) times 8 whole pattern bytes from DE on, in a row, take the colour
; S2_C by the MSX rule: a byte whose background is the colour clears, any
; other is set and the colour becomes its foreground. Unrolled by 4. Keeps
; DE, IXh. The TMS9918 needs 29 T-states (M1 waits counted) between VRAM
; accesses.
s2_run8:
    ld a,e
    di
    out ($99),a
    ld a,d
    add a,$20
    out ($99),a         ; the colours, read
    ld a,b
    add a,a
    add a,a
    add a,a
    ld ixl,a            ; the bytes
    ld b,a
    ld hl,S2_BUF
    ld c,$98
s2r8_rd:                ; [29]
    ini
    jp nz,s2r8_rd
    ld a,e
    out ($99),a
    ld a,d
    or $40
    out ($99),a         ; the patterns
    push de
    ld a,ixl
    rrca
    rrca
    ld b,a              ; fours
    ld a,(S2_C)
    ld c,a
    ld de,$FF0F
    ld iyh,0            ; IYh counts the backgrounds
    ld hl,S2_BUF
s2r8_pat:               ; [>= 52]: set: $FF, the colour in front;
    ld a,(hl)           ; background the colour: clear, the colour stays
    xor c
    and e
    jr z,s2r8_b0
    xor c
    ld (hl),a
    ld a,d
    out ($98),a
s2r8_k0:
    inc l
    ld a,(hl)
    xor c
    and e
    jr z,s2r8_b1
    xor c
    ld (hl),a
    ld a,d
    out ($98),a
s2r8_k1:
    inc l
    ld a,(hl)
    xor c
    and e
    jr z,s2r8_b2
    xor c
    ld (hl),a
    ld a,d
    out ($98),a
s2r8_k2:
    inc l
    ld a,(hl)
    xor c
    and e
    jr z,s2r8_b3
    xor c
    ld (hl),a
    ld a,d
    out ($98),a
s2r8_k3:
    inc l
    djnz s2r8_pat
    pop de
    ld a,iyh
    cp ixl
    jr z,s2r8_done      ; all in the background: the colours stay
    ld a,e
    out ($99),a
    ld a,d
    add a,$60
    out ($99),a         ; the colours
    ld b,ixl
    ld hl,S2_BUF
    ld c,$98
s2r8_col:               ; [29]
    outi
    jp nz,s2r8_col
s2r8_done:
    ei
    ret
s2r8_b0:
    out ($98),a
    inc iyh
    jp s2r8_k0
s2r8_b1:
    out ($98),a
    inc iyh
    jp s2r8_k1
s2r8_b2:
    out ($98),a
    inc iyh
    jp s2r8_k2
s2r8_b3:
    out ($98),a
    inc iyh
    jp s2r8_k3
; One line (a shallow line's usual cell): no loops, no buffers but the
; mask. [>= 29] between the VRAM accesses, M1 waits not counted.
s2c_one:
    ld a,e
    di
    out ($99),a
    ld a,d
    add a,$20
    out ($99),a         ; the colour, read
    ld a,e
    or LF_M0
    ld l,a
    ld h,LF_MHI
    ld b,(hl)           ; the mask
    in a,($98)
    ld l,a
    xor c
    and 15
    jr z,s2c1_bg
    xor c               ; the new colour
    ld c,0
    cp l
    jr z,s2c1_pat       ; it stays
    ld l,a
    ld a,e
    out ($99),a
    ld a,d
    add a,$60
    out ($99),a
    ld a,l
    out ($98),a         ; the colour
s2c1_pat:               ; the pixels: (pattern or mask) xor C
    ld a,e
    out ($99),a
    ld a,d
    out ($99),a         ; the pattern, read
    ld a,d
    or $40
    ld h,a
    ld l,e
    in a,($98)
    or b
    xor c
    ld b,a
    ld a,e
    out ($99),a
    ld a,h
    out ($99),a
    ld a,b
    out ($98),a         ; the pattern
    ei
    ret
s2c1_bg:                ; the background is the colour: it stays, the
    ld c,b              ; pixels clear
    jr s2c1_pat
; Lines B = IYh (1-8) of the pattern byte DE on (all in one character
; cell) take the colour S2_C in the pixels S2_MSK + line (line = its number
; in the cell), by the MSX rule. Four runs along the column: the colours
; read (and changed), the patterns read and changed in the masks, both
; written back (the colours only when one of them changed).
; A byte whose background is the colour loses its pixels instead; without
; one (the usual case) the patterns only take the masks. Keeps DE, IX, IYl;
; changes AF, BC, HL, IYh.
s2_cell:
    ld a,(S2_C)
    ld c,a
    ld a,b
    dec a
    jp z,s2c_one
    jr s2c_go
; The line's cell (see ln_fast) from L up to the anchor; DE = L's byte
; after.
lf_cu:
    ex af,af'
lf_cu1:
    ld a,l
    exx
    xor e
    and 7
    xor e               ; the line L in the anchor's cell
    ld b,a
    ld a,e
    sub b
    ld e,b
    inc a
    jr lfc_go
; The same from the anchor down to L.
lf_cd:
    ex af,af'
lf_cd1:
    ld a,l
    exx
    sub e
    and 7
    inc a
lfc_go:                 ; A lines from DE on
    ld b,a
    ld iyh,a
    ld c,ixh
    dec a
    jp z,s2c_one
; The same with B = IYh = the lines, C = the colour in both halves.
s2c_go:
    ld a,e
    di
    out ($99),a
    ld a,d
    add a,$20
    out ($99),a         ; the colours, read
    ld a,e
    or LF_M0
    ld l,a              ; the line's mask
    ld h,15
    in a,($98)          ; the first byte
    xor c               ; 1-15: the colour in front, another behind: the
    dec a               ; byte stays (one test for the usual case)
    cp h
    jr nc,s2c_rsx
    dec b               ; (two lines at least)
s2c_rs:                 ; [>= 29] the rest while none changes: not kept
    in a,($98)
    xor c
    dec a
    cp h
    jr nc,s2c_again
    djnz s2c_rs
    ld a,e              ; the colours stay as they are: the patterns
    out ($99),a         ; alone
    ld a,d
    out ($99),a         ; the patterns, read
    ld b,iyh
    ld h,LF_MHI
s2c_rq:                 ; [>= 29]
    in a,($98)
    or (hl)
    ld (hl),a
    inc l
    djnz s2c_rq
s2c_wpat:
    ld a,e
    out ($99),a
    ld a,d
    or $40
    out ($99),a         ; the patterns
    ld b,iyh
    ld a,e
    or LF_M0
    ld l,a
    ld c,$98
s2c_wp:                 ; [29]
    outi
    jp nz,s2c_wp
    ei
    ret
s2c_again:              ; a byte after the first changes: the run read
    ld h,LF_MHI         ; again, each byte kept
    res 5,l             ; (S2_BUF)
    ld b,iyh
    ld a,e
    out ($99),a
    ld a,d
    add a,$20
    out ($99),a         ; the colours, read
    ex (sp),hl          ; (the read needs the time)
    ex (sp),hl
s2c_keep:               ; [>= 29]
    in a,($98)
    ld (hl),a
    xor c
    dec a
    cp 15
    jr nc,s2c_rsk
    inc l
    djnz s2c_keep       ; (not to its end: a byte changes)
s2c_rsx:                ; the first byte changes
    ld h,LF_MHI
    res 5,l             ; (S2_BUF)
s2c_rsk:
    inc a
    ld (hl),a           ; the byte xor C (as read below)
    and 15
    jr z,s2c_rbg        ; the background is the colour
    xor c               ; else the colour goes in front: a change
s2c_new:                ; a colour changes: the rest without looking
    ld (hl),a
    inc l
    dec b
    jr z,s2c_pat
s2c_rc:                 ; [>= 29]
    in a,($98)
    ld (hl),a
    xor c
    and 15
    jr z,s2c_bg
    xor c
    ld (hl),a
    inc l
    djnz s2c_rc
s2c_pat:
    ld a,e
    out ($99),a
    ld a,d
    out ($99),a         ; the patterns, read
    ld b,iyh
    ld a,e
    or LF_M0
    ld l,a              ; the masks
s2c_rp:                 ; [>= 29]
    in a,($98)
    or (hl)
    ld (hl),a
    inc l
    djnz s2c_rp
s2c_write:              ; the colours
    ld a,e
    out ($99),a
    ld a,d
    add a,$60
    out ($99),a         ; the colours
    ld b,iyh
    ld a,l
    sub b
    and $DF
    ld l,a
    ld c,$98
s2c_wc:                 ; [29]
    outi
    jp nz,s2c_wc
    jp s2c_wpat
s2c_rb0:                ; the same while no colour changed: none written
    in a,($98)          ; when none does (a line in the background colour)
    ld (hl),a
    xor c
    and 15
    jr z,s2c_bg0
    xor c
    cp (hl)
    jr z,s2c_bg0
    ld (hl),a
    jr s2c_bg
s2c_rbg:
    ld a,(hl)
    xor c
    ld (hl),a
s2c_bg0:
    inc l
    djnz s2c_rb0
    ld b,c
    ld c,1
    push bc
    ld c,b
    jr s2c_mpat
s2c_rb:                 ; after a byte in the background colour (it stays):
    in a,($98)          ; the rest of the run the same way, then the
    ld (hl),a           ; patterns by their colours
    xor c
    and 15
    jr z,s2c_bg
    xor c
    ld (hl),a
s2c_bg:
    inc l
    djnz s2c_rb
    push bc             ; C: the colours are written
s2c_mpat:
    ld a,e
    out ($99),a
    ld a,d
    out ($99),a         ; the patterns, read
    push de
    ld b,iyh
    ld a,l
    sub b
    ld e,a
    ld d,h              ; DE = the colours
    or 32
    ld l,a
s2c_mixed:
    ld a,(de)
    xor c
    and 15              ; zero: the background is the colour, the bits go
    in a,($98)
    jr z,s2c_clr
    or (hl)
s2c_put:
    ld (hl),a
    inc l
    inc e
    djnz s2c_mixed
    pop de
    pop bc
    dec c               ; C = 1: no colour to write
    jp z,s2c_wpat
    jr s2c_write
s2c_clr:
    or (hl)
    xor (hl)
    jr s2c_put
; SCREEN 2 and 4 outline without an operation: the top and bottom sides as
; boxes one line high, the left and right sides as columns of masked bytes
; (one column when both sides share their bytes). The corners wait in the
; command's cells, unused in these modes.
BS_X1 EQU GX_CMD        ; 2
BS_X2 EQU GX_CMD+2      ; 2
BS_Y1 EQU GX_CMD+4      ; 2
BS_Y2 EQU GX_CMD+6      ; 2
bx_s2:
    ld (BS_X1),ix
    ld (BS_X2),de
    ld (BS_Y1),iy
    ld (BS_Y2),hl
    push iy
    pop hl
    call bf_box         ; the side at y1
    ld hl,(BS_Y2)
    ld bc,(BS_Y1)
    or a
    sbc hl,bc
    jp z,gx_flush       ; one row
    add hl,bc
    push hl
    pop iy
    ld ix,(BS_X1)
    ld de,(BS_X2)
    call bf_box         ; the side at y2
    ld bc,(BS_Y1)
    ld de,(BS_Y2)
    call bx_between
    jp c,gx_flush
    ld hl,(GX_YMAX)
    call bf_clip
    jp c,gx_flush
    ld (BX_Y1),bc
    ld (BX_Y2),de
    ld de,(BS_X1)
    call bxs_bit
    ld c,a              ; C = the first side's pixels, B = its byte
    ld b,l
    ld de,(BS_X2)
    call bxs_bit        ; A = the second side's, L = its byte
    ld h,a
    ld a,l
    cp b
    jr nz,bxs_go
    ld a,c              ; both in the same bytes: one mask
    or h
    ld c,a
    ld h,0
bxs_go:
    ld a,l
    ld l,c
    ld (BF_ML),hl
    ld h,a
    ld l,b
    ld (BF_CL),hl
    xor a
    ld (BF_N),a
    jp bfs_colour
; SCREEN 3 with an operation: the box's blocks once each, at their top left
; points (BX_X1 - BX_Y2 on the screen).
bf_s3:
    ld a,(BX_Y1)
    and $FC
    ld l,a
    ld h,0
bf3_row:
    ld a,(BX_X1)
    and $FC
    ld e,a
    ld d,0
bf3_block:
    call gx_plot        ; (keeps DE, HL)
    ld a,(BX_X2)
    sub e
    sub 4
    jr c,bf3_next       ; the row's last block
    ld a,e
    add a,4
    ld e,a
    jr bf3_block
bf3_next:
    ld a,(BX_Y2)
    sub l
    sub 4
    ret c
    ld a,l
    add a,4
    ld l,a
    jr bf3_row
; SCREEN 3 outline with an operation: its blocks once each, as filled boxes:
; the block rows of the top and bottom sides whole, the blocks of the left
; and right sides in the block rows between.
bx_s3:
    push ix
    pop bc
    call bf_order
    ld (BS_X1),bc       ; x from - to
    ld (BS_X2),de
    push iy
    pop bc
    ex de,hl
    call bf_order
    ld (BS_Y1),bc       ; y from - to
    ld (BS_Y2),de
    ld hl,(GX_YMAX)
    ld d,b
    ld e,c
    call gx_scmp
    ret c               ; below the screen
    ld ix,(BS_X1)
    ld iy,(BS_Y1)
    ld de,(BS_X2)
    ld hl,(BS_Y1)
    call bf_box         ; the top side's block row
    ld hl,(BS_Y1)
    ld a,l
    or 3
    ld l,a
    inc hl
    ex de,hl            ; DE = the first line after that block row
    ld hl,(BS_Y2)
    ld a,l
    and $FC
    ld l,a              ; HL = the first line of the bottom side's
    call gx_scmp
    ret c               ; one block row
    push hl
    push de
    ld ix,(BS_X1)
    ld iy,(BS_Y2)
    ld de,(BS_X2)
    ld hl,(BS_Y2)
    call bf_box         ; the bottom side's block row
    pop bc
    pop hl
    dec hl              ; BC - HL: the lines of the block rows between
    call bf_cmpbc
    ret c
    ld (BS_Y1),bc
    ld (BS_Y2),hl
    push bc
    pop iy
    ld ix,(BS_X1)
    ld de,(BS_X1)
    call bf_box         ; the left side between
    ld hl,(BS_X1)       ; the right side in another block column?
    ld a,l
    and $FC
    ld l,a
    ex de,hl
    ld hl,(BS_X2)
    or a
    sbc hl,de
    ld a,h
    or a
    jr nz,bx3_right
    ld a,l
    cp 4
    ret c
bx3_right:
    ld ix,(BS_X2)
    ld iy,(BS_Y1)
    ld de,(BS_X2)
    ld hl,(BS_Y2)
    jp bf_box           ; the right side between
; A = the bit of pixel x DE in its byte (0 off the screen), L = the byte's x.
bxs_bit:
    xor a
    cp d
    ret nz
    ld a,e
    and $F8
    ld l,a
    ld a,e
    and 7
    ld h,a
    ld a,$80
    ret z
bxsb_shift:
    rrca
    dec h
    jr nz,bxsb_shift
    ret
; BC - DE = the rows strictly between the rows BC and DE (which differ);
; carry set when there are none.
bx_between:
    call bf_order
    inc bc
    dec de
    ld h,d
    ld l,e
; Carry set when HL < BC (signed). Changes AF.
bf_cmpbc:
    push de
    ld d,b
    ld e,c
    call gx_scmp
    pop de
    ret
; BC, DE = the smaller and the larger of BC and DE (signed).
bf_order:
    push hl
    ld h,b
    ld l,c
    call gx_scmp
    pop hl
    ret c
    push bc
    ld b,d
    ld c,e
    pop de
    ret
; BC - DE (BC <= DE, signed) clipped to 0 - HL; carry set when nothing is
; left.
bf_clip:
    ld a,d
    rla
    ret c               ; to < 0
    call bf_cmpbc       ; limit < from: nothing
    ret c
    bit 7,b
    jr z,bfc_from
    ld bc,0
bfc_from:
    ex de,hl            ; to > limit: the limit
    call gx_scmp
    jr c,bfc_to
    ex de,hl
bfc_to:
    ex de,hl
    or a
    ret
func_copy_new:
    ld a,(GX_MSXVER)
    or a
    ret z
    ld a,(GX_SCRMOD)
    cp 5
    ret c
    cp 9
    ret nc
    ld a,b
    call gx_begin       ; (keeps BC, DE, HL, IX, IY)
    push ix
    push iy             ; y2
    push hl             ; y1
    push ix
    ld b,d
    ld c,e              ; BC = x1
    pop de              ; DE = x2
    xor a
    ld (GX_CMD+13),a
    ld ix,GX_CMD
    ld hl,(SN_GRPACX)
    ld a,4              ; x: from the far end on either page
    call cp_axis
    pop bc
    pop de
    jr c,cp_done
    ld hl,(SN_LINWRK)   ; L = source page, H = destination page
    ld a,l
    sub h
    ld a,8              ; y: only when both are on one page
    jr z,cp_ydir
    xor a
cp_ydir:
    ld hl,(SN_GRPACY)
    inc ix
    inc ix
    call cp_axis
    jr c,cp_done
    ld hl,SN_LINWRK
    call cp_page
    ld (GX_CMD+3),a
    inc hl
    call cp_page
    ld (GX_CMD+7),a
    xor a
    ld (GX_CMD+12),a
    ld a,(GX_OP)
    or $90
    ld (GX_CMD+14),a
    ld hl,GX_CMD
    ld a,32
    call gx_cmdsend
cp_done:
    pop ix
    ret
; A = the page (HL) among the mode's pages (SCREEN 5, 6: four; 7, 8: two).
cp_page:
    ld a,(GX_MODE)
    cp 7
    sbc a,a
    or 1
    and 3
    and (hl)
    ret
; One axis of the copy, IX = GX_CMD (x) or GX_CMD+2 (y): the source range
; BC - DE (either order) and the destination start HL clipped to 0 - the
; screen's last coordinate (IX-7: GX_XMAX or GX_YMAX); sets the command's
; SX (IX), DX (IX+4) and NX (IX+8), and takes the source from its far end
; (the direction bit A into GX_CMD+13) when it starts before the
; destination. Carry set when nothing is left.
cp_axis:
    push af
    push hl
    call bf_order       ; BC = from, DE = to
    ld h,b
    ld l,c
    call cp_clamp
    ld b,h
    ld c,l              ; BC = F
    ex de,hl
    call cp_clamp
    ex (sp),hl          ; T on the stack
    call cp_clamp       ; HL = D
    bit 7,b             ; F < 0: both start -F later
    jr z,cpa_f
    or a
    sbc hl,bc
    ld bc,0
cpa_f:
    bit 7,h             ; D < 0: both start -D later
    jr z,cpa_d
    ld a,c
    sub l
    ld c,a
    ld a,b
    sbc a,h
    ld b,a
    ld hl,0
cpa_d:
    ld (ix+0),c
    ld (ix+1),b
    ld (ix+4),l
    ld (ix+5),h
    ex de,hl
    ld l,(ix-7)
    ld h,(ix-6)         ; L
    push hl
    or a
    sbc hl,de
    add hl,bc
    pop de
    call cp_min
    pop de
    call cp_min         ; min(T, L, L - D + F): the last source coordinate
    or a
    sbc hl,bc           ; N = that - F, negative when nothing is left
    jp m,cpa_none
    pop af
    inc hl
    ld (ix+8),l
    ld (ix+9),h
    dec hl
    or a
    ret z
    push hl
    ld l,(ix+4)
    ld h,(ix+5)
    scf
    sbc hl,bc           ; carry: D <= F
    pop de
    ccf
    ret nc
    add hl,bc           ; from the far end: F + N, D + N
    inc hl
    add hl,de
    ld (ix+4),l
    ld (ix+5),h
    ld h,b
    ld l,c
    add hl,de
    ld (ix+0),l
    ld (ix+1),h
    ld hl,GX_CMD+13
    or (hl)
    ld (hl),a
    ret
cpa_none:
    pop af
    scf
    ret
; HL = the smaller of HL and DE (signed).
cp_min:
    call gx_scmp
    ret c
    ex de,hl
    ret
; HL limited to -8192 - 8191, so that the sums above cannot overflow.
cp_clamp:
    ld a,h
    add a,$20
    cp $40
    ret c
    bit 7,h
    ld hl,8191
    ret z
    ld hl,-8192
    ret
; Screen mode A.
func_screen_r1:
    cp 9
    ret nc
    cp 4
    jr c,sc_mode
    ld b,a
    ld a,(GX_MSXVER)
    or a
    ret z
    ld a,b
sc_mode:
    jp SN_CHGMOD
; Sprite size A.
func_screen_r2:
    cp 4
    ret nc
    ld b,a
    ld a,(SN_RG1SAV)
    and $FC
    or b                ; bit 1 size, bit 0 magnified, as in register 1
    ld b,a
    ld c,1
    jp SN_WRTVDP
