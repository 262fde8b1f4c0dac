#include "shell/universal_time.hpp"

#include <gtest/gtest.h>

#include "support/scripted_console.hpp"

namespace {

using platform::ClockReading;

ClockReading at(int year, int month, int day, int hour, int minute, int second, int weekday = 3) {
  ClockReading r;
  r.year = year;
  r.month = month;
  r.day = day;
  r.hour = hour;
  r.minute = minute;
  r.second = second;
  r.weekday = weekday;
  return r;
}

class UniversalTimeTest : public testsupport::ScriptedConsole {};

TEST_F(UniversalTimeTest, ClockTexts) {
  EXPECT_EQ(shell::clockTextOf(at(1996, 3, 11, 9, 5, 3)), "09:05:03");
  EXPECT_EQ(shell::clockTextOf(at(1996, 3, 11, 23, 59, 59)), "23:59:59");
  EXPECT_EQ(shell::clockDateTextOf(at(1996, 3, 11, 9, 5, 3, 1)), "Mon  11/03/1996");
  EXPECT_EQ(shell::clockDateTextOf(at(2026, 12, 5, 0, 0, 0, 6)), "Sat  05/12/2026");
}

TEST_F(UniversalTimeTest, UniversalTimeIsTheSystemsUtcAsItStands) {
  EXPECT_NEAR(shell::clockUTOf(at(2026, 1, 10, 9, 5, 3)), (9 + 5 / 60.0 + 3 / 3600.0) / 24, 1e-12);
  EXPECT_EQ(shell::clockUTOf(at(2026, 1, 10, 0, 0, 0)), 0);
  EXPECT_NEAR(shell::clockUTOf(at(2026, 1, 10, 23, 59, 59)), 1 - 1 / 86400.0, 1e-12);
}

TEST_F(UniversalTimeTest, TodayIsTheUtcDateAndWarnsWhenTheLocalDateDiffers) {
  platform::gotoXY(1, 5);
  platform::writeText("prompt");
  astro::CalDate date;
  // 01:00 local two hours east of Greenwich is 23:00 UT the day before.
  shell::todayUTOf({at(2026, 1, 10, 1, 0, 0), at(2026, 1, 9, 23, 0, 0)}, date);
  EXPECT_EQ(astro::fullYear(date), 2026);
  EXPECT_EQ(date.month, 1);
  EXPECT_EQ(date.day, 9) << "the UT date";
  // The two lines are put in above the cursor's line, which moves down with the cursor.
  EXPECT_EQ(row(5), "        Local time and UT cross date boundary");
  EXPECT_EQ(row(6), "  Ensure that all dates and times are UT");
  EXPECT_EQ(row(7), "prompt");
  EXPECT_EQ(platform::whereX(), 7);
  EXPECT_EQ(platform::whereY(), 7);

  platform::resetTextScreen();
  shell::todayUTOf({at(2026, 12, 31, 20, 0, 0), at(2027, 1, 1, 1, 0, 0)}, date);
  EXPECT_EQ(astro::fullYear(date), 2027) << "west of Greenwich, the UT year has turned";
  EXPECT_EQ(row(1), "  Local time and UT cross date boundary");

  platform::resetTextScreen();
  shell::todayUTOf({at(2026, 1, 10, 14, 0, 0), at(2026, 1, 10, 12, 0, 0)}, date);
  EXPECT_EQ(date.day, 10);
  EXPECT_EQ(row(1), "") << "no warning on the same date";
}

} // namespace
