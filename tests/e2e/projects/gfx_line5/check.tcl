proc family_dump {f} {
  vram $f row0 0 6
  vram $f row1 128 6
  vram $f row2 256 3
  vram $f row5 640 3
  vram $f row10 1284 4
  vram $f row11 1412 4
  vram $f row13 1668 4
  vram $f row100 12925 3
  vram $f row101 12928 2
  vram $f row20 2570 2
}
