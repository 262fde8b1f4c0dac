// The time the program offers is the system's UTC, whatever the computer's time zone
// and wherever the navigator is; the menu's clock is the computer's local time.
#include <gtest/gtest.h>

#include <string>

#include "e2e/korvanix_run.hpp"

namespace e2e {
namespace {

struct ClockCase {
  const char* name;
  const char* zone;       // TZ, POSIX form, so no zone database is needed
  const char* longitude;  // as typed: degrees, minutes, E or W
  const char* localStart; // the computer's clock, in its zone
  const char* menuDate;   // what the menu shows
  const char* menuClock;  // hh:mm
  const char* offeredDate;
  const char* offeredTime; // hh:mm
  bool crossesDate;
};

const ClockCase clockCases[] = {
    {"UtcClockWestOfGreenwich", "UTC0", "30\r0\rW", "2026-03-11 09:05:00", "Wed  11/03/2026", "09:05", "11/03/2026",
     "09:05", false},
    {"UtcClockOnGreenwich", "UTC0", "0\r0\rE", "2026-03-11 09:05:00", "Wed  11/03/2026", "09:05", "11/03/2026",
     "09:05", false},
    {"NewYorkEveningIsTomorrowInUt", "EST5", "30\r0\rW", "2026-03-11 21:30:00", "Wed  11/03/2026", "21:30",
     "12/03/2026", "02:30", true},
    {"TokyoMorningIsYesterdayInUt", "JST-9", "150\r0\rE", "2026-03-11 05:00:00", "Wed  11/03/2026", "05:00",
     "10/03/2026", "20:00", true},
    {"ZoneOfQuarterHoursEastOfItsLongitude", "<+0545>-5:45", "30\r0\rW", "2026-03-11 09:05:00", "Wed  11/03/2026",
     "09:05", "11/03/2026", "03:20", false},
    {"SummerTimeFromTheZoneNotFromTheDate", "CET-1CEST,M3.5.0,M10.5.0/3", "120\r0\rW", "2026-07-01 12:00:00",
     "Wed  01/07/2026", "12:00", "01/07/2026", "10:00", false},
};

void PrintTo(const ClockCase& c, std::ostream* out) { *out << c.name; }

class OfferedTime : public testing::TestWithParam<ClockCase> {};

TEST_P(OfferedTime, IsTheSystemsUtcAndTheMenuShowsLocalTime) {
  const ClockCase& c = GetParam();
  KorvanixRun run;
  Launch launch;
  launch.clockStart = c.localStart;
  launch.environment = {std::string("TZ=") + c.zone};
  ASSERT_TRUE(run.start(launch));
  ASSERT_TRUE(run.reachMenu());
  const TerminalSession& t = run.terminal();
  const Screen menu = t.screen();
  EXPECT_EQ(menu.from(1, 20), c.menuDate) << menu.text();
  EXPECT_EQ(menu.from(2, 25).substr(0, 5), c.menuClock) << menu.text();

  t.type("3");
  ASSERT_TRUE(t.waitForText("  Enter the Latitude"));
  t.type("50\r0\rN");
  ASSERT_TRUE(t.waitForText("  Enter the Longitude"));
  t.type(c.longitude);
  ASSERT_TRUE(t.waitForText("  Enter the Date"));
  t.type("\r\r\r"); // the day, month and year offered
  ASSERT_TRUE(t.waitForText("  Enter the Time (Universal Time)"));
  const Screen s = t.screen();
  const int dateRow = s.rowHolding("  Enter the Date");
  const int timeRow = s.rowHolding("  Enter the Time (Universal Time)");
  EXPECT_EQ(s.row(dateRow).substr(s.row(dateRow).find(": ") + 2), c.offeredDate) << s.text();
  EXPECT_EQ(s.row(timeRow).substr(s.row(timeRow).find(": ") + 2, 5), c.offeredTime) << s.text();
  EXPECT_EQ(s.contains("Local time and UT cross date boundary"), c.crossesDate) << s.text();
}

INSTANTIATE_TEST_SUITE_P(ZonesAndLongitudes, OfferedTime, testing::ValuesIn(clockCases),
                         [](const testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace e2e
