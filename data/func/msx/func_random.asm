; func_rand: (BC) = a random float in [0, 1); HL = the integer argument
; of RND: above 0 draws the next number, 0 repeats the last one, below 0
; restarts the generator from that argument (the same argument always
; gives the same sequence). Changes all registers but IX, IY.
#include "func\f32\f32rand.z80"
func_rand:
    ld (F32_RES),bc
    ld a,h
    or l
    jp z,f32_rndval     ; 0: the last number again
    bit 7,h
    jr z,frnd_next
    ld (seed1),hl       ; below 0: a new seed
    ld a,h
    cpl
    ld h,l
    ld l,a
    ld (seed1+2),hl
    call f32rand
frnd_next:
    call f32rand
    jp f32_rndval
