; func_copyvramtoram: copies BC bytes from VRAM address HL (in SCREEN 5-8
; counted from the start of the active page) to RAM address DE. Interrupts
; are off during the copy. Changes all registers but IX, IY.
#include "func\msx\func_prep_read_vram.asm"
func_copyvramtoram:
    call vr_pageaddr
    call vr_setrd17
    ex de,hl
    ld a,b
    or c
    jr z,cv_end
cv_byte:
    in a,($98)
    ld (hl),a
    inc hl
    dec bc
    ld a,b
    or c
    jr nz,cv_byte
cv_end:
    ei
    ret
