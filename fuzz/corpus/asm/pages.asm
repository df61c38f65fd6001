LAB_Start: ld hl,$0000   ;REPLACE 1@Start
LAB10: org 1x4000
 ld (ix+5),7 \ jr $+5 \ djnz -_
_: defb 'A, B',"x",%101,0FFH,$-2
X equ Y+1
;XX!! WYZPLAYER MAIN
 dw *wyzplayerids*,*DWSONGS*
 defs 4
 ld de,$C040
 ld bc,10
 ldir
 ld hl,$C040
; canc previous
