; Marks that page 1 ran
  ld a,$AA
  ld (var_P),a
