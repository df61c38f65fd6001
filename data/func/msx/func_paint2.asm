; PAINT's list worked on SCREEN 2 and 4, one entry after another, by whole
; pattern bytes: a row's byte is its pattern byte (row / 8) x 256 + row and 7
; + 8 x (x / 8) and the colour byte $2000 above it, so the scan keeps the
; address in HL and steps L by 8. Pixels of a byte are masks (pixel 0 at
; bit 7). Each byte is read once per entry (colour, then the pattern unless
; the colour byte's colours may both be filled) and written as soon as the
; run is known to take it, before the entry's runs are added to the list.
; Interrupts are off while an entry is scanned (on between entries and while
; runs are added). IXL = fill colour, IXH = it as foreground; IYL, IYH = the
; masks of the colour byte in PA_S2C: pixels = (pattern xor IYL) and IYH.
; A run that is exactly its entry's, with the pixels beside it inside its
; first and last bytes, gives no entry: the next rows are worked at once
; while their runs are the same (a corridor costs a few reads and writes a
; row, no list work), and an entry of one or two bytes is tried so first.
; Such a run of two bytes or more going down is worked a cell row at a time:
; the bytes of a cell's rows follow each other in VRAM, so each of its
; columns is read (edges' patterns, then colour bytes) and written with one
; address; the bytes between the edges must have both colours fillable.
#include "func\msx\func_paint.asm"
p2_paint:
    push ix
    push iy
    ld a,(GX_COL)
    ld ixl,a
    rlca
    rlca
    rlca
    rlca
    ld ixh,a
    ld a,(PA_BORDER)    ; a colour byte whose colours may both be filled:
    ld b,a              ; one colour that is neither border nor fill
    ld c,-1
p2_ok:
    inc c
    ld a,c
    cp b
    jr z,p2_ok
    cp ixl
    jr z,p2_ok
    rlca
    rlca
    rlca
    rlca
    or c
    ld (PA_S2OK),a
    ld (PA_S2C),a       ; (never compared: PA_S2OK is, first)
p2_loop:                ; take the oldest entry
    ei
    call pa_take
    jp c,p2_done
    ld b,(hl)           ; row
    inc h
    ld e,(hl)           ; first pixel
    inc h
    ld a,(hl)
    ld (PA_X2),a
    inc h
    ld a,(hl)
    rlca
    sbc a,a             ; bit 7: upwards
    or 1
    ld (PA_DY),a
    xor a
    ld (PA_SCAN),a
    ld a,e
    ld (PA_X1),a
    ld (PA_L),a
    and $F8             ; a run of one or two bytes, more than a pixel,
    ld c,a              ; that may be its row's run: tried as the row after
    ld a,(PA_X2)        ; a run just so
    cp e
    jr z,p2_entry
    and $F8
    sub c
    cp 9
    jr c,p2_nw
    ld a,(PA_DY)        ; a wider one going down: rows at once from its own
    dec a               ; when its first byte is as expected
    jr nz,p2_entry
    call p2_fit
    jr nz,p2_entry
    call p2_e0
    ld b,a
    ld a,c              ; (the pixel before it not fillable ...
    add a,a
    and b
    jr nz,p2_ewn
    ld a,c              ; ... and those from it on all)
    add a,a
    neg
    or b
    inc a
    jr nz,p2_ewn
    ld hl,PA_Y
    dec (hl)
    jp p2_quick
p2_ewn:
    ld a,b
    jr p2_got
p2_nw:
    call p2_fit
    jr nz,p2_entry
    ld a,(PA_DY)
    neg
    add a,b
    ld (PA_Y),a
    jp p2_quick
p2_entry:               ; (row B, first pixel E = PA_X1)
    call p2_e0
p2_got:                 ; (A = byte HL's fillable pixels, C the first one's bit)
    ld b,c              ; B = the first pixel's bit
    ld c,a
    and b
    jr nz,p2_first
    ld a,b              ; not fillable: the next run from it on
    add a,a
    dec a
    ld b,a
    jp p2_skip
p2_first:               ; the run through the first pixel may reach left
    ld a,c
    add a,b             ; (a carry through the pixels left of it)
    push af
    xor c
    and c
    ld (PA_T),a         ; its pixels in this byte up to the first
    pop af
    jr nc,p2_fl
    ld a,l
    cp 8
    jr c,p2_fl
    push hl
    push de
    push bc
    call p2_left
    pop bc
    pop de
    pop hl
    jr p2_fr
p2_fl:
    ld a,(PA_T)
    call p2_at
    ld (PA_L),a
p2_fr:
    ld a,(PA_T)
; The run's pixels in byte HL so far: A (its lowest bit the last seen);
; C = the byte's fillable pixels, D, E its colour and pattern. Fills the
; run's pixels of the byte and reads on to the run's end.
p2_run:
    ld b,a
    ld a,l
    and $F8
    push bc
    exx                 ; (B, C: the run's pixels and the fillable ones)
    pop bc
    ld h,a              ; H = the byte's first pixel
    ld d,b              ; D = the run's pixels so far
    ld a,b
    neg
    and d
    dec a
    ld e,a              ; E = the pixels right of the last one seen
    and c
    cp e
    jr z,p2_rall
    xor e               ; the first of those not fillable ends the run:
    ld b,$80            ; B = its bit, H its pixel
    cp $10
    jr nc,p2_rx
    rlca
    rlca
    rlca
    rlca
    ld b,$08
    inc h
    inc h
    inc h
    inc h
p2_rx:
    add a,a
    jr c,p2_rb
    srl b
    inc h
    jr p2_rx
p2_rb:
    ld a,b
    add a,a
    dec a
    ld c,a              ; C = the pixels from it on (read on from there)
    cpl
    and e
    or d
    ld d,a              ; D = the run's pixels
    dec h
    ld a,h
    ld (PA_X),a
    push bc
    ld a,d
    exx
    ld b,a
    call p2_wr
    ld a,c
    pop bc
    ld b,c
    ld c,a
    ld a,(PA_X)
    jp p2_close
p2_rall:                ; the run goes to the byte's end
    ld a,d
    or e
    exx
    ld b,a
    call p2_wr
p2_rbyte:               ; the run goes on into the next byte: those whose
    ld a,(PA_S2OK)      ; colour byte is PA_S2OK are filled as read
    ld b,a
    and 15
    or ixh
    ld e,a              ; E = it once filled
    ld a,h
    add a,$20
    ld d,a              ; D = the colour bytes' page
    ld c,$99
    set 6,h             ; (H = the patterns' page to write, while here)
p2_rfast:
    ld a,l
    add a,8
    jr c,p2_rend
    ld l,a
    out (c),l
    out (c),d
    ld a,d              ; (the read comes 29 clocks or more after the
    add a,$40           ; address)
    ex af,af'
    nop
    in a,($98)
    cp b
    jr nz,p2_rslow
    out (c),l           ; (accesses 43 clocks or more apart)
    out (c),h
    ld a,$FF
    out ($98),a
    out (c),l
    ex af,af'
    out (c),a
    ld a,e
    out ($98),a
    ld a,l
    add a,8
    jr c,p2_rend
    ld l,a
    out (c),l
    out (c),d
    ld a,d              ; (the read comes 29 clocks or more after the
    add a,$40           ; address)
    ex af,af'
    nop
    in a,($98)
    cp b
    jr nz,p2_rslow
    out (c),l           ; (accesses 43 clocks or more apart)
    out (c),h
    ld a,$FF
    out ($98),a
    out (c),l
    ex af,af'
    out (c),a
    ld a,e
    out ($98),a
    jp p2_rfast
p2_rslow:               ; another colour byte: its pattern as usual
    res 6,h
    ld d,a
    call p2_rdp
    ld c,a
    inc a
    jr nz,p2_rpart
    ld b,$FF
    call p2_wr
    jr p2_rbyte
p2_rpart:
    ld a,c
    and $80
    jp nz,p2_run
    ld b,$FF            ; the run ended with the byte before
    ld a,l
    and $F8
    dec a
    jp p2_close
p2_rend:                ; the row's end
    res 6,h
    ld b,0
    ld a,$FF
; The run PA_L .. A is filled: it goes to the list, with its part left of
; the entry's first pixel and its part past the entry's last one the other
; way; then the next run from byte HL's pixels B (C: fillable ones, D, E
; its colour and pattern) on.
p2_close:
    ld (PA_X),a
    push hl
    push de
    push bc
    ei
    ld hl,PA_X2         ; the entry's run exactly, ended inside its bytes
    cp (hl)             ; (or at the screen's sides): the row beside it
    jr nz,p2_nq         ; is worked at once, no entry
    ld a,(PA_L)
    ld hl,PA_X1
    cp (hl)
    jr nz,p2_nq
    call p2_fit
    jr nz,p2_nq
    pop bc
    pop de
    pop hl
    jp p2_quick
p2_nq:
    ld a,(PA_X1)
    ld l,a
    ld a,(PA_L)
    ld e,a
    ld d,0
    cp l
    jr nc,p2_c1
    dec l
    ld h,d
    ld a,(PA_DY)
    neg
    call pa_push
    ld a,(PA_L)
    ld e,a
    ld d,0
p2_c1:
    xor a               ; (the first run only)
    ld (PA_X1),a
    ld a,(PA_X)
    ld l,a
    ld h,d
    ld a,(PA_DY)
    call pa_push
    sbc a,a             ; kept: the pixels up to its end were seen
    inc a
    ld (PA_SCAN),a
    ld a,(PA_X2)
    ld e,a
    ld a,(PA_X)
    cp e
    jr z,p2_c2
    jr c,p2_c2
    ld l,a              ; past the entry's last pixel: that part goes back
    ld h,0
    inc e
    ld d,h
    ld a,(PA_DY)
    neg
    call pa_push
    pop bc
    pop de
    pop hl
    jp p2_loop
p2_c2:
    pop bc
    pop de
    pop hl
    ld a,(PA_MOVED)     ; a full list fills in fixed memory, maybe in this
    or a                ; byte (and a merge reads): read it again
    di
    jr z,p2_skip
    xor a
    ld (PA_MOVED),a
    call p2_rd
    ld c,a
; The first fillable pixel of byte HL's pixels B (C: the fillable ones) or
; of the bytes after it up to the entry's last pixel starts a run.
p2_skip:
    ld a,c
    and b
    jr nz,p2_found
    ld a,(PA_X2)        ; B = the last byte's address (low) with row 7
    or 7
    ld b,a
    ld a,h
    add a,$20
    ld d,a              ; D = the colour bytes' page
    ld a,(PA_S2C)
    ld e,a
p2_sk:                  ; bytes of colour byte PA_S2C without fillable pixels
    ld a,l              ; are passed by in one loop
    add a,8
    jp c,p2_loop
    ld l,a
    ld c,$99
    out (c),l
    out (c),d
    ld a,b              ; (the read comes 29 clocks or more after the
    cp l                ; address)
    jp c,p2_loop
    in a,($98)
    cp e
    jr nz,p2_sko
    out (c),l           ; (accesses 29 clocks or more apart)
    out (c),h
    ld a,r
    ld a,r
    in a,($98)
    ld c,a
    xor iyl
    and iyh
    jr z,p2_sk
    ld d,e              ; D, E = the colour byte and the pattern
    ld e,c
    ld c,a
    ld b,$FF
    jr p2_found
p2_sko:                 ; another colour byte: read as usual
    call p2_rd
    ld c,a
    ld b,$FF
    jr p2_skip
p2_found:               ; A = those pixels: the first is their top bit
    ld b,a
    inc a               ; a run to the byte's end, on into the next byte
    and b               ; before the entry's last one: taken at once
    jr nz,p2_fg
    ld a,(PA_X2)
    or 7
    sub 16
    jr c,p2_fg
    cp l
    jr c,p2_fg
    call p2_wr          ; (B = its pixels here, the byte's last ones)
    ld a,l
    or 7
    inc a
p2_fn:
    dec a
    srl b
    jr nz,p2_fn
    ld (PA_L),a
    ld a,l
    add a,8
    ld l,a
    call p2_rd
    ld c,a
    inc a
    jr z,p2_flong
    ld a,l
    and $F8
    ex af,af'           ; A' = its last pixel so far
    ld a,c
    ld b,$FF
    add a,a
    jr nc,p2_fend       ; (it ended with the byte before)
    ld b,$80            ; B = its pixels in this byte
p2_fw:
    add a,a
    jr nc,p2_fwe
    ex af,af'
    inc a
    ex af,af'
    scf
    rr b
    jr p2_fw
p2_fwe:
    call p2_wr
    ld a,b
    cpl
    ld b,a              ; B = the pixels after it
    ex af,af'
    jp p2_close
p2_fend:
    ex af,af'
    dec a
    jp p2_close
p2_flong:               ; it goes on: read on as usual
    ld b,$FF
    call p2_wr
    jp p2_rbyte
p2_fg:
    ld a,b
    ex af,af'
    ld a,l
    and $F8
    exx                 ; (B, C: the bit, its pixel)
    ld c,a
    ex af,af'
    ld b,$80
    cp $10              ; (the right half first when the left one is empty)
    jr nc,p2_fd1
    rlca
    rlca
    rlca
    rlca
    ld b,$08
    inc c
    inc c
    inc c
    inc c
p2_fd1:
    add a,a
    jr c,p2_fd2
    srl b
    inc c
    jr p2_fd1
p2_fd2:
    ld a,(PA_X2)
    cp c
    jp c,p2_loop        ; past the entry's last pixel
    ld a,c
    ld (PA_L),a
    ld a,b
    exx
    jp p2_run
p2_done:
    pop iy
    pop ix
    jp pa_done

; Row PA_Y's run is the entry's PA_X1 .. PA_X2 exactly: the rows beside it
; on are worked while theirs are too, with the masks of the first and last
; byte (the run's pixels, and those with the pixel beside it, which must
; not be fillable); a row that differs goes on as an entry, or as a run
; when its first byte is as expected. A run of one or two bytes keeps the
; masks in BC', DE' (E' = 0: one byte) and steps its address row by row;
; a wider one reads on from its first byte as usual.
p2_quick:
    ld a,(PA_X1)
    call p2_bit
    add a,a
    dec a
    ld c,a              ; C = the first byte's pixels of the run ...
    scf
    rla
    ld b,a              ; B ... and the pixel before them
    ld a,(PA_X2)
    call p2_bit
    neg
    ld e,a              ; E, D: the last byte's
    scf
    rra
    ld d,a
    ld a,(PA_X1)
    and $F8
    ld l,a
    ld a,(PA_X2)
    and $F8
    sub l
    ld (PA_T+1),a       ; PA_T+1 = the last byte's offset from the first
    push af
    ld a,(PA_Y)
    call p2_adr         ; HL = the first byte of the row filled
    pop af
    jr nz,p2_qn
    ld a,c              ; one byte: both masks in the first, E = 0
    and e
    ld c,a
    ld a,b
    and d
    ld b,a
    ld e,0
p2_qn:
    push bc
    push de
    exx
    pop de
    pop bc
    exx
    ld a,(PA_DY)        ; going down, two bytes or more whose edges'
    dec a               ; colour byte's masks are known and that are filled
    jr nz,p2_qr0        ; by setting their pixels: p2_q8 from the next row
    ld a,e
    or a
    jr z,p2_qr0
    ld a,(PA_S2C)
    ld b,a
    and 15
    cp ixl
    jr z,p2_qr0
    or ixh
    cp b
    jr nz,p2_qr0
    inc l
    ld a,l
    and 7
    jp nz,p2_q8
    dec l
    jp p2_q8n
p2_qr0:
    call p2_qz
p2_qrow:                ; HL = the first byte of the row filled
    ld a,(PA_DY)
    ld c,a
    add a,l
    ld b,a
    xor l
    and $F8
    ld l,b
    jr z,p2_qs
    ld a,c              ; into the next cell row
    add a,h
    ld h,a
    cp 24
    jp nc,p2_loop       ; off the screen
    ld a,c
    add a,a
    add a,a
    add a,a
    neg
    add a,l
    ld l,a
p2_qs:
    di
    call p2_rd
    ld c,a
    exx
    and b
    cp c
    ld a,c
    exx
    jr nz,p2_qf
    ld b,a
    call p2_wr
    exx
    ld a,e
    or a
    ld a,d
    exx
    jr z,p2_qe
    or a
    jr z,p2_qw
    ld a,l
    add a,8
    ld l,a
    call p2_rd
    ld c,a
    exx
    and d
    cp e
    ld a,e
    exx
    jr nz,p2_qx2
    ld b,a
    call p2_wr
    ld a,l
    sub 8
    ld l,a
p2_qe:
    ei
    jr p2_qrow
p2_qw:
    call p2_qy
    jp p2_rbyte
p2_qf:                  ; (A = the first byte's mask, C its fillable pixels)
    and c
    jr nz,p2_qx1
    exx                 ; none under the run: nothing to do when the last
    ld a,d              ; byte has none either
    or a
    ld a,e
    exx
    jr z,p2_qx1
    or a
    jp z,p2_loop
    ld a,l
    add a,8
    ld l,a
    call p2_rd
    exx
    and e
    exx
    jp z,p2_loop
    ld a,l
    sub 8
    ld l,a
    call p2_qy
    ld b,a
    ld a,(PA_X1)
    ld e,a
    jp p2_entry
p2_qx1:                 ; another run: on as an entry from byte HL read
    call p2_qy
    push hl
    ld a,(PA_X1)
    call p2_bit
    pop hl
    ld b,c
    ld c,a
    ld a,b
    jp p2_got
p2_qx2:                 ; it goes on past the last byte or ends in it
    call p2_qy
    jp p2_rpart
; Going down, the rows to the cell row's end at once (their bytes follow
; each other): the patterns of the first byte, of the last, then their
; colour bytes and those of the bytes between (PA_S2OK) are read while as
; expected, and the rows so far filled. An edge's rows are taken while
; their pattern is its first row's, so that one value is written to them
; all (PA_I, PA_I+1: no merge reads it meanwhile).
p2_q8:
    di
    ld a,(PA_T+1)
    add a,l
    ld (PA_T),a         ; PA_T = the last byte's address (low)
    ld a,l
    or $F8
    neg
    ld d,a              ; D = the rows
    ld b,a
    ld a,l
    out ($99),a
    ld a,h
    out ($99),a
    exx                 ; (the read comes 29 clocks or more after the
    ld a,c              ; address)
    exx
    ld e,a
    nop
    in a,($98)          ; the first byte's first row: as expected?
    ld c,a
    or e
    ld (PA_I),a
    ld a,c
    xor iyl
    and iyh
    exx
    and b
    cp c
    exx
    jp nz,p2_q8x
    dec b
    jr z,p2_q8b
p2_q8a:                 ; the rows after it
    in a,($98)
    cp c
    jr nz,p2_q8b
    djnz p2_q8a
p2_q8b:
    ld a,d
    sub b
    ld d,a
    ld b,a
    ld a,(PA_T)
    out ($99),a
    ld a,h
    out ($99),a
    exx
    ld a,e
    exx
    ld e,a
    nop
    in a,($98)          ; the second's
    ld c,a
    or e
    ld (PA_I+1),a
    ld a,c
    xor iyl
    and iyh
    exx
    and d
    cp e
    exx
    jp nz,p2_q8x
    dec b
    jr z,p2_q8d
p2_q8c:
    in a,($98)
    cp c
    jr nz,p2_q8d
    djnz p2_q8c
p2_q8d:
    ld a,d
    sub b
    ld d,a
    ld b,a
    ld a,l
    out ($99),a
    ld a,h
    add a,$20
    out ($99),a
    ld a,(PA_S2C)
    ld e,a
    nop
p2_q8e:                 ; the first byte's colours
    in a,($98)
    cp e
    jr nz,p2_q8f
    djnz p2_q8e
p2_q8f:
    ld a,d
    sub b
    jp z,p2_q8x
    ld d,a
    ld b,a
    ld a,(PA_T)
    out ($99),a
    ld a,h
    add a,$20
    out ($99),a
    ld a,h
    or $40
    ld c,a
    nop
p2_q8g:                 ; the second's
    in a,($98)
    cp e
    jr nz,p2_q8h
    djnz p2_q8g
p2_q8h:
    ld a,d
    sub b
    jp z,p2_q8x
    ld d,a              ; D = the rows as expected
    ld a,(PA_T)
    sub l
    cp 9
    jr c,p2_q8z         ; (two bytes: none between)
    ld a,(PA_S2OK)
    ld e,a
    ld c,$99
    ld a,l              ; (L steps through the bytes between; L' keeps it)
    exx
    ld l,a
    exx
    ld a,h
    add a,$20
    ld h,a
p2_q8k:                 ; the colour bytes of the bytes between
    ld a,l
    add a,8
    ld l,a
    out (c),l
    out (c),h
    ld b,d
    ld a,(PA_T)         ; (the read comes 29 clocks or more after the
    cp l                ; address)
    jr z,p2_q8w
p2_q8l:
    in a,($98)
    cp e
    jr nz,p2_q8o
    djnz p2_q8l
    jr p2_q8k
p2_q8o:
    ld a,d
    sub b
    ld d,a
    jr nz,p2_q8k
p2_q8w:
    exx
    ld a,l
    exx
    ld l,a
    ld a,h
    and $1F
    ld h,a
    ld a,d
    or a
    jp z,p2_q8x
p2_q8z:
    ld a,h
    or $40
    ld c,a              ; C = the patterns' page to write
    ld b,d
    ld a,l
    out ($99),a
    ld a,c
    out ($99),a
    ld a,(PA_I)
p2_q8i:
    out ($98),a
    nop                 ; (writes 31 clocks apart, M1 waits counted)
    djnz p2_q8i
    ld b,d
    ld a,(PA_T)
    out ($99),a
    ld a,c
    out ($99),a
    ld a,(PA_I+1)
p2_q8j:
    out ($98),a
    nop
    djnz p2_q8j
    ld a,(PA_T)
    sub l
    cp 9
    jr c,p2_q8v
    ld a,(PA_S2OK)      ; the bytes between: all pixels set, filled colours
    and 15
    or ixh
    ld e,a
    ld a,l
    exx
    ld l,a
    exx
    ld h,c
    ld c,$99
p2_q8p:
    ld a,l
    add a,8
    ld l,a
    ld a,(PA_T)
    cp l
    jr z,p2_q8q
    out (c),l
    out (c),h
    ld b,d
    ld a,$FF
p2_q8r:
    out ($98),a
    nop                 ; (writes 31 clocks apart, M1 waits counted)
    djnz p2_q8r
    out (c),l
    ld a,h
    add a,$20
    out ($99),a
    ld b,d
    ld a,e
p2_q8s:
    out ($98),a
    nop
    djnz p2_q8s
    jr p2_q8p
p2_q8q:
    exx
    ld a,l
    exx
    ld l,a
    ld a,h
    and $1F
    ld h,a
p2_q8v:
    ei
    ld a,l
    and 7
    add a,d
    cp 8
    jr nz,p2_q8m
p2_q8n:                 ; all: the next cell row
    ld a,l
    and $F8
    ld l,a
    inc h
    ld a,h
    cp 24
    jp c,p2_q8
    jp p2_loop
p2_q8x:                 ; the first row differs
    call p2_qz
    jp p2_qs
p2_q8m:                 ; row L + D differs: it and those after it as usual
    ld a,l
    add a,d
    ld l,a
    call p2_qz
    jp p2_qs
; A run wider than two bytes is read on as usual from its first byte: D' = 0.
; Keeps BC, DE, HL (PA_T+1 as p2_quick set it).
p2_qz:
    ld a,(PA_T+1)
    cp 9
    ret c
    exx
    ld d,0
    exx
    ret
; PA_Y, A = the row of byte HL. Keeps BC, DE, HL.
p2_qy:
    ld a,l
    and 7
    ld (PA_Y),a
    ld a,h
    add a,a
    add a,a
    add a,a
    push hl
    ld hl,PA_Y
    or (hl)
    ld (hl),a
    pop hl
    ret
; Zero flag set when PA_X1 .. PA_X2 starts and ends inside bytes (or at
; the screen's sides), so that the pixels beside it are in its bytes.
p2_fit:
    ld a,(PA_X1)
    and 7
    jr nz,p2_f1
    ld a,(PA_X1)
    or a
    ret nz
p2_f1:
    ld a,(PA_X2)
    cpl
    and 7
    jr nz,p2_f2
    ld a,(PA_X2)
    inc a
    ret
p2_f2:
    xor a
    ret
; Reads the first byte of entry row B, first pixel E (interrupts off): as
; p2_rd, with C = the pixel's bit, HL its pattern byte, PA_Y = B.
p2_e0:
    ld a,e
    and 7
    ld hl,p2_bits
    add a,l
    ld l,a
    jr nc,p2_bt
    inc h
p2_bt:
    ld c,(hl)
    ld a,b
    ld (PA_Y),a         ; (its high byte stays 0)
    and 7
    ld l,a
    ld a,e
    and $F8
    or l
    ld l,a
    ld a,b
    rrca
    rrca
    rrca
    and $1F
    ld h,a
    di
    jp p2_rd
; HL = the pattern byte of row A, column L (x and $F8). Keeps BC, DE.
p2_adr:
    ld h,a
    and 7
    or l
    ld l,a
    ld a,h
    rrca
    rrca
    rrca
    and $1F
    ld h,a
    ret
; A = the bit of pixel A in its byte. Changes HL.
p2_bit:
    and 7
    ld hl,p2_bits
    add a,l
    ld l,a
    jr nc,p2_bit1
    inc h
p2_bit1:
    ld a,(hl)
    ret

; The run reaches left over the first pixel of byte HL (not the row's first):
; the bytes before it that it takes are filled; PA_L = its first pixel.
p2_left:
    ld a,l
    sub 8
    ld l,a
    call p2_rd
    ld c,a
    inc a
    jr nz,p2_lpart
    ld b,$FF
    call p2_wr
    ld a,l
    cp 8
    jr nc,p2_left
    xor a
    ld (PA_L),a
    ret
p2_lpart:               ; the run takes the byte's last fillable pixels
    ld a,c
    inc a
    xor c
    and c
    jr z,p2_lnone
    ld b,a
    call p2_wr
    ld a,b
    call p2_at
    ld (PA_L),a
    ret
p2_lnone:
    ld a,l
    and $F8
    add a,8
    ld (PA_L),a
    ret

p2_bits:
    DB $80,$40,$20,$10,$08,$04,$02,$01
; A = the pixel of the top set bit of A (not 0) in byte HL. Keeps BC, DE, HL.
p2_at:
    push bc
    ld b,-1
p2_at1:
    inc b
    add a,a
    jr nc,p2_at1
    ld a,l              ; (byte x 8 + the pixel's place)
    and $F8
    or b
    pop bc
    ret

; Reads byte HL (interrupts off): D = colour byte, E = pattern, A = its
; pixels that may be filled (E unread when it is $FF by the colours).
; Keeps BC, HL.
p2_rd:
    ld a,l
    out ($99),a
    ld a,h
    add a,$20
    out ($99),a
    ld a,(PA_S2OK)      ; (the read comes 29 clocks or more after the address)
    ld e,a
    nop
    in a,($98)
    ld d,a
    cp e
    ld a,$FF
    ret z
p2_rdp:                 ; (colour byte D read: its pattern)
    ld a,l
    out ($99),a
    ld a,h
    out ($99),a
    ld a,(PA_S2C)
    cp d
    call nz,p2_new
    in a,($98)
    ld e,a
    xor iyl
    and iyh
    ret
; IYL, IYH for colour byte D; when both its colours may be filled it is
; PA_S2OK, and p2_rd returns $FF. Keeps BC, DE, HL.
p2_new:
    ld a,d
    ld (PA_S2C),a
    and 15
    call pa_ok
    sbc a,a
    cpl
    ld iyl,a            ; the background may be filled
    ld a,d
    rrca
    rrca
    rrca
    rrca
    and 15
    call pa_ok
    sbc a,a
    cpl
    ld e,a              ; ... the foreground
    or iyl
    ld iyh,a
    ld a,e
    and iyl
    ret z
    ld a,d
    ld (PA_S2OK),a
    pop af
    ld a,$FF
    ret

; Fills pixels B of byte HL (colour byte D, pattern E, fillable pixels C):
; bits set with the fill colour as foreground over the background, or
; cleared on a background of the fill colour; a colour byte that stays is
; not written. D, E, C as they are then. Keeps B, HL.
p2_wr:
    ld a,l
    out ($99),a
    ld a,h
    or $40
    out ($99),a
    ld a,d
    xor ixl
    and 15
    jr z,p2_wclr
    ld a,e
    or b
    ld e,a
    out ($98),a
    cpl                 ; (set pixels are the fill colour now)
    and c
    ld c,a
    ld a,d
    and 15
    or ixh
    cp d
    ret z
    ld d,a
    ld a,l
    out ($99),a
    ld a,h
    add a,$60
    out ($99),a
    ld a,d
    out ($98),a
    ret
p2_wclr:
    ld a,b
    cpl
    and c
    ld c,a
    ld a,b
    cpl
    and e
    ld e,a
    out ($98),a
    ret
