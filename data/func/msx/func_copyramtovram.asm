; func_copyramtovram: copies BC bytes from RAM address DE to VRAM address HL
; (in SCREEN 5-8 counted from the start of the active page). Interrupts are
; off during the copy. Changes all registers but IX, IY.
#include "func\msx\func_prep_write_vram.asm"
func_copyramtovram:
    call vr_pageaddr
    ex de,hl
    jp vr_ldirvm
