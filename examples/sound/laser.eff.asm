; A falling laser on channel C: one frame per interrupt (1/50 s on a 50 Hz
; MSX). Load it with  LoadEffect 0,"laser"  and play it with  PlayEffect 0
START_DATA_EFFECT:
    DB 2                ; channel: 0 = A, 1 = B, 2 = C
    ; period low, period high x 16 + volume, noise (0: none)
    DB 40,15,0          ; period 40, volume 15
    DB 60,14,0
    DB 90,13,0
    DB 130,12,0
    DB 180,11,0
    DB 240,10,0
    DB 50,25,0          ; period 256 + 50 = 306, volume 9
    DB 110,24,0
    DB 0,6,12           ; a burst of noise (period 12) at volume 6
    DB 0,3,12
    DB 255              ; end: the channel falls silent
