proc family_dump {f} {
  vram $f plane0 0x1B00 4
  vram $f plane1 0x1B04 2
  vram $f plane1colour 0x1B07 1
  vram $f plane4 0x1B10 4
  vram $f plane5colour 0x1B17 1
  vram $f pattern2 0x3810 8
}
