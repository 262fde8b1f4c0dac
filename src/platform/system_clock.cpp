#include "platform/system_clock.hpp"

#include <ctime>

namespace platform {

namespace {

ClockReading readingOf(const tm& broken, long nanoseconds) {
  ClockReading reading;
  reading.year = broken.tm_year + 1900;
  reading.month = broken.tm_mon + 1;
  reading.day = broken.tm_mday;
  reading.weekday = broken.tm_wday;
  reading.hour = broken.tm_hour;
  reading.minute = broken.tm_min;
  reading.second = broken.tm_sec > 59 ? 59 : broken.tm_sec; // a leap second shows as :59
  reading.hundredths = static_cast<int>(nanoseconds / 10000000);
  return reading;
}

} // namespace

ClockInstant readClock() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{}, universal{};
  localtime_r(&now.tv_sec, &local);
  gmtime_r(&now.tv_sec, &universal);
  return {readingOf(local, now.tv_nsec), readingOf(universal, now.tv_nsec)};
}

} // namespace platform
