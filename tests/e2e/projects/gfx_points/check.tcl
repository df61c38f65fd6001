proc family_dump {f} {
  vram $f first 0 1
  vram $f last 27135 1
  vram $f row1 128 1
  ram $f ram 0x8000 7
}
