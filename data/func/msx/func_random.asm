; func_rand: (BC) = a random float in [0, 1) with 24 random bits, for the
; integer argument in HL as RND takes it: a positive argument draws the next
; number, 0 repeats the last one, a negative one seeds the generator with it
; first (the same negative argument always starts the same sequence).
; Changes all registers but IX, IY.
#include "func\f32\f32rand.z80"
#include "func\f32\f32pack.z80"
func_rand:
    ld (F32_RES),bc
    ld a,h
    or l
    jr z,frand_last
    bit 7,h
    jr z,frand_next
    ld (seed1),hl       ; seed: the argument and a fixed high word
    ld hl,$5A3C
    ld (seed1+2),hl
frand_next:
    call f32rand
    jr frand_make
frand_last:
    ld hl,(seed1)
    ld de,(seed1+2)
frand_make:             ; the top 24 bits over 2^24
    xor a
    ld (F32_SGN),a
    ld c,d
    ld l,h
    ld h,e
    ld a,c
    or h
    or l
    jp z,f32_zero
    ld de,126
    jp f32_normpack
