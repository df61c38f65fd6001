; An explosion on channel B: a burst of noise that falls and fades, one
; frame per interrupt (1/50 s on a 50 Hz MSX). Load it with
;   LoadEffect 0,"boom"   and play it with   PlayEffect 0
START_DATA_EFFECT:
    DB 1                ; channel: 0 = A, 1 = B, 2 = C
    ; period low, period high x 16 + volume, noise (0: none)
    DB 0,15,6           ; noise period 6, volume 15
    DB 0,15,9
    DB 0,14,12
    DB 0,13,15
    DB 0,12,18
    DB 0,10,21
    DB 0,8,24
    DB 0,6,27
    DB 0,4,31
    DB 0,2,31
    DB 255              ; end: the channel falls silent
