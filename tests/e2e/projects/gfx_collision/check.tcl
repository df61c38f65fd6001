proc family_dump {f} {
  ram $f results 0x8000 9
}
