proc family_dump {f} {
  vram $f inside 1924 8
  vram $f edge 1284 8
  vram $f outside 644 8
}
