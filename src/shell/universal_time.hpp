// The clock the program offers: Universal Time for every default date and time, and the
// computer's local time for the menu's clock.
#pragma once
#include <string>

#include "astro/calendar.hpp"
#include "platform/system_clock.hpp"

namespace shell {

std::string clockText();      // local time, 09:05:03
std::string clockDateText();  // local date, Mon  11/03/1996
double clockUT();             // fraction of a day
// Today's UT date; warns on the screen when the local date is another day.
void todayUT(astro::CalDate& date);

// The same on a given reading, for tests and for the functions above.
std::string clockTextOf(const platform::ClockReading& reading);
std::string clockDateTextOf(const platform::ClockReading& reading);
double clockUTOf(const platform::ClockReading& universal);
void todayUTOf(const platform::ClockInstant& instant, astro::CalDate& date);

} // namespace shell
