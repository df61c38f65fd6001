// Host model of PAINT's fixed-memory fill (func_paintwalk.asm mirrors it
// step for step): fills the 4-connected area of fillable pixels around a
// start keeping only a few cells, the picture itself the record of what is
// done.
//
// The painter stands on an edge: a pixel p of the unfilled area S and one
// of its four sides r that is a wall (not fillable: border, fill colour or
// off the screen). Walking keeps that wall on the right hand; the edges
// between S and one 8-connected group of walls form one closed loop.
// A pixel is painted only when S stays connected without it:
// - it is simple: its fillable neighbours are joined around it within its
//   3 x 3 neighbourhood (any path through it can go round it);
// - or its neighbourhood has exactly two wall groups and these belong to
//   two different wall groups of the whole picture: painting it joins
//   them, and an area whose pieces minus holes stay the same (one hole
//   fewer) keeps its number of pieces.
// The second is tested by walking from two marks, the edges to the two
// groups (see WalkApart). A pixel with more wall groups is tested a pair
// at a time and never painted: a pair of one group shows it cuts the area,
// and the painter leaves its loop for the shorter side (all the pixels of
// a loop may cut off dead ends, as round a small hole). When the last
// pixel, with no fillable side, is painted, S is empty: everything filled
// was connected to the start.
#pragma once

#include <cstdint>

namespace runtime_bench {

// Directions clockwise from up (0 up, 1 right, 2 down, 3 left); the eight
// pixels around one clockwise from the one above: bit 2d is side d, bit
// 2d + 1 the corner between sides d and d + 1.
inline int WalkDx(int d) { return d == 1 ? 1 : d == 3 ? -1 : 0; }
inline int WalkDy(int d) { return d == 0 ? -1 : d == 2 ? 1 : 0; }
inline int RingDx(int i) { return (i & 1) ? WalkDx(i >> 1) + WalkDx(((i >> 1) + 1) & 3) : WalkDx(i >> 1); }
inline int RingDy(int i) { return (i & 1) ? WalkDy(i >> 1) + WalkDy(((i >> 1) + 1) & 3) : WalkDy(i >> 1); }
inline int RingBit(int ring, int i) { return ring >> (i & 7) & 1; }

// One step along a loop of edges: the edge (x, y, r) after it.
template <class Fillable>
void WalkStep(Fillable& fillable, int& x, int& y, int& r) {
  int f = (r + 3) & 3;  // walking direction: the wall on the right
  if (!fillable(x + WalkDx(f), y + WalkDy(f))) {
    r = f;  // a wall ahead: turn left
  } else if (!fillable(x + WalkDx(f) + WalkDx(r), y + WalkDy(f) + WalkDy(r))) {
    x += WalkDx(f), y += WalkDy(f);  // along the wall
  } else {
    x += WalkDx(f) + WalkDx(r), y += WalkDy(f) + WalkDy(r);  // round its corner
    r = (f + 2) & 3;
  }
}

// Whether the wall groups of edges a and b are apart (1): two walkers go
// round their loops from them, a step each in turn. One loop holds both
// edges when the groups are one: the first walker to come to the other's
// start shows that (0: the one from a, 2: the one from b); the first back
// at its own start shows them apart. A test costs twice the shorter way,
// round one group or one side of the pixel. The painter goes on round
// that shorter side, which it paints away in few rounds, rather than
// meeting and testing the pixel again on each round of the longer one.
template <class Fillable>
int WalkApart(Fillable& fillable, int ax, int ay, int ar, int bx, int by, int br, long& steps) {
  int x1 = ax, y1 = ay, r1 = ar, x2 = bx, y2 = by, r2 = br;
  for (;;) {
    ++steps;
    WalkStep(fillable, x1, y1, r1);
    if (x1 == bx && y1 == by && r1 == br) return 0;
    if (x1 == ax && y1 == ay && r1 == ar) return 1;
    WalkStep(fillable, x2, y2, r2);
    if (x2 == ax && y2 == ay && r2 == ar) return 2;
    if (x2 == bx && y2 == by && r2 == br) return 1;
  }
}

// fillable(x, y): in S (false off the screen); paint(x, y): makes it a wall.
// Returns the steps taken (a test's steps counted too), or -1 past limit.
template <class Fillable, class Paint>
long WalkFill(int x, int y, Fillable fillable, Paint paint, long limit) {
  if (!fillable(x, y)) return 0;
  while (fillable(x, y - 1)) --y;  // up to a wall: the first edge
  int r = 0;
  int gx = -1, gy = -1;  // a pixel just shown to join its wall groups
  for (long steps = 1;; ++steps) {
    if (steps > limit) return -1;
    int ring = 0;
    for (int i = 0; i < 8; ++i)
      if (fillable(x + RingDx(i), y + RingDy(i))) ring |= 1 << i;
    // A corner between two wall sides joins them: it counts as a wall.
    int s = ring;
    for (int d = 0; d < 8; d += 2)
      if (!RingBit(ring, d) && !RingBit(ring, d + 2)) s &= ~(1 << (d + 1));
    int groups = 0;  // fillable runs around: 1 (simple) keeps S connected
    for (int i = 0; i < 8; ++i)
      if (RingBit(s, i) && !RingBit(s, i + 1)) ++groups;
    bool here = groups <= 1;
    if (!here && (x != gx || y != gy)) {
      // Each wall group and the next, clockwise from the hand's (with two
      // groups, the one pair): a group's edge is that of its first pixel
      // after the fillable ones (a corner's from the side before it). Two
      // groups of one: P cuts the area, and the painter goes on round the
      // shorter side between them. Two groups apart, with no third: P is
      // painted.
      gx = x, gy = y;
      int ax = x, ay = y, ar = r, j = 2 * r, moved = 0;
      for (int pair = 0; pair < (groups == 2 ? 1 : groups - 1); ++pair) {
        while (!RingBit(s, j)) j = (j + 1) & 7;
        while (RingBit(s, j)) j = (j + 1) & 7;
        int bx = x, by = y, br = j >> 1;
        if (j & 1) bx += WalkDx(br), by += WalkDy(br), br = (br + 1) & 3;
        int apart = WalkApart(fillable, ax, ay, ar, bx, by, br, steps);
        if (apart == 0 && pair > 0) x = ax, y = ay, r = ar, moved = 1;
        if (apart == 2) x = bx, y = by, r = br, moved = 1;
        if (apart != 1) break;
        here = groups == 2;
        ax = bx, ay = by, ar = br;
      }
      if (moved) continue;
    }
    if (here) {
      paint(x, y);
      gx = -1;
      if (!(ring & 0x55)) return steps;
      // on to a fillable side, the painted pixel its wall
      int d = (r + 3) & 3;
      while (!RingBit(ring, 2 * d)) d = (d + 3) & 3;
      x += WalkDx(d), y += WalkDy(d), r = (d + 2) & 3;
      continue;
    }
    WalkStep(fillable, x, y, r);
  }
}

}  // namespace runtime_bench
