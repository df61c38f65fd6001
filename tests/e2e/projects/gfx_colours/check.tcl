# The palette when the program marks $C000 with $A5, after SETPALETTE.
set ::palette1 ""
debug set_watchpoint write_mem 0xC000 {} {
  if {$::palette1 eq "" && $::wp_last_value == 0xA5} {
    set ::palette1 [debug read_block {VDP palette} 0 16]
  }
}
proc family_dump {f} {
  puts $f "palette1:[hexbytes $::palette1]"
  puts $f "palette2:[hexbytes [debug read_block {VDP palette} 0 8]]"
  regs $f 7
}
