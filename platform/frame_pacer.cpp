/*
 * Steps next_ forward once per due update, up to the cap, then skips any remaining backlog.
 */
#include "platform/frame_pacer.h"

namespace platform {

int FramePacer::UpdatesDue(double now) {
  int n = 0;
  while (now >= next_ && n < kMaxUpdatesPerFrame) {
    next_ += kUpdateSeconds;
    ++n;
  }
  if (now >= next_) next_ = now + kUpdateSeconds;
  return n;
}

}  // namespace platform
