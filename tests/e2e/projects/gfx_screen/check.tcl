proc family_dump {f} {
  regs $f 1 2 23
  vram $f page1 0x8000 2
  ram $f acpage 0xFAF6 1
}
