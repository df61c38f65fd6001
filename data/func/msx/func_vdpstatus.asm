; vdp_status: A = status register A of the V9938; register 15 is 0 again
; after. Keeps all but AF.
vdp_status:
    di
    out ($99),a
    ld a,$8F
    out ($99),a
    in a,($99)
    push af
    xor a
    out ($99),a
    ld a,$8F
    out ($99),a
    pop af
    ei
    ret
