proc family_dump {f} {
  ram $f vpeek 0x8000 1
  binary scan [debug read_block memory 0x8001 2] s value
  puts $f "vdp1: [expr {$value == [vdpreg 1] ? "same" : "differs"}]"
}
