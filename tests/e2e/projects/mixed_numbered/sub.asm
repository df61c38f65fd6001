; Marks that the subroutine ran
  ld a,$55
  ld (var_M),a
