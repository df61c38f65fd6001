; func_paint: fills, from pixel DE,HL, the area of pixels that are neither
; the border colour A nor the fill colour B, with colour B (pixels meet by
; their sides). SCREEN 2 and 4 paint whole colour groups' foreground as
; their pixels are set, so there the border is best drawn in the fill
; colour, as MSX-BASIC expects. SCREEN 3 is filled by its 4 x 4 blocks.
; A start off the screen, on the border or on
; a text screen does nothing. Changes all registers but IX, IY.
;
; The area is filled by horizontal runs (seed fill by spans): a list entry
; names a run of filled pixels and the row beside it that is still to be
; scanned below it; each run found there is filled at once (SCREEN 5-8: one
; LMMV command; SCREEN 2 and 4: whole pattern bytes) and gives a new entry,
; and the parts of it reaching past its parent give entries back the other
; way. The list is a ring taken from the stack (PA_QN entries of 4 bytes),
; worked oldest first so that it holds about one front of the area; an entry
; that continues the newest one's row is merged into it when the pixels
; between them can be shown to lead nowhere else (a row of one-pixel gaps
; stays one entry). Random noise of a quarter walls needs about 125 entries
; on a 256-pixel screen and more than 255 on a 512-pixel one: for an entry
; that finds the list full, pa_overflow fills the area behind it in fixed
; memory (func_paintwalk.asm).
#include "func\msx\func_graphics.asm"
PA_QN EQU 255           ; entries of the list
PA_BORDER EQU GX_W      ; 1: border colour
PA_PPB EQU GX_W+1       ; 1: pixels a byte (1, 2, 4, 8)
PA_SH EQU GX_W+2        ; 1: log2 of it
PA_FULL EQU GX_W+3      ; 1: mask of a byte whose pixels may all be filled
PA_FILL EQU GX_W+4      ; 1: SCREEN 5-8: a byte value known to be such a byte
PA_BPP EQU GX_W+5       ; 1: bits a pixel (SCREEN 5-8)
PA_PMSK EQU GX_W+6      ; 1: mask of one pixel's bits
PA_Y EQU GX_W+7         ; 2: row being scanned
PA_X1 EQU GX_W+9        ; 2: the parent run's first ...
PA_X2 EQU GX_W+11       ; 2: ... and last pixel
PA_DY EQU GX_W+13       ; 1: 1 the row below the parent, -1 above
PA_L EQU GX_W+14        ; 2: first pixel of the run being made
PA_X EQU GX_W+16        ; 2: pixel after it
PA_HEAD EQU GX_W+18     ; 2: oldest entry
PA_TAIL EQU GX_W+20     ; 2: next free entry
PA_CNT EQU GX_W+22      ; 1: entries in the list
PA_LAST EQU GX_W+23     ; 2: newest entry (0: none that may be merged)
PA_SP EQU GX_W+25       ; 2: stack pointer of the caller
PA_QB EQU GX_W+27       ; 2: first byte of the ring
PA_I EQU GX_W+29        ; 2: byte of the row read next
PA_CROW EQU GX_W+31     ; 2: row of the last command (SCREEN 5-8)
PA_BPR EQU GX_W+33      ; 2: bytes a row
PA_NY EQU GX_W+35       ; 2: row of a new entry
PA_T EQU GX_W+37        ; 2: scratch
PA_NF EQU GX_W+39       ; 1: merge test: fillable pixels seen
PA_NN EQU GX_W+40       ; 1: ... and others
PA_D EQU GX_W+41        ; 1: direction of a new entry
PA_NONE EQU GX_W+42     ; 1: SCREEN 5-8: a byte value known to have no such pixel
PA_BC EQU GX_W+43       ; 2: border colour, fill colour (for one load)
PA_S2C EQU GX_W+45      ; 3: SCREEN 2: a colour byte, masks of its fg, bg
PA_OM EQU GX_W+49       ; 1: mask of the byte pa_open read first
PA_SCAN EQU GX_W+48     ; 1: nonzero when the newest entry continues the
                        ; last run of this scan (the pixels after it seen)
func_paint:
    ld c,a
    ld a,b
    ld b,0
    call gx_begin
    ret c
    call gx_clip
    ret c
    ld a,(GX_MODE)      ; SCREEN 3 is filled by its 64 x 48 blocks
    cp 3
    jr nz,pa_blocks
    srl d
    rr e
    srl d
    rr e
    srl h
    rr l
    srl h
    rr l
    push hl
    ld hl,63
    ld (GX_XMAX),hl
    ld l,47
    ld (GX_YMAX),hl
    pop hl
pa_blocks:
    push hl
    push de
    ld a,(GX_MODE)      ; colours as the screen keeps them
    ld b,15
    ld de,$0208         ; SCREEN 2-4: 8 pixels a byte (SCREEN 3: one)
    cp 5
    jr c,pa_kept
    ld de,$0402         ; SCREEN 5, 7: two of 4 bits
    cp 6
    jr nz,pa_not6
    ld b,3
    ld de,$0204         ; SCREEN 6: four of 2 bits
pa_not6:
    cp 8
    jr nz,pa_kept
    ld b,255
    ld de,$0801         ; SCREEN 8: one of 8 bits
pa_kept:
    cp 3
    jr nz,pa_not3
    ld e,1
pa_not3:
    ld a,d
    ld (PA_BPP),a
    ld a,e
    ld (PA_PPB),a
    ld a,b
    ld (PA_PMSK),a
    ld a,c
    and b
    ld (PA_BORDER),a
    ld a,(GX_COL)
    and b
    ld (GX_COL),a
    ld b,e              ; the full mask: the top E bits
    ld c,0
pa_fullm:
    scf
    rr c
    djnz pa_fullm
    ld a,c
    ld (PA_FULL),a
    ld a,e              ; log2 of the pixels a byte
    ld b,0
pa_log:
    rrca
    jr c,pa_logged
    inc b
    jr pa_log
pa_logged:
    ld a,b
    ld (PA_SH),a
    ld hl,(GX_XMAX)     ; bytes a row
    inc hl
pa_bpr:
    dec b
    jp m,pa_bprok
    srl h
    rr l
    jr pa_bpr
pa_bprok:
    ld (PA_BPR),hl
    ld a,(PA_BORDER)    ; a byte all of one colour that may be filled
    ld b,a
    ld a,(GX_COL)
    ld c,a
    xor a
pa_free:
    cp b
    jr z,pa_nfree
    cp c
    jr nz,pa_freed
pa_nfree:
    inc a
    jr pa_free
pa_freed:
    call pa_rep
    ld (PA_FILL),a
    ld a,(PA_BORDER)
    ld (PA_BC),a
    ld a,(GX_COL)
    ld (PA_BC+1),a
    ld a,(PA_BORDER)    ; a byte of border pixels
    call pa_rep
    ld (PA_NONE),a
    ld hl,$FFFF
    ld (PA_CROW),hl
    xor a               ; SCREEN 2: the masks of colour byte 0
    ld (PA_S2C),a
    call pa_ok
    sbc a,a
    cpl
    ld (PA_S2C+1),a
    ld (PA_S2C+2),a
    pop de
    pop hl
    push hl
    push de
    call pa_can         ; the start must be fillable
    pop de
    pop hl
    ret z
    ld (PA_Y),hl
    ld (PA_SP),sp       ; the ring goes below the return address
    ld (PA_T),de
    ld hl,$FC04         ; - PA_QN x 4
    add hl,sp
    ld sp,hl
    ld (PA_QB),hl
    ld (PA_HEAD),hl
    ld (PA_TAIL),hl
    xor a
    ld (PA_CNT),a
    ld h,a
    ld l,a
    ld (PA_LAST),hl
    ld de,(PA_T)        ; the row below the start, then the start's row
    ld h,d
    ld l,e
    ld a,1
    call pa_push
    ld hl,(PA_Y)
    inc hl
    ld (PA_Y),hl
    ld de,(PA_T)
    ld h,d
    ld l,e
    ld a,$FF
    call pa_push
; Take the oldest entry: scan row PA_Y under PA_X1..PA_X2.
pa_loop:
    ld a,(PA_CNT)
    or a
    jp z,pa_done
    dec a
    ld (PA_CNT),a
    ld hl,(PA_HEAD)
    ld de,(PA_LAST)
    or a
    sbc hl,de
    add hl,de
    jr nz,pa_notlast
    ld de,0
    ld (PA_LAST),de
pa_notlast:
    ld c,(hl)
    ld b,0
    ld (PA_Y),bc
    inc hl
    ld e,(hl)
    inc hl
    ld c,(hl)
    inc hl
    ld a,(hl)
    inc hl
    ld d,0
    rrca
    rl d
    ld (PA_X1),de
    ld b,0
    rrca
    rl b
    ld (PA_X2),bc
    dec hl              ; the flags again
    ld a,(hl)
    inc hl
    rlca
    sbc a,a             ; bit 7: upwards
    or 1
    ld (PA_DY),a
    call pa_wrap
    ld (PA_HEAD),hl
    xor a
    ld (PA_SCAN),a
    ld hl,(PA_X1)
    call pa_open
    bit 7,a
    jr nz,pa_first
    ei
    ld hl,(PA_X1)
    ld (PA_X),hl
    jp pa_skipr
pa_first:               ; the run through X1, which may reach left of it
    call pa_rcont
    ld (PA_X),hl
    ld hl,(PA_X1)
    call pa_left
    ld (PA_L),hl
    call pa_fillrun
    ld hl,(PA_L)
    ld de,(PA_X1)
    or a
    sbc hl,de
    jp nc,pa_pushrun
    ex de,hl            ; the part left of X1 goes back: L .. X1 - 1
    dec hl
    ld de,(PA_L)
    ld a,(PA_DY)
    neg
    call pa_push
    jp pa_pushrun
pa_rungot:
    ld (PA_X),hl
    call pa_fillrun
pa_pushrun:
    ld de,(PA_L)
    ld hl,(PA_X)
    dec hl
    ld a,(PA_DY)
    call pa_push
    sbc a,a             ; kept: the pixels up to its end were seen
    inc a
    ld (PA_SCAN),a
    ld hl,(PA_X2)       ; the part past X2 goes back as well
    inc hl
    ld de,(PA_X)
    dec de
    ex de,hl
    or a
    sbc hl,de
    jp c,pa_skipr
    add hl,de
    ld a,(PA_DY)
    neg
    call pa_push
    xor a
    ld (PA_SCAN),a
pa_skipr:               ; the next run within X1..X2
    ld hl,(PA_X)
    inc hl
    ld de,(PA_X2)
    call pa_skip        ; (a pixel found: read on from it)
    ld de,(PA_X2)
    ex de,hl
    or a
    sbc hl,de
    ex de,hl
    jr c,pa_skipped
    ld (PA_L),hl
    call pa_rcont
    jp pa_rungot
pa_skipped:
    ei
    jp pa_loop
pa_done:
    ld sp,(PA_SP)
    jp gx_flush

; Fills PA_L .. PA_X - 1 of row PA_Y.
pa_fillrun:
    ld a,(GX_MODE)
    cp 5
    jr c,pa_fillsoft
    ld hl,(PA_L)
    ld (GX_CMD+4),hl
    ex de,hl
    ld hl,(PA_X)
    or a
    sbc hl,de
    ld (GX_CMD+8),hl
    ld hl,(PA_Y)
    ld (PA_CROW),hl
    ld a,(GX_PAGE)
    ld h,a
    ld (GX_CMD+6),hl
    ld hl,1
    ld (GX_CMD+10),hl
    xor a
    ld (GX_CMD+13),a
    ld a,$80
    jp gx_cmddraw
pa_fillsoft:
    cp 3
    jr nz,pa_fill2
    ld de,(PA_L)
pa_fill3:
    push de
    ex de,hl
    add hl,hl
    add hl,hl
    ex de,hl
    ld hl,(PA_Y)
    add hl,hl
    add hl,hl
    call gx_plot
    pop de
    inc de
    ld hl,(PA_X)
    or a
    sbc hl,de
    jr nz,pa_fill3
    ret
pa_fill2:               ; SCREEN 2, 4: byte by byte, but those pa_r2l filled
    ld hl,(PA_L)
    ld de,(PA_CROW)
    ld a,d
    inc a
    jr z,pa_f2go
    ld a,$FF
    ld (PA_CROW+1),a
    ld bc,(PA_X)        ; L .. PA_CROW - 1
    push bc
    ld (PA_X),de
    or a
    sbc hl,de
    add hl,de
    call c,pa_f2go
    pop de
    ld (PA_X),de
    ld hl,(PA_BC)       ; PA_BC .. X - 1
    or a
    sbc hl,de
    add hl,de
    ret nc
pa_f2go:
    ld (PA_I),hl
pa_f2byte:
    ld hl,(PA_I)        ; pixels of this byte within the run: C
    ld a,l
    and 7
    ld b,a
    ld c,$FF
    jr z,pa_f2l
pa_f2ls:
    srl c
    djnz pa_f2ls
pa_f2l:
    ld a,l              ; last pixel of this byte in the run
    or 7
    ld e,a
    ld d,h
    ld hl,(PA_X)
    dec hl
    or a
    sbc hl,de
    jr nc,pa_f2r        ; the run goes on past this byte
    add hl,de           ; HL = last pixel of the run
    ld a,l
    and 7
    xor 7
    jr z,pa_f2r
    ld b,a
    ld a,$FF
pa_f2rs:
    add a,a
    djnz pa_f2rs
    and c
    ld c,a
pa_f2r:
    ld a,(PA_I)
    and $F8
    ld l,a
    call pa_s2row
    add a,l
    ld l,a              ; HL = pattern byte
    ld a,c
    inc a
    jp z,pa_f2whole
pa_f2one:
    ld a,l              ; the colour byte: B
    di
    out ($99),a
    ld a,h
    add a,$20
    out ($99),a
    ex (sp),hl          ; (the read takes up to 8 microseconds)
    ex (sp),hl
    in a,($98)
    ld b,a
    ld a,l              ; the pattern byte: D
    out ($99),a
    ld a,h
    out ($99),a
    ex (sp),hl
    ex (sp),hl
    in a,($98)
    ld d,a
    ld a,b
    and 15
    ld e,a              ; E = background
    ld a,(GX_COL)
    cp e
    ld a,c
    jr nz,pa_f2set
    cpl                 ; the background colour: the bits go
    and d
    jr pa_f2w
pa_f2set:
    or d
pa_f2w:
    ld d,a
    ld a,l
    out ($99),a
    ld a,h
    or $40
    out ($99),a
    ld a,d
    out ($98),a
    ld a,(GX_COL)       ; colour byte: fill colour over the background
    cp e
    jr z,pa_f2o
    rlca
    rlca
    rlca
    rlca
    or e
    cp b
    jr z,pa_f2o
    ld d,a
    ld a,l
    out ($99),a
    ld a,h
    add a,$60
    out ($99),a
    ld a,d
    out ($98),a
pa_f2o:
    ei
pa_f2next:
    ld hl,(PA_I)        ; next byte
    ld a,l
    or 7
    ld l,a
    inc hl
    ld (PA_I),hl
    ld de,(PA_X)
    or a
    sbc hl,de
    jp c,pa_f2byte
    ret

pa_f2whole:             ; whole bytes: B of them from pattern byte HL
    push hl
    ld de,(PA_I)
    ld hl,(PA_X)
    or a
    sbc hl,de           ; pixels left, 1 to 256
    srl h
    rr l
    srl l
    srl l
    ld b,l              ; whole bytes
    ld h,0              ; PA_I past them
    add hl,hl
    add hl,hl
    add hl,hl
    add hl,de
    ld (PA_I),hl
    pop hl
    ld a,(GX_COL)
    rlca
    rlca
    rlca
    rlca
    ld c,a              ; C = fill colour as foreground
    ld a,(GX_COL)
    ld e,a              ; E = fill colour
pa_f2wl:
    ld a,l              ; the colour byte
    di
    out ($99),a
    ld a,h
    add a,$20
    out ($99),a
    ex (sp),hl          ; (the read takes up to 8 microseconds)
    ex (sp),hl
    in a,($98)
    ld d,a
    ld a,l              ; the pattern byte: clear on a background of the
    out ($99),a         ; fill colour, else set
    ld a,h
    or $40
    out ($99),a
    ld a,d
    and 15
    cp e
    jr z,pa_f2wclr
    ld a,$FF
    out ($98),a
    ld a,d              ; then the fill colour over the background
    and 15
    or c
    cp d
    jr z,pa_f2wn
    ld d,a
    ld a,l
    out ($99),a
    ld a,h
    add a,$60
    out ($99),a
    ld a,d
    out ($98),a
    jp pa_f2wn
pa_f2wclr:
    xor a
    out ($98),a
pa_f2wn:
    ei
    ld a,l
    add a,8
    ld l,a
    djnz pa_f2wl
    ld hl,(PA_I)        ; a last byte partly in the run?
    ld de,(PA_X)
    or a
    sbc hl,de
    jp c,pa_f2byte
    ret
; Wraps HL at the end of the ring.
pa_wrap:
    push de
    ex de,hl
    ld hl,(PA_SP)
    or a
    sbc hl,de
    ex de,hl
    pop de
    ret nz
    ld hl,(PA_QB)
    ret
; Adds the entry: row PA_Y + A (1 or -1) to be scanned under DE .. HL;
; carry set when it is not kept (off the screen, or the list is full).
pa_push:
    ld (PA_D),a
    push hl
    ld hl,(PA_Y)
    bit 7,a
    jr z,pa_pdown
    dec hl
    dec hl
pa_pdown:
    inc hl
    ld (PA_NY),hl
    bit 7,h
    jp nz,pa_pnone
    push de
    ex de,hl
    ld hl,(GX_YMAX)
    or a
    sbc hl,de
    pop de
    jp c,pa_pnone
    pop hl
    push hl
    call pa_merge
    jp z,pa_pmerged
    ld a,(PA_CNT)
    cp PA_QN
    jr nc,pa_pfull      ; the list is full
    inc a
    ld (PA_CNT),a
    pop bc              ; BC = last pixel
    ld hl,(PA_TAIL)
    ld (PA_LAST),hl
    ld a,(PA_NY)
    ld (hl),a
    inc hl
    ld (hl),e
    inc hl
    ld (hl),c
    inc hl
    ld a,b              ; flags: bit 7 up, bit 1 last pixel's bit 8, bit 0 first's
    and 1
    add a,a
    ld c,a
    ld a,d
    and 1
    or c
    ld c,a
    ld a,(PA_D)
    and $80
    or c
    ld (hl),a
    inc hl
    call pa_wrap
    ld (PA_TAIL),hl
    or a
    ret
pa_pfull:               ; no room: the piece's area is filled another way
    pop hl
    call pa_overflow
    scf
    ret
; DE .. HL: a piece of row PA_NY that the list has no room for.
pa_overflow:
    ld bc,(PA_NY)
    jp pw_run
pa_pnone:               ; carry set: not kept
    pop hl
    scf
    ret
pa_pmerged:
    pop hl
    or a
    ret
; Zero flag set when the new entry (row PA_NY, direction PA_D, DE .. HL)
; could be joined to the newest one: same row and direction, and the pixels
; between them lead nowhere else. Keeps DE, HL.
pa_merge:
    push hl
    push de
    ld hl,(PA_LAST)
    ld a,h
    or l
    jp z,pa_mno
    ld a,(PA_NY)
    cp (hl)
    jp nz,pa_mno
    inc hl
    inc hl
    ld c,(hl)           ; its last pixel
    inc hl
    ld a,(hl)
    ld b,0
    bit 1,a
    jr z,pa_mb
    inc b
pa_mb:
    ld hl,PA_D
    xor (hl)
    and $80
    jp nz,pa_mno
    ld h,b              ; the gap: BC + 1 .. DE - 1, at most 16 pixels
    ld l,c
    inc hl
    ex de,hl
    or a
    sbc hl,de
    jp c,pa_mno
    ld a,h
    or a
    jp nz,pa_mno
    ld a,l
    cp 17
    jp nc,pa_mno
    ld (PA_I),bc
    xor a
    ld (PA_NF),a
    ld (PA_NN),a
pa_mgap:                ; DE = next pixel of the gap; the parent row's are walls
    ld hl,(PA_I)
    inc hl
    ld (PA_I),hl
    pop de
    push de
    or a
    sbc hl,de
    jr nc,pa_mends
    ld a,(PA_SCAN)      ; (seen by this scan already)
    or a
    jr nz,pa_mseen
    ld de,(PA_I)
    ld hl,(PA_Y)
    call pa_pix
    jp nz,pa_mno
pa_mseen:
    ld de,(PA_I)
    ld hl,(PA_NY)
    call pa_pix
    ld hl,PA_NF
    jr nz,pa_mfill
    inc hl
pa_mfill:
    inc (hl)
    jr pa_mgap
pa_mends:               ; the new row's pixels in the gap: none fillable,
    ld a,(PA_NF)        ; or all, joined to a pixel under one of the runs
    or a
    jp z,pa_mok
    ld a,(PA_NN)
    or a
    jp nz,pa_mno
    pop de
    push de
    ld hl,(PA_NY)
    call pa_pix
    jp nz,pa_mok
    ld hl,(PA_LAST)
    inc hl
    inc hl
    ld e,(hl)
    inc hl
    ld d,0
    bit 1,(hl)
    jr z,pa_mlow
    inc d
pa_mlow:
    ld hl,(PA_NY)
    call pa_pix
    jp z,pa_mno
pa_mok:                 ; the newest entry now ends at HL
    pop de
    pop hl
    push hl
    ld bc,(PA_LAST)
    inc bc
    inc bc
    ld a,l
    ld (bc),a
    inc bc
    ld a,(bc)
    and $FD
    bit 0,h
    jr z,pa_mhi
    or 2
pa_mhi:
    ld (bc),a
    pop hl
    xor a
    ret
pa_mno:
    pop de
    pop hl
    or 1
    ret

; As pa_can; SCREEN 5-8 wait for the engine only when it fills that row.
pa_pix:
    ld a,(GX_MODE)
    cp 5
    jp c,pa_can
    push hl
    push de
    push bc
    ld bc,(PA_I)
    push bc
    ld bc,(PA_Y)
    push bc
    ld (PA_Y),hl
    ex de,hl
    call pa_open
    ei
    pop bc
    ld (PA_Y),bc
    pop bc
    ld (PA_I),bc
    and $80
    pop bc
    pop de
    pop hl
    ret
; Zero flag clear when pixel DE,HL may be filled. Keeps DE, HL.
pa_can:
    ld a,(GX_MODE)
    cp 3
    jr nz,pa_can1
    push de             ; SCREEN 3: the block's top left pixel
    push hl
    ex de,hl
    add hl,hl
    add hl,hl
    ex de,hl
    add hl,hl
    add hl,hl
    call gx_point
    pop hl
    pop de
    jr pa_can2
pa_can1:
    call gx_point
pa_can2:
    ld b,a
    ld a,(PA_BORDER)
    cp b
    ret z
    ld a,(GX_COL)
    cp b
    ret
; HL = first pixel of the run of fillable pixels that ends at pixel HL,
; right after pa_open read pixel HL.
pa_left:
    ld a,(PA_PPB)       ; pixel HL - 1 in the byte pa_open read for HL?
    dec a
    and l
    jr z,pa_lpix
    ld b,a              ; its bit: 8 - (HL and (PPB - 1))
    ld a,(PA_OM)
pa_lbit:
    add a,a
    djnz pa_lbit
    ret nc              ; not fillable: the run starts at HL
pa_lpix:                ; byte by byte: pixel HL - 1 and those left of it
    ld a,h
    or l
    ret z
    push hl
    dec hl
    ld a,(PA_PPB)
    dec a
    ld b,a
    and l
    ld c,a              ; C = its place in its byte
    ld a,b
    cpl
    and l
    ld l,a              ; the byte's first pixel
    push bc
    call pa_open        ; A = the byte's mask
    ei
    pop bc
    ld b,a
    ld a,7              ; pixel C to bit 0
    sub c
    jr z,pa_lp2
    ld e,a
    ld a,b
pa_lp1:
    srl a
    dec e
    jr nz,pa_lp1
    ld b,a
pa_lp2:
    pop hl
    ld a,b
    inc c               ; C + 1 pixels, right to left
pa_lp3:
    rra
    ret nc
    dec hl
    dec c
    jr nz,pa_lp3
    jr pa_lpix
; HL = the pixel after the run of fillable pixels that starts at pixel HL,
; right after pa_open read pixel HL (A: mask of its byte from the pixel on).
pa_rcont:
    ld b,c              ; B = pixels of the byte from it
pa_rpx:
    add a,a
    jp nc,pa_rend
    inc hl
    djnz pa_rpx
pa_rbytes:              ; whole bytes
    ld de,(PA_BPR)      ; at the end of the row?
    push hl
    ld hl,(PA_I)
    or a
    sbc hl,de
    pop hl
    jp nc,pa_rend
    ld a,(GX_MODE)
    cp 5
    jp nc,pa_rfast
    cp 3
    jp z,pa_rgen
    ld a,(PA_S2C+1)     ; SCREEN 2, 4: while the colour byte stays one whose
    ld c,a              ; colours may both be filled, its pattern is not read
    ld a,(PA_S2C+2)
    and c
    inc a
    jp nz,pa_rgen
    push hl
    ld a,(PA_I)
    ld b,a
    add a,a
    add a,a
    add a,a
    ld e,a
    call pa_s2row
    add a,e
    ld e,a
    ld a,h
    add a,$20
    ld d,a              ; DE = colour byte
    ld a,32
    sub b
    ld b,a              ; B = bytes left in the row
    pop hl
    ld a,(PA_S2C)
    ld c,a
    ld a,(PA_CROW+1)    ; the first such bytes of a run are filled as they
    inc a               ; are read (PA_CROW .. PA_BC - 1: pa_fill2 skips
    jr nz,pa_r2l        ; them); all their pixels are the run's
    ld (PA_CROW),hl
    ld a,c
    and 15
    ld l,a              ; L = background
    ld a,(GX_COL)
    cp l
    ld h,0              ; background in the fill colour: pattern clear,
    ld a,c              ; colours kept
    jr z,pa_r2pf
    ld a,(GX_COL)
    rlca
    rlca
    rlca
    rlca
    or l
    ld h,$FF
pa_r2pf:
    ld l,a              ; H = pattern byte, L = colour byte to write
pa_r2f:
    ld a,e
    di
    out ($99),a
    ld a,d
    out ($99),a
    ex (sp),hl          ; (the read takes up to 8 microseconds)
    ex (sp),hl
    in a,($98)
    cp c
    jr nz,pa_r2fx
    ld a,e              ; (accesses 60 clocks or more apart)
    out ($99),a
    ld a,d
    add a,$20
    out ($99),a
    ld a,h
    out ($98),a
    ld a,e
    out ($99),a
    ld a,d
    add a,$40
    out ($99),a
    ld a,l
    out ($98),a
    ei
    ld a,e
    add a,8
    ld e,a
    djnz pa_r2f
    ld hl,256           ; the row's end
    ld (PA_BC),hl
    ret
pa_r2fx:
    ei
    call pa_r2at
    ld (PA_BC),hl
    jp pa_rgen
pa_r2l:
    ld a,e
    di
    out ($99),a
    ld a,d
    out ($99),a
    ex (sp),hl          ; (the read takes up to 8 microseconds)
    ex (sp),hl
    in a,($98)
    ei
    cp c
    jr nz,pa_r2x
    ld a,e
    add a,8
    ld e,a
    djnz pa_r2l
    ld hl,256           ; the row's end
    ret
pa_r2x:                 ; another colour byte: read as usual
    call pa_r2at
pa_rgen:
    call pa_next
pa_rgot:                ; A = the mask of the fillable pixels of the byte
    ld c,a
    ld a,(PA_FULL)
    cp c
    ld a,c
    jp nz,pa_rpart
    ld a,(PA_PPB)
    ld e,a
    ld d,0
    add hl,de
    jp pa_rbytes
pa_rpart:
    add a,a             ; (never all pixels: the loop ends inside)
    jp nc,pa_rend
    inc hl
    jp pa_rpart
pa_rend:
    ei
    ret
pa_rfast:               ; SCREEN 5-8: bytes equal to PA_FILL at port speed
    ld de,(PA_I)
    ld a,(PA_BPR)
    sub e               ; bytes left (256: 0)
    ld c,a
    ld a,(PA_FILL)
    ld d,a
    ld a,c
    call pa_same
    jp z,pa_rend        ; (HL is past the row then)
    ld a,c
    call pa_mask5
    jp pa_rgot
; SCREEN 5-8: reads on over the bytes equal to D of the A bytes (256: 0)
; from byte PA_I, whose first pixel is HL, four a loop (29 clocks a read:
; the VDP takes 14). Zero flag set when all were equal: HL, PA_I past them;
; else C = the other byte, HL = its first pixel, PA_I the byte after it.
pa_same:
    push hl
    ld l,a
    ld c,$98
    or a
    ld a,64             ; (256: 64 groups)
    jr z,pa_sm4
    ld a,l
    rrca
    rrca
    and $3F
pa_sm4:
    ld e,a              ; E = groups of four
    ld a,l
    and 3
    jr z,pa_smg
    ld b,a              ; the others first
pa_sm1:
    in a,(c)
    cp d
    jr nz,pa_smx1
    djnz pa_sm1
pa_smg:
    ld b,e
    inc b
    dec b
    jr z,pa_small
pa_sm4l:
    in a,(c)
    cp d
    jr nz,pa_smx40
    in a,(c)
    cp d
    jr nz,pa_smx41
    in a,(c)
    cp d
    jr nz,pa_smx42
    in a,(c)
    cp d
    jr nz,pa_smx43
    djnz pa_sm4l
pa_small:
    ld e,l
    ld d,0
    ld a,l
    or a
    jr nz,pa_smn
    inc d
pa_smn:
    pop hl
    call pa_sadv
    xor a
    ret
pa_smx1:                ; B = bytes left from the other one (256: 0)
    ld c,a
    ld a,e
    add a,a
    add a,a
    add a,b
    jr pa_smx
pa_smx43:
    ld c,a
    ld a,3
    jr pa_smk
pa_smx42:
    ld c,a
    ld a,2
    jr pa_smk
pa_smx41:
    ld c,a
    ld a,1
    jr pa_smk
pa_smx40:
    ld c,a
    xor a
pa_smk:                 ; the K-th of a group of four: 4 x B - K left
    ld e,a
    ld a,b
    add a,a
    add a,a
    sub e
pa_smx:
    ld b,a
    ld a,l
    sub b
    ld e,a              ; equal ones before it
    ld d,0
    pop hl
    call pa_sadv
    push hl
    ld hl,(PA_I)
    inc hl
    ld (PA_I),hl
    pop hl
    or 1
    ret
; HL += DE bytes' pixels, PA_I += DE. Keeps BC.
pa_sadv:
    push hl
    ld hl,(PA_I)
    add hl,de
    ld (PA_I),hl
    pop hl
    ld a,(PA_SH)
    or a
    jr z,pa_sadd
pa_sash:
    sla e
    rl d
    dec a
    jr nz,pa_sash
pa_sadd:
    add hl,de
    ret
; HL = the first fillable pixel of HL .. DE, or a pixel past DE.
pa_skip:
    ld (PA_T),de
    ex de,hl
    or a
    sbc hl,de
    add hl,de
    ex de,hl
    ret c               ; past DE already
    ex de,hl
    ld hl,(GX_XMAX)
    or a
    sbc hl,de
    ex de,hl
    ret c               ; past the row's end
    call pa_open
    ld b,c
pa_spx:
    add a,a
    jr c,pa_sfound
    inc hl
    djnz pa_spx
pa_sbytes:
    ld de,(PA_T)        ; past DE?
    ex de,hl
    or a
    sbc hl,de
    ex de,hl
    jr c,pa_send
    ld de,(PA_BPR)
    push hl
    ld hl,(PA_I)
    or a
    sbc hl,de
    pop hl
    jr nc,pa_send       ; (HL is past the row then)
    ld a,(GX_MODE)
    cp 5
    jp nc,pa_sfast
    call pa_next
pa_snext:
    ld c,a
    ld a,(PA_PPB)
    ld b,a
    ld a,c
    or a
    jr nz,pa_spx
    ld e,b
    ld d,0
    add hl,de
    jr pa_sbytes
pa_send:
    ei
    ret
pa_sfound:              ; A, C as pa_open leaves them, for pa_rcont
    rra
    ld c,b
    ret
pa_sfast:               ; SCREEN 5-8: bytes equal to PA_NONE at port speed,
    push hl             ; up to the byte of pixel PA_T
    ld hl,(PA_T)
    ld a,(PA_SH)
    or a
    jr z,pa_sfs
pa_sfsh:
    srl h
    rr l
    dec a
    jr nz,pa_sfsh
pa_sfs:
    ld a,(PA_I)
    cpl
    add a,l
    inc a
    inc a               ; bytes: PA_T's - PA_I + 1 (256: 0)
    pop hl
    ld c,a
    ld a,(PA_NONE)
    ld d,a
    ld a,c
    call pa_same
    jp z,pa_send        ; (HL is past PA_T then)
    ld a,c
    call pa_mask5
    jp pa_snext
; Starts reading row PA_Y at the byte of pixel HL: A = the byte's mask
; shifted so that the pixel is bit 7, C = pixels from it to the byte's end.
; SCREEN 5-8 read with interrupts disabled until the caller's EI.
pa_open:
    push hl
    ld a,(PA_SH)
    ld b,a
    or a
    jr z,pa_oi
pa_osh:
    srl h
    rr l
    djnz pa_osh
pa_oi:
    ld (PA_I),hl
    ld a,(GX_MODE)
    cp 5
    jr c,pa_oread
    push hl             ; the engine may still fill this row
    ld hl,(PA_CROW)
    ld de,(PA_Y)
    or a
    sbc hl,de
    call z,gx_cmdwait
    ld hl,(PA_Y)        ; address: row x 128 (SCREEN 5, 6) or 256, + page
    ld a,(GX_MODE)
    cp 7
    ld a,(GX_PAGE)
    jr nc,pa_o78
    ld h,l              ; y x 128
    ld l,0
    srl h
    rr l
    rrca                ; 32 KB pages
    jr nc,pa_o56
    set 7,h
pa_o56:
    and 1
    jr pa_oadr
pa_o78:
    ld h,l              ; 64 KB pages
    ld l,0
pa_oadr:
    pop de
    add hl,de
    adc a,0
    call vr_setrd17
pa_oread:
    call pa_next
    ld (PA_OM),a
    ld c,a
    pop hl
    ld a,(PA_PPB)
    dec a
    and l
    ld b,a
    ld a,(PA_PPB)
    sub b
    ld e,a
    ld a,c
    inc b
    dec b
    jr z,pa_oshd
pa_osh2:
    add a,a
    djnz pa_osh2
pa_oshd:
    ld c,e
    ret
; A = mask of the pixels of byte PA_I of the row that may be filled (pixel 0
; at bit 7); PA_I steps on. Keeps BC, DE, HL.
pa_next:
    push hl
    push de
    push bc
    ld hl,(PA_I)
    inc hl
    ld (PA_I),hl
    dec hl
    ld a,(GX_MODE)
    cp 5
    jr nc,pa_n58
    cp 3
    jr nz,pa_n2
    ex de,hl            ; SCREEN 3: one pixel
    ld hl,(PA_Y)
    call pa_can
    ld a,0
    jr z,pa_nend
    ld a,$80
    jr pa_nend
pa_n2:                  ; SCREEN 2, 4: pattern and colour bytes
    ld a,l
    add a,a
    add a,a
    add a,a
    ld l,a
    call pa_s2row
    add a,l
    ld l,a              ; HL = pattern byte
    di
    out ($99),a
    ld a,h
    out ($99),a
    ex (sp),hl          ; (the read takes up to 8 microseconds)
    ex (sp),hl
    in a,($98)
    ld e,a              ; E = pattern
    ld a,l
    out ($99),a
    ld a,h
    add a,$20
    out ($99),a
    ex (sp),hl
    ex (sp),hl
    in a,($98)
    ei
    ld hl,PA_S2C        ; the colour byte as last time?
    cp (hl)
    jr z,pa_n2same
    ld (hl),a
    ld d,a
    and 15
    call pa_ok          ; background
    sbc a,a
    cpl
    ld (PA_S2C+2),a     ; FF when the background may be filled
    ld a,d
    rrca
    rrca
    rrca
    rrca
    and 15
    call pa_ok
    sbc a,a
    cpl
    ld (PA_S2C+1),a     ; ... the foreground
pa_n2same:
    ld a,(PA_S2C+1)
    and e               ; set pixels that may be filled
    ld b,a
    ld a,(PA_S2C+2)
    ld c,a
    ld a,e
    cpl
    and c
    or b
    jr pa_nend
pa_n58:
    in a,($98)
    call pa_mask5
pa_nend:
    pop bc
    pop de
    pop hl
    ret
; H = pattern table page of row PA_Y (SCREEN 2), A = its line in a cell.
; Keeps BC, DE, L.
pa_s2row:
    ld a,(PA_Y)
    rrca
    rrca
    rrca
    and $1F
    ld h,a
    ld a,(PA_Y)
    and 7
    ret
; PA_I, HL = the byte, the pixel of the colour byte that pa_r2l stopped at
; with B bytes left.
pa_r2at:
    ld a,32
    sub b
    ld (PA_I),a
    ld l,a
    ld h,0
    add hl,hl
    add hl,hl
    add hl,hl
    xor a
    ld (PA_I+1),a
    ret
; A = pixel colour A repeated over a byte. Changes BC, DE.
pa_rep:
    ld c,a
    ld a,(PA_BPP)
    ld b,a
    ld a,c
pa_rep0:
    ld d,a
    ld a,b
    cp 8
    ld a,d
    ret nc
    ld e,b
pa_rep1:
    add a,a
    dec e
    jr nz,pa_rep1
    or d
    sla b
    jr pa_rep0
; Carry clear when colour A may be filled. Changes F.
pa_ok:
    push hl
    ld hl,PA_BORDER
    cp (hl)
    jr z,pa_okno
    ld hl,GX_COL
    cp (hl)
    jr z,pa_okno
    pop hl
    or a
    ret
pa_okno:
    pop hl
    scf
    ret
; A = mask of the fillable pixels of SCREEN 5-8 byte A. Keeps BC, DE, HL.
pa_mask5:
    push hl
    ld hl,PA_FILL
    cp (hl)
    jr nz,pa_mk
    ld a,(PA_FULL)
    pop hl
    ret
pa_mk:
    ld hl,PA_NONE
    cp (hl)
    jr nz,pa_mk1
    xor a
    pop hl
    ret
pa_mk1:
    push bc
    push de
    ld c,a
    ld hl,(PA_BC)       ; L = border, H = fill colour
    ld a,(GX_MODE)
    cp 6
    jr z,pa_mk6
    ld b,0
    cp 8
    ld a,c
    jr z,pa_mk8
    rrca                ; SCREEN 5, 7: the high half is the first pixel
    rrca
    rrca
    rrca
    and 15
    cp l
    jr z,pa_mklo
    cp h
    jr z,pa_mklo
    set 7,b
pa_mklo:
    ld a,c
    and 15
    cp l
    jr z,pa_mkset
    cp h
    jr z,pa_mkset
    set 6,b
    jr pa_mkset
pa_mk8:
    cp l
    jr z,pa_mkset
    cp h
    jr z,pa_mkset
    set 7,b
pa_mkset:
    ld d,c
    ld e,b
    jr pa_mkd
pa_mk6:
    ld a,c
    ld d,a
    ld e,0
    ld a,(PA_PPB)
    ld b,a
pa_mkpx:
    ld a,(PA_BPP)
    ld c,a
    ld a,d
pa_mkrot:
    rlca
    dec c
    jr nz,pa_mkrot
    ld d,a
    ld hl,PA_PMSK
    and (hl)
    call pa_ok
    ccf
    rl e
    djnz pa_mkpx
    ld a,(PA_PPB)
    ld b,a
    ld a,e
pa_mkal:
    bit 3,b
    jr nz,pa_mkald
    add a,a
    inc b
    jr pa_mkal
pa_mkald:
    ld e,a
pa_mkd:
    ld a,(PA_FULL)      ; remember a byte whose pixels may all be filled
    cp e
    jr nz,pa_mknf
    ld a,d
    ld (PA_FILL),a
pa_mknf:
    ld a,e              ; ... or none
    or a
    jr nz,pa_mkne
    ld a,d
    ld (PA_NONE),a
pa_mkne:
    ld a,e
    pop de
    pop bc
    pop hl
    ret
#include "func\msx\func_paintwalk.asm"
