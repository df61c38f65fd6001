proc family_dump {f} {}
