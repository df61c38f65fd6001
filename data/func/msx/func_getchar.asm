; func_getchar: A = the next character typed (from the BIOS key buffer), 0
; when none is waiting; it does not wait. Changes all registers.
; func_getkey: HL = 255 while the key with code HL (keyboard-matrix row in
; H, its bit in L) is held, else 0. Changes all registers.
GC_CHSNS EQU $009C
GC_CHGET EQU $009F
GC_SNSMAT EQU $0141
func_getchar:
    call GC_CHSNS
    jp nz,GC_CHGET
    xor a
    ret
func_getkey:
    push hl
    ld a,h
    call GC_SNSMAT
    pop hl
    and l               ; a held key reads 0
    ld hl,0
    ret nz
    dec l
    ret
