; func_vpeek: A = the VRAM byte at address HL (in SCREEN 5-8 counted from
; the start of the active page). Changes F.
#include "func\msx\func_prep_read_vram.asm"
func_vpeek:
    push hl
    call vr_pageaddr
    call vr_setrd17
    pop hl
    in a,($98)
    ei
    ret
