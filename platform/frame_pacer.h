#pragma once
// Fixed-rate updates: 60 per second, at most four per rendered frame; time
// beyond that is dropped so a stalled frame does not cause a burst later.

namespace platform {

class FramePacer {
 public:
  static constexpr double kUpdateSeconds = 1.0 / 60.0;
  static constexpr int kMaxUpdatesPerFrame = 4;
  void Start(double now) { next_ = now; }
  // Number of updates to run before drawing the frame at time `now`.
  int UpdatesDue(double now);

 private:
  double next_ = 0;
};

}  // namespace platform
