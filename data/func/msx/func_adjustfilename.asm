; Disk files through the MSX-DOS function calls (BDOS entry $F37D). The
; caller clears the file control block (FCB) at $C800 and puts the drive
; in its byte 0, counted from 0 for drive A. Every data-file routine leaves
; its result in the word at $CA04, which the program can PEEK:
;   0 done, 1 the file cannot be opened (missing) or created (directory
;   full, disk write-protected), 2 fewer bytes moved than asked (disk full,
;   write error, file shorter than its size), 3 the file cannot be closed,
;   4 no disk system (the hook at $F37D is not a jump): nothing was done.
; func_adjustfilename: the name at HL ("NAME.EXT", 0-terminated) into the
;   FCB's name (8 characters) and extension (3), upper case, blank-padded;
;   longer parts are cut. Turns the FCB's drive into MSX-DOS counting
;   (1 = A). Changes A, B, DE, HL, F.
FIL_BDOS EQU $F37D
FIL_FCB EQU $C800
FIL_ADDRESS EQU $CA00
FIL_LENGTH EQU $CA02
FIL_RESULT EQU $CA04
FIL_BUFFER EQU $C900    ; 256 bytes between VRAM and the disk
func_adjustfilename:
    ld a,(FIL_FCB)
    inc a
    ld (FIL_FCB),a
    ld de,FIL_FCB+1
    ld b,8
    call fil_part
    ld a,(hl)
    cp 46               ; the dot before the extension
    jr nz,fil_ext
    inc hl
fil_ext:
    ld b,3
fil_part:               ; B characters from HL to DE up to a dot or the end
    ld a,(hl)
    or a
    jr z,fil_pad
    cp 46
    jr z,fil_pad
    inc hl
    cp 97
    jr c,fil_store
    cp 123
    jr nc,fil_store
    sub 32              ; lower case to upper case
fil_store:
    ld (de),a
    inc de
    djnz fil_part
fil_skip:               ; the rest of an overlong part is dropped
    ld a,(hl)
    or a
    ret z
    cp 46
    ret z
    inc hl
    jr fil_skip
fil_pad:
    ld a,32
    ld (de),a
    inc de
    djnz fil_pad
    ret
; Function C with DE at the FCB. Changes all registers.
fil_fcbcall:
    ld de,FIL_FCB
    jp FIL_BDOS
; The transfer address DE. Changes all registers.
fil_setdta:
    ld c,$1a
    jp FIL_BDOS
; Opens the file: NZ and result 1 when it cannot be. Records of one byte
; from the start, so a block call moves HL bytes.
fil_open:
    call fil_nodisk
    ret nz
    ld c,$0f
    call fil_fcbcall
fil_opened:
    or a
    jr nz,fil_missing
    ld hl,1
    ld (FIL_FCB+14),hl
    dec hl
    ld (FIL_FCB+33),hl
    ld (FIL_FCB+35),hl
    ret                 ; Z
fil_missing:
    ld a,1
fil_result:             ; the result A (flags kept)
    ld (FIL_RESULT),a
    ret
; NZ and result 4 when no disk system answers: without one the hook at
; $F37D is a plain RET, and every call would "succeed" doing nothing.
fil_nodisk:
    ld a,(FIL_BDOS)
    cp $c3
    ret z
    ld a,4
    jr fil_result       ; NZ
; Creates the file (an old one of the name is emptied), as fil_open.
fil_create:
    call fil_nodisk
    ret nz
    ld c,$16
    call fil_fcbcall
    jr fil_opened
; After a block call: result 2 unless A is 0; then closes the file.
fil_movedclose:
    or a
    jr z,fil_close
    ld a,2
    ld (FIL_RESULT),a
; Closes the file; result 3 when that fails and nothing failed before.
fil_close:
    ld c,$10
    call fil_fcbcall
    or a
    ret z
    ld a,(FIL_RESULT)
    or a
    ret nz
    ld a,3
    jr fil_result
