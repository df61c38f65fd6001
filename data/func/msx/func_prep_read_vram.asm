; Setting up VRAM reads (see func_prep_write_vram.asm for the addresses).
; The video processor fetches the byte after the address is set: a TMS9918
; needs up to 8 microseconds, so the first read waits that long.
; vr_rdbyte: A = the byte at VRAM HL (first 16 KB). Keeps all but AF.
; vr_setrd17: read address A:HL; returns with interrupts disabled, the
;   caller reads port $98 and enables them. Changes AF.
#include "func\msx\func_prep_write_vram.asm"
vr_rdbyte:
    ld a,l
    di
    out ($99),a
    ld a,h
    and $3F
    out ($99),a
    ex (sp),hl
    ex (sp),hl
    in a,($98)
    ei
    ret
vr_setrd17:
    call vr_r14
    ld a,l
    out ($99),a
    ld a,h
    and $3F
    out ($99),a
    ex (sp),hl
    ex (sp),hl
    ret
