#include "shell/universal_time.hpp"

#include <cstdio>

#include "console/output_stream.hpp"
#include "platform/text_screen.hpp"

namespace shell {

std::string clockTextOf(const platform::ClockReading& r) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", r.hour % 100, r.minute % 100, r.second % 100);
  return text;
}

std::string clockDateTextOf(const platform::ClockReading& r) {
  char text[32];
  std::snprintf(text, sizeof text, "%s  %02d/%02d/%04d", astro::weekdayNames[(r.weekday % 7 + 7) % 7], r.day % 100,
                r.month % 100, r.year % 10000);
  return text;
}

std::string clockText() { return clockTextOf(platform::readClock().local); }
std::string clockDateText() { return clockDateTextOf(platform::readClock().local); }

double clockUTOf(const platform::ClockReading& r) { return ((r.second / 60.0 + r.minute) / 60.0 + r.hour) / 24.0; }

double clockUT() { return clockUTOf(platform::readClock().universal); }

void todayUT(astro::CalDate& date) { todayUTOf(platform::readClock(), date); }

void todayUTOf(const platform::ClockInstant& instant, astro::CalDate& date) {
  const platform::ClockReading& u = instant.universal;
  const platform::ClockReading& l = instant.local;
  date = astro::calDateOf(u.year, u.month, u.day);
  if (l.year != u.year || l.month != u.month || l.day != u.day) {
    const int column = platform::whereX();
    const int row = platform::whereY();
    console::put("\n\n\n");
    platform::gotoXY(column, row);
    platform::insertLine();
    platform::insertLine();
    console::putLine("  Local time and UT cross date boundary");
    console::putLine("  Ensure that all dates and times are UT");
    platform::gotoXY(column, row + 2);
  }
}

} // namespace shell
