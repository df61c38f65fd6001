
; Instruments
TABLA_PAUTAS: DW PAUTA_0,PAUTA_1

; Effects
TABLA_SONIDOS: DW SONIDO0

;Instruments (volume, pitch pairs; a byte from 128 loops back)
;Instrument 'lead': falls from 13 to 10 and holds
PAUTA_0:	DB	13,0,12,0,11,0,10,0,129
;Instrument 'bass': falls from 12 to 8 and holds
PAUTA_1:	DB	12,0,11,0,10,0,9,0,8,0,129

;Effects (frames of tone low, tone high x 16 + volume, noise; 255 ends)
;Effect 'drum'
SONIDO0:	DB	0,13,6,0,10,6,0,6,6,255

;Tone periods of the notes C2 to B6
DATOS_NOTAS: DW 0,0
DW 1710,1614,1524,1438,1357,1281,1209,1141,1077,1017
DW 960,906,855,807,762,719,679,641,605,571
DW 539,508,480,453,428,404,381,360,339,320
DW 302,285,269,254,240,226,214,202,190,180
DW 170,160,151,143,135,127,120,113,107,101
DW 95,90,85,80,76,71,67,64,60,57
