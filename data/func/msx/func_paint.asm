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
; way. The list is a ring of 255 entries taken from the stack (1,024
; bytes: four planes of 256 bytes, one for each byte of an entry, so that an
; 8-bit index wraps by itself; SCREEN 5 and 7 keep a table of 256 bytes
; above it), worked oldest first so that it holds about
; one front of the area; an entry that continues the newest one's row is
; merged into it when the pixels between them can be shown to lead nowhere
; else (a row of one-pixel gaps stays one entry). Random noise of a quarter
; walls needs about 125 entries on a 256-pixel screen and more than 255 on a
; 512-pixel one: for an entry that finds the list full, pa_overflow fills
; the area behind it in fixed memory (func_paintwalk.asm, far slower).
; SCREEN 2 and 4 (func_paint2.asm), SCREEN 5 and 7 (func_paint5.asm) and
; SCREEN 8 (func_paint8.asm) work the list in loops of their own; pa_loop
; serves SCREEN 3 and 6.
#include "func\msx\func_graphics.asm"
PA_BORDER EQU GX_W      ; 1: border colour
PA_PPB EQU GX_W+1       ; 1: pixels a byte (1, 2, 4, 8)
PA_SH EQU GX_W+2        ; 1: log2 of it
PA_FULL EQU GX_W+3      ; 1: mask of a byte whose pixels may all be filled
PA_FILL EQU GX_W+4      ; 1: SCREEN 5-8: a byte value known to be such a byte
PA_BPP EQU GX_W+5       ; 1: bits a pixel (SCREEN 5-8)
PA_S2OK EQU GX_W+6      ; 1: SCREEN 2, 4: a colour byte whose colours may both be
                        ; filled (SCREEN 5, 7: P5_ST)
PA_Y EQU GX_W+7         ; 2: row being scanned
PA_X1 EQU GX_W+9        ; 2: the parent run's first ...
PA_X2 EQU GX_W+11       ; 2: ... and last pixel
PA_DY EQU GX_W+13       ; 1: 1 the row below the parent, -1 above
PA_L EQU GX_W+14        ; 2: first pixel of the run being made
PA_X EQU GX_W+16        ; 2: pixel after it
PA_HEAD EQU GX_W+18     ; 1: oldest entry
PA_TAIL EQU GX_W+19     ; 1: next free entry
PA_S2A EQU GX_W+20      ; 2: SCREEN 5-8: address bits 7-0, 13-8 of the byte read
PA_MOVED EQU GX_W+22    ; 1: nonzero once an entry went through pa_pslow
PA_LAST EQU GX_W+23     ; 2: newest entry, its row + 1 when it may be merged
                        ; into (else 0)
PA_SP EQU GX_W+25       ; 2: stack pointer of the caller
PA_QB EQU GX_W+27       ; 2: first byte of the ring
PA_I EQU GX_W+29        ; 2: byte of the row read next
PA_CROW EQU GX_W+31     ; 2: first row of the last command and its rows (SCREEN 5-8)
PA_BPR EQU GX_W+33      ; 2: bytes a row
PA_NY EQU GX_W+35       ; 2: row of a new entry
PA_T EQU GX_W+37        ; 2: scratch
PA_NF EQU GX_W+39       ; 1: merge test: the pixels of the gap
PA_D EQU GX_W+41        ; 1: direction of a new entry
PA_NONE EQU GX_W+42     ; 1: SCREEN 5-8: a byte value known to have no such pixel
PA_BC EQU GX_W+43       ; 2: border colour, fill colour (for one load)
PA_S2C EQU GX_W+45      ; 3: SCREEN 2: a colour byte (func_paint2.asm);
                        ; SCREEN 5-8: register 14 of the byte read, the
                        ; last byte of both kinds of pixels and its mask
PA_OM EQU GX_W+49       ; 1: mask of the byte pa_open read first
PA_SCAN EQU GX_W+48     ; 1: nonzero when the newest entry continues the
                        ; last run of this scan (the pixels after it seen)
PA_MLEN EQU 160          ; entries from which a new one is merged when it can be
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
    ld a,(PA_BORDER)
    ld (PA_BC),a
    ld a,(GX_COL)
    ld (PA_BC+1),a
    ld a,(PA_BORDER)    ; a byte of border pixels
    call pa_rep
    ld (PA_NONE),a
    ld hl,$00FF         ; no rows under the engine yet
    ld (PA_CROW),hl
    ld a,(PA_NONE)      ; SCREEN 5-8: the last byte of both kinds of pixels
    ld (PA_S2C+1),a     ; and its mask: none yet (the border's)
    xor a
    ld (PA_S2C+2),a
    pop de
    pop hl
    push hl
    push de
    call pa_can         ; the start must be fillable
    pop de
    pop hl
    ret z
    push de             ; a byte all of its colour
    ld a,b
    call pa_rep
    ld (PA_FILL),a
    pop de
    ld (PA_Y),hl
    ld (PA_SP),sp       ; the ring goes below the return address
    ld (PA_T),de
    ld hl,0             ; four planes of 256 bytes: entry I's bytes are
    add hl,sp           ; I, I + 256, I + 512, I + 768 from PA_QB
    ld a,(GX_MODE)      ; (SCREEN 5, 7: from a page's start, under a page
    and 5               ; of their own)
    cp 5
    jr nz,pa_ring
    dec h
    ld l,0
pa_ring:
    ld de,-1024
    add hl,de
    ld sp,hl
    ld (PA_QB),hl
    xor a
    ld (PA_HEAD),a
    ld (PA_TAIL),a
    ld (PA_MOVED),a
    ld (PA_LAST+1),a
    ld (PA_NY+1),a
    ld de,(PA_T)        ; the row below the start, then the start's row
    ld h,d
    ld l,e
    ld a,(GX_MODE)      ; SCREEN 5, 7: the start's whole run filled, the
    and 5               ; rows beside it under it
    cp 5
    jr nz,pa_seed
    call p5_seed
    push hl
    push de
    ld a,1
    call pa_push
    pop de
    pop hl
    jr pa_seeded
pa_seed:
    ld a,1
    call pa_push
    ld hl,(PA_Y)
    inc hl
    ld (PA_Y),hl
    ld de,(PA_T)
    ld h,d
    ld l,e
pa_seeded:
    ld a,$FF
    call pa_push
    ld a,(GX_MODE)      ; SCREEN 2 and 4 by their own loop
    cp 2
    jp z,p2_paint
    cp 4
    jp z,p2_paint
    cp 8                ; SCREEN 8 too
    jp z,p8_start
    and 5               ; SCREEN 5, 7 (mode bits 2 and 0) too
    cp 5
    jp z,p5_start
; Take the oldest entry: scan row PA_Y under PA_X1..PA_X2.
pa_loop:
    call pa_entry
    jp c,pa_done
    ex de,hl            ; HL = X1
    call pa_open
    bit 7,a
    jr nz,pa_first
    ld de,(PA_X2)       ; X1 may not be filled: the next run read on from it
    ld (PA_T),de
    call pa_skipo
    jp pa_skipc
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
    jr pa_skipped       ; (the run reached past X2)
pa_skipr:               ; the next run within X1..X2
    ld hl,(PA_X)
    inc hl
    ld de,(PA_X2)
    call pa_skip        ; (a pixel found: read on from it)
pa_skipc:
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
; Takes the oldest entry off the list: HL = its row's byte (its first and
; last pixel's low bytes and its flags are 256, 512 and 768 on); carry set
; when the list is empty.
pa_take:
    ld hl,(PA_HEAD)     ; (L head, H tail: the list is empty when equal)
    ld a,l
    cp h
    scf
    ret z
    inc a
    ld (PA_HEAD),a
    dec a
    ld hl,PA_LAST       ; the newest entry leaves: nothing to merge into
    cp (hl)
    jr nz,pa_tk
    inc hl
    ld (hl),0
pa_tk:
    ld hl,(PA_QB)
    add a,l
    ld l,a
    jr nc,pa_tk1
    inc h
pa_tk1:
    or a
    ret
; As pa_take, into PA_Y, PA_X1 (DE as well), PA_X2 and PA_DY; PA_SCAN 0.
pa_entry:
    call pa_take
    ret c
    ld a,(hl)
    ld (PA_Y),a         ; (its high byte stays 0)
    inc h
    ld e,(hl)
    inc h
    ld c,(hl)
    inc h
    ld a,(hl)
    ld d,0
    ld b,d
    rrca
    rl d
    rrca
    rl b
    ld (PA_X1),de
    ld (PA_X2),bc
    ld a,(hl)
    rlca
    sbc a,a             ; bit 7: upwards
    or 1
    ld (PA_DY),a
    xor a               ; (carry clear)
    ld (PA_SCAN),a
    ret

; Fills PA_L .. PA_X - 1 of row PA_Y.
pa_fillrun:
    ld a,(GX_MODE)
    cp 5
    jr c,pa_fillsoft
    call pa_clr
    ld de,(PA_L)
    ld hl,(PA_X)
    ld a,(PA_Y)         ; (the row's low byte is all SCREEN 5-8 read)
    ld b,1
    ld c,$80
    call p5_cmd
    ei
    ret
; Sets the engine's colour (register 44: GX_COL) and argument (45) once the
; engine is free; the fills of p5_cmd leave them as they are (the engine
; does not change them). Keeps DE.
pa_clr:
    call gx_cmdwait
    ld a,(GX_COL)
    call pa_clra
    ei
    ret
; The same with colour A at once; interrupts off after. Keeps BC, DE, HL.
pa_clra:
    di
    out ($99),a
    ld a,$AC
    out ($99),a
    xor a
    out ($99),a
    ld a,$AD
    out ($99),a
    ret
pa_fillsoft:            ; SCREEN 3: block by block
    ld de,(PA_L)
pa_fill3:
    push de
    ld hl,(PA_Y)
    call pa_x4
    call gx_plot
    pop de
    inc de
    ld hl,(PA_X)
    or a
    sbc hl,de
    jr nz,pa_fill3
    ret
; Adds the entry: row PA_Y + A (1 or -1) to be scanned under DE .. HL;
; carry set when it is not kept (off the screen, on a long list none of its
; pixels may be filled, or the list is full). An entry that may be merged
; into the newest one, or that finds the list full, goes through pa_pslow,
; which reads or fills VRAM: PA_MOVED is set then (pa_dead's read too).
pa_push:
    ld b,a
    ld a,(PA_Y)
    add a,b
    ld c,a              ; C = its row
    ld a,(GX_YMAX)      ; (row -1 is 255 here)
    cp c
    ret c
    push hl
    ld hl,(PA_HEAD)     ; the entries in the list: full at 255
    ld a,h
    sub l
    pop hl
    inc a
    jr z,pa_pslow
    cp PA_MLEN+1        ; a long list: the newest entry in this row may
    jr c,pa_pnew        ; take it
    call pa_dead        ; (an entry none of whose pixels may be filled now
    ret c               ; never will be: it is left out, and a front of
                        ; many narrow runs keeps room in the list)
    ld a,(PA_LAST+1)
    dec a
    cp c
    jr z,pa_pslow
pa_pnew:                ; (B = direction, C = row)
    ld a,b              ; D = flags: bit 7 up, bit 1 last pixel's bit 8,
    and $80             ; bit 0 first's
    or d
    ld d,a
    ld a,h
    add a,a
    or d
    ld d,a
    ld b,l
    ld a,c
    inc a
    ld (PA_LAST+1),a
    ld a,(PA_TAIL)
    ld (PA_LAST),a
    ld hl,(PA_QB)
    add a,l
    ld l,a
    jr nc,pa_pq
    inc h
pa_pq:
    ld (hl),c
    inc h
    ld (hl),e
    inc h
    ld (hl),b
    inc h
    ld (hl),d
    ld hl,PA_TAIL
    inc (hl)
    or a
    ret
pa_pslow:
    ld a,1
    ld (PA_MOVED),a
    ld a,b
    ld (PA_D),a
    ld a,c
    ld (PA_NY),a
    ld a,(PA_LAST+1)
    dec a
    cp c
    call z,pa_merge
    ret z               ; (carry clear)
    call pa_full
    jr z,pa_overflow
    ld a,(PA_D)
    ld b,a
    ld a,(PA_NY)
    ld c,a
    jr pa_pnew
; Carry set when none of the pixels DE .. HL of row C may be filled (read
; from VRAM: PA_MOVED set), so that the entry would find nothing. Runs of
; 256 pixels or more are not read. Keeps BC, DE, HL, PA_I.
pa_dead:
    push hl
    or a
    sbc hl,de
    ld a,h
    or a
    jr nz,pa_dk
    inc l
    jr z,pa_dk
    push bc
    push de
    ld a,l
    ld (PA_NF),a
    ld hl,(PA_I)        ; (the caller's byte kept)
    push hl
    dec de
    ld (PA_I),de
    ld a,1
    ld (PA_MOVED),a
    ld h,0
    ld l,c
    call pa_gap
    pop hl
    ld (PA_I),hl
    pop de
    pop bc
    pop hl
    rra                 ; (bit 0: one may be filled)
    ccf
    ret
pa_dk:
    pop hl
    or a
    ret
; Zero flag set when the list is full: its tail one before its head.
; Keeps BC, DE, HL.
pa_full:
    ld a,(PA_TAIL)
    inc a
    push hl
    ld hl,PA_HEAD
    cp (hl)
    pop hl
    ret
; The list is full: the entry row PA_NY (PA_Y + PA_D, the row beside the
; run just filled in row PA_Y), pixels DE .. HL, has no place. Its pixels
; that may be filled (pa_can) and all those they reach are filled here, in
; fixed memory. Returns carry set (the next entry is not merged into it).
; Changes all registers, PA_I, PA_T, PA_OM, PA_S2A (pa_open sets them
; again) and PA_CROW; keeps the other cells, PA_Y included.
pa_overflow:
    ld a,(PA_NY)
    ld c,a
    ld b,0
    call pw_run
    scf
    ret
; Zero flag set when the new entry (row PA_NY, direction PA_D, DE .. HL)
; could be joined to the newest one: same row and direction, and the pixels
; between them lead nowhere else (the newest one may be merged into: PA_LAST).
; Keeps DE, HL.
pa_merge:
    push hl
    push de
    call pa_lastat
    ld a,(PA_NY)
    cp (hl)
    jp nz,pa_mno
    inc h
    inc h
    ld c,(hl)           ; its last pixel
    inc h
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
    ld a,l
    ld (PA_NF),a
    ld a,(PA_SCAN)      ; the parent row's gap: walls (unless this scan saw it)
    or a
    jr nz,pa_mseen
    ld hl,(PA_Y)
    call pa_gap
    rra
    jp c,pa_mno
pa_mseen:               ; the new row's pixels in the gap: none fillable,
    ld hl,(PA_NY)       ; or all, joined to a pixel under one of the runs
    call pa_gap
    rra
    jp nc,pa_mok
    rra
    jp c,pa_mmix
    pop de
    push de
    ld hl,(PA_NY)
    call pa_pix
    jp nz,pa_mok
    call pa_lastat
    inc h
    inc h
    ld e,(hl)
    inc h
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
    push hl
    call pa_lastat
    pop bc
    inc h
    inc h
    ld (hl),c
    inc h
    ld a,(hl)
    and $FD
    bit 0,b
    jr z,pa_mhi
    or 2
pa_mhi:
    ld (hl),a
    pop hl
    xor a
    ret
; The new row's gap holds pixels of both kinds: joined when every stretch of
; those that may be filled meets the newest's last pixel or the new one's
; first and that pixel may be filled too (its run is found by that entry's
; scan anyway). From the newest's last pixel to the new one's first: C bit
; 0 set when the pixel before may be filled, bit 1 once a stretch began
; after one that may not.
pa_mmix:
    pop de
    push de
    ld hl,(PA_I)
    ld c,1
pa_mx:
    push bc
    push de
    push hl
    ex de,hl
    ld hl,(PA_NY)
    call pa_pix
    pop hl
    pop de
    pop bc
    jr z,pa_mxn
    bit 0,c
    jr nz,pa_mxf
    set 1,c
pa_mxf:
    set 0,c
    jr pa_mxc
pa_mxn:
    ld a,c              ; a stretch that met neither
    cp 3
    jp z,pa_mno
    res 0,c
pa_mxc:
    ld a,l
    cp e
    jr nz,pa_mxi
    ld a,h
    cp d
    jp z,pa_mok
pa_mxi:
    inc hl
    jr pa_mx
; HL = the newest entry's first byte. Keeps BC, DE.
pa_lastat:
    ld a,(PA_LAST)
    ld hl,(PA_QB)
    add a,l
    ld l,a
    ret nc
    inc h
    ret
pa_mno:
    pop de
    pop hl
    or 1
    ret

; The merge gap's pixels (PA_NF of them from PA_I + 1) in row HL: A bit 0
; set when one may be filled, bit 1 when one may not. SCREEN 5-8 read them
; from one address. Changes BC, DE, HL; keeps PA_I.
pa_gap:
    ld a,(PA_NF)
    or a
    ret z
    ld de,(PA_Y)
    push de
    ld (PA_Y),hl
    ld e,a              ; E = pixels left, D = what they are
    ld d,0
    ld hl,(PA_I)        ; (pa_open changes PA_I: kept)
    push hl
    inc hl
    ld a,(GX_MODE)
    cp 5
    jr c,pa_gsoft
    push de
    call pa_open        ; A = the mask from the pixel on, C = its byte's rest
    pop de
    ld b,a
    ld a,(PA_PPB)
    ld h,a
    ld a,b
pa_gl:
    add a,a
    jr nc,pa_gn
    set 0,d
    jr pa_gc
pa_gn:
    set 1,d
pa_gc:
    dec e
    jr z,pa_gx
    dec c
    jr nz,pa_gl
    in a,($98)          ; (the interrupts stay off from pa_open on)
    call pa_mask5
    ld c,h
    jr pa_gl
pa_gsoft:               ; one pixel at a time
    push de
    ex de,hl
    ld hl,(PA_Y)
    call pa_can
    pop bc
    ld a,1
    jr nz,pa_gs1
    inc a
pa_gs1:
    or b
    ld b,a
    ex de,hl
    inc hl
    ld d,b
    ld e,c
    dec e
    jr nz,pa_gsoft
pa_gx:
    ei
    pop hl
    ld (PA_I),hl
    pop hl
    ld (PA_Y),hl
    ld a,d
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
; DE, HL x 4: the top left pixel of SCREEN 3 block DE, HL.
pa_x4:
    ex de,hl
    add hl,hl
    add hl,hl
    ex de,hl
    add hl,hl
    add hl,hl
    ret
; Zero flag clear when pixel DE,HL may be filled. Keeps DE, HL.
pa_can:
    ld a,(GX_MODE)
    cp 3
    jr nz,pa_can1
    push de             ; SCREEN 3: the block's top left pixel
    push hl
    call pa_x4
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
    ld a,(GX_MODE)
    cp 5
    jr nc,pa_l5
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
    ld e,c              ; pixel C to bit 0, the pixels left of it above
    inc e
pa_lp1:
    rlca
    dec e
    jr nz,pa_lp1
    pop hl
    inc c               ; C + 1 pixels, right to left
pa_lp3:
    rra
    ret nc
    dec hl
    dec c
    jr nz,pa_lp3
    jr pa_lpix
pa_l5:                  ; SCREEN 5-8: bytes leftwards from the one pa_open
    ld a,(PA_S2C)       ; read (interrupts off since): register 14 again,
    out ($99),a         ; as a read to a row's end at a 16 KB bound steps it
    ld a,$8E
    out ($99),a
    ld a,(PA_PPB)
    dec a
    and l
    jr z,pa_l5b
    ld b,a              ; pixels left of HL in its byte: B - 1 .. 0
    ld c,a
    ld a,(PA_OM)
pa_l5r:
    rlca
    djnz pa_l5r
    ld b,c
pa_l5t:
    rra
    ret nc
    dec hl
    djnz pa_l5t
pa_l5b:                 ; HL at a byte's first pixel
    ld a,h
    or l
    ret z
    ld a,(PA_S2A)       ; the byte before (a row never crosses 256 bytes)
    dec a
    ld (PA_S2A),a
    out ($99),a
    ld a,(PA_S2A+1)
    out ($99),a
    ld a,(PA_PPB)       ; (the read comes 29 clocks or more after the address)
    ld b,a
    ld a,(PA_FULL)
    ld c,a
    in a,($98)
    call pa_mask5
    cp c
    jr nz,pa_l5p
    ld c,b
    ld b,0
    or a
    sbc hl,bc
    jr pa_l5b
pa_l5p:                 ; the last pixel to bit 0, then leftwards
    ld c,b
pa_l5q:
    rlca
    djnz pa_l5q
    ld b,c
    jr pa_l5t
; HL = the pixel after the run of fillable pixels that starts at pixel HL,
; right after pa_open read pixel HL (A: mask of its byte from the pixel on).
pa_rcont:
    ld b,c              ; B = pixels of the byte from it
pa_rpx:
    add a,a
    jp nc,pa_rend
    inc hl
    djnz pa_rpx
    ld a,(GX_MODE)
    cp 5
    jp nc,pa_r5
pa_rbytes:              ; whole bytes
    ld de,(PA_BPR)      ; at the end of the row?
    push hl
    ld hl,(PA_I)
    or a
    sbc hl,de
    pop hl
    jp nc,pa_rend
    call pa_next        ; A = the mask of the fillable pixels of the byte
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
pa_rend:                ; (interrupts stay off: pa_left may read on)
    ret
; SCREEN 5-8: on from byte PA_I over the bytes whose pixels may all be
; filled.
pa_r5:
    ld a,(PA_FILL)
    ld d,a
pa_r5a:
    ld a,(PA_I)
    ld e,a
    ld a,(PA_BPR)       ; bytes left in the row (BPR - PA_I: 0 for none)
    sub e
    jr z,pa_r5end
    call pa_run5
    jr z,pa_r5end
    ld e,a
    ld a,(PA_BPR)       ; the other byte: L
    sub e
    ld l,a
    inc a
    ld (PA_I),a         ; (its low byte only is read on)
    ld a,c
    call pa_mask5
    ld h,a
    ld a,(PA_FULL)
    cp h
    jr nz,pa_r5p
    ld d,c              ; (pa_mask5 remembered it as PA_FILL)
    jr pa_r5a
pa_r5end:
    ld hl,(GX_XMAX)
    inc hl
    ret
pa_r5p:
    ld c,h
    call pa_b2px
    jp pa_rpart
; HL = the first pixel of byte L, A = C. Keeps BC, DE.
pa_b2px:
    ld h,0
    ld a,(PA_SH)
    or a
    jr z,pa_b2pd
pa_b2pl:
    add hl,hl
    dec a
    jr nz,pa_b2pl
pa_b2pd:
    ld a,c
    ret
; SCREEN 5-8: reads on over up to A bytes (1 to 255) equal to D, four a loop
; (22 clocks a read: the VDP takes 14). Zero flag set when all were; else
; C = the other byte, A = the bytes left from it on. Keeps DE, L.
pa_run5:
    ld h,a
    and 3
    jr z,pa_rn4
    ld b,a
pa_rn1:
    in a,($98)
    cp d
    jr nz,pa_rnx
    djnz pa_rn1
pa_rn4:
    ld a,h
    rrca
    rrca
    and $3F
    ret z
    ld b,a
pa_rn4l:
    in a,($98)
    cp d
    jr nz,pa_rnx0
    in a,($98)
    cp d
    jr nz,pa_rnx1
    in a,($98)
    cp d
    jr nz,pa_rnx2
    in a,($98)
    cp d
    jr nz,pa_rnx3
    djnz pa_rn4l
    ret                 ; (zero flag: the last one was equal)
pa_rnx:                 ; B singles left and the groups
    ld c,a
    ld a,h
    and $FC
    add a,b
    ret
pa_rnx3:
    ld c,a
    ld a,b
    add a,a
    add a,a
    sub 3
    ret
pa_rnx2:
    ld c,a
    ld a,b
    add a,a
    add a,a
    sub 2
    ret
pa_rnx1:
    ld c,a
    ld a,b
    add a,a
    add a,a
    dec a
    ret
pa_rnx0:
    ld c,a
    ld a,b
    add a,a
    add a,a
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
pa_skipo:               ; (row open at pixel HL, A and C as pa_open leaves them)
    ld b,c
pa_spx:
    add a,a
    jr c,pa_sfound
    inc hl
    djnz pa_spx
    ld a,(GX_MODE)      ; (SCREEN 5-8 count the bytes up to PA_T's)
    cp 5
    jp nc,pa_sfast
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
pa_sfast:               ; SCREEN 5-8: bytes without such pixels, up to the
    ld hl,(PA_T)        ; byte of pixel PA_T
    ld a,(PA_SH)
    or a
    jr z,pa_sfs
pa_sfsh:
    srl h
    rr l
    dec a
    jr nz,pa_sfsh
pa_sfs:
    ld e,l              ; E = that byte
    ld a,(PA_NONE)
    ld d,a
pa_s5a:
    ld a,(PA_I)         ; bytes up to it: E + 1 - PA_I
    ld b,a
    ld a,e
    inc a
    sub b
    jr z,pa_s5end
    call pa_run5
    jr z,pa_s5end
    ld b,a              ; the other byte: L
    ld a,e
    inc a
    sub b
    ld l,a
    inc a
    ld (PA_I),a         ; (its low byte only is read on)
    ld a,c
    call pa_mask5
    or a
    jr nz,pa_s5p
    ld d,c              ; (pa_mask5 remembered it as PA_NONE)
    jr pa_s5a
pa_s5end:
    ld hl,(PA_T)        ; none: past PA_T
    inc hl
    jp pa_send
pa_s5p:
    ld c,a
    call pa_b2px
    jp pa_snext
; The engine may still fill row PA_Y: waits for it. Callers here have status
; register 0 selected (the SCREEN 5/7 loop's slow pushes too), so the poll
; selects 2 and 0 again rather than p5_wt's windows, which leave 2 selected
; for the caller's EI. Changes AF, HL.
pa_crw:
    ld a,(PA_Y)
    ld hl,(PA_CROW)
    sub l
    cp h
    ret nc
    jp gx_cmdwait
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
    ld a,(GX_MODE)
    cp 5
    jr c,pa_osoft
    ld e,l              ; E = the byte in the row
    inc hl
    ld (PA_I),hl        ; (the byte after it)
    call pa_crw         ; the engine may still fill this row
    ld hl,(PA_Y)        ; address bits 16-8: page x 256 + row, over 2 for
    ld a,(GX_PAGE)      ; rows of 128 bytes (SCREEN 5, 6)
    ld h,a
    ld a,(PA_BPR)
    or a
    ld a,e
    jr z,pa_o256
    srl h
    rr l
    jr nc,pa_o256
    or $80
pa_o256:
    ld e,a
    ld a,h
    add a,a
    add a,a
    ld h,a
    ld a,l
    rlca
    rlca
    and 3
    or h
    ld (PA_S2C),a       ; (kept for pa_left's reads)
    di
    out ($99),a
    ld a,$8E
    out ($99),a
    ld a,e
    ld (PA_S2A),a
    out ($99),a
    ld a,l
    and $3F
    ld (PA_S2A+1),a
    out ($99),a
    pop hl
    ld a,(PA_PPB)       ; (the read waits for the VDP meanwhile)
    dec a
    and l
    ld b,a              ; B = the pixel's place in its byte
    in a,($98)
    call pa_mask5
    jr pa_oshift
pa_osoft:
    ld (PA_I),hl
    call pa_next
    pop hl
    ld c,a
    ld a,(PA_PPB)
    dec a
    and l
    ld b,a
    ld a,c
pa_oshift:
    ld (PA_OM),a
    ld c,a
    ld a,(PA_PPB)
    sub b
    ld e,a
    ld a,c
    inc b
    jr pa_osh3
pa_osh2:
    add a,a
pa_osh3:
    djnz pa_osh2
    ld c,e
    ret
; SCREEN 3: A = mask of the pixels of byte PA_I of the row that may be
; filled (pixel 0 at bit 7); PA_I steps on. Keeps BC, DE, HL.
pa_next:
    push hl
    push de
    ld hl,(PA_I)
    inc hl
    ld (PA_I),hl
    dec hl
    ex de,hl            ; SCREEN 3: one pixel
    ld hl,(PA_Y)
    push bc
    call pa_can
    pop bc
    ld a,0
    jr z,pa_nend
    ld a,$80
pa_nend:
    pop de
    pop hl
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
    jr nz,pa_mkc
    xor a
    pop hl
    ret
pa_mkc:
    ld hl,PA_S2C+1
    cp (hl)
    jr nz,pa_mk1
    inc hl
    ld a,(hl)
    pop hl
    ret
pa_mk1:
    push bc
    ld c,a
    ld hl,(PA_BC)       ; L = border, H = fill colour
    ld b,0
    ld a,(PA_SH)
    dec a
    jr z,pa_mk57
    jp p,pa_mk6
    ld a,c              ; SCREEN 8: the byte is the pixel
    cp l
    jr z,pa_mkd
    cp h
    jr z,pa_mkd
    ld b,$80
    jr pa_mkd
pa_mk57:                ; SCREEN 5, 7: p5_cls, with the table it reads
    call p5_alt         ; (only its own loop reaches here: it is made)
    ld a,c
    call p5_cls
    ld b,a
    jr pa_mkd
pa_mk6:                 ; SCREEN 6: four pixels of 2 bits
    push de
    ld d,c
    ld b,4
pa_mkpx:
    rlc d
    rlc d
    ld a,d
    and 3
    call pa_ok
    ccf
    rl e
    djnz pa_mkpx
    ld a,e
    rlca
    rlca
    rlca
    rlca
    and $F0
    ld b,a
    pop de
pa_mkd:                 ; B = the mask of byte C; remembered when its pixels
    ld a,b              ; may all or none be filled
    or a
    jr z,pa_mknone
    ld a,(PA_FULL)
    cp b
    jr nz,pa_mkmix
    ld a,c
    ld (PA_FILL),a
    jr pa_mkr
pa_mknone:
    ld a,c
    ld (PA_NONE),a
    jr pa_mkr
pa_mkmix:
    ld a,c
    ld (PA_S2C+1),a
    ld a,b
    ld (PA_S2C+2),a
pa_mkr:
    ld a,b
    pop bc
    pop hl
    ret
#include "func\msx\func_paint2.asm"
#include "func\msx\func_paintwalk.asm"
#include "func\msx\func_paint5.asm"
#include "func\msx\func_paint8.asm"
