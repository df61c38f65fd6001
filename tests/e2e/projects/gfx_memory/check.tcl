proc family_dump {f} {
  ram $f ram 0xC000 2
  regs $f 8 9
}
