/*
 * Checks the texts that anglestr, timestr and the date helpers build from numbers, using tables of
 * cases compared after the code page 437 output is turned into UTF-8. anglestr takes a value and a
 * type. Types 0..15 are degree layouts and 16..31 the same layouts taking radians; each type has a
 * range, and a value outside it returns a message instead of a layout. timestr takes a day
 * fraction and types 0..4; an unknown type writes a message to the console, which the
 * ScriptedConsole fixture reads back. The date texts work from CalDate records and from day
 * numbers whose day 0 is noon on 1 January 2000.
 */
#include "console/angle_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/cp437.hpp"
#include "platform/text_screen.hpp"
#include "support/scripted_console.hpp"

using astro::calDateOf;
using console::anglestr;
using console::timestr;

namespace {

// Turns degrees into radians for the cases of types 16 and up.
constexpr double pi = 3.14159265358979323846;

// The tables below are written with the Unicode degree and plus-minus signs for
// readability; the routines produce code page 437.
std::string shown(const std::string& cp437) { return platform::cp437TextToUtf8(cp437); }

// The value in degrees (radians for types 16 and up), the layout type, and the expected text in
// UTF-8.
struct AngleCase {
  double value;
  int type;
  const char* text;
};

TEST(Anglestr, LayoutsOfEveryDegreeType) {
  // Worked examples: -12.513 is 12 degrees and 0.513 x 60 = 30.78 minutes, shown to one place as
  // 30.8. Type 2 adds N for a positive value and type 3 adds W for a negative one. Type 7 rounds
  // -45.5 to 46 whole degrees and adds S.
  const AngleCase cases[] = {
      {-12.513, 0, " - 12° 30.8'  "},
      {359.99, 1, "  359° 59.4'  "},
      {45.5, 2, "   45° 30.0' N"},
      {-122.25, 3, "  122° 15.0' W"},
      {5.04, 4, "  5.0°"},
      {-1.5, 5, " -  1.500000000000°"},
      {12.25, 5, "   12.250000000000°"},
      {5.4, 6, " +  5°  "},
      {-45.5, 7, "46° S"},
      {122.4, 8, "122° E"},
      {123.45, 9, "123°"},
      {0.5, 10, " + 30.0'"},
      {-2, 10, " -120.0'"},
      {1.5, 11, "  ±  1.5'"},
      {45.5, 12, " 45° 30'"},
      {0.25, 13, " +900.0\""},
      {45.5, 14, " 45° 30 N"},
      {-7.05, 15, "  7°  3 W"},
  };
  for (const AngleCase& c : cases)
    EXPECT_EQ(shown(anglestr(c.value, c.type)), c.text) << c.value << " type " << c.type;
}

TEST(Anglestr, WritesCodePage437Signs) {
  // Raw code page 437 bytes: 0xF8 is the degree sign and 0xF1 the plus-minus sign.
  EXPECT_EQ(anglestr(45.5, 12), " 45\xF8 30'");
  EXPECT_EQ(anglestr(1.5, 11), "  \xF1  1.5'");
}

TEST(Anglestr, ZeroCountsAsPositiveAndSmallMinutesKeepABlank) {
  // Zero takes the positive side: no minus sign, and N or E. 10.1 is 10 degrees 6.0 minutes, with
  // single-digit minutes padded by a blank. -0.0 counts as zero for type 6.
  const AngleCase cases[] = {
      {0, 0, "    0°  0.0'  "},  {0, 1, "    0°  0.0'  "}, {0, 2, "    0°  0.0' N"},
      {0, 3, "    0°  0.0' E"},  {0, 6, " +  0°  "},       {0, 7, " 0° N"},
      {0, 8, "  0° E"},          {0, 10, " +  0.0'"},      {0, 13, " +  0.0\""},
      {0, 14, "  0°  0 N"},      {0, 15, "  0°  0 E"},     {10.1, 1, "   10°  6.0'  "},
      {-5.05, 2, "    5°  3.0' S"}, {-0.0, 6, " +  0°  "},
  };
  for (const AngleCase& c : cases)
    EXPECT_EQ(shown(anglestr(c.value, c.type)), c.text) << c.value << " type " << c.type;
}

// On the 0..360 circle a value just short of 360 rounds to 0, never to "360".
TEST(Anglestr, CircleAnglesThatRoundUpTo360ShowZero) {
  // 359.5 rounds to 360 whole degrees and so shows 0, while 359.49 stays 359. At one decimal,
  // 359.96 reaches 360.0 and shows 0.0, while 359.94 gives 359.9.
  const AngleCase cases[] = {
      {359.5, 9, "  0°"},          {359.99, 9, "  0°"},       {359.49, 9, "359°"},
      {359.96, 4, "  0.0°"},       {359.94, 4, "359.9°"},
      {359.9999, 1, "    0°  0.0'  "}, {359.99, 1, "  359° 59.4'  "},
  };
  for (const AngleCase& c : cases)
    EXPECT_EQ(shown(anglestr(c.value, c.type)), c.text) << c.value << " type " << c.type;
}

TEST(Anglestr, RoundingCarriesIntoTheDegrees) {
  // 45.999999 is 45 degrees 59.99994 minutes, which rounds to 60.0. The minutes wrap to 0.0 and
  // the degrees become 46. In whole minutes, 44.995 is 44 degrees 59.7 minutes, which rounds up to
  // 45 degrees 0 minutes.
  const AngleCase cases[] = {
      {45.999999, 2, "   46°  0.0' N"},
      {-0.999999, 0, " -  1°  0.0'  "},
      {179.9999, 3, "  180°  0.0' E"},
      {44.995, 12, " 45°  0'"},
      {-30.999, 14, " 31°  0 S"},
      {-179.995, 15, "180°  0 W"},
  };
  for (const AngleCase& c : cases)
    EXPECT_EQ(shown(anglestr(c.value, c.type)), c.text) << c.value << " type " << c.type;
}

TEST(Anglestr, RoundsHalvesAwayFromZero) {
  // Exact halves go outward: -2.5 becomes -3, 0.5 becomes 1 and 358.5 becomes 359. At one decimal,
  // 2.25 gives 2.3.
  const AngleCase cases[] = {
      {-45.5, 7, "46° S"}, {-2.5, 6, " -  3°  "}, {0.5, 8, "  1° E"},
      {358.5, 9, "359°"},  {2.25, 4, "  2.3°"},
  };
  for (const AngleCase& c : cases)
    EXPECT_EQ(shown(anglestr(c.value, c.type)), c.text) << c.value << " type " << c.type;
}

TEST(Anglestr, StandardErrorsInMinutesDegreesOrMissing) {
  const AngleCase cases[] = {
      {9999, 11, "  ±  ???"}, {120, 11, "  ±  2.0°"}, {99, 11, "  ± 99.0'"},
      {99.5, 11, "  ±  1.7°"}, {0, 11, "  ±  0.0'"},  {9998.9, 11, "  ± 166.6°"},
  };
  for (const AngleCase& c : cases)
    EXPECT_EQ(shown(anglestr(c.value, c.type)), c.text) << c.value;
}

TEST(Anglestr, LongNumbersTakeMoreRoom) {
  // Fields widen rather than cut digits: -1 degree in seconds is -3600.0, and 100 degrees is
  // 360000.0 seconds.
  EXPECT_EQ(shown(anglestr(-1, 13)), " -3600.0\"");
  EXPECT_EQ(shown(anglestr(100, 13)), " +360000.0\"");
  EXPECT_EQ(shown(anglestr(-12345.5, 5)), " -12345.500000000000°");
}

// The value, the type and the exact message anglestr must return instead of a layout.
struct RangeCase {
  double value;
  int type;
  const char* message;
};

TEST(Anglestr, OutOfRangeValuesGiveTheirMessage) {
  const char* const over180 = "Angle > 180 or <= -180";
  const char* const over360 = "Angle < 0 or >= 360";
  const char* const over90 = "Angle > 90 or < -90";
  // Each limit is tried just past its edge. -180 itself is refused by the ±180 types, 360 by the
  // circle types, and 90.0001 by the latitude types. Types 32, 40, 255 and -1 lie outside 0..31
  // and give the type message. Radian types keep the ranges of their degree types: -pi is -180
  // degrees, 7 radians is past 360 degrees, and -2 radians is below -90.
  const RangeCase cases[] = {
      {-180, 0, over180},   {180.0001, 3, over180}, {-180, 6, over180},   {181, 8, over180},
      {-180, 15, over180},  {360, 1, over360},      {-0.0001, 4, over360}, {360, 9, over360},
      {90.0001, 2, over90}, {-90.0001, 7, over90},  {91, 14, over90},
      {2.0001, 10, "Angle > 2 degress"},            {-2.0001, 10, "Angle > 2 degress"},
      {-0.0001, 11, "err < 0"},
      {-0.0001, 12, "Angle < 0 or > 90"},           {90.0001, 12, "Angle < 0 or > 90"},
      {0, 32, "Angle type queryerr"},              {10, 40, "Angle type queryerr"},
      {0, 255, "Angle type queryerr"},             {0, -1, "Angle type queryerr"},
      {-pi, 16, over180},   {7, 17, over360},       {-2, 18, over90},
  };
  for (const RangeCase& c : cases)
    EXPECT_EQ(anglestr(c.value, c.type), c.message) << c.value << " type " << c.type;
}

TEST(Anglestr, RangeLimitsThatAreStillAccepted) {
  // The edges that are still inside: 180 for the ±180 types, ±90 for latitudes, 90 for type 12, 2
  // for type 10, and -1e6 degrees shown in seconds.
  EXPECT_EQ(shown(anglestr(180, 0)), "  180°  0.0'  ");
  EXPECT_EQ(shown(anglestr(-90, 2)), "   90°  0.0' S");
  EXPECT_EQ(shown(anglestr(90, 12)), " 90°  0'");
  EXPECT_EQ(shown(anglestr(2, 10)), " +120.0'");
  EXPECT_EQ(shown(anglestr(-1e6, 13)), " -3600000000.0\"");
}

TEST(Anglestr, RadianTypesMatchTheirDegreeTypes) {
  EXPECT_EQ(anglestr(pi / 4, 18), anglestr(45, 2));
  EXPECT_EQ(shown(anglestr(pi / 4, 18)), "   45°  0.0' N");
  // These values cover both signs and go past 180 and 360. So for every type, both accepted
  // layouts and range messages must match between the radian and degree forms.
  const double degrees[] = {0.3, 1.9, 12.345, -1.234, 45.678, -150.5, 200.25};
  for (int type = 0; type < 16; ++type)
    for (double d : degrees)
      EXPECT_EQ(anglestr(d * pi / 180, type + 16), anglestr(d, type)) << d << " type " << type;
}

// A day fraction, a timestr type and the exact text expected.
struct TimeCase {
  double value;
  int type;
  const char* text;
};

TEST(Timestr, FiveLayoutsOfOneTime) {
  // 0.4401 of a day is 10 h 33 min 44.64 s.
  const TimeCase cases[] = {
      {0.4401, 0, "10:33:45"}, {0.4401, 1, "10 hr 34 min"}, {0.4401, 2, "11"},
      {0.4401, 3, "10:34"},    {0.4401, 4, " 0d 10h 33m "},
  };
  for (const TimeCase& c : cases) EXPECT_EQ(timestr(c.value, c.type), c.text) << "type " << c.type;
}

TEST(Timestr, ZeroPaddingExceptForTypesOneAndFour) {
  // Built from the seconds up: 3 s is 0.05 min, 2.05 min plus 1 h makes 1.0341667 h, and dividing
  // by 24 gives the day fraction.
  const double oneTwoThree = ((3.0 / 60 + 2) / 60 + 1) / 24; // 01:02:03
  const TimeCase cases[] = {
      {0, 0, "00:00:00"},           {0, 1, " 0 hr  0 min"},     {0, 2, "00"},
      {0, 3, "00:00"},              {0, 4, " 0d  0h  0m "},     {oneTwoThree, 0, "01:02:03"},
      {oneTwoThree, 1, " 1 hr  2 min"}, {oneTwoThree, 3, "01:02"}, {oneTwoThree, 4, " 0d  1h  2m "},
  };
  for (const TimeCase& c : cases) EXPECT_EQ(timestr(c.value, c.type), c.text) << c.value << " type " << c.type;
}

TEST(Timestr, RoundingCarries) {
  // At 10:59:59.6, whole seconds round to 11:00:00 and the carry runs up through every field.
  // 0.999999 of a day is 86399.9 s, which rounds to 24:00:00 rather than wrapping to 0.
  const double nearEleven = ((59.6 / 60 + 59) / 60 + 10) / 24; // 10:59:59.6
  const TimeCase cases[] = {
      {0.999999, 0, "24:00:00"}, {0.999999, 1, "24 hr  0 min"}, {0.999999, 3, "24:00"},
      {0.99, 2, "24"},           {nearEleven, 0, "11:00:00"},    {nearEleven, 1, "11 hr  0 min"},
      {nearEleven, 3, "11:00"},  {nearEleven, 2, "11"},
      // Durations truncate the minutes, so they never carry.
      {nearEleven, 4, " 0d 10h 59m "}, {1.999999, 4, " 1d 23h 59m "},
  };
  for (const TimeCase& c : cases) EXPECT_EQ(timestr(c.value, c.type), c.text) << c.value << " type " << c.type;
}

TEST(Timestr, HalfAMinuteRoundsUpAtEveryMinuteOfTheDay) {
  // Every hh:mm:30 as a fraction of a day: the division leaves many a hair below the half
  // minute, and a time read back from the sight log to the millisecond must read the same.
  for (int minute = 0; minute < 24 * 60 - 1; ++minute) {
    const double half = (minute * 60 + 30) / 86400.0, below = (minute * 60 + 29.9994) / 86400.0;
    const int next = minute + 1;
    char up[6], down[6];
    std::snprintf(up, sizeof up, "%02d:%02d", next / 60, next % 60);
    std::snprintf(down, sizeof down, "%02d:%02d", minute / 60, minute % 60);
    ASSERT_EQ(timestr(half, 3), up) << minute;
    ASSERT_EQ(timestr(below, 3), down) << minute;
  }
}

TEST(Timestr, DurationsOfManyDays) {
  // The days field widens past two digits, as in 123d, rather than being cut.
  const TimeCase cases[] = {
      {1.5, 4, " 1d 12h  0m "}, {1.0, 4, " 1d  0h  0m "}, {12.25, 4, "12d  6h  0m "},
      {123.5, 4, "123d 12h  0m "},
  };
  for (const TimeCase& c : cases) EXPECT_EQ(timestr(c.value, c.type), c.text) << c.value;
}

TEST(Timestr, NegativeAndFullDayMessages) {
  // Every type refuses any negative value, even -1e-9. Only types 0 to 3 refuse a full day, since
  // type 4 is a duration that may run to many days.
  for (int type = 0; type <= 4; ++type) {
    EXPECT_EQ(timestr(-0.1, type), " Negative time ") << type;
    EXPECT_EQ(timestr(-1e-9, type), " Negative time ") << type;
  }
  for (int type = 0; type <= 3; ++type) {
    EXPECT_EQ(timestr(1.0, type), " Time > 24 hours") << type;
    EXPECT_EQ(timestr(3.7, type), " Time > 24 hours") << type;
  }
}

using TimestrOnScreen = testsupport::ScriptedConsole;

TEST_F(TimestrOnScreen, UnknownTypeWritesItsMessageOnItsOwnLine) {
  // An unknown type returns an empty string and writes its message with a line ending, leaving the
  // cursor at column 1 of row 2.
  EXPECT_EQ(timestr(0.5, 5), "");
  EXPECT_EQ(row(1), "timestr failed1");
  EXPECT_EQ(platform::whereX(), 1);
  EXPECT_EQ(platform::whereY(), 2);
}

TEST_F(TimestrOnScreen, RangeMessagesComeBeforeTheTypeCheck) {
  // Type 7 is unknown, yet out-of-range values still return their range messages and nothing
  // reaches the screen, so the range checks come first.
  EXPECT_EQ(timestr(-0.5, 7), " Negative time ");
  EXPECT_EQ(timestr(2.0, 7), " Time > 24 hours");
  EXPECT_EQ(row(1), "");
}

TEST(DateTexts, WeekdaysRunSundayToSaturday) {
  const char* const week[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  // 7 January 2024 is a Sunday, so the seven days from it must give Sun to Sat in order.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(console::weekdayText(calDateOf(2024, 1, 7 + i)), week[i]);
}

struct DateCase {
  int year, month, day;
  const char* text;
};

TEST(DateTexts, TwoDigitYearsOnlyInTheNineteenHundreds) {
  // Years 1900..1999 print with two digits and all others in full: 1900 gives 00, while 2000 and
  // 2050 keep four digits.
  const DateCase cases[] = {
      {2000, 1, 1, "Sat 01/01/2000"}, {1999, 12, 31, "Fri 31/12/99"}, {1950, 1, 1, "Sun 01/01/50"},
      {2050, 12, 31, "Sat 31/12/2050"}, {1975, 6, 15, "Sun 15/06/75"}, {1900, 1, 1, "Mon 01/01/00"},
      {2005, 3, 7, "Mon 07/03/2005"}, {2099, 12, 31, "Thu 31/12/2099"},
  };
  for (const DateCase& c : cases)
    EXPECT_EQ(console::dateText(calDateOf(c.year, c.month, c.day)), c.text) << c.year << "-" << c.month << "-" << c.day;
}

TEST(DateTexts, DateRecordNeverFilledInStillPrints) {
  // Century 0 is shown with a two-digit year, like the 1900s.
  astro::CalDate empty;
  empty.century = 0;
  empty.yearOfCentury = 5;
  empty.month = 3;
  empty.day = 9;
  const std::string text = console::dateText(empty);
  EXPECT_EQ(text.substr(3), " 09/03/05");
}

TEST(DateTexts, JulianDateInNineteenPlaces) {
  // jdText adds 2451545 to the day number and prints eight decimals in a 19-character field, so
  // 0.123456789 rounds to .12345679.
  EXPECT_EQ(console::jdText(0), "   2451545.00000000");
  EXPECT_EQ(console::jdText(-0.5), "   2451544.50000000");
  EXPECT_EQ(console::jdText(0.123456789), "   2451545.12345679");
}

TEST(DateTexts, DayNumbersSplitIntoDateAndTime) {
  // Day number 0 is noon, so -0.75 is 18:00 on the day before. dayNumber counts its day fraction
  // from midnight: 0.25 gives 06:00.
  EXPECT_EQ(console::dayTimeText(0.0, 0), "12:00:00");
  EXPECT_EQ(console::dayDateText(0.0), "Sat 01/01/2000");
  EXPECT_EQ(console::dayTimeText(-0.75, 3), "18:00");
  EXPECT_EQ(console::dayDateText(-0.75), "Fri 31/12/99");
  const double lastQuarter = astro::dayNumber(calDateOf(2050, 12, 31), 0.25);
  EXPECT_EQ(console::dayTimeText(lastQuarter, 1), " 6 hr  0 min");
  EXPECT_EQ(console::dayDateText(lastQuarter), "Sat 31/12/2050");
  EXPECT_EQ(console::dayTimeText(astro::dayNumber(calDateOf(1975, 6, 15), 0.4401), 4), " 0d 10h 33m ");
}

} // namespace
