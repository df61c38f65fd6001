; func_cls: clears the screen of the current mode (text screens: spaces and
; the cursor home; graphics screens: the background colour, SCREEN 5-8 the
; active page) through the BIOS. Changes all registers.
CL_CLS EQU $00C3
func_cls:
    xor a               ; the BIOS clears only with the zero flag set
    jp CL_CLS
