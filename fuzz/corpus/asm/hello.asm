; A cartridge that prints a text through the BIOS and leaves a marker byte
; in RAM, then waits.
CHPUT   equ $00A2
INITXT  equ $006C
MARKER  equ $C000

        org $4000
        defb 'AB'
        defw INIT,0,0,0,0,0,0

INIT:   call INITXT             ; SCREEN 0, cursor home
        ld hl,MESSAGE
_:      ld a,(hl)
        or a
        jr z,+_
        call CHPUT
        inc hl
        jr -_
_:      ld a,$5A
        ld (MARKER),a
HANG:   jr HANG

MESSAGE: defb 'HELLO FROM VORLANE',0
