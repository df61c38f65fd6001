; A program in the common subset of our assembler and pasmo: labels,
; equates, data, expressions with one term, relative jumps, indexed operands.
CHPUT   equ 00A2H
SCREEN  equ 0F3B0H
COUNT   equ 10
        org 4000H
        defb 41H,42H
        defw START,0,0,0,0,0,0
START:  ld hl,MESSAGE
PRINT:  ld a,(hl)
        or a
        jr z,DONE
        call CHPUT
        inc hl
        jr PRINT
DONE:   ld b,COUNT
WAIT:   halt
        djnz WAIT
        ld ix,TABLE
        ld a,(ix+2)
        ld (ix-1),a
        ld (iy+5),0FFH
        bit 7,(ix+3)
        set 1,(iy-4)
        ld de,TABLE+4
        ld bc,TABLE-1
        ld a,'A'
        cp 'Z'+1
        jp nc,ENDING
        ld hl,(SCREEN)
        ld (SCREEN),hl
        out (98H),a
        in a,(99H)
        ex af,af'
        exx
        rst 38H
        im 1
        jr $+4
        nop
        nop
        jp (hl)
ENDING: ret
TABLE:  defb 1,2,3,4,5,0FFH,-1,%1010
        defw TABLE,ENDING,-2,1234H
MESSAGE: defb 'HELLO, WORLD',0
        defs 4
        defb 10101010B,0AAH
