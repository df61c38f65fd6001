proc family_dump {f} {
  vram $f page1 0x9932 3
  vram $f page1low 0x9AB2 3
  vram $f edge 1407 2
}
