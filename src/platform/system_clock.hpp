// The computer's clock: Universal Time from the system, and the local time of its TZ.
#pragma once

namespace platform {

struct ClockReading {
  int year = 2000, month = 1, day = 1;
  int weekday = 6; // 0 Sunday .. 6 Saturday
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

// One instant read both ways, so the two never straddle a second or a midnight.
struct ClockInstant {
  ClockReading local;     // the system's time zone (TZ)
  ClockReading universal; // UTC
};

ClockInstant readClock();

} // namespace platform
