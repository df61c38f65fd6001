; Pixel core of the drawing routines: screen mode set-up, clipping, one pixel
; set or read in every graphics mode, the V9938 command engine.
; Coordinates are signed 16-bit words: x in DE, y in HL. The screen is
; 256 (SCREEN 6 and 7: 512) pixels wide and 192 (SCREEN 5-8: 212) high;
; pixels outside it are never written. SCREEN 0 and 1 have no pixels.
; Colours combine with the pixel on the screen by the operation code
; 0 (none), 1 (AND), 2 (OR), 3 (XOR): new = pixel OP colour.
; SCREEN 2 and 4 follow the MSX rule for their 8-pixel colour groups: a pixel
; in the group's background colour clears its pattern bit, any other colour
; sets the bit and becomes the group's foreground colour. With an operation
; each pixel of a drawing combines with its colour before the drawing, the
; pixels of a group together (gx_s2op).
; SCREEN 3: 4 x 4 blocks, 64 x 48 of them. SCREEN 5-8 draw through the
; command engine on the active page (ACPAGE), 256 lines a page.
;
; gx_begin: A = colour, B = operation. Carry set: the screen has no pixels
;   (the caller does nothing). Keeps BC, DE, HL, IX, IY.
; gx_pset: sets the pixel DE,HL when it is on the screen. Changes AF, BC.
; gx_clip: carry set when DE,HL is off the screen. Keeps all but AF.
; gx_plot: as gx_pset for a pixel known to be on the screen.
; gx_point: A = colour of the pixel DE,HL (on the screen). Changes AF, BC.
; gx_flush: writes what gx_plot kept back; every drawing routine ends with it.
; gx_cmdsend: HL = the command's registers from register A up to 46 in
;   memory, sent once the engine is free. Changes AF, BC, HL.
; gx_cmdwait: waits for the command engine. Changes AF.
; gx_cmddraw: sends the drawing command A with the colour and operation.
; gx_scmp: carry set when HL < DE, signed. Changes AF.
#include "func\msx\func_prep_read_vram.asm"
#include "func\msx\func_vdpstatus.asm"
GX_SCRMOD EQU $FCAF     ; screen mode
GX_ACPAGE EQU $FAF6     ; active page
GX_MSXVER EQU $002D     ; 0 MSX1, 1 MSX2, 2 MSX2+
GX_MODE EQU RT_FX       ; 1: mode of the drawing (2 to 8)
GX_COL EQU RT_FX+1      ; 1: colour
GX_OP EQU RT_FX+2       ; 1: operation 0-3
GX_PAGE EQU RT_FX+3     ; 1: active page (SCREEN 5-8)
GX_XMAX EQU RT_FX+4     ; 2: last x of the screen
GX_YMAX EQU RT_FX+6     ; 2: last y of the screen
GX_PADR EQU RT_FX+8     ; 2: SCREEN 2 and 4: pattern byte kept back ...
GX_PMSK EQU RT_FX+10    ; 1: ... and its pixels to set (0: none)
GX_CMD EQU RT_FX+11     ; 15: command registers 32-46: SX SY DX DY NX NY CLR ARG CMD
GX_W EQU RT_FX+26       ; 50: work cells of the drawing routines (to $C7FF)
gx_begin:
    ld (GX_COL),a
    ld a,b
    and 3
    ld (GX_OP),a
    xor a
    ld (GX_PMSK),a
    ld a,(GX_SCRMOD)
    cp 2
    ret c
    cp 9
    ccf
    ret c
    ld (GX_MODE),a
    push hl
    cp 5
    jr c,gxb_tms
    ld hl,211
    ld (GX_YMAX),hl
    ld l,255            ; (H = 0)
    bit 1,a             ; SCREEN 6, 7: 512 wide
    jr z,gxb_narrow
    inc h
gxb_narrow:
    ld (GX_XMAX),hl
    cp 7                ; SCREEN 5, 6: four pages; 7, 8: two
    sbc a,a
    or 1
    and 3
    ld hl,GX_ACPAGE
    and (hl)            ; (carry clear)
    ld (GX_PAGE),a
    pop hl
    ret
gxb_tms:
    ld hl,191
    ld (GX_YMAX),hl
    ld l,255
    ld (GX_XMAX),hl
    pop hl
    jp vw_r14zero
gx_scmp:
    ld a,h
    xor d
    jp m,gxs_signs
    ld a,l
    sub e
    ld a,h
    sbc a,d
    ret
gxs_signs:
    ld a,h
    rla
    ret
gx_clip:
    ld a,d
    or h
    rla
    ret c               ; x or y below 0 (else no carry)
    push hl
    ld hl,(GX_XMAX)
    sbc hl,de
    pop hl
    ret c
    push de
    ex de,hl
    ld hl,(GX_YMAX)
    sbc hl,de
    ex de,hl
    pop de
    ret
gx_pset:
    call gx_clip
    ret c
gx_plot:
    ld a,(GX_MODE)
    cp 5
    jp nc,gx_cmdpset
    cp 3
    jp z,gx_s3plot
; SCREEN 2 and 4: the pixels of one pattern byte are gathered and written
; together (with an operation, each from its colour before them).
    push de
    push hl
    call gx_s2addr
    ld a,(GX_PMSK)
    or a
    jr z,gxp_new
    ld de,(GX_PADR)
    ld a,e
    cp l
    jr nz,gxp_other
    ld a,d
    cp h
    jr nz,gxp_other
    ld a,(GX_PMSK)
    or c
    ld (GX_PMSK),a
    pop hl
    pop de
    ret
gxp_other:
    push hl
    push bc
    call gx_flush
    pop bc
    pop hl
gxp_new:
    ld (GX_PADR),hl
    ld a,c
    ld (GX_PMSK),a
    pop hl
    pop de
    ret
; HL = pattern address of DE,HL; C = the pixel's bit. Changes AF, B.
gx_s2addr:
    ld a,l
    and 7
    ld b,a
    ld a,e
    and $F8
    or b
    ld b,a
    ld a,e
    and 7
    ld c,$80
    jr z,gxa_bit
gxa_shift:
    srl c
    dec a
    jr nz,gxa_shift
gxa_bit:
    ld a,l
    rrca
    rrca
    rrca
    and $1F
    ld h,a
    ld l,b
    ret
; A = colour of the pixel C of pattern byte HL (SCREEN 2, 4). Changes AF, B.
gx_s2colour:
    call vr_rdbyte
    and c
    ld b,a
    ld a,h
    add a,$20
    push hl
    ld h,a
    call vr_rdbyte
    pop hl
    inc b
    dec b
    jr nz,gxc_fg
    and 15
    ret
gxc_fg:                 ; (A = the foreground of the colour byte A)
    rrca
    rrca
    rrca
    rrca
    and 15
    ret
; A = (A OP colour) for the current operation, 0 = the colour alone.
; Changes B, C.
gx_opcol:
    ld b,a
    ld a,(GX_OP)
    ld c,a
    ld a,(GX_COL)
    dec c
    jr z,gxo_and
    dec c
    jr z,gxo_or
    dec c
    ret m
    xor b
    ret
gxo_and:
    and b
    ret
gxo_or:
    or b
    ret
gx_flush:
    ld a,(GX_PMSK)
    or a
    ret z
    ld c,a
    xor a
    ld (GX_PMSK),a
    ld hl,(GX_PADR)
    ld a,(GX_OP)
    or a
    jr nz,gx_s2op
    ld a,(GX_COL)
; Pixels C of pattern byte HL take colour A (SCREEN 2, 4). Changes all
; but IX, IY.
gx_s2setc:
    and 15
    ld b,a
    ld a,h
    add a,$20
    ld d,a
    ld e,l              ; DE = the colour byte
    ex de,hl
    call vr_rdbyte
    ex de,hl
    push af
    and 15
    cp b
    jr z,gxs_clear
    call vr_rdbyte
    or c
    call vr_wrbyte
    pop af
    ld c,a
    and 15
    ld l,a
    ld a,b
    rlca
    rlca
    rlca
    rlca
    or l
    cp c
    ret z
    ex de,hl
    jp vr_wrbyte
gxs_clear:              ; the background colour: the bits go
    pop af
    call vr_rdbyte
    ld b,a
    ld a,c
    cpl
    and b
    jp vr_wrbyte
; Pixels C of pattern byte HL take (their colour OP the colour), each from
; its colour before (SCREEN 2, 4). The byte's pixels are of four kinds,
; drawn or not and foreground or background, each kind with one new colour;
; the byte's two colours show them all where two are enough. The background
; stays when a pixel is to show it; else the drawn background pixels' new
; colour becomes the background, so that a Xor over both colours of a byte
; is undone by the next. The other pixels are set, in the new colour of the
; first kind of them: drawn foreground, drawn background, foreground.
; Changes all but IX, IY.
gx_s2op:
    push hl
    call vr_rdbyte
    ld e,a              ; E = the pattern
    set 5,h
    call vr_rdbyte
    ld d,a              ; D = the colours
    ld h,c              ; H = the pixels drawn
    ld l,e              ; L = the pattern
    ld a,h              ; the kinds on the stack, each its mask (low) and
    or l                ; its new colour (high), last kind first
    cpl
    ld c,a
    ld a,d
    and 15
    ld b,a
    push bc             ; background, not drawn
    ld a,h
    cpl
    and l
    ld c,a
    ld a,d
    call gxc_fg
    ld b,a
    push bc             ; foreground, not drawn
    ld a,d
    and 15
    call gx_opcol
    and 15
    ld b,a
    ld a,l
    cpl
    and h
    ld c,a
    push bc             ; drawn background
    ld a,d
    call gxc_fg
    call gx_opcol
    and 15
    ld b,a
    ld a,h
    and l
    ld c,a
    push bc             ; drawn foreground
    ld a,d
    and 15
    ld e,a              ; E = the background
    ld hl,0
    add hl,sp
    ld b,4
gxo_shown:              ; does a pixel show it?
    ld a,(hl)
    inc hl
    or a
    jr z,gxo_other
    ld a,(hl)
    cp e
    jr z,gxo_bg
gxo_other:
    inc hl
    djnz gxo_shown
    ld hl,2
    add hl,sp
    ld a,(hl)           ; no: the drawn background pixels' colour, if any
    inc hl
    or a
    jr z,gxo_bg
    ld e,(hl)
gxo_bg:
    ld a,d
    call gxc_fg
    ld c,a              ; C = the foreground, unless a kind gives one
    ld d,0              ; D = the new pattern
    ld hl,7
    add hl,sp
    ld b,4
gxo_kind:               ; from the last kind to the first
    ld a,(hl)
    dec hl
    cp e
    jr z,gxo_bgkind
    ld a,(hl)
    or a
    jr z,gxo_bgkind
    or d
    ld d,a
    inc hl
    ld c,(hl)
    dec hl
gxo_bgkind:
    dec hl
    djnz gxo_kind
    pop hl
    pop hl
    pop hl
    pop hl
    pop hl              ; the pattern byte
    ld a,d
    call vr_wrbyte
    ld a,c
    rlca
    rlca
    rlca
    rlca
    or e
    set 5,h
    jp vr_wrbyte
; SCREEN 3: the 4 x 4 block of DE,HL takes the colour.
gx_s3plot:
    push de
    push hl
    call gx_s3get
    push bc
    call gx_opcol
    pop bc
gx3_put:
    and 15
    bit 2,c
    ld c,$F0            ; the half of the byte that stays
    jr nz,gx3_low
    rlca
    rlca
    rlca
    rlca
    ld c,$0F
gx3_low:
    ld d,a
    ld a,b
    and c
    or d
    call vr_wrbyte
    pop hl
    pop de
    ret
; A = the colour of the SCREEN 3 block DE,HL; HL = its byte's address, B
; = the byte, C bit 2 clear for its high half (left block), set for the low
; half.
gx_s3get:
    ld a,e
    and $F8
    ld b,a
    ld a,l
    rrca
    rrca
    and 7
    or b
    ld b,a
    ld c,e
    ld a,l
    rlca
    rlca
    rlca
    and 7
    ld h,a
    ld l,b
    call vr_rdbyte
    ld b,a
    bit 2,c
    jr nz,gx3g_low
    rrca
    rrca
    rrca
    rrca
gx3g_low:
    and 15
    ret
gx_point:
    ld a,(GX_MODE)
    cp 5
    jr nc,gx_cmdpoint
    push de
    push hl
    push hl
    push de
    call gx_flush
    pop de
    pop hl
    ld a,(GX_MODE)
    cp 3
    jr z,gxpt_3
    call gx_s2addr
    call gx_s2colour
    jr gxpt_end
gxpt_3:
    call gx_s3get
gxpt_end:
    pop hl
    pop de
    ret
; SCREEN 5-8 through the command engine.
gx_cmdpset:
    push hl
    ld (GX_CMD+4),de
    ld a,(GX_PAGE)
    ld h,a
    ld (GX_CMD+6),hl
    xor a
    ld (GX_CMD+13),a
    ld a,$50
    call gx_cmddraw
    pop hl
    ret
; The drawing command A ($50 PSET, $70 LINE, $80 LMMV) in the colour and
; operation of gx_begin, its registers 36-45 but the colour set in GX_CMD.
gx_cmddraw:
    ld hl,GX_OP
    or (hl)
    ld (GX_CMD+14),a
    ld a,(GX_COL)
    ld (GX_CMD+12),a
gx_cmd36:               ; registers 36-46 from GX_CMD+4
    ld hl,GX_CMD+4
    ld a,36
    jp gx_cmdsend
gx_cmdpoint:            ; read from VRAM once the engine is done
    call gx_cmdwait
gx_cmdpeek:             ; (when it is known to be done)
    push de
    push hl
    ld a,(GX_MODE)
    cp 7
    jr nc,gxq_wide
    ld a,e              ; SCREEN 5, 6: y x 128 + x / 2 (x / 4)
    srl d
    rra
    ld b,a
    ld a,(GX_MODE)
    cp 6
    ld a,b
    jr nz,gxq_five
    srl a
gxq_five:
    ld b,a
    ld a,l
    rrca                ; y x 128: H = y / 2, bit 7 of L = y and 1
    and $80
    or b
    srl l
    ld h,l
    ld l,a
    ld a,(GX_PAGE)      ; a page is 32 KB
    rrca
    jr nc,gxq_low
    set 7,h
gxq_low:
    and 1
    jr gxq_read
gxq_wide:               ; SCREEN 7, 8: y x 256 + x / 2 (x)
    ld h,l
    ld l,e
    jr nz,gxq_eight     ; flags of cp 7
    srl d
    rr l
gxq_eight:
    ld a,(GX_PAGE)      ; a page is 64 KB
gxq_read:
    call vr_setrd17
    in a,($98)
    ei
    ld b,a
    pop hl
    pop de
    ld a,(GX_MODE)
    cp 8
    ld a,b
    ret z
    ld a,(GX_MODE)
    cp 6
    jr z,gxq_two
    ld a,b              ; SCREEN 5, 7: even x is the high half
    bit 0,e
    jr nz,gxq_lowhalf
    rrca
    rrca
    rrca
    rrca
gxq_lowhalf:
    and 15
    ret
gxq_two:                ; SCREEN 6: four pixels a byte, the first on top
    ld a,e
    and 3
    xor 3
    ld c,a
    ld a,b
    jr z,gxq_shifted
gxq_shift:
    rrca
    rrca
    dec c
    jr nz,gxq_shift
gxq_shifted:
    and 3
    ret
gx_cmdwait:
    ld a,2
    call vdp_status
    rra
    jr c,gx_cmdwait
    ret
gx_cmdsend:
    push af
    call gx_cmdwait
    pop af
    di
    out ($99),a
    neg
    add a,47
    ld b,a
    ld a,$91            ; register 17: auto-increment from register A
    out ($99),a
    ld c,$9B
    otir
    ei
    ret
