proc family_dump {f} {
  vram $f east 12869 1
  vram $f west 12859 1
  vram $f north 11584 1
  vram $f south 14144 1
  vram $f centre 12864 1
}
