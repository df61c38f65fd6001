; PAINT on SCREEN 8 (a byte a pixel, 256 pixels a row: a pixel's x is its
; byte in the row and fits in 8 bits): a loop of its own over the list.
; An entry's row is read from one address, the pixel left of X1 first; a
; run's ends are found by comparing whole bytes with a byte known to be
; fillable (PA_FILL), the gaps between runs with one known not to be
; (PA_NONE), four reads a loop (pa_run5). Each run is filled by one HMMV,
; which the engine carries out while the row is read on.
; A run within its parent's pixels keeps its entry back (held); when no
; other run follows in the row, that entry is scanned next at once instead
; of going through the list. A held run that is its parent's pixels
; exactly, and narrow, is not filled yet: the rows that repeat it are
; filled by one command when it changes, or before an entry is taken.
; Interrupts stay off from a row's first read to its end (pushes that went
; through pa_pslow let them in once: the row is then read again from its
; address); the alternate C, B hold the border and fill colours meanwhile.
#include "func\msx\func_paint.asm"
P8_HF EQU PA_S2OK       ; 1: nonzero when a run's entry is held: its flags
P8_H EQU PA_X           ; 2: the held run's last and first pixel
P8_PN EQU GX_W+40       ; 1: rows waiting to be filled ...
P8_P EQU PA_L           ; 2: ... their run's last and first pixel ...
P8_PY EQU PA_BPP        ; 1: ... and the last of those rows
P8_EF EQU PA_X1+1       ; 1: the entry's flags: bit 6 set when it was added
                        ; here (see p8_back), bit 5 when its run was its
                        ; parent's pixels exactly (see p8_gx)
P8_WIDE EQU 64          ; pixels from which a held run is filled at once
p8_start:
    call pa_clr
    xor a
    ld (P8_HF),a
    ld (P8_PN),a
    ld (PA_SCAN),a      ; (stays 0: a merge reads the parent row's gap)
    ld a,(GX_PAGE)      ; (the alternate H: page x 4, for register 14)
    add a,a
    add a,a
    exx
    ld h,a
    ld bc,(PA_BC)
    exx
p8_nx:                  ; (rows wait only while a held run repeats: see
    ld a,(P8_PN)        ; p8_next)
    or a
    call nz,p8_flush
; Takes the oldest entry: row PA_Y under PA_X1 .. PA_X2.
p8_loop:
    ei
    ld hl,(PA_HEAD)     ; (L head, H tail: the list is empty when equal)
    ld a,l
    cp h
    jp z,pa_done
    inc l               ; (the newest entry leaves only with the list
    ld (PA_HEAD),hl     ; empty: none is merged into before the next push)
    ld hl,(PA_QB)
    add a,l
    ld l,a
    jr nc,p8_tk1
    inc h
p8_tk1:
    ld a,(hl)           ; its row, first and last pixel (bit 8 of both is
    ld (PA_Y),a         ; 0), direction
    ld b,a
    exx                 ; (its address: the alternate D, E; see p8_seek)
    ld e,a
    rlca
    rlca
    and 3
    or h
    ld d,a
    exx
    inc h
    ld e,(hl)           ; (E = X1, D = the flags)
    inc h
    ld a,(hl)
    ld (PA_X2),a
    inc h
    ld d,(hl)
    ld (PA_X1),de       ; (P8_EF follows PA_X1)
    ld a,d
    rlca
    sbc a,a
    or 1
    ld (PA_DY),a
    ld hl,(PA_CROW)     ; the engine may still fill this row
    ld a,b
    sub l
    cp h
    call c,gx_cmdwait
    ld a,e
p8_rowa:                ; (A = X1; L = X1, B = X2 from here)
    ld l,a
    or a
    jr z,p8_r0
    dec a
    exx                 ; (p8_seek's work here)
    ld l,a
    ld a,d
    di
    out ($99),a
    ld a,$8E
    out ($99),a
    ld a,l
    out ($99),a
    ld a,e
    and $3F
    out ($99),a
    exx
    ld a,(PA_X2)        ; (the read comes 29 clocks or more after the
    ld b,a              ; address)
    in a,($98)          ; the pixel left of X1
    ld h,a
    in a,($98)
p8_r1:
    exx
    cp c
    jr z,p8_rw
    cp b
    jr z,p8_rw
    exx                 ; X1 may be filled: the pixel left of it?
    ld a,h
    exx
    cp c
    jr z,p8_rl
    cp b
    jr z,p8_rl
    exx
    call p8_left
    ld a,(PA_X1)
    jr p8_rr
p8_rw:                  ; X1 may not be filled: the next pixel that may
    exx                 ; be, up to X2 (a byte like it may not either)
    ld d,a
    ld e,l
    ld a,b
    sub e
    jp z,p8_end
    inc e
    ld b,a
    jp p8_skb
p8_row:                 ; (a held run's row: not under the engine)
    ld a,(PA_X1)
    jr p8_rowa
p8_r0:
    call p8_seek        ; (none left of the row's first)
    ld a,(PA_X2)
    ld b,a
    ld a,(PA_BORDER)
    ld h,a
    in a,($98)
    jr p8_r1
p8_gx:                  ; (a run from X1: none is held, as runs before X1
    ld a,(PA_X2)        ; are not)
    cp e
    jp c,p8_out
    ld (P8_H),de
    ld a,$40            ; (P8_HF: the held entry's flags)
    jr nz,p8_gxn
    ld a,e              ; the parent's pixels exactly, and narrow: held
    sub d               ; with bit 5 set, and waits when its parent was
    cp P8_WIDE          ; such a run too (no rows wait while a row is
    ld a,$40            ; scanned)
    jr nc,p8_gxn
    ld a,(P8_EF)
    and $20
    ld a,$60
    jr nz,p8_gxw
p8_gxn:
    ld (P8_HF),a
    jp p8_now
p8_gxw:
    ld (P8_HF),a
    ld (P8_P),de
    ld a,1
    ld (P8_PN),a
    ld a,(PA_Y)
    ld (P8_PY),a
    jp p8_end
p8_rl:
    exx
    ld a,l
p8_rr:
    inc a
    ld e,a
; From pixel E, read next (the run goes on to E - 1): E = the run's last
; pixel (the byte after it read, unless it is the row's last); on to p8_got.
    ld a,(PA_FILL)
    ld d,a
p8_rt:
    ld a,e              ; (up to 7 bytes to the row's end: by pa_run5; E
    dec a               ; 0 is its end)
    cp 256-8
    jr nc,p8_rt3
    in a,($98)
    cp d
    jr nz,p8_rx
    inc e
    in a,($98)
    cp d
    jr nz,p8_rx
    inc e
    in a,($98)
    cp d
    jr nz,p8_rx
    inc e
    in a,($98)
    cp d
    jr nz,p8_rx
    inc e
    in a,($98)
    cp d
    jr nz,p8_rx
    inc e
    in a,($98)
    cp d
    jr nz,p8_rx
    inc e
    in a,($98)
    cp d
    jr nz,p8_rx
    inc e
    in a,($98)
    cp d
    jr nz,p8_rx
    inc e
    jr z,p8_rend
    ld a,e
    neg
p8_rl5:                 ; (A = the bytes to the row's end)
    call pa_run5
    jr z,p8_rend
    neg
    ld e,a              ; E = byte C's pixel
    ld a,c
p8_rx:
    exx
    cp c
    jr z,p8_rtw
    cp b
    jr z,p8_rtw
    exx
    ld d,a              ; another byte that may be filled
    ld (PA_FILL),a
    inc e
    jr p8_rt
p8_gh:                  ; the run held before goes in first (as p8_child)
    ld hl,(P8_H)
    ld (P8_H),de
    push de
    ex de,hl
    ld a,(PA_DY)
    call p8_push
    pop de
    jp p8_now
p8_rt3:
    ld a,e
    neg
    jr nz,p8_rl5
p8_rend:
    ld e,255
    jr p8_got
p8_rtw:
    exx
    dec e
; L .. E: a run in row PA_Y; the byte after E is read (unless E is the
; row's last). Filled, and its entries given: its own is held (the one held
; before goes in first) unless the list is long, the parts past X1 and X2
; go back.
p8_got:
    ld d,l              ; D .. E
    ld a,(PA_X1)
    cp l
    jp z,p8_gx
    jp nc,p8_out
    ld a,(PA_X2)
    cp e
    jp c,p8_out
    ld a,(P8_HF)
    or a
    jr nz,p8_gh
    ld a,$40
    ld (P8_HF),a
    ld (P8_H),de
p8_now:
    call p8_fnow        ; (within X1 .. X2: no parts go back)
; On past the run D .. E for the next one up to X2 (the byte after E, read,
; may not be filled).
p8_more:
    ld a,(PA_X2)        ; (E is X2 or before it)
    sub e
    cp 2
    jp c,p8_end         ; E + 1 is X2 or past it
    inc e
    inc e
    dec a
    ld b,a              ; (X2 + 1 - E)
    ld a,(PA_MOVED)
    or a
    jr z,p8_skip
    xor a               ; a push moved the address
    ld (PA_MOVED),a
    ld a,e
    call p8_seek
; From pixel E, B = X2 + 1 - E pixels, read next: on to p8_end when none
; may be filled; else L = the first that may, and on as p8_rt from there.
p8_skip:
    ld a,(PA_NONE)
    ld d,a
    ld a,b
p8_skb:                 ; (A = B)
    cp 4                ; (a narrow gap's bytes one by one)
    jr c,p8_ss
    in a,($98)
    cp d
    jr nz,p8_sx
    inc e
    in a,($98)
    cp d
    jr nz,p8_sx
    inc e
    in a,($98)
    cp d
    jr nz,p8_sx
    inc e
    in a,($98)
    cp d
    jr nz,p8_sx
    inc e
    ld a,b              ; (X2 + 1 - E)
    sub 4
    jp z,p8_end
    call pa_run5
    jp z,p8_end
    ld b,a              ; E = byte C's pixel: X2 + 1 - A
    ld a,(PA_X2)
    inc a
    sub b
    ld e,a
    ld a,c
p8_sx:
    exx
    cp c
    jr z,p8_skw
    cp b
    jr z,p8_skw
    exx
    ld d,a              ; the run from E: its bytes compared with its first
    ld l,e
    inc e
    jp p8_rt
p8_ss:
    in a,($98)
    cp d
    jr nz,p8_sx
    inc e
    djnz p8_ss
    jp p8_end
p8_skw:
    exx
    ld d,a              ; another byte that may not be filled
    ld (PA_NONE),a
    ld a,(PA_X2)
    sub e
    jp z,p8_end
    inc e
    ld b,a
    jr p8_skb
p8_out:
    call p8_fnow
    ld a,(P8_HF)
    or a
    call nz,p8_unhold
    call p8_child
p8_back:                ; (an entry of this loop: the pixels left of X1 and
    ld a,(PA_X1)        ; right of X2 in the row it came from are not to be
    cp d                ; filled, so they need no scan)
    jr z,p8_ol
    jr c,p8_ol
    dec a               ; the part left of X1 goes back: L .. X1 - 1
    ld hl,P8_EF
    bit 6,(hl)
    jr z,p8_bl
    cp d
    jr z,p8_ol
    dec a
p8_bl:
    push de
    ld e,a
    ld a,(PA_DY)
    neg
    call p8_push
    pop de
p8_ol:
    ld a,(PA_X2)        ; the part past X2 goes back as well
    cp e
    jp nc,p8_more
    inc a
    ld hl,P8_EF
    bit 6,(hl)
    jr z,p8_br
    cp e
    jp z,p8_end
    inc a
p8_br:
    ld d,a
    ld a,(PA_DY)
    neg
    call p8_push
    jp p8_end
; The row ends: a held entry is scanned next, one row on.
p8_end:
    ld a,(P8_HF)
    or a
    jp z,p8_loop
    ld c,a              ; (the held entry's flags)
    xor a
    ld (P8_HF),a
p8_next:                ; (C = the held entry's flags)
    ld a,(PA_DY)
    ld hl,PA_Y
    add a,(hl)
    ld (hl),a
    ld b,a
    exx
    ld e,a
    rlca
    rlca
    and 3
    or h
    ld d,a
    exx
    ld a,(GX_YMAX)      ; (row -1 is 255 here)
    cp b
    jp c,p8_nx
    ld de,(P8_H)
    ld a,e
    ld (PA_X2),a
    ld e,d
    ld d,c              ; (P8_EF)
    ld (PA_X1),de
    ei                  ; (an interrupt may come between the rows)
    ld a,(P8_PN)        ; the held run waits to be filled: the same run
    or a                ; in this row waits too when the pixels beside it
    ld a,e              ; may not be filled and those under it may (all
    jp z,p8_rowa        ; of one colour); else the whole way
    or a
    jr z,p8_qx
    dec a
    call p8_seek
    in a,($98)
    exx
    cp c
    jr z,p8_q1
    cp b
    exx
    jr nz,p8_qx
    jr p8_q2
p8_q1:
    exx
p8_q2:
    ld a,(PA_FILL)
    ld d,a
    ld a,(PA_X2)        ; (E = X1)
    sub e
    inc a
    call pa_run5
    jr nz,p8_qx
    in a,($98)          ; (after the row's last: the next row's first)
    exx
    cp c
    jr z,p8_q4
    cp b
p8_q4:
    exx
    jr nz,p8_qx
    ld hl,P8_PN
    inc (hl)
    ld a,(PA_Y)
    ld (P8_PY),a
    ld c,$60
    jr p8_next
p8_qx:                  ; the run changed: the rows waiting are filled
    di                  ; before this row is scanned
    ld a,(P8_PN)
    call p8_flush
    jp p8_row
; Pushes the held entry (one is held). Keeps DE.
p8_unhold:
    xor a
    ld (P8_HF),a
    push de
    ld de,(P8_H)
    call p8_child
    pop de
    ret
; Pushes the entry of run D .. E. Keeps DE.
p8_child:
    ld a,(PA_DY)
; Adds the entry: row PA_Y + A (1 or -1) to be scanned under D .. E. A short
; list takes it here, a long one through pa_push (which may merge it into
; the newest, or read VRAM: PA_MOVED). Keeps DE.
p8_push:
    ld b,a
    ld a,(PA_Y)
    add a,b
    ld c,a              ; C = its row
    ld a,(GX_YMAX)      ; (row -1 is 255 here)
    cp c
    ret c
    ld hl,(PA_HEAD)
    ld a,h
    sub l
    cp PA_MLEN
    jr nc,p8_pslow
    ld a,h              ; (PA_LAST is set when the list is long)
    inc h
    ld (PA_HEAD),hl
    ld hl,(PA_QB)
    add a,l
    ld l,a
    jr nc,p8_pq
    inc h
p8_pq:
    ld (hl),c
    inc h
    ld (hl),d
    inc h
    ld (hl),e
    inc h
    ld a,b
    and $80
    or $40              ; one of this loop's entries
    ld (hl),a
    ret
p8_pslow:
    push de
    ld a,(PA_TAIL)      ; the newest entry, to be merged into
    dec a
    ld (PA_LAST),a
    ld hl,(PA_QB)
    add a,l
    ld l,a
    jr nc,p8_ps1
    inc h
p8_ps1:
    ld a,(hl)
    inc a
    ld (PA_LAST+1),a
    ld a,b
    ld l,e
    ld e,d
    ld d,0
    ld h,d
    call pa_push
    pop de
    exx                 ; (the alternate C, B again)
    ld bc,(PA_BC)
    exx
    ld a,(PA_MOVED)     ; only a push that filled in fixed memory changed
    or a                ; the colour, and lets interrupts in (the row is
    ret z               ; read again then); no other may
    call pa_clr
    di                  ; (off again for the row)
    ret
; Fills the rows waiting (A of them, not 0) with one command. Keeps DE;
; interrupts off.
p8_flush:
    push de
    ld b,a
    xor a
    ld (P8_PN),a
    ld de,(P8_P)
    ld a,(PA_DY)        ; the top row: the last going up
    or a
    ld a,(P8_PY)
    jp m,p8_fup
    sub b
    inc a
p8_fup:
    ld l,a
    ld h,b
    call p8_fill
    pop de
    ret
; HMMV of pixels D .. E of row PA_Y ...
p8_fnow:
    ld hl,(PA_Y)        ; (its high byte is 0)
    inc h
; ... or of H rows from row L down, once the engine is free. Keeps DE;
; interrupts off.
p8_fill:
    ld (PA_CROW),hl
    ld a,e
    sub d
    inc a
    ld b,a              ; B = the width (0: 256)
    ld a,2              ; status register 2
    out ($99),a
    ld a,$8F
    out ($99),a
p8_fw:
    in a,($99)
    rra
    jr c,p8_fw
    ld a,36
    out ($99),a
    ld a,$91
    out ($99),a
    ld c,$9B
    out (c),d
    xor a
    out ($9B),a
    out (c),l
    ld a,(GX_PAGE)
    out ($9B),a
    out (c),b
    xor a
    cp b                ; (no carry: 256)
    ccf
    rla
    out ($9B),a
    out (c),h
    xor a
    out ($9B),a
    ld a,$C0            ; (the colour and argument stay: see pa_clr)
    out ($99),a
    ld a,$AE
    out ($99),a
    xor a               ; status register 0 again for the interrupt
    out ($99),a
    ld a,$8F
    out ($99),a
    ret
; Reads row PA_Y from pixel A on: interrupts off, the alternate C, B the
; border and fill colours (set once). The alternate D holds register 14 for the row
; (page x 4 + row / 64), E the row, set where PA_Y is. Keeps DE, HL.
p8_seek:
    exx
    ld l,a
    ld a,d
    di
    out ($99),a
    ld a,$8E
    out ($99),a
    ld a,l
    out ($99),a
    ld a,e
    and $3F
    out ($99),a
    nop                 ; (the read comes 29 clocks or more after the
    exx                 ; address)
    ret
; L = the first pixel of the run through pixels X1 - 1 and X1, which may be
; filled: read from 2 pixels before X1 to X1 (most such runs start at X1 -
; 1), then 8 more before those, then 32 each time; the byte after X1 is read
; next.
p8_left:
    ld a,(PA_X1)
    ld l,a
    inc a
    ld e,a              ; E = the end of the pixels read (not read)
    ld h,2
p8_lw:
    ld a,l
    sub h
    jr nc,p8_l1
    xor a
p8_l1:
    ld l,a              ; L = the first pixel read
    call p8_seek
    ld a,e
    sub l
    ld b,a              ; B = the pixels L .. E - 1 (pixel E - B read)
    ld a,(PA_FILL)
    ld d,a
    ld h,0              ; H = B at the last other byte (0: none) ...
p8_lr:
    in a,($98)
    cp d
    jr z,p8_ln
    ld h,b
    ld c,a              ; ... C = that byte
p8_ln:
    djnz p8_lr
    ld a,h
    or a
    jr z,p8_l0
    ld a,c
    exx
    cp c
    jr z,p8_lk
    cp b
p8_lk:
    exx
    jr z,p8_lf          ; the last that may not be filled
    ld a,l              ; (another colour that may: the pixels again, one
    call p8_seek        ; by one)
    ld a,e
    sub l
    ld b,a
    ld h,0              ; H = B at the last that may not be filled
p8_ls:
    in a,($98)
    exx
    cp c
    jr z,p8_lx
    cp b
    jr z,p8_lx
    exx
    djnz p8_ls
    jr p8_lz
p8_lx:
    exx
    ld h,b
    djnz p8_ls
p8_lz:
    ld a,h
    or a
    jr nz,p8_lf
p8_l0:
    or l
    jr z,p8_lend        ; to the row's start
    ld a,e
    sub l
    ld e,l
    ld h,8
    cp h
    jr c,p8_lw
    ld h,32
    jr p8_lw
p8_lf:
    ld a,e              ; the pixel after it: E - H + 1
    sub h
    inc a
    ld l,a
p8_lend:
    ld a,(PA_X1)        ; on from X1 + 1 again unless read to it last
    inc a
    cp e
    ret z
    jp p8_seek
