/*
 * Declares a plain date-and-time record and a function returning one.
 */
#pragma once

namespace platform {

struct LocalDateTime {
  // Defaults give month and day 1, every other field 0.
  int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

LocalDateTime NowLocal();

}  // namespace platform
