; Sound effect player. An effect (".eff.asm", label START_DATA_EFFECT) is a
; channel byte (0 = A, 1 = B, 2 = C) and then one frame per interrupt, as
; the tracker writes its effects:
;   period low byte; period high nibble x 16 + volume; noise period (0: tone
;   only), with bit 7 set when three envelope bytes follow (envelope period
;   low, high, shape; shape 1 leaves the running envelope alone).
; A frame whose first byte is 255 ends the effect and silences its channel.
;
; MY_PLAYER_LOOP (after the LOOP marker): one interrupt, called after the
; music player so the effect wins on its channel. The current effect record
; at $CF00 holds the data address at $CF03; PlayEffect writes 0 at $FC08 to
; start it from its first frame. Writes the sound chip through ports $A0-$A2
; (mixer bits of the other channels read back and kept). Changes all
; registers but IX, IY.
MYP_START EQU $FC08             ; 0: start the effect of the current record
MYP_DATA EQU $CF03
MYP_POS EQU $CF05               ; next frame, 0 when no effect sounds
MYP_CHAN EQU $CF07              ; channel of the effect that sounds

;XX!! MYPLAYER LOOP
MY_PLAYER_LOOP:
    ld a,(MYP_START)
    or a
    jr nz,myp_frame
    inc a                       ; started: any value but 0
    ld (MYP_START),a
    call myp_quiet              ; an effect still sounding stops
    ld hl,(MYP_DATA)
    ld a,(hl)
    cp 3
    jr c,myp_channel
    ld a,2                      ; no fourth channel: C
myp_channel:
    ld (MYP_CHAN),a
    inc hl
    ld (MYP_POS),hl
myp_frame:
    ld hl,(MYP_POS)
    ld a,h
    or l
    ret z
    ld a,(hl)
    cp 255
    jp z,myp_quiet
    ld a,(MYP_CHAN)
    ld b,a
    add a,a                     ; period: registers 2n and 2n + 1
    out ($A0),a
    ld a,(hl)
    out ($A1),a
    inc hl
    ld a,b
    add a,a
    inc a
    out ($A0),a
    ld a,(hl)
    rrca
    rrca
    rrca
    rrca
    and $0F
    out ($A1),a
    ld a,(hl)
    and $0F
    ld c,a                      ; C = volume
    inc hl
    ld a,(hl)                   ; noise and envelope flag
    inc hl
    ld e,a
    bit 7,e
    jr z,myp_volume
    ld a,11
    out ($A0),a
    ld a,(hl)
    out ($A1),a
    inc hl
    ld a,12
    out ($A0),a
    ld a,(hl)
    out ($A1),a
    inc hl
    ld a,(hl)
    inc hl
    cp 1
    jr z,myp_envelope
    ld d,a
    ld a,13
    out ($A0),a
    ld a,d
    out ($A1),a
myp_envelope:
    ld c,$10                    ; the channel follows the envelope
myp_volume:
    ld (MYP_POS),hl
    ld a,b
    add a,8
    out ($A0),a
    ld a,c
    out ($A1),a
    ld a,e
    and $7F
    jr z,myp_tone
    ld d,a
    ld a,6
    out ($A0),a
    ld a,d
    out ($A1),a
    call myp_mixer              ; noise on, tone off for the channel
    or c
    jr myp_mix_out
myp_tone:
    call myp_mixer              ; tone on, noise off
    or d
myp_mix_out:
    ld e,a
    ld a,7
    out ($A0),a
    ld a,e
    out ($A1),a
    ret

; A = mixer R7 with both bits of the channel cleared, C = its tone bit,
; D = its noise bit.
myp_mixer:
    ld a,(MYP_CHAN)
    ld b,a
    inc b
    ld a,$80
myp_bit:
    rlca
    djnz myp_bit
    ld c,a
    rlca
    rlca
    rlca
    ld d,a
    or c
    cpl
    ld e,a
    ld a,7
    out ($A0),a
    in a,($A2)
    and e
    ret

; Ends the effect that sounds: its channel's volume to 0.
myp_quiet:
    ld hl,(MYP_POS)
    ld a,h
    or l
    ret z
    ld hl,0
    ld (MYP_POS),hl
    ld a,(MYP_CHAN)
    add a,8
    out ($A0),a
    xor a
    out ($A1),a
    ret
