/*
 * Drives the console's field entries with scripted keys and checks three results for each: the
 * value stored, the field's text from column 46 of row 5, and the error messages shown along the
 * way. The keys go into the platform key buffer before the entry runs. A '~' in a script puts a
 * pause mark there, so the space after it is read only once an error line waits. Screen capture
 * records each screen state, and errorsShown picks out messages from the line an error puts in at
 * the field's row. The fixture saves the three global unit settings and puts them back after each
 * test.
 */
#include "console/field_input.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "console/keyboard.hpp"
#include "console/units.hpp"
#include "support/screen_capture.hpp"
#include "support/scripted_console.hpp"

namespace {

using namespace console;
// Every entry is drawn at this column and row, and run reads the result from this column onward.
constexpr int fieldColumn = 46;
constexpr int fieldRowNumber = 5;

// Test texts are written with Unicode degree signs; the screen holds code page 437.
std::string cp437(std::string text) {
  // The two-byte UTF-8 degree sign is replaced by its single code page 437 byte, so expected texts
  // can be compared with screen rows.
  for (std::size_t at; (at = text.find("\u00B0")) != std::string::npos;) text.replace(at, 2, "\xF8");
  return text;
}

// Every error message shown while the entry ran.
std::vector<std::string> errorsShown() {
  // A message is counted once for the whole run of captures it stands in: only a capture whose row
  // 5 has nine blanks and then text, following one without, adds an entry. So two separate
  // showings count twice, but one message that stays on screen counts once.
  std::vector<std::string> messages;
  bool previousHadMessage = false;
  for (const testsupport::ScreenSnapshot& shot : testsupport::capturedScreens()) {
    // The message stands at column 10 of a line put in at the field's row.
    const std::string& inserted = shot.row(fieldRowNumber);
    if (inserted.size() > 9 && inserted.substr(0, 9) == std::string(9, ' ') && inserted[9] != ' ') {
      if (!previousHadMessage) messages.push_back(inserted.substr(9));
      previousHadMessage = true;
    } else {
      previousHadMessage = false;
    }
  }
  return messages;
}

class FieldInputTest : public testsupport::ScriptedConsole {
protected:
  void SetUp() override {
    ScriptedConsole::SetUp();
    // htunit, ltunit and tmpunit, kept in that order and restored in TearDown.
    saved[0] = htunit;
    saved[1] = ltunit;
    saved[2] = tmpunit;
  }
  void TearDown() override {
    testsupport::stopScreenCapture();
    htunit = saved[0];
    ltunit = saved[1];
    tmpunit = saved[2];
    ScriptedConsole::TearDown();
  }
  // Types `typed` (with "\r" for Enter and "~" for the key that dismisses an error, typed
  // once the error line waits) into an entry, and returns the field's row afterwards.
  std::string run(const std::string& typed, const std::function<void()>& entry) {
    // The screen and key buffer are cleared first, so nothing left by an earlier case is read or
    // matched.
    platform::resetTextScreen();
    platform::clearKeyBuffer();
    for (char c : typed) {
      if (c == '~') platform::pushKeyPause();
      keys(c == '~' ? std::string(" ") : std::string(1, c));
    }
    testsupport::startScreenCapture();
    entry();
    // Every scripted key must be used. A key left over means the entry finished before the script
    // expected it to.
    EXPECT_EQ(platform::keysWaiting(), 0u) << "typed: " << typed;
    std::string shown = row(fieldRowNumber);
    // Column 46 is index 45; a row shorter than that gives an empty string.
    return shown.size() > fieldColumn - 1 ? shown.substr(fieldColumn - 1) : std::string();
  }
  uint8_t saved[3] = {};
};

// The offered date the entry starts from, the date it must store, the field's final text, and the
// errors in the order they were shown.
struct DateCase {
  const char* typed;
  int offeredYear, offeredMonth, offeredDay;
  int year, month, day;
  const char* shown;
  std::vector<std::string> errors;
};

TEST_F(FieldInputTest, Dates) {
  // Enter alone keeps each offered part. '/' moves to the next part like Enter, and a two-digit
  // year is taken in the 1900s: 75 gives 1975, while 49 is refused. In the fourth case, day 31
  // with month 4 is refused as too many days for April; after dismissing, 30 is typed and Enter
  // keeps the month and year. In the last case, 29/02/2001 is refused, and Enter twice keeps 29
  // and 02 while 2000 is typed.
  const DateCase cases[] = {
      {"\r\r\r", 2026, 3, 11, 2026, 3, 11, "11/03/2026", {}},
      {"5\r7\r75\r", 2026, 3, 11, 1975, 7, 5, "05/07/1975", {}},
      {"1/2/49\r~2051\r~1999\r", 2026, 3, 11, 1999, 2, 1, "01/02/1999", {"Years 1950 to 2050", "Years 1950 to 2050"}},
      {"32\r~31\r13\r~4\r\r~30\r\r\r", 2026, 3, 11, 2026, 4, 30, "30/04/2026",
       {"Enter the day (1..31)", "Enter the month (1..12)", "Too many days for Apr"}},
      {"29\r02\r2001\r~\r\r2000\r", 2026, 3, 11, 2000, 2, 29, "29/02/2000", {"Not a leap year"}},
  };
  for (const DateCase& c : cases) {
    astro::CalDate date = astro::calDateOf(c.offeredYear, c.offeredMonth, c.offeredDay);
    const std::string shown = run(c.typed, [&] { enterDate(fieldColumn, fieldRowNumber, date); });
    EXPECT_EQ(astro::fullYear(date), c.year) << c.typed;
    EXPECT_EQ(date.month, c.month) << c.typed;
    EXPECT_EQ(date.day, c.day) << c.typed;
    EXPECT_EQ(shown, c.shown) << c.typed;
    EXPECT_EQ(errorsShown(), c.errors) << c.typed;
  }
}

// Keys the field cannot use are never dropped unseen: a refused key shows the field's
// error line, keys typed ahead of an error line do not take it away, and the field keeps
// what was typed before.
struct RefusalCase {
  const char* what;
  const char* typed;
  std::function<std::string()> entry; // runs the entry, returns the value it stored as text
  std::string value;
  std::vector<std::string> errors;
  std::string underTheError; // the field as the error line first stood above it
};

TEST_F(FieldInputTest, RefusedKeysAndTypeAheadShowTheErrorLine) {
  // Each lambda starts its entry from a fixed value and turns the stored result into text. The
  // date becomes d/m/yyyy. The latitude becomes tenths of an arc minute (degrees x 600), so 45 30
  // N gives 27300 and S gives -27300.
  const auto date = [](int column, int row) {
    astro::CalDate d = astro::calDateOf(2026, 3, 11);
    enterDate(column, row, d);
    return std::to_string(d.day) + "/" + std::to_string(d.month) + "/" + std::to_string(astro::fullYear(d));
  };
  const auto latitude = [](int column, int row) {
    double v = 10;
    enterLatitude(column, row, v);
    return std::to_string(std::lround(v * 600));
  };
  const RefusalCase cases[] = {
      {"a day out of range typed ahead of more keys", "41 41.7\r~14\r7\r\r",
       [&] { return date(fieldColumn, fieldRowNumber); }, "14/7/2026", {"Enter the day (1..31)"}, "41/03/2026"},
      {"a letter in the day", "1x~2\r\r\r", [&] { return date(fieldColumn, fieldRowNumber); }, "12/3/2026",
       {"Enter the day (1..31)"}, "1 /03/2026"},
      {"a third digit in the day", "123~\r\r\r", [&] { return date(fieldColumn, fieldRowNumber); }, "12/3/2026",
       {"Enter the day (1..31)"}, "12/03/2026"},
      {"a month out of range", "\r13\r~7\r\r", [&] { return date(fieldColumn, fieldRowNumber); }, "11/7/2026",
       {"Enter the month (1..12)"}, "11/13/2026"},
      {"a letter for the hemisphere", "45\r30\rq~s", [&] { return latitude(fieldColumn, fieldRowNumber); },
       "-27300", {"Enter N or S"}, cp437("45\u00B0 30.0 N")},
      {"a letter in the minutes", "45\r3x~0\r\r", [&] { return latitude(fieldColumn, fieldRowNumber); },
       "27300", {"Enter the minutes of degree (0..59)"}, cp437("45\u00B0 3 .0 N")},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string value;
    run(c.typed, [&] { value = c.entry(); });
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(errorsShown(), c.errors);
    // While the error line stands at the field's row, the field is on the row below it.
    std::string under;
    for (const testsupport::ScreenSnapshot& shot : testsupport::capturedScreens())
      if (shot.row(fieldRowNumber).find(c.errors.front()) != std::string::npos) {
        const std::string& field = shot.row(fieldRowNumber + 1);
        under = field.size() > fieldColumn - 1 ? field.substr(fieldColumn - 1) : std::string();
        break;
      }
    while (!under.empty() && under.back() == ' ') under.pop_back();
    EXPECT_EQ(under, c.underTheError);
  }
}

struct TimeCase {
  const char* typed;
  double offered;
  int hour, minute, second;
  const char* shown;
  std::vector<std::string> errors;
};

TEST_F(FieldInputTest, Times) {
  // 10:25:40 as a day fraction.
  const double tenTwentyFiveForty = (10 + 25 / 60.0 + 40 / 3600.0) / 24;
  const TimeCase cases[] = {
      {"\r\r\r", tenTwentyFiveForty, 10, 25, 40, "10:25:40", {}},
      {"11\r\r\r", tenTwentyFiveForty, 11, 0, 0, "11:00:00", {}},
      {"\r30\r\r", tenTwentyFiveForty, 10, 30, 0, "10:30:00", {}},
      {"24\r~7\r5\r9\r", tenTwentyFiveForty, 7, 5, 9, "07:05:09", {"Enter the hour (0..24)"}},
      {"\r60\r~0\r61\r~1\r", 0.5, 12, 0, 1, "12:00:01", {"Enter the minute (0..59)", "Enter the second (0..59)"}},
  };
  for (const TimeCase& c : cases) {
    double t = c.offered;
    const std::string shown = run(c.typed, [&] { enterTime(fieldColumn, fieldRowNumber, t); });
    // Compared in seconds to within a microsecond, so rounding in the day fraction cannot fail a
    // case.
    EXPECT_NEAR(t * 86400, c.hour * 3600 + c.minute * 60 + c.second, 1e-6) << c.typed;
    EXPECT_EQ(shown, c.shown) << c.typed;
    EXPECT_EQ(errorsShown(), c.errors) << c.typed;
  }
}

TEST_F(FieldInputTest, TimeShownAgainAsTyped) {
  // A time as the entry stores it is offered back with the same seconds.
  for (int seconds = 0; seconds < 86400; seconds += 997) {
    // t is built from seconds, minutes and hours, stepping 997 s so that every field varies. Enter
    // three times must give back the same second.
    double t = ((seconds % 60 / 60.0 + seconds / 60 % 60) / 60.0 + seconds / 3600) / 24.0;
    run("\r\r\r", [&] { enterTime(fieldColumn, fieldRowNumber, t); });
    ASSERT_NEAR(t * 86400, seconds, 1e-6);
  }
}

TEST_F(FieldInputTest, Duration) {
  double days = 99;
  // Days, hours, minutes and seconds are typed in turn. 2 days 3 h 15 min is stored as 2 + 3.25 /
  // 24 days, replacing the 99 offered.
  const std::string shown = run("2\r3\r15\r0\r", [&] { enterDuration(fieldColumn, fieldRowNumber, days); });
  EXPECT_NEAR(days, 2 + (3 + 15 / 60.0) / 24, 1e-12);
  EXPECT_EQ(shown, "2  days 03:15:00");
}

struct AngleCase {
  const char* typed;
  double offered;
  double value;
  const char* shown;
  std::vector<std::string> errors;
};

TEST_F(FieldInputTest, Latitudes) {
  // A leading '-' flips the offered hemisphere. 's' or 'n' after the minutes ends the entry and
  // sets the hemisphere. A decimal degree such as 45.25 skips the minutes, keeps the offered
  // hemisphere and shows four decimals. 90 degrees 30 minutes is refused as a whole latitude only
  // once the hemisphere is accepted; 90 0 is then taken.
  const AngleCase cases[] = {
      {"\r\r\r", 50.8, 50.8, "50\u00B0 48.0 N", {}},
      {"-\r\r\r", 50.8, -50.8, "50\u00B0 48.0 S", {}},
      {"45\r30.5\r", 10, 45 + 30.5 / 60, "45\u00B0 30.5 N", {}},
      {"45\r30.5s", 10, -(45 + 30.5 / 60), "45\u00B0 30.5 S", {}},
      {"45.25\r\r", -10, -45.25, "45\u00B0.2500 S", {}},
      {"91\r~90\r30\r\r~90\r0\r\r", 10, 90, "90\u00B0 00.0 N", {"Enter the degrees (0..90)", "Latitude & Declination -90..+90"}},
      {"5\r60\r~7\rn", -1, 5 + 7 / 60.0, "05\u00B0 07.0 N", {"Enter the minutes of degree (0..59)"}},
      {"\r\r\r", 50.9999, 51, "51\u00B0 00.0 N", {}}, // offered minutes that round to 60 carry
  };
  for (const AngleCase& c : cases) {
    double value = c.offered;
    const std::string shown = run(c.typed, [&] { enterLatitude(fieldColumn, fieldRowNumber, value); });
    EXPECT_NEAR(value, c.value, 1e-9) << c.typed;
    EXPECT_EQ(shown, cp437(c.shown)) << c.typed;
    EXPECT_EQ(errorsShown(), c.errors) << c.typed;
  }
}

TEST_F(FieldInputTest, Longitudes) {
  // Longitudes show three-digit degrees and whole minutes: -1.1 is 1 degree 6 minutes W. 'e' after
  // the minutes ends the entry as east, and a decimal degree with '+' shows four decimals.
  const AngleCase cases[] = {
      {"\r\r\r", -1.1, -1.1, "001\u00B0 06   W", {}},
      {"179\r59.e", -1.1, 179 + 59 / 60.0, "179\u00B0 59   E", {}},
      {"+5.5\r\r", -1.1, 5.5, "005\u00B0.5000 E", {}},
      {"181\r~180\r0\re", 7, 180, "180\u00B0 00   E", {"Enter the degrees (0..180)"}},
  };
  for (const AngleCase& c : cases) {
    double value = c.offered;
    const std::string shown = run(c.typed, [&] { enterLongitude(fieldColumn, fieldRowNumber, value); });
    EXPECT_NEAR(value, c.value, 1e-9) << c.typed;
    EXPECT_EQ(shown, cp437(c.shown)) << c.typed;
    EXPECT_EQ(errorsShown(), c.errors) << c.typed;
  }
}

TEST_F(FieldInputTest, LongitudeLimits) {
  double value = 0;
  // 180 30 E is refused, then 180 00 W is refused too (not above -180), then 179 W.
  run("180\r30\r\r~180\r0\rw~179\r0\rw", [&] { enterLongitude(fieldColumn, fieldRowNumber, value); });
  EXPECT_NEAR(value, -179, 1e-12);
  EXPECT_EQ(errorsShown(), (std::vector<std::string>{"Longitude -180..+180", "Longitude -180..+180"}));
}

TEST_F(FieldInputTest, HourAnglesAndAltitudes) {
  double gha = 7;
  // A decimal hour angle is taken at Enter and shown with four decimals. 360 degrees and 60
  // minutes are each refused, leaving 12 degrees 59 minutes.
  std::string shown = run("359.9999\r", [&] { enterHourAngle(fieldColumn, fieldRowNumber, gha); });
  EXPECT_NEAR(gha, 359.9999, 1e-9);
  EXPECT_EQ(shown, cp437("359\u00B0.9999"));
  shown = run("7\r5.3", [&] { enterHourAngle(fieldColumn, fieldRowNumber, gha); });
  EXPECT_NEAR(gha, 7 + 5.3 / 60, 1e-9);
  EXPECT_EQ(shown, cp437("007\u00B0 05.3"));
  shown = run("360\r~12\r60\r~59\r", [&] { enterHourAngle(fieldColumn, fieldRowNumber, gha); });
  EXPECT_NEAR(gha, 12 + 59 / 60.0, 1e-9);
  EXPECT_EQ(errorsShown(), (std::vector<std::string>{"Enter the degrees 0..359", "Enter the minutes of degree (0..59)"}));

  double altitude = 0;
  // An altitude shows two-digit degrees with a leading blank. 90 degrees is accepted, but 1 minute
  // more is refused as a whole, and 45.5 is then taken.
  shown = run("5\r7.4\r", [&] { enterAltitude(fieldColumn, fieldRowNumber, altitude); });
  EXPECT_NEAR(altitude, 5 + 7.4 / 60, 1e-9);
  EXPECT_EQ(shown, cp437(" 5\u00B0 07.4"));
  shown = run("90\r1\r~45.5\r", [&] { enterAltitude(fieldColumn, fieldRowNumber, altitude); });
  EXPECT_NEAR(altitude, 45.5, 1e-9);
  EXPECT_EQ(errorsShown(), std::vector<std::string>{"Altitude (0..90)"});
}

TEST_F(FieldInputTest, Bearings) {
  double bearing = 0;
  // Bearings are whole degrees shown with three digits, and 360 is refused.
  std::string shown = run("45\r", [&] { enterBearing(fieldColumn, fieldRowNumber, bearing); });
  EXPECT_EQ(bearing, 45);
  EXPECT_EQ(shown, cp437("045\u00B0"));
  shown = run("360\r~359\r", [&] { enterBearing(fieldColumn, fieldRowNumber, bearing); });
  EXPECT_EQ(bearing, 359);
  EXPECT_EQ(errorsShown(), std::vector<std::string>{"Bearings (0..359)"});
}

// The distance unit index before and after the entry; the letter typed after the number picks the
// unit.
struct UnitCase {
  const char* typed;
  int unitBefore;
  double value;
  int unitAfter;
  const char* shown;
  std::vector<std::string> errors;
};

TEST_F(FieldInputTest, Speeds) {
  // A unit letter converts the typed number into knots: 12 kph is 12 x 0.539612 with unit 1, and
  // 12 mph is 12 x 0.86842 with unit 2. 'k' then Enter gives knots, and 'k' then 'p' gives kph.
  // Enter alone keeps the unit, and 501 knots is over the limit.
  const UnitCase cases[] = {
      {"12\rkp", 0, 12 * 0.539612, 1, " 12 kph", {}},
      {"12\rk\r", 1, 12, 0, " 12 Knots", {}},
      {"12\rm", 0, 12 * 0.86842, 2, " 12 mph", {}},
      {"6.5\r\r", 0, 6.5, 0, "6.5 Knots", {}},
      {"501\r\r~500\r\r", 0, 500, 0, "500 Knots", {"Max speed 500 Knots, 550 mph, 900 kph"}},
  };
  for (const UnitCase& c : cases) {
    double knots = 0;
    uint8_t unit = static_cast<uint8_t>(c.unitBefore);
    const std::string shown = run(c.typed, [&] { enterSpeed(fieldColumn, fieldRowNumber, knots, unit); });
    EXPECT_NEAR(knots, c.value, 1e-9) << c.typed;
    EXPECT_EQ(unit, c.unitAfter) << c.typed;
    EXPECT_EQ(shown, c.shown) << c.typed;
    EXPECT_EQ(errorsShown(), c.errors) << c.typed;
  }
}

TEST_F(FieldInputTest, Distances) {
  // 18600 typed with 'k' is over the 18500 km limit. Miles are stored as nautical miles, 250 x
  // 0.86842, with unit 2.
  const UnitCase cases[] = {
      {"10000\r\r", 0, 10000, 0, "10000 Nautical miles", {}},
      {"18600\rk~100\rn", 0, 100, 0, "  100 Nautical miles", {"Max dist 10000 nm, 18500 km, 11500 miles"}},
      {"250\rm", 0, 250 * 0.86842, 2, "  250 Miles", {}},
  };
  for (const UnitCase& c : cases) {
    double miles = 0;
    uint8_t unit = static_cast<uint8_t>(c.unitBefore);
    const std::string shown = run(c.typed, [&] { enterDistance(fieldColumn, fieldRowNumber, miles, unit); });
    EXPECT_NEAR(miles, c.value, 1e-9) << c.typed;
    EXPECT_EQ(unit, c.unitAfter) << c.typed;
    EXPECT_EQ(shown, c.shown) << c.typed;
    EXPECT_EQ(errorsShown(), c.errors) << c.typed;
  }
}

TEST_F(FieldInputTest, Temperatures) {
  const UnitCase cases[] = {
      {"\r\r", 0, 0, 0, "+  0 \u00B0C", {}},
      {"-5\r\r", 0, -5, 0, "-  5 \u00B0C", {}},
      {"68\rf", 0, 20, 1, "+ 68 \u00B0F", {}},
      {"-60\rF~\rc", 0, -(0 - 0) + 0, 0, "-  0 \u00B0C", {"Temperature -50..+55 \u00B0C, -55..130 \u00B0F"}},
  };
  for (const UnitCase& c : cases) {
    double celsius = 99;
    uint8_t unit = static_cast<uint8_t>(c.unitBefore);
    const std::string shown = run(c.typed, [&] { enterTemperature(fieldColumn, fieldRowNumber, celsius, unit); });
    EXPECT_NEAR(celsius, c.value, 1e-9) << c.typed;
    EXPECT_EQ(unit, c.unitAfter) << c.typed;
    EXPECT_EQ(shown, cp437(c.shown)) << c.typed;
    // Error messages hold degree signs too, so each one is converted before comparing.
    std::vector<std::string> expectedErrors;
    for (const std::string& e : c.errors) expectedErrors.push_back(cp437(e));
    EXPECT_EQ(errorsShown(), expectedErrors) << c.typed;
  }
}

TEST_F(FieldInputTest, IndexErrors) {
  const AngleCase cases[] = {
      {"\r", 1, 0, "+0.0' (Off)", {}},
      {"-2.5", 1, -2.5 / 60, "-2.5' (On)", {}},
      {"12", 1, 12 / 60.0, "+ 12' (Off)", {}},
      {"7\r", 1, 7 / 60.0, "+7.0' (Off)", {}},
      {"25~3.\r", 1, 3 / 60.0, "+3.0' (Off)", {"Index Error +/- 0..20 mins of arc"}},
  };
  for (const AngleCase& c : cases) {
    double degrees = c.offered;
    const std::string shown = run(c.typed, [&] { enterIndexError(fieldColumn, fieldRowNumber, degrees); });
    EXPECT_NEAR(degrees, c.value, 1e-12) << c.typed;
    EXPECT_EQ(shown, c.shown) << c.typed;
    EXPECT_EQ(errorsShown(), c.errors) << c.typed;
  }
}

TEST_F(FieldInputTest, ArcMinutesPressureAndHeight) {
  double sd = 0;
  // The semi-diameter limits come from the caller, 14..17 minutes: 18 and -15 are refused, and 15
  // is stored as 0.25 degrees.
  std::string shown = run("16.2", [&] { enterArcMinutes(fieldColumn, fieldRowNumber, "Solar semi-diameter +14..+17'", 14, 17, sd); });
  EXPECT_NEAR(sd, 16.2 / 60, 1e-12);
  EXPECT_EQ(shown, "+16.2'");
  run("18\r~-15\r~15\r", [&] { enterArcMinutes(fieldColumn, fieldRowNumber, "Solar semi-diameter +14..+17'", 14, 17, sd); });
  EXPECT_NEAR(sd, 0.25, 1e-12);
  EXPECT_EQ(errorsShown(), (std::vector<std::string>{"Solar semi-diameter +14..+17'", "Solar semi-diameter +14..+17'"}));

  double pressure = 0;
  // 899 is below the 900 mb limit and is refused.
  shown = run("899\r~1013\r", [&] { enterPressure(fieldColumn, fieldRowNumber, pressure); });
  EXPECT_EQ(pressure, 1013);
  EXPECT_EQ(shown, "1013 mb");
  EXPECT_EQ(errorsShown(), std::vector<std::string>{"Pressure 900..1050 millibars"});

  double height = 0;
  uint8_t unit = 0;
  // 10 ft is stored in metres, 10 x 0.30479972, with unit 1. 330 ft passes 300 and is refused,
  // after which 2.5 with 'm' switches back to metres.
  shown = run("10\rf", [&] { enterHeight(fieldColumn, fieldRowNumber, height, unit); });
  EXPECT_NEAR(height, 3.0479972, 1e-9);
  EXPECT_EQ(unit, 1);
  EXPECT_EQ(shown, "10  ft");
  shown = run("330\r\r~2.5\rm", [&] { enterHeight(fieldColumn, fieldRowNumber, height, unit); });
  EXPECT_NEAR(height, 2.5, 1e-9);
  EXPECT_EQ(unit, 0);
  EXPECT_EQ(shown, "2.5 m");
  EXPECT_EQ(errorsShown(), std::vector<std::string>{"Height  0..100 m, 0..300 ft"});
}

TEST_F(FieldInputTest, ChoiceAndInteger) {
  platform::resetTextScreen();
  key(keyUp); // scan code 72 is 'H': a cursor key is not the letter
  keys("xh");
  // 'x' is not among the allowed keys, and the cursor key is not the letter H, so 'h' is the
  // answer, returned and shown in upper case.
  EXPECT_EQ(askChoice("choice", "HhEe"), 'H');
  EXPECT_EQ(row(1), "  Enter the choice" + std::string(24, ' ') + " : H");

  platform::resetTextScreen();
  testsupport::startScreenCapture();
  keys("12\r");
  platform::pushKeyPause(); // the error line waits for a key typed after it
  keys("~7\r");
  // The prompt and field are written on row 5. After the answer, the cursor is left on row 6.
  platform::gotoXY(1, 5);
  EXPECT_EQ(enterInteger("star number", "Stars 1..10", 1, 10), 7);
  EXPECT_EQ(row(5), "  Enter the star number" + std::string(19, ' ') + " : 7");
  EXPECT_EQ(platform::whereY(), 6);
}

TEST_F(FieldInputTest, FieldOnTheBottomRowMovesUpOne) {
  platform::resetTextScreen();
  platform::gotoXY(1, 25);
  platform::writeText("bottom prompt");
  // Enter alone accepts the offered 0, shown as 000.
  keys("\r");
  double bearing = 0;
  enterBearing(20, 25, bearing);
  // The screen scrolled: the prompt and its field stand on row 24 now.
  EXPECT_EQ(row(24), cp437("bottom prompt      000\u00B0"));
  EXPECT_EQ(row(25), "");
}

} // namespace
