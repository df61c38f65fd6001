; PAINT on SCREEN 5 and 7 (two 4-bit pixels a byte, the even one in the
; high half): a loop of its own over the list, each entry taken, scanned,
; filled and pushed here with its state in registers. The read address runs
; on through the row from one byte to the next; after a push that went
; through pa_pslow (PA_MOVED) it is set again. Interrupts stay off
; but in windows between entries and rows (p5_win: their handler reads
; status register 0, the loop's polls register 2). A byte's kind (which
; of its pixels may be filled) is read from a table of 256 bytes made for
; the call's colours, the page above the ring, whose page the alternate H
; holds from row to row (the interrupt handler saves it). Cells: PA_S2C
; register 14, PA_S2A, PA_S2A+1 the address bits of row PA_Y.
; Every entry taken from the list goes the quick way first (p5_q14): its
; ends kept as byte and mask, one read over the pixels under the parent,
; the run filled and held for the next row when it is the only one there
; and goes past neither end; else the whole way from X1. Runs and gaps are
; read by whole bytes, compared with a byte known to be all fillable
; (PA_FILL) or known to be not (PA_NONE). Rows that repeat their run wait and
; go as one command (HMMV where the run is whole bytes and three rows or
; more, LMMV else; a tall wide block's odd end columns go by themselves so
; that the rest is); from the third
; such row on the fast way (p5_fast) only compares the bytes beside the
; run with those seen before and the bytes under it with the fill byte.
; When the quick way gives a row up as its run reaches past X1 or X2, the
; row goes the whole way and (SCREEN 5, the list short) the row beside its
; last run, the one reaching X2, goes on the quick way at once instead of
; as an entry (P5_CN).
#include "func\msx\func_paint.asm"
P5_NH EQU PA_X          ; 2: border, fill colour in the high half
P5_Q1 EQU PA_X1         ; 2: the quick way: the held run's first pixel (then the new one's) ...
P5_Q2 EQU PA_X2         ; 2: ... and its last, as byte and mask
P5_QD EQU PA_I          ; 2: address step from a row to the next
P5_PN EQU GX_W+40       ; 1: the quick way's rows not filled yet ...
P5_PQ EQU PA_L          ; 2: ... and their run (as P5_Q1 ...
P5_PQ2 EQU P5_Q2        ; 2: ... and P5_Q2, which holds it while they wait)
; The fast way over GX_CMD (no POINT while a run is followed from row to row):
P5_EL EQU GX_CMD+1      ; 3: the byte before the run: last value seen, mask, pixels wanted
P5_ER EQU GX_CMD+4      ; 3: ... and the one after it
P5_EB EQU GX_CMD+7      ; 1: the left one's index in the row
P5_ES EQU GX_CMD+9      ; 3: bytes of border and of another colour: $BB, $BF, $FB
P5_CN EQU PA_S2OK       ; 1: zero when the whole way's last run goes on the quick way
P5_KD EQU GX_CMD+12     ; 1: the flags of the entry taken last, whose direction PA_DY
                        ; and P5_QD still hold (bits 2-6 set: none)
; The start's run in its row (PA_Y) through pixel DE, which may be filled,
; filled here: DE = its first pixel, HL = its last, the parent of the rows
; beside it, so that neither has parts beyond it.
p5_seed:
    ld hl,(PA_BC)       ; (colours below 16: no bit crosses into H)
    add hl,hl
    add hl,hl
    add hl,hl
    add hl,hl
    ld (P5_NH),hl
    call p5_tab
    call gx_cmdwait     ; (an earlier command may still use them)
    call p5_clr
    call p5_rowc
    ld h,d
    ld l,e
    call p5_rd
    call p5_first
    push de
    call p5_run
    pop de
    push hl
    ld a,1              ; (the count of rows that p5_lm keeps)
    ld (PA_CROW+1),a
    call p5_s2
    call p5_lm          ; (DE kept)
    pop hl
    dec hl
    call p5_s0
    ei
    ret
p5_end:
    call p5_s0
    jp pa_done
; The loop's polls read status register 2, which stays selected while
; interrupts are off; their handler reads status register 0, so every
; window for them selects it first (p5_win).
p5_start:
    call p5_s2          ; (interrupts off: a window begins with a register
                        ; write, whose two halves no interrupt may part)
    xor a
    ld (P5_PN),a
    ld hl,(PA_BC)       ; F: a colour neither border nor fill
    ld a,l
p5_fc:
    inc a
    and $0F
    cp h
    jr z,p5_fc
    ld e,a
    ld a,l
    rlca
    rlca
    rlca
    rlca
    ld h,a
    or l
    ld (P5_ES),a        ; border, border
    ld a,h
    or e
    ld (P5_ES+1),a      ; border, F
    ld a,e
    rlca
    rlca
    rlca
    rlca
    or l
    ld (P5_ES+2),a      ; F, border
    ld a,$FF            ; no direction kept yet
    ld (P5_KD),a
; Takes the oldest entry: row PA_Y under PA_X1 .. PA_X2.
p5_loop:
    ld a,(P5_PN)
    or a
    call nz,p5_fln
p5_lp:                  ; (the whole way leaves no rows waiting)
    ld hl,(PA_HEAD)     ; (as pa_take, in place)
    ld a,l
    cp h
    jr z,p5_end
    inc a               ; (PA_LAST is read only while the list is long:
    ld (PA_HEAD),a      ; it is set there, see p5_put)
    call p5_win         ; (an interrupt window every entry: one may have
                        ; gone the whole way over a long row)
p5_tk:
    ld a,(PA_QB+1)      ; (the ring starts a page; L = the entry)
    ld h,a
    ld (P5_CN),a        ; (the page, not 0: 0 only after a run past an end)
p5_tk1:
    ld d,(hl)           ; the quick way first: the entry read straight into
    inc h               ; its cells (PA_X1, PA_X2 follow from them when the
    ld c,(hl)           ; row goes the whole way)
    inc h
    ld e,(hl)
    inc h
    ld b,(hl)           ; bit 7 up, bit 1 X2's bit 8, bit 0 X1's
p5_dec:                 ; (D = the row, C = X1, E = X2, B = the flags)
    ld a,d
    ld hl,(PA_CROW)     ; the engine may still fill the row
    sub l
    cp h
    call c,p5_wt
    ld a,(P5_KD)        ; the direction's cells kept from the entry before
    xor b
    cp 4
    jr nc,p5_dn
    ld a,d              ; the row's cells kept: the row before was this one
    ld hl,PA_Y          ; and the quick way went on from it to no other
    cp (hl)
    jr z,p5_rk
p5_rw:
    ld (hl),a           ; register 14 and the address bits of row D: the
    ld a,(PA_BPR)       ; row starts at (page x 256 + row) x 128 on
    or a                ; SCREEN 5, x 256 on SCREEN 7
    ld a,d
    jr z,p5_l7
    rlca                ; (SCREEN 5: the page x 2 and the row's bit 7)
    ld a,(GX_PAGE)
    adc a,a
    ld (PA_S2C),a
    ld a,d
    and $7F
    rra
    ld h,a
    sbc a,a
    and $80
    ld l,a
p5_lr:
    ld (PA_S2A),hl
p5_lq:
    rr b                ; C = X1's byte, B = the mask of its pixels from X1
    rr c                ; on; E = X2's byte, D = the mask of its pixels up
    ccf                 ; to X2
    ld a,$80
    rra
    rr b
    ld b,a
    rr e
    ld a,1
    rra
    rra
    ld d,a
    ld (P5_Q1),bc
    ld (P5_Q2),de
    jp p5_q14
p5_rk:
    ld hl,(PA_S2A)
    jr p5_lq
p5_dn:                  ; another direction, or none kept (pa_pslow changed
    ld a,b              ; the row's cells too)
    ld (P5_KD),a
    ld hl,(PA_BPR)      ; the step to the next row: BPR on, or back
    rla
    sbc a,a
    or 1
    ld (PA_DY),a
    jp p,p5_ld
    ld h,a
p5_ld:
    ld (P5_QD),hl
    ld a,d
    ld hl,PA_Y
    jr p5_rw
p5_l7:                  ; (SCREEN 7: the page x 4 and the row's bits 7, 6)
    add a,a
    ld l,a
    ld a,(GX_PAGE)
    adc a,a
    sla l
    adc a,a
    ld (PA_S2C),a
    ld a,d
    and $3F
    ld h,a
    ld l,0
    jr p5_lr
; The engine may still fill row PA_Y: waits for it. Changes AF, HL.
p5_crw:
    ld a,(PA_Y)
    ld hl,(PA_CROW)
    sub l
    cp h
    ret nc
; Waits for the engine (status register 2 selected), letting interrupts in
; meanwhile.
p5_wt:
    in a,($99)
    rra
    ret nc
    call p5_win
    jr p5_wt
p5_entry:               ; (DE = X1, as PA_X1; the row's cells set)
    call p5_crw
    xor a
    ld (PA_SCAN),a
    ld h,d
    ld l,e
    ld a,h              ; the byte before X1's and X1's read from one
    rra                 ; address (none before the row's first: its kind
    ld a,l              ; 0)
    rra
    ld c,a
    or a
    jr z,p5_e1
    dec a
p5_e1:
    call p5_open
    ld a,c
    or a
    jr z,p5_e2
    in a,($98)
p5_e2:
    ex af,af'           ; (A' = the byte before; none when X1's is the first)
    in a,($98)
    exx
    ld l,a
    ld a,(hl)
    exx
    ld b,a              ; B = X1's byte's mask
    bit 0,e
    jr z,p5_e0
    add a,a             ; X1 odd: its bit to 7, the even one's to carry
    jp p,p5_sk          ; X1 may not be filled
    jr nc,p5_ed         ; the run starts at X1
    dec de
    jr p5_eb
p5_e0:
    add a,a
    jp nc,p5_sk         ; X1 may not be filled
    jr p5_eb
p5_ew:                  ; the whole way from the quick way's X1, when X1 is
    ld a,(P5_PN)        ; odd and both pixels of its byte may be filled
    or a                ; (the rows held filled first): that byte and the
    call nz,p5_fln      ; one before it (A') are read already, the read
    call p5_qxs         ; address past X1's byte (as p5_qb leaves them), so
    ld a,(PA_BPR+1)     ; neither is read again (nor need the engine be
    ld (P5_CN),a        ; waited for: a command on this row came before the
    ld b,$C0            ; quick way read it). P5_CN 0: the run widened
    ld d,h              ; (SCREEN 5; 1 on SCREEN 7, where the last run goes
    ld e,l              ; on as an entry).
    dec de
p5_eb:                  ; DE: X1's byte's even pixel; the byte before (A'):
    ld a,e
    or d
    jr z,p5_ed          ; none
    ex af,af'
    exx                 ; (its kind)
    ld l,a
    ld a,(hl)
    exx
    add a,a
    jp p,p5_ed          ; its odd pixel may not be filled
    dec de
    jr nc,p5_ed         ; its even one may not
    dec de
    call p5_lscan       ; (the read address past X1's byte again)
p5_ed:
    ld (PA_L),de
p5_go:
    call p5_run
    jp p5_got
; The run from pixel HL (may be filled; PA_L its first), B = the mask of its
; byte, the read address at the next byte: HL = the pixel after it, B = the
; mask of that pixel's byte, the read address at the byte after that.
p5_run:
    bit 0,l
    jr nz,p5_rn
    bit 6,b
    jr nz,p5_rn
    inc hl              ; the odd pixel ends it
    ret
p5_rn:                  ; on over the bytes after HL's, eight a loop while
    ld a,h              ; there are eight more in the row (E: the byte read
    rra                 ; last)
    ld a,l
    rra
    ld e,a
p5_rne:                 ; (E = HL's byte)
    ld a,(PA_FILL)
    ld d,a
p5_rnd:                 ; (D: a byte whose pixels may all be filled)
    ld a,(PA_BPR)       ; C = the last byte's index - 8 (SCREEN 7: 256 is 0
    sub 9               ; here)
    ld c,a
p5_rt:
    ld a,e
    cp c
    jr nc,p5_rt8
    in a,($98)
    inc e
    cp d
    jr nz,p5_rx
    in a,($98)
    inc e
    cp d
    jr nz,p5_rx
    in a,($98)
    inc e
    cp d
    jr nz,p5_rx
    in a,($98)
    inc e
    cp d
    jr nz,p5_rx
    in a,($98)
    inc e
    cp d
    jr nz,p5_rx
    in a,($98)
    inc e
    cp d
    jr nz,p5_rx
    in a,($98)
    inc e
    cp d
    jr nz,p5_rx
    in a,($98)
    inc e
    cp d
    jr nz,p5_rx
    jr p5_rt
p5_rt8:                 ; (the row's last byte is C + 8)
    ld a,c
    add a,8
    sub e
    jr z,p5_rowend
    ld b,a
p5_rt9:
    in a,($98)
    inc e
    cp d
    jr nz,p5_rx
    djnz p5_rt9
p5_rowend:
    ld hl,(GX_XMAX)
    inc hl
    ret
p5_rx:                  ; byte E: another whose pixels may both be filled,
    exx                 ; or the run ends at its even pixel or before it
    ld l,a
    ld a,(hl)
    exx
    ld l,e
    ld h,0
    add hl,hl
    ld b,a
    add a,a
    ret nc
    jp m,p5_rf
    inc hl
    ret
p5_rf:
    exx                 ; (the byte, in the alternate L)
    ld a,l
    exx
    ld d,a
    ld (PA_FILL),a
    jr p5_rt
p5_qni:                 ; (as p5_qn, from the quick way's own rows)
    ld de,(P5_Q2)
    jr p5_qne
p5_qk0:                 ; the run (P5_Q1 .. BC) waits: its first row (A = 0)
    ld (P5_Q2),bc
p5_psi:                 ; (BC = P5_Q2)
    ld hl,(P5_Q1)
    ld (P5_PQ),hl
    inc a
    ld (P5_PN),a
    ld d,b              ; (BC = P5_Q2)
    ld e,c
; The next row from the quick way's own (interrupts off since register 14
; was set for it): register 14 stays as it is but after every row whose
; number ends in binary 11 (p5_qnd: an interrupt window, and a bank's last
; row, whose last byte read steps it, or past it going down) or past a bank
; going up.
p5_qne:
    ld hl,PA_Y
    ld a,(hl)
    or $FC
    inc a
    jr z,p5_qnd
    ld a,(PA_DY)
    add a,(hl)
    ld (hl),a
    ld hl,(PA_S2A)
    ld bc,(P5_QD)
    add hl,bc
    bit 6,h
    jr nz,p5_qnv
    ld (PA_S2A),hl
    ld bc,(P5_Q1)
    jp p5_q15
p5_qnv:                 ; past a bank going up, or row -1 (row 0's address
    inc a               ; starts a bank; row 211 down ends in 11)
    jp z,p5_loop
    call p5_qv
    jp p5_q16
p5_qa:                  ; (p5_q14: none before the row's first)
    ld a,l
    out ($99),a
    ld a,h
    out ($99),a
    ld a,(PA_NONE)
    ld h,a
    ld l,c
    jr p5_qb
p5_qn:                  ; (p5_qnd: DE = P5_Q2 already)
    ld de,(P5_Q2)
; The row after the entry's run (held: P5_Q1 .. P5_Q2). When its pixels under
; the run hold one run that goes on neither left of X1 nor right of X2,
; that run is filled and held again here; else the row goes the whole way.
; Bytes by their index in the row: E = X2's, L the one read last.
p5_qnd:                 ; (D = the mask of byte E up to X2)
    call p5_win         ; (an interrupt may come between the rows)
    ld a,(PA_DY)
    ld hl,PA_Y
    add a,(hl)
    ld (hl),a
    cp 212              ; (row -1 is 255 here)
    jp nc,p5_loop
    ld hl,(PA_S2A)
    ld bc,(P5_QD)
    add hl,bc
    bit 6,h
    call nz,p5_qv
p5_q16:                 ; (DE = P5_Q2)
    ld (PA_S2A),hl
    ld bc,(P5_Q1)       ; B = the mask of byte C from X1 on
p5_q14:                 ; (interrupts off since the window before)
    ld a,(PA_S2C)
    out ($99),a
    ld a,$8E
    out ($99),a
p5_q15:
    ld a,c              ; from byte C - 1, so that the pixel left of X1
    sub 1               ; needs no address of its own
    jr c,p5_qa
    or l
    out ($99),a
    ld a,h
    out ($99),a
    ld a,(PA_NONE)      ; H = a byte without pixels that may be filled
    ld h,a
    ld l,c
    in a,($98)          ; (21 clocks or more after the address)
    ex af,af'           ; A' = byte C - 1
p5_qb:
    in a,($98)
    cp h
    jr z,p5_qs2
    exx                 ; its pixels' kind
    ld l,a
    ld a,(hl)
    exx
    cp $40              ; the odd pixel alone: the run starts there, X1
    jr nz,p5_qbk        ; even or odd (as p5_qf)
    ld h,a
    ld (P5_Q1),hl
p5_qfo:
    ld a,l              ; the odd pixel: past X2 when that is the even one
    cp e                ; of this byte
    jp nz,p5_qr1
    bit 6,d
    jp z,p5_loop
    ld a,(PA_BPR)       ; X2 itself: the run held as the row before's last
    scf                 ; when the next pixel (if any) may not be filled,
    sbc a,l             ; else on as p5_qr
    jp z,p5_qre
    ld h,a
    in a,($98)
    ld c,a
    exx
    ld l,a
    ld a,(hl)
    exx
    cp $80
    jp nc,p5_qrk
p5_qfs:
    ld a,b              ; X1 that pixel too (B = its mask from p5_qb): the
    cp $40              ; same run as the row before's, one row more
    jr nz,p5_qfh
    ld a,(P5_PN)
    or a
    jr z,p5_qfh
    inc a
    ld (P5_PN),a
    jp p5_qne           ; (DE = P5_Q2 still)
p5_qfh:
    ld h,d
    ld c,e
    jp p5_qxh
p5_qbk:
    ld c,a
    and b               ; B = the mask of byte L for the pixels from X1 on:
    ld b,a              ; the first that may be filled starts the run
    jp m,p5_qme         ; X1 even and may be filled: the pixel left of it?
    jp nz,p5_ew         ; X1 odd: it and the one left of it may be filled
p5_qs2:
    ld a,e              ; B = the bytes after L up to X2's
    sub l
    jp z,p5_loop        ; none up to X2: the entry ends
    ld b,a
p5_qsl:
    inc l
    in a,($98)
    cp h
    jr nz,p5_qsx
    djnz p5_qsl
    jp p5_loop
p5_qsx:
    ld c,a
    exx                 ; (its kind)
    ld l,a
    ld a,(hl)
    exx
    or a
    jr nz,p5_qsf
    ld h,c              ; another byte without such pixels
    ld a,c
    ld (PA_NONE),a
    djnz p5_qsl
    jp p5_loop
p5_qfb:                 ; the whole way from X1 (p5_entry clears PA_SCAN;
    ld (P5_CN),a        ; A not 0)
    call p5_flush
    call p5_qx1
    ex de,hl
    jp p5_entry
p5_qsf:
    ld b,a
p5_qf:                  ; the run's first: its byte L, the mask from it on
    ld a,b              ; (in the place of X1: no pixel before it from X1
    or $40              ; on may be filled, should the row still go the
    ld h,a              ; whole way)
    ld (P5_Q1),hl
    bit 7,b
    jr nz,p5_qev
    ld b,0              ; (not X1's mask: see p5_qfs)
    jr p5_qfo
p5_qme:
    ld a,l              ; (none left of the row's first)
    or a
    jr z,p5_qf
    ex af,af'           ; its odd pixel's kind
    exx
    ld l,a
    ld a,(hl)
    exx
    and $40
    jp nz,p5_ql
    ld h,$C0            ; the run from X1 (as p5_qf)
    ld (P5_Q1),hl
p5_qev:
    bit 6,b
    jr z,p5_qx          ; the even pixel alone: byte L ends the run
p5_qr:                  ; on from byte L + 1 over bytes whose pixels may
    ld a,l              ; all be filled (before X2's byte, L is not the
    cp e                ; row's last)
    jr z,p5_qrs
p5_qr1:
    ld a,(PA_FILL)
    ld c,a
    in a,($98)          ; (the first of them without a call: most runs are
    cp c                ; short; D = X2's mask while that one ends it)
    jr nz,p5_qrd
    ld d,c
    ld a,(PA_BPR)       ; the bytes after it in the row
    scf
    sbc a,l
    dec a
    jr z,p5_qre
p5_qrl:
    call pa_run5
    jr z,p5_qre
    ld h,a
    ld a,c
p5_qrc:
    exx                 ; the other byte's kind
    ld l,a
    ld a,(hl)
    exx
    cp $C0
    jr nz,p5_qrz
p5_qrf:
    ld d,c              ; both may be filled: another such byte
    ld a,c
    ld (PA_FILL),a
    ld a,h
    dec a
    jr nz,p5_qrl
p5_qre:                 ; to the row's end: X2 must be its last pixel
    ld a,(PA_BPR)
    dec a
    cp e
    jr nz,p5_qfb
    ld bc,(P5_Q2)
    bit 6,b
    jp z,p5_qfb
    jp p5_qk
p5_qrs:                 ; (X2's byte: the row's last?)
    ld a,(PA_BPR)
    scf
    sbc a,l
    jr nz,p5_qr1
    jr p5_qre
p5_qrn:                 ; (the bytes from L + 1 on)
    ld a,(PA_BPR)
    scf
    sbc a,l
    ld h,a
    jr p5_qrf
p5_qrz:
    ld b,a
    ld a,(PA_BPR)
    sub h
    ld l,a
    ld a,(P5_Q2+1)      ; (D = X2's mask again)
    ld d,a
    jr p5_qx
p5_qrd:                 ; byte L + 1: its kind
    ld c,a
    exx
    ld l,a
    ld a,(hl)
    exx
p5_qrk:
    cp $C0
    jr z,p5_qrn
    inc l
    ld b,a
p5_qx:                  ; byte L ends the run (B: its mask); D = X2's mask
    ld a,l              ; the run's last pixel: L's even one, or the odd
    bit 7,b             ; one of L - 1
    jr z,p5_qxo
    ld h,$80
    ld c,a
    cp e                ; within X2?
    jr c,p5_qx2
    jp nz,p5_qxp
    ld b,h              ; in X2's byte: held (its odd pixel may not be
    jr p5_qk            ; filled)
p5_qxo:
    dec a
    ld h,$C0
    ld c,a
    cp e
    jr c,p5_qx2
    jp nz,p5_qp
    bit 6,d             ; in X2's byte: held when X2 is its odd pixel, the
    jp z,p5_qp1         ; same last pixel as the row before's
p5_qxh:
    ld b,h
    ld a,(P5_PN)
    or a
    jp z,p5_psi
    jr p5_qk2
p5_qx2:
    ld a,h              ; A' = the mask of the run's last pixel, C its byte
    ex af,af'
    ld a,l              ; no pixel after the run up to X2 may be filled:
    cp e                ; the odd one of byte L after its even one, then
    jr nc,p5_qj         ; bytes L + 1 .. E
    bit 6,b
    jp nz,p5_qh
    ld a,(PA_NONE)
    ld h,a
p5_qt:
    inc l
    in a,($98)
    cp h
    jr z,p5_qt2
    call p5_cls
    ld b,a
    ld a,l
    cp e
    ld a,b
    jr nz,p5_qt1
    and d
p5_qt1:
    or a
    jp nz,p5_qg
p5_qt2:
    ld a,l
    cp e
    jr nz,p5_qt
    jr p5_qok
p5_qj:
    jr nz,p5_qok        ; (byte L past X2's)
    ld a,b
    and $40
    and d
    jp nz,p5_qh
p5_qok:                 ; hold the run: its last pixel C, B
    ex af,af'
    ld b,a
p5_qk:                  ; the same run as the row before: one row more to
    ld a,(P5_PN)        ; fill, else those rows are filled and this one
    or a                ; waits
    jp z,p5_qk0
    ld hl,(P5_PQ2)
    sbc hl,bc           ; (carry clear)
    jr nz,p5_pnw
p5_qk2:                 ; (carry clear)
    ld hl,(P5_Q1)
    ld de,(P5_PQ)
    sbc hl,de
    jr nz,p5_pnw
    ld hl,P5_PN
    inc (hl)
    ld a,c              ; (narrow runs seldom stay: no fast way for them)
    sub e
    cp 2
    ex de,hl
    ld d,b              ; (DE = P5_Q2)
    ld e,c
    jp c,p5_qne
    jp p5_fset
p5_pnw:                 ; (A = P5_PN)
    dec a
    jr nz,p5_pnm
    ld hl,PA_DY         ; one row held (PA_Y - PA_DY): its run filled as
    ld a,(PA_Y)         ; p5_lm fills one, straight from its byte and mask
    sub (hl)
    ld (PA_CROW),a
    ld hl,(P5_PQ2)      ; (the pixel after its last)
    sla h
    sla h
    adc hl,hl
    inc hl
    ld (P5_Q2),bc       ; this row's run held in its place (P5_PN stays 1)
    ex de,hl
    ld hl,(P5_Q1)
    ld bc,(P5_PQ)
    ld (P5_PQ),hl
    ld a,b              ; (its first pixel)
    cpl
    rla
    ld h,0
    ld l,c
    adc hl,hl
    ex de,hl
    ld bc,$0180         ; (carry clear)
    call p5_cn2
    ld de,(P5_Q2)
    jp p5_qne
p5_pnm:
    inc a
    push bc
    call p5_fln
    pop bc
    xor a
    jp p5_qk0
; Fills the quick way's rows not filled yet (run P5_PQ in the P5_PN rows
; before row PA_Y) with one command. Interrupts off after it.
p5_fup:
    inc a
    jr p5_fl
p5_flush:
    ld a,(P5_PN)
    or a
    ret z
p5_fln:                 ; (A = P5_PN, not 0)
    ld b,a
    xor a
    ld (P5_PN),a
    ld a,(PA_DY)        ; the top row: PA_Y - N going down, PA_Y + 1 up
    or a
    ld a,(PA_Y)
    jp m,p5_fup
    sub b
p5_fl:                  ; (A = the top row, B rows: the rows the engine
    ld c,a              ; may still fill, for every command here)
    ld (PA_CROW),bc
    ld hl,(P5_PQ)       ; the first pixel: byte L's even one, or its odd one
    ld a,h              ; under mask $40
    cpl
    rla
    ld h,0
    adc hl,hl
    ex de,hl
    ld hl,(P5_PQ2)      ; after the last: byte L's odd one under mask $80,
    sla h               ; else the next byte's even one
    sla h
    adc hl,hl
    inc hl
p5_mc:                  ; (B rows from row PA_CROW down)
    ld a,2              ; one or two rows: LMMV (as p5_lm)
    cp b
    ld c,$80
    jr nc,p5_cn2
    ld a,e
    or l
    rra
    jr nc,p5_mh         ; whole bytes
    push hl             ; rows of a long run: its odd ends go by themselves,
                        ; the rest as HMMV
    or a
    sbc hl,de
    ld a,h
    or a
    jr nz,p5_ml0
    ld a,l
    cp 64
p5_ml0:
    pop hl
p5_ml:
    jp c,p5_lmmvr
    bit 0,e
    jr z,p5_ml1
    push hl
    ld h,d
    ld l,e
    inc hl
    call p5_lmmvr       ; (keeps B, DE)
    pop hl
    inc de
p5_ml1:
    bit 0,l
    jr z,p5_mh
    dec hl
    push hl
    push de
    ld d,h
    ld e,l
    inc hl
    call p5_lmmvr
    pop de
    pop hl
p5_mh:                  ; (carry clear)
    ld c,$C0
    jr p5_cn2
p5_lmmvr:               ; (the row and the count set)
    ld c,$80
    or a
    jr p5_cn2
; LMMV (C = $80) or HMMV (C = $C0) of pixels DE .. HL - 1 of B rows from
; row A down (registers 36-43 in one go, then the command) once the engine
; is free; the colour and argument registers stay as pa_clra set them (the
; SCREEN 5-8 loops and pa_fillrun). Keeps DE; interrupts off, status
; register 0 after (p5_cn2: status register 2 selected and kept).
p5_cmd:
    ld (PA_CROW),a
    ld a,b
    ld (PA_CROW+1),a
    call p5_s2
    or a
    call p5_cn2
; Status register 0 again, interrupts as they were. Changes A.
p5_s0:
    xor a
    out ($99),a
    ld a,$8F
    out ($99),a
    ret
; An interrupt window (status register 0 while it is open), then as p5_s2.
p5_win:
    xor a
    out ($99),a
    ld a,$8F
    out ($99),a
    ei
; Status register 2 for the loop's polls, interrupts off. Changes A.
p5_s2:
    ld a,2
    di
    out ($99),a
    ld a,$8F
    out ($99),a
    ret
; Fills pixels DE .. HL - 1 of row PA_Y by LMMV (one row: the engine is
; through with it before the loop's next command, HMMV would gain nothing).
; The count of rows the engine may still fill stays the command's before
; (one or more): a row after this one may wait for nothing. Keeps DE.
p5_lm:
    ld a,(PA_Y)
    ld bc,$0180
    or a
    ld (PA_CROW),a
p5_cn2:
    sbc hl,de
p5_cw:                  ; once the engine is free
    in a,($99)
    rra
    jr c,p5_cw
    ld a,36
    out ($99),a
    ld a,$91
    out ($99),a
    ld a,e
    out ($9B),a
    ld a,d
    out ($9B),a
    ld a,(PA_CROW)
    out ($9B),a
    ld a,(GX_PAGE)
    out ($9B),a
    ld a,l
    out ($9B),a
    ld a,h
    out ($9B),a
    ld a,b
    out ($9B),a
    xor a
    out ($9B),a
    ld a,c
    out ($99),a
    ld a,$AE
    out ($99),a
    ret
; As pa_push; after one through pa_pslow (whose fills in fixed memory set
; the colour register and use the alternate set) the colour, argument and
; the table's page are set again, and P5_KD cleared.
p5_push:
    ld b,a              ; (pa_pslow may let interrupts in)
    call p5_s0
    ld a,b
    call pa_push
    call p5_s2
    push af
    ld a,(PA_MOVED)     ; (1 from pa_pslow; $FE once mended here: still
    dec a               ; nonzero for p5_more)
    jr nz,p5_pu1
    ld a,$FE            ; (P5_QD and the row's cells changed: none kept)
    ld (PA_MOVED),a
    ld (P5_KD),a
    call p5_alt
    call p5_clr
p5_pu1:
    pop af
    ret
; The engine's colour (register 44: the fill colour in both halves, which
; LMMV takes the low one of) and argument (45: 0) for p5_cmd. Keeps BC, DE,
; HL; interrupts off.
p5_clr:
    push hl
    ld hl,PA_BC+1
    ld a,(P5_NH+1)
    or (hl)
    pop hl
    jp pa_clra
; On past pixel HL (not to be filled; B = the mask of its byte, the read
; address past it) to the next run up to X2 (its first pixel PA_L).
p5_sk:
    ld a,h              ; E: the byte read last
    rra
    ld a,l
    rra
    ld e,a
    jr c,p5_snb         ; HL odd
    bit 6,b
    jr z,p5_snb
    inc hl              ; the odd pixel
    jr p5_sodd
p5_snb:                 ; the bytes after HL's up to X2's (few, as a rule:
    ld hl,(PA_X2)       ; one at a time)
    ld a,h
    rra
    ld a,l
    rra
    sub e
    jp z,p5_loop
    ld b,a
    ld a,(PA_NONE)
    ld d,a
p5_sl:
    in a,($98)
    inc e
    cp d
    jr nz,p5_sx
    djnz p5_sl
    jp p5_loop
p5_sx:
    ld c,a
    exx
    ld l,a
    ld a,(hl)
    exx
    or a
    jr nz,p5_sp
    ld d,c              ; another byte without such pixels
    ld a,c
    ld (PA_NONE),a
    djnz p5_sl
    jp p5_loop
p5_sp:                  ; byte E has one (B = 1: E is X2's byte)
    ld l,e
    ld h,0
    add hl,hl
    add a,a             ; (its even pixel's bit to carry)
    jr nc,p5_sod1
    ld (PA_L),hl        ; the even pixel (within X2, as its byte is)
    inc hl
    ld b,$80
    jp p,p5_gr          ; alone
    ld d,c              ; with the odd one: on from byte E + 1, the byte
    call p5_rnd         ; itself known to be all fillable
    jr p5_gr
p5_sbo:
    call p5_rne
    jr p5_gr
p5_sod1:                ; the odd pixel: past X2 when E is its byte and X2
    inc hl              ; is even
    djnz p5_sod2
    ld a,(PA_X2)
    rra
    jp nc,p5_loop
p5_sod2:
    ld (PA_L),hl
    jr p5_sbo
p5_sodd:                ; the odd pixel HL, when within X2
    ld de,(PA_X2)
    ex de,hl
    or a
    sbc hl,de
    ex de,hl
    jp c,p5_loop
    ld (PA_L),hl
p5_gn:                  ; a later run (right of X1): as p5_got
    call p5_run
p5_gr:
    push bc
    push hl
    ld de,(PA_L)
    call p5_lm
p5_lno:
    pop hl
    ld de,(PA_X2)       ; X - 1 - X2
    scf
    sbc hl,de
    jr nc,p5_lnk        ; it reaches X2: the row's last
    add hl,de
    call p5_put
    pop bc
    inc hl
    jp nc,p5_sk
p5_more:                ; a push moved the address: HL's byte read again
    xor a
    ld (PA_MOVED),a
    call p5_rowc
    call p5_rd
    jp p5_sk
; Fills PA_L .. HL - 1 (the row's first run: it may begin left of X1, and
; that part goes back) and makes its entry; then on past HL (B = the mask
; of its byte) for the next run under the parent.
p5_got:
    push bc
    push hl
    ld de,(PA_L)
    call p5_lm          ; (DE = PA_L kept)
    ld hl,(PA_X1)       ; the part left of X1 goes back: L .. X1 - 2
    scf                 ; (pixel X1 - 1 of the parent's row is not to be
    sbc hl,de           ; filled: every entry here is a whole run, or the
    jr c,p5_lno         ; part of one beside a run)
    jr z,p5_lno
    add hl,de
    dec hl
    ld a,(PA_DY)
    neg
    call p5_push
    ld a,(PA_MOVED)
    or a
    jr z,p5_lno
    call p5_rowc        ; it moved the address: X's byte read again
    pop hl
    pop bc
    call p5_rd
    push bc
    push hl
    jp p5_lno
p5_lnk:                 ; (HL = X - 1 - X2, DE = X2)
    pop bc
    ld a,(P5_CN)
    or a
    jr nz,p5_cend
; The run reaches X2, the last under the parent: its entry is not made, the
; row beside it goes on the quick way at once.
p5_cont:
    ld bc,(PA_HEAD)     ; only on SCREEN 5 while the list holds fewer than
    ld a,b              ; 128 entries (the low byte of PA_BPR: 128 there,
    sub c               ; 0 on SCREEN 7): else the area's front grows
    ld bc,(PA_BPR)      ; past the list
    cp c
    jr nc,p5_cend
p5_cgo:                 ; (P5_CN stays 0 on the quick way's rows, set again
    ld a,l              ; where they go the whole way unwidened) a part
                        ; past X2 (X - 1 - X2 two or more)?
    and $FE
    or h
    add hl,de           ; (no carry; zero flag kept)
    call nz,p5_past
p5_cn1:                 ; the run's last pixel as P5_Q2 ...
    srl h
    rr l
    ld a,1
    rra
    rra
    ld h,a
    ld (P5_Q2),hl
    ex de,hl            ; (DE = P5_Q2 for p5_qnd)
    ld hl,(PA_L)        ; ... and its first as P5_Q1
    srl h
    rr l
    ccf
    ld a,$80
    rra
    ld h,a
    ld (P5_Q1),hl
    ld a,(PA_MOVED)     ; (P5_QD is the entry's still, PA_SCAN 0: with the
    or a                ; list this short no push has gone through pa_pslow
    jp z,p5_qne         ; since the entry was taken, nor p5_cslow since the
                        ; row began; register 14 is the row's, as on the
                        ; quick way's own rows: interrupts stayed off since
                        ; it was set)
    xor a               ; a push through pa_pslow: the row's cells again,
    ld (PA_MOVED),a     ; and the engine may fill any row
    call p5_rowc
    call p5_wt
    jp p5_qn
p5_cend:                ; the last run's entry (HL = X - 1 - X2, DE = X2);
    ld a,h              ; the part past X2, X2 + 2 .. X - 1, goes back
    or l
    push af
    add hl,de
    call p5_put
    pop af              ; (no carry)
    call nz,p5_pastx
    jp p5_lp
; The part of the run ending at HL past X2 (DE), X2 + 2 .. HL, goes back
; (carry clear on entry). Keeps HL.
p5_pastx:
    ld de,(PA_X2)
p5_past:
    inc de
    inc de
    sbc hl,de
    add hl,de           ; (carry as the difference's)
    ret c
    push hl
    ld a,(PA_DY)
    neg
    call p5_push
    pop hl
    ret
; The entry of run PA_L .. HL in the row beside: as pa_push, in place
; while the list is not long. PA_SCAN (the pixels up to its end were seen)
; is set only by p5_cslow: merges, its only readers, come once the list is
; long, and without it they look at the parent's gap again, which the scan
; found with no pixel to fill. The newest entry (PA_LAST) is read only by
; pushes to a long list: the entry that makes it long goes through pa_push,
; which sets it, and the list only shortens until the next push. Carry when
; the address moved (PA_MOVED). Keeps HL.
p5_put:
    ld de,(PA_HEAD)     ; (E head, D tail)
    ld a,d
    sub e
    cp PA_MLEN-1
    jr nc,p5_cslow
    ld e,d
    ld a,(PA_QB+1)      ; (the ring starts a page)
    ld d,a
    ld bc,(PA_DY)       ; C = the direction, B = PA_L's low byte
    ld a,(PA_Y)
    add a,c
    cp 212              ; (row -1 is 255): off the screen, not kept
    jr nc,p5_cnk
    ex de,hl            ; (DE = the run's last pixel)
    ld (hl),a
    inc h
    ld (hl),b
    inc h
    ld (hl),e
    inc h
    ld a,(PA_L+1)       ; bit 7 up (the direction's), bit 1 X2's bit 8,
    add a,d             ; bit 0 X1's
    add a,d
    xor c
    and $7F             ; (no carry)
    xor c
    ld (hl),a
    inc l
    ld a,l
    ld (PA_TAIL),a
    ex de,hl
    ret
p5_cslow:
    push hl
    ld de,(PA_L)
    ld a,(PA_DY)
    call p5_push
    pop hl
    sbc a,a
    inc a
    jr p5_cset
p5_cnk:
    xor a
p5_cset:
    ld (PA_SCAN),a
    ld a,(PA_MOVED)
    add a,$FF
    ret
; DE = the first pixel of the run through pixel DE, which may be filled
; (B = the mask of its byte, read last). Keeps B, HL.
p5_first:
    bit 0,e
    jr z,p5_lscan
    bit 7,b             ; odd: the even one of its byte may not be filled
    ret z
    dec de
; DE = the first pixel of the run through even pixel DE (which may be
; filled): the bytes before it, up to 4 at a time, are read from one
; address (the last one not all of whose pixels may be filled: A').
; Then on from the byte after HL's again. Keeps B, HL.
p5_lscan:
    push bc
    push hl
p5_ls:
    ld a,d
    or e
    jr z,p5_lsx         ; the row's start
    ld h,4
    ld a,d
    rra
    ld a,e
    rra
    ld l,a              ; L = its byte
    sub h
    jr nc,p5_ls1
    xor a
p5_ls1:
    ld h,a              ; H = the first byte read
    di                  ; (register 14 again: a read of the row's last byte
    ld a,(PA_S2C)       ; steps it when that ends a 16 KB bank)
    out ($99),a
    ld a,$8E
    out ($99),a
    ld a,(PA_S2A)
    or h
    out ($99),a
    ld a,(PA_S2A+1)
    out ($99),a
    ld a,l
    sub h
    ld b,a              ; B = the bytes up to L
    ld c,$98
    ld a,(PA_FILL)
    ld d,a
    ld e,0              ; E: L - E is the last other byte (0: none)
p5_lsr:
    in a,(c)
    cp d
    jr z,p5_lsf
    exx                 ; (its kind)
    ld l,a
    ld a,(hl)
    exx
    cp $C0
    jr z,p5_lsf
    ld e,b
    ex af,af'
p5_lsf:
    djnz p5_lsr
    ld a,e
    or a
    jr nz,p5_lsd
    ld l,h              ; all: on from byte H
    ld h,a
    add hl,hl
    ex de,hl
    jr p5_ls
p5_lsd:                 ; the run starts after that byte's even pixel,
    ld a,l              ; or at its odd one
    sub e
    ld l,a
    ld h,0
    add hl,hl
    inc hl
    ex af,af'
    bit 6,a
    jr nz,p5_lse
    inc hl
p5_lse:
    ex de,hl
p5_lsx:
    pop hl
    pop bc
    ld a,h
    rra
    ld a,l
    rra
    inc a
    jr p5_open
; Register 14 and the address bits of row PA_Y: the row starts at (page x
; 256 + row) x 256 on SCREEN 7, x 128 on SCREEN 5. Keeps BC, DE, HL.
p5_rowc:
    push hl
    ld hl,(PA_Y)
    call p5_rowl
    pop hl
    ret
p5_rowl:                ; (row L; changes AF, HL)
    ld a,(GX_PAGE)
    ld h,a
    ld a,(PA_BPR)       ; A = address bits 7-0: 0 on SCREEN 7
    or a
    jr z,p5_row7
    xor a
    srl h
    rr l
    rra
p5_row7:
    ld (PA_S2A),a
    ld a,l
    and $3F
    ld (PA_S2A+1),a
    add hl,hl
    add hl,hl
    ld a,h
    ld (PA_S2C),a
    ret
; Reads pixel HL's byte of row PA_Y as p5_open: A, B = its mask. Keeps DE, HL.
p5_rd:
    ld a,h
    rra
    ld a,l
    rra
    call p5_open
    nop                 ; (the read comes 21 clocks or more after the address)
    in a,($98)
    exx                 ; (its kind)
    ld l,a
    ld a,(hl)
    exx
    ld b,a
    ret
; Reads on from byte A of row PA_Y: interrupts off. Keeps BC, DE, HL.
p5_open:
    push bc
    ld b,a
    di
    ld a,(PA_S2C)
    out ($99),a
    ld a,$8E
    out ($99),a
    ld a,(PA_S2A)
    or b
    out ($99),a
    ld a,(PA_S2A+1)
    out ($99),a
    pop bc
    ret
; A = the kind of byte A: bit 7 when its even pixel may be filled, bit 6
; its odd one, from the table (the alternate H its page). Keeps BC, DE, HL
; (interrupts off: the alternate set is PAINT's).
p5_cls:
    exx
    ld l,a
    ld a,(hl)
    exx
    ret
; The table's page into the alternate H.
p5_alt:
    ld a,(PA_QB+1)
    add a,4
    exx
    ld h,a
    exx
    ret
; The table of byte kinds, the page above the ring: bit 7 when a byte's
; even pixel may be filled, bit 6 its odd one. Its page into the alternate
; H. Interrupts off.
p5_tab:
    ld hl,(PA_QB)       ; (L = 0)
    ld a,h
    add a,5
    ld h,a              ; (the page after it)
    di
    ld (PA_I),sp
    ld sp,hl
    ld hl,$C0C0
    ld b,16
p5_tb:
    push hl
    push hl
    push hl
    push hl
    push hl
    push hl
    push hl
    push hl
    djnz p5_tb
    ld sp,(PA_I)
    call p5_alt
    ld h,a
    ld a,(PA_BC)        ; the even pixel the border or fill colour
    call p5_tr
    ld a,(PA_BC+1)
    call p5_tr
    ld a,(PA_BC)        ; the odd one
    call p5_tc
    ld a,(PA_BC+1)
p5_tc:
    ld l,a
    ld b,16
p5_tc1:
    res 6,(hl)
    ld a,l
    add a,16
    ld l,a
    djnz p5_tc1
    ret
p5_tr:
    rlca
    rlca
    rlca
    rlca
    ld l,a
    ld b,16
p5_tr1:
    res 7,(hl)
    inc l
    djnz p5_tr1
    ret
; PA_X2, PA_X1 (HL) from P5_Q2, P5_Q1 and PA_SCAN 0 (A): the quick way's
; row goes on as the whole way's. p5_qx1 leaves PA_SCAN.
; Keeps BC, DE.
p5_qxs:
    xor a
    ld (PA_SCAN),a
p5_qx1:
    ld hl,(P5_Q2)       ; (the last pixel of byte L up to mask H: $80 or
    sla h               ; $C0, so that H ends 0)
    sla h
    adc hl,hl
    ld (PA_X2),hl
    ld hl,(P5_Q1)       ; (the first pixel from byte L on under mask H)
    ld a,h
    cpl
    rla
    ld h,0
    adc hl,hl
    ld (PA_X1),hl
    xor a
    ret
p5_ql:                  ; X1 even, and the pixel left of it may be filled:
    xor a               ; (P5_CN: the run widened)
    ld (P5_CN),a
    ld b,c              ; the run's first found leftwards, then the whole way
    push bc             ; on from X1 (B: the mask of its byte, the read
    push hl             ; address past it)
    call p5_flush
    call p5_crw
    call p5_qxs
    pop hl
    ld h,a
    add hl,hl
    pop bc
    ld d,h
    ld e,l
    call p5_lscan       ; (interrupts off again)
    ld (PA_L),de
    jp p5_go
p5_qxp:                 ; (p5_qx: the even pixel of byte C past X2's ends
    dec a               ; the run) the pixel after X2 when X2 is byte C -
    cp e                ; 1's odd one
    jr nz,p5_qp
    bit 6,d
    jr nz,p5_qp1
p5_qp:                  ; the run goes past X2 ...
    ld d,b
    ld b,h
p5_qpw:
    xor a               ; (P5_CN: the run widened)
    ld (P5_CN),a
    jr p5_qg3
p5_qp1:                 ; ... by the one pixel after X2 alone (no part of
    ld d,b              ; it goes back): held, as the whole way would fill
    ld b,h              ; the row and go on with it on the quick way at
    ld hl,(PA_HEAD)     ; once (SCREEN 5, the list short: as p5_cont)
    ld a,h
    sub l
    ld hl,PA_BPR
    cp (hl)
    jr nc,p5_qpw
    jp p5_qk
p5_qh:                  ; ... or another run follows up to X2: this one
    ld d,b              ; (P5_Q1 .. C, A') is whole and goes as one the
    jr p5_qg1           ; whole way found, on from the byte after it (B: its
p5_qg:                  ; mask, the read address past it; here read again)
    ld d,0
p5_qg1:
    ex af,af'
    ld b,a
    ld (P5_CN),a        ; (not 0)
p5_qg3:
    push de
    push bc
    ld a,(P5_PN)        ; held rows filled (as p5_flush): their command
    or a                ; leaves this row out
    jr z,p5_qgw
    call p5_fln
    jr p5_qg2
p5_qgw:
    ld a,(PA_Y)         ; (as p5_crw: a wait turns interrupts on, so the
    ld hl,PA_CROW       ; row is read again then)
    sub (hl)
    inc hl
    cp (hl)
    jr nc,p5_qg2
    call p5_wt
    pop hl
    pop de
    ld d,0
    push de
    push hl
p5_qg2:
    pop hl              ; (the last pixel of byte L up to mask H: $80 or
    sla h               ; $C0)
    sla h
    adc hl,hl
    inc hl
    pop bc
    ex de,hl            ; as p5_qxs, but the run's first to PA_L alone (the
    ld hl,(P5_Q1)       ; whole way reads PA_X1 only for the row's first
    ld a,h              ; run, which this one is not)
    cpl
    rla
    ld h,0
    adc hl,hl
    ld (PA_L),hl
    ld hl,(P5_Q2)
    sla h
    sla h
    adc hl,hl
    ld (PA_X2),hl
    ex de,hl
    xor a
    ld (PA_SCAN),a
    or b
    jp nz,p5_gr
    call p5_rd
    jp p5_gr
p5_qv:                  ; past a 16 KB bound: register 14 steps
    ld a,h
    and $3F
    ld h,a
    ld a,(PA_DY)
    push hl
    ld hl,PA_S2C
    add a,(hl)
    ld (hl),a
    pop hl
    ret
; The fast way: the row holds the same run as the row before when the byte
; before it and the one after it are those seen then (or hold the same kind
; of pixels) and the bytes between are all the fill byte; else the quick way.
; Its rows step here (as p5_qn); D = the fill byte, E = the bytes between
; the two beside the run, from row to row.
p5_fq:
    ld a,(PA_DY)
    ld hl,PA_Y
    add a,(hl)
    ld (hl),a
    cp 212
    jp nc,p5_loop
    and 3               ; (an interrupt window every fourth row)
    call z,p5_win
    ld hl,(PA_S2A)
    ld bc,(P5_QD)
    add hl,bc
    bit 6,h
    call nz,p5_qv
p5_fast:
    ld (PA_S2A),hl
    ld a,(PA_S2C)
    di
    out ($99),a
    ld a,$8E
    out ($99),a
    ld a,(P5_EB)
    or l
    out ($99),a
    ld a,h
    out ($99),a
    ld hl,P5_EL
    nop                 ; (the read 21 clocks or more after the address)
    nop
    in a,($98)
    cp (hl)
    call nz,p5_fedge
    ld a,e
    or a
    call nz,pa_run5
    jr nz,p5_ffail
    ld hl,P5_ER
    in a,($98)
    cp (hl)
    call nz,p5_fedge
    ld hl,P5_PN         ; the same run again: one row more to fill
    inc (hl)
    jp p5_fq
; Byte A (HL: its cells) not the one seen last: kept when its pixels are of
; the kind wanted, else the quick way takes the row.
p5_fedge:
    ld b,a
    call p5_cls
    inc hl
    and (hl)
    inc hl
    cp (hl)
    jr nz,p5_fno
    dec hl
    dec hl
    ld (hl),b
    ret
p5_fno:
    pop af
p5_ffail:
    ld hl,(PA_S2A)
    ld de,(P5_Q2)
    jp p5_q16
; The fast way's cells for the run HL (as P5_Q1) .. BC (as P5_Q2), then its
; rows; none when the run starts or ends the row (the quick way's rows on).
p5_fset:
    ld d,l              ; X1 odd: its byte, with the even pixel not to be
    ld bc,$40C0         ; filled, the odd one to be
    ld a,(P5_ES+1)
    bit 7,h
    jr z,p5_fs1
    ld a,l              ; X1 even: the byte before, its odd pixel not
    or a
    jp z,p5_qni
    dec d
    ld bc,$0040
    ld a,(P5_ES)
p5_fs1:
    ld hl,P5_EL
    ld (hl),a
    inc hl
    ld (hl),c
    inc hl
    ld (hl),b
    ld bc,(P5_Q2)
    ld e,c              ; X2 even: its byte, the even pixel to be filled,
    ld a,(P5_ES+2)      ; the odd one not
    ld hl,$80C0
    bit 6,b
    jr z,p5_fs2
    inc e               ; X2 odd: the byte after, its even pixel not
    ld a,(PA_BPR)
    cp e
    jp z,p5_qni
    ld a,(P5_ES)
    ld hl,$0080
p5_fs2:
    ld (P5_ER),a
    ld (P5_ER+1),hl
    ld a,d
    ld (P5_EB),a
    cpl                 ; E - D - 1 between
    add a,e
    ld e,a
    ld a,(PA_FILL)
    ld d,a
    jp p5_fq
