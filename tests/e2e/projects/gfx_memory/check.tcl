proc family_dump {f} {
  ram $f ram 0xC000 2
  regs $f 7 8 9
}
