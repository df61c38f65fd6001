proc family_dump {f} {
  vram $f vram 1000 16
  ram $f ram 0x8020 16
  vram $f block0 2048 5
  vram $f block1 2176 5
  vram $f xblock0 4096 3
  vram $f xblock1 4224 3
}
