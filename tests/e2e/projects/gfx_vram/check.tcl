# VDP(1) as the BIOS keeps it; the V9938 reads bit 7 of R#1 back as 0.
proc family_dump {f} {
  ram $f vpeek 0x8000 1
  binary scan [debug read_block memory 0x8001 2] s value
  set same [expr {($value & 0xFF7F) == ([vdpreg 1] & 0x7F)}]
  puts $f "vdp1: [expr {$same ? "same" : "differs"}]"
}
