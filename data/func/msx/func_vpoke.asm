; func_vpoke: writes A at VRAM address HL; in SCREEN 5-8 the address counts
; from the start of the active page. Changes AF.
#include "func\msx\func_prep_write_vram.asm"
func_vpoke:
    push hl
    push af
    call vr_pageaddr
    call vr_setwr17
    pop af
    out ($98),a
    ei
    pop hl
    ret
