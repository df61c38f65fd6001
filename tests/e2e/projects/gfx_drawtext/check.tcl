# The glyph of "A" from the BIOS font (its address at $0004), pixel by
# pixel against the four bytes of each row from (8,16).
proc family_dump {f} {
  binary scan [debug read_block memory 4 2] s font
  set font [expr {$font & 0xFFFF}]
  set result ok
  set lit 0
  for {set r 0} {$r < 8} {incr r} {
    binary scan [debug read_block memory [expr {$font + 65 * 8 + $r}] 1] cu g
    binary scan [debug read_block VRAM [expr {(16 + $r) * 128 + 4}] 4] cu* bytes
    for {set k 0} {$k < 4} {incr k} {
      set want [expr {(($g >> (7 - 2 * $k)) & 1 ? 0xF0 : 0) | (($g >> (6 - 2 * $k)) & 1 ? 0x0F : 0)}]
      if {$want != 0} { set lit 1 }
      if {[lindex $bytes $k] != $want} { set result "row $r differs" }
    }
  }
  if {!$lit} { set result "empty glyph" }
  puts $f "drawtext: $result"
  vram $f left 2051 1
}
