; Music player for the songs of the free PSG tracker (".mus" streams and
; ".mus.asm" tables, current export format). Every page that loads songs
; includes its own copy; all state lives at fixed addresses, so any copy
; continues a song started by another.
;
; WYZ_PLAYER_MAIN (after the MAIN marker): A = index of the song in this
;   page's song table; this page mapped. Stops whatever plays, resets every
;   state and starts the song from its first row (heard at the second
;   interrupt). Table addresses come from the current song record at $CD00
;   (instruments), $CD02 (effects), $CD04 (note periods). Runs with
;   interrupts off and leaves them as it found them. Changes all registers
;   but IX, IY.
; WYZ_PLAYER_LOOP (after the LOOP marker): one interrupt; nothing unless the
;   song runs. Writes R0-R12 (and
;   R13 when an envelope restarts) from the output copy, steps the song into
;   the working image, copies it to the output copy and lays the song's
;   percussion effect over it. Changes all registers but IX, IY.
;
; $CC01 bit 1 runs the song. PauseMusic clears it, sets bit 5 and writes
; zero volumes to the chip itself; while bit 1 is clear the loop entry
; writes nothing, so the program's Sound statements stay. ResumeMusic sets
; bit 1 again (and puts the envelope shape into the output copy): the next
; interrupt writes the song's registers back.
WYZ_FLAGS EQU $CC01             ; bit 1 song runs, bit 2 percussion effect, bit 4 loop, bit 5 paused
WYZ_TEMPO EQU $CC02             ; interrupts per row
WYZ_COUNT EQU $CC03             ; interrupts of the current row
WYZ_FXPTR EQU $CC04             ; next frame of the percussion effect
WYZ_ENV EQU $CC06               ; envelope parameter of the last envelope command
WYZ_ENVBAK EQU $CC07            ; last envelope shape, sent again after an effect
WYZ_FXTONE EQU $CC08            ; output copy address of the effect channel's period
WYZ_FXVOL EQU $CC0A             ; and of its volume
WYZ_FXMIX EQU $CC0C             ; mixer value of a noise frame on that channel
WYZ_CHA EQU $CC10               ; channel records A, B, C and the percussion
WYZ_CHB EQU $CC20               ; stream P, 16 bytes apart:
WYZ_CHC EQU $CC30               ;  +0 stream position, +2 loop position,
WYZ_CHP EQU $CC40               ;  +4 rows still held, +5 note code,
                                ;  +6 instrument start, +8 instrument step
                                ;  (0: silent), +10 relative volume (signed),
                                ;  +11 envelope mode, +12 address of the
                                ;  channel's period and +14 of its volume
                                ;  in the working image
WYZ_REGS EQU $CC4A              ; working image R0-R13
WYZ_OUT EQU $CC5A               ; output copy R0-R13 (ends at $CC67)
WYZ_INSTR EQU $CD00             ; current song record: table addresses
WYZ_EFFECTS EQU $CD02
WYZ_NOTES EQU $CD04

;XX!! WYZPLAYER MAIN
WYZ_PLAYER_MAIN:
    ld b,a
    ld a,i                      ; P/V: interrupts on
    jp pe,wm_enabled
    ld a,i                      ; again: an interrupt taken during the first read clears it
wm_enabled:
    di
    push af
    push ix
    ld a,b
    push af
    ld hl,WYZ_FLAGS             ; every state to 0 ($CC01-$CC67)
    ld de,WYZ_FLAGS+1
    ld (hl),0
    ld bc,$66
    ldir
    call wyz_silence
    pop af
    ld l,a                      ; the song's entry in the table
    ld h,0
    add hl,hl
    ld de,WYZ_SONGS
    add hl,de
    ex de,hl
    ld hl,WYZ_SONGS_END
    or a
    sbc hl,de
    jr z,wm_done                ; no such song: stay silent
    jr c,wm_done
    ex de,hl
    ld e,(hl)
    inc hl
    ld d,(hl)
    ex de,hl                    ; HL = song
    inc hl
    ld a,(hl)                   ; bits 4-6: number of channels
    and $70
    cp $30
    jr nz,wm_done
    call wyz_setup
wm_done:
    pop ix
    pop af
    ret po                      ; called with interrupts off (from an interrupt routine)
    ei
    ret

; HL = the song's header byte 1. Reads the header and finds the streams.
wyz_setup:
    ld c,(hl)
    dec hl
    ld a,(hl)
    ld (WYZ_TEMPO),a
    dec a                       ; the first interrupt plays row 0
    ld (WYZ_COUNT),a
    ld a,c
    and 1
    ld a,2
    jr z,ws_noloop
    ld a,$12
ws_noloop:
    ld (WYZ_FLAGS),a
    ld a,c
    rrca
    and 3
    cp 3
    jr c,ws_channel
    ld a,2                      ; no fourth channel: C
ws_channel:
    push hl
    ld e,a
    ld d,0
    ld hl,wyz_mixers
    add hl,de
    ld a,(hl)
    ld (WYZ_FXMIX),a
    ld hl,WYZ_OUT+8
    add hl,de
    ld (WYZ_FXVOL),hl
    ld hl,WYZ_OUT
    add hl,de
    add hl,de
    ld (WYZ_FXTONE),hl
    ld hl,WYZ_REGS              ; image addresses of the three channels
    ld (WYZ_CHA+12),hl
    ld hl,WYZ_REGS+2
    ld (WYZ_CHB+12),hl
    ld hl,WYZ_REGS+4
    ld (WYZ_CHC+12),hl
    ld hl,WYZ_REGS+8
    ld (WYZ_CHA+14),hl
    ld hl,WYZ_REGS+9
    ld (WYZ_CHB+14),hl
    ld hl,WYZ_REGS+10
    ld (WYZ_CHC+14),hl
    pop hl
    ld de,4                     ; HL = loop table, DE = first stream
    add hl,de
    ld de,8
    ex de,hl
    add hl,de
    ex de,hl
    ld ix,WYZ_CHA
    ld b,4
ws_stream:
    push bc
    ld (ix+0),e
    ld (ix+1),d
    ld c,(hl)                   ; BC = loop offset
    inc hl
    ld b,(hl)
    inc hl
    push hl
    ex de,hl
    push hl
    call wyz_skip_stream        ; HL = the stream's end byte
    pop de
    push hl
    or a
    sbc hl,de
    or a
    sbc hl,bc
    pop hl
    jr nc,ws_inside
    ld (ix+2),l                 ; offset beyond the stream: hold at its end
    ld (ix+3),h
    jr ws_next
ws_inside:
    ex de,hl
    add hl,bc
    ld (ix+2),l
    ld (ix+3),h
    ex de,hl
ws_next:
    inc hl
    ex de,hl                    ; DE = next stream
    pop hl
    ld bc,16
    add ix,bc
    pop bc
    djnz ws_stream
    ret

wyz_mixers:
    DB $B1,$AA,$9C              ; noise instead of tone on A, B, C

; HL = stream; returns HL at its end byte. Keeps BC, DE.
wyz_skip_stream:
    ld a,(hl)
    or a
    ret z
    inc hl
    cp $3F
    jr z,wss_three
    cp $BF
    jr z,wss_two
    cp $7F
    jr nz,wyz_skip_stream
wss_two:
    inc hl
    jr wyz_skip_stream
wss_three:
    inc hl
    inc hl
    jr wyz_skip_stream

;XX!! WYZPLAYER LOOP
WYZ_PLAYER_LOOP:
    ld a,(WYZ_FLAGS)
    bit 1,a
    ret z                       ; paused or ended: the sound chip is the program's
    push ix
    call wyz_out
    ld a,(WYZ_FLAGS)
    bit 1,a
    call nz,wyz_play
    ld hl,WYZ_REGS
    ld de,WYZ_OUT
    ldi
    ldi
    ldi
    ldi
    ldi
    ldi
    ldi
    ldi
    ldi
    ldi
    ldi
    ldi
    ldi
    ldi
    ld a,(WYZ_FLAGS)
    bit 2,a
    call nz,wyz_fx
    pop ix
    ret

; Writes the output copy to the sound chip: R0-R12 always, R13 only when set,
; since writing it restarts the envelope.
wyz_out:
    ld a,(WYZ_REGS+13)
    or a
    jr z,wo_write
    ld (WYZ_ENVBAK),a
wo_write:
    ld hl,WYZ_OUT
    ld c,$A1
    xor a
    out ($A0),a
    outi
    inc a
    out ($A0),a
    outi
    inc a
    out ($A0),a
    outi
    inc a
    out ($A0),a
    outi
    inc a
    out ($A0),a
    outi
    inc a
    out ($A0),a
    outi
    inc a
    out ($A0),a
    outi
    inc a
    out ($A0),a
    outi
    inc a
    out ($A0),a
    outi
    inc a
    out ($A0),a
    outi
    inc a
    out ($A0),a
    outi
    inc a
    out ($A0),a
    outi
    inc a
    out ($A0),a
    outi
    ld a,(hl)
    or a
    ret z
    ld b,a
    ld a,13
    out ($A0),a
    ld a,b
    out ($A1),a
    xor a
    ld (hl),a
    ld (WYZ_REGS+13),a
    ret

; Silence: image 0 with tones on and noise off, written at once.
wyz_silence:
    ld hl,WYZ_REGS
    ld b,14
wsi_clear:
    ld (hl),0
    inc hl
    djnz wsi_clear
    ld a,$B8
    ld (WYZ_REGS+7),a
    ld hl,WYZ_REGS
    ld de,WYZ_OUT
    ld bc,14
    ldir
    jp wyz_out

; A song without its loop flag ends when its first channel ends.
wyz_stop:
    xor a
    ld (WYZ_FLAGS),a
    ld (WYZ_CHA+11),a
    ld (WYZ_CHB+11),a
    ld (WYZ_CHC+11),a
    jp wyz_silence

wyz_play:
    ld hl,WYZ_COUNT
    inc (hl)
    ld a,(WYZ_TEMPO)
    cp (hl)
    jr nz,wp_steps
    ld (hl),0
    ld ix,WYZ_CHA
    call wyz_row
    ld ix,WYZ_CHB
    call wyz_row
    ld ix,WYZ_CHC
    call wyz_row
    ld a,(WYZ_FLAGS)
    bit 1,a
    ret z                       ; the song ended in this row
    ld ix,WYZ_CHP
    call wyz_row_p
wp_steps:
    ld ix,WYZ_CHA
    ld hl,WYZ_REGS
    call wyz_step
    ld ix,WYZ_CHB
    ld hl,WYZ_REGS+2
    call wyz_step
    ld ix,WYZ_CHC
    ld hl,WYZ_REGS+4
    jp wyz_step

; One row of the channel whose record IX points at.
wyz_row:
    ld a,(WYZ_FLAGS)
    bit 1,a
    ret z                       ; an earlier channel ended the song
    ld a,(ix+4)
    or a
    jr z,wr_event
    dec (ix+4)
    ret
wr_event:
    ld l,(ix+0)
    ld h,(ix+1)
wr_next:
    ld a,(hl)
    or a
    jr nz,wr_byte
    ld a,(WYZ_FLAGS)
    bit 4,a
    jp z,wyz_stop
    ld l,(ix+2)
    ld h,(ix+3)
    ld a,(hl)
    or a
    jr nz,wr_byte
    ld (ix+0),l                 ; the loop starts at the end: hold the channel
    ld (ix+1),h
    ret
wr_byte:
    inc hl
    cp $3F
    jr z,wr_instrument
    cp $BF
    jp z,wr_envelope
    cp $7F
    jp z,wr_effect
    ld c,a
    call wyz_len
    ld a,c
    and $3F
    cp $3E
    jr nz,wr_timed
    rrc e                       ; a dot lasts half its length (128 rows for L = 0)
    xor a
wr_timed:
    dec e
    ld (ix+4),e
    ld (ix+0),l
    ld (ix+1),h
    or a
    ret z                       ; a dot or code 0 holds the channel
    cp 1
    jr z,wr_rest
    ld (ix+5),a
    ld b,a
    ld a,(ix+11)
    or a
    jp nz,wr_env_note
    ld a,b
    call wyz_period
    call wyz_set_tone
wr_restart:
    ld a,(ix+6)                 ; the instrument starts again
    ld (ix+8),a
    ld a,(ix+7)
    ld (ix+9),a
    ret

wr_rest:
    ld a,(ix+11)
    or a
    jr z,wr_rest_volume
    ld a,$FF
    ld (WYZ_REGS+11),a
    ld (WYZ_REGS+12),a
    xor a
    ld (WYZ_REGS+13),a
    jr wr_rest_tone
wr_rest_volume:
    ld l,(ix+14)
    ld h,(ix+15)
    ld (hl),a
wr_rest_tone:
    ld hl,0
    jp wyz_set_tone

; Effect command (also in the percussion stream): starts the song effect.
wr_effect:
    ld a,(hl)
    inc hl
    ld (ix+0),l
    ld (ix+1),h
    ld c,a
    and $3F
    call wyz_start_fx
    ld a,c
    call wyz_len
    dec e
    ld (ix+4),e
    ret

wr_instrument:
    ld a,(hl)
    inc hl
    ld c,(hl)                   ; volume and tempo modifier
    inc hl
    push hl
    rlca
    ld e,a
    ld d,0
    ld hl,(WYZ_INSTR)
    add hl,de
    ld a,(hl)
    inc hl
    ld h,(hl)
    ld l,a
    ld (ix+6),l
    ld (ix+7),h
    ld (ix+8),l
    ld (ix+9),h
    ld a,c                      ; relative volume, 5 bits signed
    and $1F
    bit 4,a
    jr z,wi_volume
    or $E0
wi_volume:
    ld (ix+10),a
    bit 5,c
    jr z,wi_faster
    ld hl,WYZ_TEMPO
    dec (hl)
wi_faster:
    bit 6,c
    jr z,wi_mode
    ld hl,WYZ_TEMPO
    inc (hl)
wi_mode:
    xor a
    ld (ix+11),a                ; leaves envelope mode
    ld (WYZ_REGS+13),a
    ld (WYZ_OUT+13),a
    ld l,(ix+14)
    ld h,(ix+15)
    res 4,(hl)
    pop hl
    jp wr_next

wr_envelope:
    ld a,(hl)
    inc hl
    ld (WYZ_ENV),a
    ld (ix+11),1
    push hl
    ld l,(ix+14)
    ld h,(ix+15)
    ld (hl),$10
    pop hl
    jp wr_next

; A note in envelope mode: the envelope period follows the note's period.
wr_env_note:
    ld a,b
    call wyz_period
    ld a,(WYZ_ENV)
    rrca
    push hl
    jr c,wen_tone               ; bit 0: the tone sounds too
    ld hl,0
wen_tone:
    call wyz_set_tone
    pop hl
    ld a,(WYZ_ENV)
    rrca
    and 3
    inc a
    cp 1
    jr nz,wen_shift
    inc a                       ; divider code 0 divides by 4 like code 1
wen_shift:
    ld b,a
wen_divide:
    srl h
    rr l
    djnz wen_divide
    ld a,l
    ld (WYZ_REGS+11),a
    ld a,h
    and 3
    ld (WYZ_REGS+12),a
    ld a,(WYZ_ENV)
    rrca
    rrca
    and 6
    add a,8
    ld (WYZ_REGS+13),a
    ld (WYZ_ENVBAK),a
    jp wr_restart

; The percussion stream: effects only, always looped.
wyz_row_p:
    ld a,(ix+4)
    or a
    jr z,wrp_event
    dec (ix+4)
    ret
wrp_event:
    ld l,(ix+0)
    ld h,(ix+1)
wrp_next:
    ld a,(hl)
    or a
    jr nz,wrp_byte
    ld l,(ix+2)
    ld h,(ix+3)
    ld a,(hl)
    or a
    jr nz,wrp_byte
    ld (ix+0),l
    ld (ix+1),h
    ret
wrp_byte:
    inc hl
    cp $7F
    jp z,wr_effect
    cp $3F
    jr z,wrp_skip2
    cp $BF
    jr z,wrp_skip1
    ld c,a
    call wyz_len
    ld a,c
    and $3F
    cp $3E
    jr nz,wrp_rows
    rrc e
wrp_rows:
    dec e
    ld (ix+4),e
    ld (ix+0),l
    ld (ix+1),h
    ret
wrp_skip2:
    inc hl
wrp_skip1:
    inc hl
    jr wrp_next

; A = byte with a length code L in bits 6-7; E = 2^L. Keeps C, HL.
wyz_len:
    rlca
    rlca
    and 3
    ld e,1
    ret z
wl_shift:
    sla e
    dec a
    jr nz,wl_shift
    ret

; A = note code; HL = its period from the song's note table.
wyz_period:
    rlca
    ld e,a
    ld d,0
    ld hl,(WYZ_NOTES)
    add hl,de
    ld e,(hl)
    inc hl
    ld d,(hl)
    ex de,hl
    ret

; HL = period of the channel IX.
wyz_set_tone:
    ex de,hl
    ld l,(ix+12)
    ld h,(ix+13)
    ld (hl),e
    inc hl
    ld (hl),d
    ret

; A = effect number from the song's effect table.
wyz_start_fx:
    add a,a
    ld e,a
    ld d,0
    ld hl,(WYZ_EFFECTS)
    add hl,de
    ld a,(hl)
    inc hl
    ld h,(hl)
    ld l,a
    or h
    ret z                       ; a missing effect
    ld (WYZ_FXPTR),hl
    ld hl,WYZ_FLAGS
    set 2,(hl)
    ret

; One step of the instrument of channel IX, HL = its period in the working
; image: volume, octave flags, ornament or pitch slide, as the tracker's
; reference player computes them.
wyz_step:
    ld a,(ix+11)
    or a
    jr z,wst_tone
    ld l,(ix+14)
    ld h,(ix+15)
    ld (hl),$10                 ; envelope mode, again after a pause
    ret
wst_tone:
    ld a,(hl)
    inc hl
    or (hl)
    ret z                       ; no tone: nothing to step
    ld c,(ix+8)
    ld b,(ix+9)
    ld a,b
    or c
    jp z,wst_silent             ; no instrument yet, or past its end
    ld a,(bc)
    bit 7,a
    jr z,wst_pair
    and $1F                     ; loop byte: back so many pairs
    add a,a
    ld e,a
    ld a,c
    sub e
    ld c,a
    jr nc,wst_back
    dec b
wst_back:
    ld a,(bc)
wst_pair:
    or a
    jr nz,wst_go
    inc bc
    ld a,(bc)
    dec bc
    cp $81
    jr z,wst_end                ; the pair that ends a non-looped instrument
    xor a
wst_go:
    ld e,a                      ; E = volume byte, HL at the period's high byte
    ld d,(hl)
    dec hl
    ld a,(hl)
    bit 6,e
    jr z,wst_double
    rrc d                       ; an octave up, bit 0 of the high byte kept in bit 7
    rra
    jr wst_shifted
wst_double:
    bit 5,e
    jr z,wst_plain
    rlca                        ; an octave down, bit 7 of the low byte into bit 0
    rl d
    jr wst_shifted
wst_plain:
    or a
wst_shifted:
    ld (hl),a
    inc hl
    ld (hl),d
    dec hl
    inc bc
    bit 4,e
    jr nz,wst_ornament
    ld a,(bc)                   ; pitch slide, added to the period
    or a
    jr z,wst_volume
    ld a,(hl)
    add a,d
    jr z,wst_volume
    push bc
    ld a,(bc)
    ld c,a
    ld b,0
    bit 7,c
    jr z,wst_slide
    dec b
wst_slide:
    ld a,(hl)
    add a,c
    ld (hl),a
    inc hl
    ld a,d
    adc a,b
    ld (hl),a
    pop bc
    jr wst_volume
wst_ornament:
    ld a,(bc)                   ; semitones from the note, with the shifted-out bit
    adc a,(ix+5)
    push de
    push hl
    call wyz_period
    ex de,hl
    pop hl
    ld (hl),e
    inc hl
    ld (hl),d
    pop de
wst_volume:
    inc bc
    ld (ix+8),c
    ld (ix+9),b
    ld a,e
    and $0F
    add a,(ix+10)
    bit 7,a
    jr z,wv_high
    ld a,1                      ; below 0
    jr wv_store
wv_high:
    cp 16
    jr c,wv_store
    ld a,15
wv_store:
    ld l,(ix+14)
    ld h,(ix+15)
    ld (hl),a
    ret
wst_end:
    ld (ix+8),0
    ld (ix+9),0
wst_silent:
    ld l,(ix+14)
    ld h,(ix+15)
    ld (hl),0
    ret

; The song's percussion effect on its channel, laid over the output copy.
wyz_fx:
    ld hl,(WYZ_FXPTR)
    ld a,(hl)
    cp $FF
    jr z,wf_end
    ld de,(WYZ_FXTONE)
    ld (de),a
    inc de
    inc hl
    ld a,(hl)
    ld c,a
    rrca
    rrca
    rrca
    rrca
    and $0F
    ld (de),a
    ld de,(WYZ_FXVOL)
    ld a,c
    and $0F
    ld (de),a
    inc hl
    ld a,(hl)
    inc hl
    bit 7,a
    jr z,wf_noise
    ld c,a                      ; envelope frame: three more bytes
    ld a,$12
    ld (de),a
    ld a,(hl)
    ld (WYZ_OUT+11),a
    inc hl
    ld a,(hl)
    ld (WYZ_OUT+12),a
    inc hl
    ld a,(hl)
    inc hl
    cp 1
    jr z,wf_running
    ld (WYZ_OUT+13),a
wf_running:
    ld a,c
wf_noise:
    ld (WYZ_FXPTR),hl
    and $7F
    ld (WYZ_OUT+6),a
    jr z,wf_tone
    ld a,(WYZ_FXMIX)
    ld (WYZ_OUT+7),a
    ret
wf_tone:
    ld a,$B8
    ld (WYZ_OUT+7),a
    ret
wf_end:
    ld hl,WYZ_FLAGS
    res 2,(hl)
    ld a,(WYZ_ENVBAK)
    or a
    jr z,wf_tone
    ld (WYZ_OUT+13),a
    jr wf_tone

; The songs of this page, in the order of their LoadMusic statements.
WYZ_SONGS:
    DW *DWSONGS*
WYZ_SONGS_END:
