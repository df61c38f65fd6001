proc family_dump {f} {
  vram $f pat0 0 2
  vram $f pat8 8 2
  vram $f pat272 272 8
  vram $f pat6143 6143 1
}
