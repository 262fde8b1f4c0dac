// The passage calculator: what the solver derives from the items known, the screen it
// draws, and the keys that enter items, reset, change units and leave.
#include "charts/time_distance.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "astro/angles.hpp"
#include "console/angle_text.hpp"
#include "console/units.hpp"
#include "fix/fix_state.hpp"
#include "support/screen_capture.hpp"
#include "support/scripted_console.hpp"

namespace {

using namespace charts;
using testsupport::capturedScreens;
using testsupport::ScreenSnapshot;

// Times are held in days, so one hour is 1/24. For example, 120 miles in 0.5 day (12 h) is 10
// knots.
constexpr double hour = 1.0 / 24;

class TimeDistanceTest : public testsupport::ScriptedConsole {
protected:
  void SetUp() override {
    ScriptedConsole::SetUp();
    // The window covers the full 80 × 25 screen the expected rows are laid out on.
    platform::setWindow(1, 1, 80, 25);
    savedUnit = console::ltunit;
    // Unit 0 shows nautical miles and knots, the units the expected texts use.
    console::ltunit = 0;
    savedLat = fix::CurLat;
    savedLong = fix::CurLong;
    // passage is shared global state, so each test starts with no item known.
    passage = PassageData{};
  }
  void TearDown() override {
    testsupport::stopScreenCapture();
    console::ltunit = savedUnit;
    fix::CurLat = savedLat;
    fix::CurLong = savedLong;
    ScriptedConsole::TearDown();
  }

  // Both the value and its known flag are set, because the solver only uses flagged items.
  static void firstPosition(double lat, double lon) {
    passage.lat1 = lat;
    passage.long1 = lon;
    passage.known[itemLat1] = passage.known[itemLong1] = true;
  }
  static void secondPosition(double lat, double lon) {
    passage.lat2 = lat;
    passage.long2 = lon;
    passage.known[itemLat2] = passage.known[itemLong2] = true;
  }
  static bool isKnown(int item) { return passage.known[item]; }

  // Runs the calculator on the typed keys (which must end with x) and returns the
  // screen shown when each key was read.
  static const std::vector<ScreenSnapshot>& run(const std::string& typed) {
    // Capture starts before the keys are queued, so the first screen read is recorded.
    testsupport::startScreenCapture();
    keys(typed);
    timeDistance();
    // An empty queue shows timeDistance read every key and returned only at the final x.
    EXPECT_EQ(platform::keysWaiting(), 0u);
    return capturedScreens();
  }

  uint8_t savedUnit = 0;
  double savedLat = 0, savedLong = 0;
};

// Rhumb line and great circle side by side, for legs whose answers are known exactly.
TEST_F(TimeDistanceTest, RhumbLineAndGreatCircleOfSpecialLegs) {
  struct Leg {
    const char* what;
    double lat1, long1, lat2, long2;
    double dist, course, gcDist, gcCourse;
  };
  // Rhumb distances follow 60 miles per degree: 10° of latitude is 600, and 2° of longitude at the
  // equator is 120. At 60 N, 10° of longitude is 600 × cos 60 = 300, while the great circle is
  // shorter and starts poleward, at 85.67.
  const Leg legs[] = {
      {"both positions equal", 25, 40, 25, 40, 0, 0, 0, 0},
      {"same meridian, second to the south", 50, 10, 40, 10, 600, 180, 600, 180},
      {"same meridian, second to the north", -40, -10, -30, -10, 600, 0, 600, 0},
      {"across the 180th meridian eastward", 0, 179, 0, -179, 120, 90, 120, 90},
      {"across the 180th meridian westward", 0, -179, 0, 179, 120, 270, 120, 270},
      {"due east at 60 N: departure halves", 60, 0, 60, 10, 300, 90, 299.71, 85.67},
  };
  for (const Leg& l : legs) {
    passage = PassageData{};
    firstPosition(l.lat1, l.long1);
    secondPosition(l.lat2, l.long2);
    solveTimeDistance();
    EXPECT_TRUE(isKnown(itemDistance) && isKnown(itemCourse) && isKnown(greatCircleKnown)) << l.what;
    // Rhumb results are exact to 1e-9; great-circle results get 0.1 mile and 0.01 degree.
    EXPECT_NEAR(passage.dist, l.dist, 1e-9) << l.what;
    EXPECT_NEAR(passage.course, l.course, 1e-9) << l.what;
    EXPECT_NEAR(passage.gcDist, l.gcDist, 0.1) << l.what;
    EXPECT_NEAR(passage.gcCourse, l.gcCourse, 0.01) << l.what;
    EXPECT_FALSE(isKnown(gainKnown)) << "no speed, no gain: " << l.what;
  }
}

// The great circle between cities: distance within 0.1 mile and initial course within
// 0.1 degree of a separate computation (haversine, and the course from the east and
// north components of the direction of travel).
TEST_F(TimeDistanceTest, GreatCircleBetweenCities) {
  struct City {
    const char* name;
    double lat, lon;
  };
  const City london{"London", 51.5074, -0.1278}, newYork{"New York", 40.7128, -74.0060},
      sydney{"Sydney", -33.8688, 151.2093}, santiago{"Santiago", -33.4489, -70.6693},
      tokyo{"Tokyo", 35.6762, 139.6503}, sanFrancisco{"San Francisco", 37.7749, -122.4194},
      capeTown{"Cape Town", -33.9249, 18.4241}, singapore{"Singapore", 1.3521, 103.8198};
  const std::pair<City, City> legs[] = {{london, newYork}, {newYork, london},     {sydney, santiago},
                                        {tokyo, sanFrancisco}, {capeTown, singapore}, {singapore, capeTown}};
  for (const auto& [a, b] : legs) {
    const double k = astro::pi / 180;
    // An independent reference: the haversine central angle in degrees times 60 gives nautical
    // miles.
    const double p1 = a.lat * k, p2 = b.lat * k, l1 = a.lon * k, l2 = b.lon * k;
    const double h =
        std::pow(std::sin((p2 - p1) / 2), 2) + std::cos(p1) * std::cos(p2) * std::pow(std::sin((l2 - l1) / 2), 2);
    const double miles = 2 * std::asin(std::sqrt(h)) / k * 60;
    const double east = std::cos(p2) * std::sin(l2 - l1);
    const double north = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(l2 - l1);
    // atan2 returns −180 to 180; adding 360 before fmod maps the course into 0 to 360.
    const double course = std::fmod(std::atan2(east, north) / k + 360, 360);

    passage = PassageData{};
    firstPosition(a.lat, a.lon);
    secondPosition(b.lat, b.lon);
    solveTimeDistance();
    EXPECT_NEAR(passage.gcDist, miles, 0.1) << a.name << " to " << b.name;
    // remainder compares the courses modulo 360, so 359.95 against 0.02 still passes.
    EXPECT_NEAR(std::remainder(passage.gcCourse - course, 360), 0, 0.1) << a.name << " to " << b.name;
    EXPECT_GT(passage.dist, passage.gcDist) << "the rhumb line is the longer way: " << a.name << " to " << b.name;
  }
}

TEST_F(TimeDistanceTest, SecondPositionFromDistanceAndCourse) {
  struct Run {
    const char* what;
    double lat1, long1, dist, course, lat2, long2;
  };
  // At the equator, 1200 miles is 20°, so 170 E plus 20 wraps to −170. At 60 N, 300 miles east is
  // 300 / cos 60 = 600 minutes, which is 10°.
  const Run runs[] = {
      {"east from 170 E past the 180th meridian", 0, 170, 1200, 90, 0, -170},
      {"west from 170 W past the 180th meridian", 0, -170, 1200, 270, 0, 170},
      {"north along a meridian", 10, -30, 600, 0, 20, -30},
      {"east at 60 N: twice the longitude", 60, 0, 300, 90, 60, 10},
  };
  for (const Run& r : runs) {
    passage = PassageData{};
    firstPosition(r.lat1, r.long1);
    passage.dist = r.dist;
    passage.course = r.course;
    passage.known[itemDistance] = passage.known[itemCourse] = true;
    solveTimeDistance();
    ASSERT_TRUE(isKnown(secondPositionKnown)) << r.what;
    EXPECT_NEAR(passage.lat2, r.lat2, 1e-9) << r.what;
    EXPECT_NEAR(passage.long2, r.long2, 1e-9) << r.what;
  }
}

TEST_F(TimeDistanceTest, SpeedDistanceAndTimeFromAnyTwo) {
  // Distance and time give the speed, replacing a typed one.
  firstPosition(0, 0);
  // 2° of latitude along a meridian is 120 miles; over 0.5 day (12 h) that gives 10 knots,
  // replacing the typed 99.
  secondPosition(2, 0); // 120 miles
  passage.tripTime = 0.5;
  passage.speed = 99;
  passage.known[itemTripTime] = passage.known[itemSpeed] = true;
  solveTimeDistance();
  EXPECT_NEAR(passage.speed, 10, 1e-9);
  EXPECT_NEAR(passage.gcGain, 0, 1e-9) << "on a meridian the great circle gains nothing";

  // Speed and time give the distance.
  passage = PassageData{};
  // 12 knots for 1.5 days (36 h) gives 432 miles.
  passage.speed = 12;
  passage.tripTime = 1.5;
  passage.known[itemSpeed] = passage.known[itemTripTime] = true;
  solveTimeDistance();
  EXPECT_TRUE(isKnown(itemDistance));
  EXPECT_NEAR(passage.dist, 432, 1e-9);

  // Distance and speed give the time, and the first instant the second.
  passage = PassageData{};
  // 300 / 12 = 25 hours. From 20:00 on 28 February 2026, a year without 29 February, that ends at
  // 21:00 on 1 March.
  passage.dist = 300;
  passage.speed = 12;
  passage.date1 = astro::calDateOf(2026, 2, 28);
  passage.time1 = 20 * hour;
  for (int item : {itemDistance, itemSpeed, itemDate1, itemTime1}) passage.known[item] = true;
  solveTimeDistance();
  EXPECT_NEAR(passage.tripTime, 25 * hour, 1e-12);
  ASSERT_TRUE(isKnown(itemDate2) && isKnown(itemTime2));
  EXPECT_EQ(passage.date2.month, 3);
  EXPECT_EQ(passage.date2.day, 1) << "across midnight and the end of February";
  EXPECT_NEAR(passage.time2, 21 * hour, 1e-9);

  // Two instants give the elapsed time.
  passage = PassageData{};
  // 18:00 on 31 December 1999 to 06:00 on 2 January 2000 is 36 hours, which is 1.5 days.
  passage.date1 = astro::calDateOf(1999, 12, 31);
  passage.time1 = 18 * hour;
  passage.date2 = astro::calDateOf(2000, 1, 2);
  passage.time2 = 6 * hour;
  for (int item : {itemDate1, itemTime1, itemDate2, itemTime2}) passage.known[item] = true;
  solveTimeDistance();
  EXPECT_NEAR(passage.tripTime, 1.5, 1e-9);
}

// Zero never divides: the items that would need it stay unknown.
TEST_F(TimeDistanceTest, ZeroSpeedOrZeroElapsedTimeLeavesItemsUnknown) {
  // A known speed of 0 must not produce a time or gain, and tripTime stays finite.
  firstPosition(10, 10);
  secondPosition(11, 10);
  passage.speed = 0;
  passage.known[itemSpeed] = true;
  solveTimeDistance();
  EXPECT_FALSE(isKnown(itemTripTime));
  EXPECT_FALSE(isKnown(gainKnown));
  EXPECT_TRUE(std::isfinite(passage.tripTime));

  passage = PassageData{};
  firstPosition(10, 10);
  secondPosition(11, 10);
  // Equal instants give a known time of 0, but no speed from it.
  passage.date1 = passage.date2 = astro::calDateOf(2026, 5, 5);
  passage.time1 = passage.time2 = 0.5;
  for (int item : {itemDate1, itemTime1, itemDate2, itemTime2}) passage.known[item] = true;
  solveTimeDistance();
  EXPECT_TRUE(isKnown(itemTripTime));
  EXPECT_EQ(passage.tripTime, 0);
  EXPECT_FALSE(isKnown(itemSpeed));
  EXPECT_FALSE(isKnown(gainKnown));
  EXPECT_TRUE(std::isfinite(passage.speed));

  // Equal positions with a typed speed: no distance, no time, and the gain is that time.
  passage = PassageData{};
  firstPosition(10, 10);
  secondPosition(10, 10);
  passage.speed = 8;
  passage.known[itemSpeed] = true;
  solveTimeDistance();
  EXPECT_TRUE(isKnown(gainKnown));
  EXPECT_EQ(passage.gcGain, passage.tripTime);
}

// The screen filled as a navigator fills it: first position, distance and course, then
// speed, then the first date and time.
TEST_F(TimeDistanceTest, ScreenFilledFromFirstPositionDistanceCourseSpeedAndTime) {
  // Each item key is followed by its entries. Latitude and longitude take degrees, minutes and a
  // letter, a date takes day, month and year, a time takes hour, minute and second, and distance
  // and speed take a value and one more Enter. 120 miles east at 50 N is 120 / cos 50 = 186.7
  // minutes, so 1°15' W becomes 1°52' E. Ten hours after 23:00 on 31/01 is 09:00 on 01/02.
  const std::vector<ScreenSnapshot>& shots =
      run("a" "50\r0\rN" "b" "1\r15\rW" "i" "120\r\r" "j" "90\r" "k" "12\r\r" "c" "31\r1\r2026\r" "d" "23\r0\r0\r" "x");
  const ScreenSnapshot& s = shots.back();
  EXPECT_EQ(s.row(2), "                 Time & Distance");
  EXPECT_EQ(s.row(4), "   First Position                 Second Position");
  EXPECT_EQ(s.row(5), "   A Lat :  50\xF8  0 N              E Lat :  50\xF8  0 N");
  EXPECT_EQ(s.row(6), "   B Long:   1\xF8 15 W              F Long:   1\xF8 52 E");
  EXPECT_EQ(s.row(7), "   C Date: 31/01/2026             G Date: 01/02/2026") 
      << "the G label stays where the E, F and H labels stand";
  EXPECT_EQ(s.row(8), "   D Time: 23:00:00               H Time: 09:00:00");
  EXPECT_EQ(s.row(10), "           I Distance :   120.0 Nautical miles");
  EXPECT_EQ(s.row(11), "           J Course   :  90.0\xF8");
  EXPECT_EQ(s.row(12), "           K Speed    :  12.0 Knots");
  EXPECT_EQ(s.row(13), "           L Time     :  0d 10h  0m");
  EXPECT_EQ(s.row(15).substr(0, 26), "Great Circle Distance :   ");
  EXPECT_EQ(s.row(16).substr(0, 24), "Great Circle Course   : ");
  EXPECT_EQ(s.row(17), "Great Circle Gain     :  0d  0h  0m") << "a short leg gains under a minute";
  EXPECT_EQ(s.row(19), "           R reset");
  EXPECT_EQ(s.row(20), "           U change units");
  EXPECT_EQ(s.row(21), "           X exit");
  EXPECT_EQ(s.row(23), "           Enter letter of item to change :");

  // Before anything is known: the first column blank, the values empty.
  const ScreenSnapshot& empty = shots.front();
  // The blank first-column value is 9 + 14 spaces wide before the second column's label.
  EXPECT_EQ(empty.row(5), "   A Lat : " + std::string(9 + 14, ' ') + "E Lat :");
  EXPECT_EQ(empty.row(10), "           I Distance :");
  EXPECT_EQ(empty.row(15), "Great Circle Distance :");
}

TEST_F(TimeDistanceTest, TwentiethCenturyDatesFitNineCharacters) {
  // Two days separate 5 and 7 June; the 1987 dates show a two-digit year.
  const std::vector<ScreenSnapshot>& shots = run("c" "5\r6\r1987\r" "d" "0\r0\r0\r" "g" "7\r6\r1987\r" "h" "0\r0\r0\r" "x");
  EXPECT_EQ(shots.back().row(7), "   C Date: 05/06/87               G Date: 07/06/87");
  EXPECT_EQ(shots.back().row(13), "           L Time     :  2d  0h  0m");
}

TEST_F(TimeDistanceTest, KeyKThrowsAwayTheDerivedTimeOnlyWhenTheDistanceIsKnown) {
  // Distance, speed and first instant known: time and second instant derived. A new
  // speed recomputes both.
  run("i" "120\r\r" "k" "12\r\r" "c" "1\r3\r2026\r" "d" "0\r0\r0\r" "k" "24\r\r" "x");
  EXPECT_NEAR(passage.tripTime, 5 * hour, 1e-9);
  EXPECT_NEAR(passage.time2, 5 * hour, 1e-9);

  // Elapsed time typed and no distance: a speed gives the distance and keeps the time.
  passage = PassageData{};
  // "l" takes days, hours, minutes and seconds: 0 d 2 h. At 15 knots for 2 hours the distance is
  // 30 miles.
  run("l" "0\r2\r0\r0\r" "k" "15\r\r" "x");
  EXPECT_NEAR(passage.tripTime, 2 * hour, 1e-9);
  EXPECT_TRUE(isKnown(itemDistance));
  EXPECT_NEAR(passage.dist, 30, 1e-9);
}

TEST_F(TimeDistanceTest, NewDistanceOrCourseMovesTheSecondPosition) {
  // 10 N to 12 N on one meridian is 120 miles. A course of 90 then runs those 120 miles east at 10
  // N: 120 / cos 10 minutes, which is 2 / cos 10 degrees.
  run("a" "10\r0\rN" "b" "20\r0\rE" "e" "12\r0\rN" "f" "20\r0\rE" "j" "90\r" "x");
  EXPECT_NEAR(passage.dist, 120, 1e-9) << "from both positions";
  EXPECT_NEAR(passage.lat2, 10, 1e-9) << "the course turns the run of 120 miles east";
  EXPECT_NEAR(passage.long2, 20 + 2 / std::cos(astro::radians(10)), 1e-9);
}

TEST_F(TimeDistanceTest, ResetKeepsTheFirstPositionAndInstant) {
  const std::vector<ScreenSnapshot>& shots =
      run("a" "10\r0\rN" "b" "20\r0\rE" "c" "1\r3\r2026\r" "d" "6\r0\r0\r" "i" "60\r\r" "j" "45\r" "k" "6\r\r" "r" "x");
  const ScreenSnapshot& s = shots.back();
  EXPECT_EQ(s.row(5), "   A Lat :  10\xF8  0 N              E Lat :");
  EXPECT_EQ(s.row(6), "   B Long:  20\xF8  0 E              F Long:");
  EXPECT_EQ(s.row(7), "   C Date: 01/03/2026             G Date:");
  EXPECT_EQ(s.row(8), "   D Time: 06:00:00               H Time:");
  // Each derived row keeps its label, so its text ends at the colon.
  for (int r = 10; r <= 17; ++r)
    EXPECT_EQ(s.row(r).find(':') + 1, s.row(r).size()) << "row " << r << " keeps only its label: " << s.row(r);
}

TEST_F(TimeDistanceTest, UnitsChangeThreeTimesBackToTheFirst) {
  // The last four screens are those read at each "u" and at "x", covering every unit and the
  // return to the first.
  const std::vector<ScreenSnapshot>& shots = run("i" "100\r\r" "k" "10\r\r" "u" "u" "u" "x");
  ASSERT_GE(shots.size(), 4u);
  const char* const distances[] = {"Nautical miles", "Kilometers", "Miles", "Nautical miles"};
  const char* const speeds[] = {"Knots", "kph", "mph", "Knots"};
  for (int u = 0; u < 4; ++u) {
    const ScreenSnapshot& s = shots[shots.size() - 4 + u];
    // Units cycle through three values, so index u % 3 gives the unit of each screen.
    EXPECT_EQ(s.row(10), "           I Distance : " + console::distanceText(100, u % 3)) << u;
    EXPECT_NE(s.row(10).find(distances[u]), std::string::npos) << u;
    EXPECT_EQ(s.row(12), "           K Speed    : " + console::speedText(10, u % 3)) << u;
    EXPECT_NE(s.row(12).find(speeds[u]), std::string::npos) << u;
  }
  EXPECT_EQ(console::ltunit, 0);
  // Only the display converts, so the stored values stay in nautical miles and knots.
  EXPECT_EQ(passage.dist, 100) << "held in nautical miles throughout";
  EXPECT_EQ(passage.speed, 10);
}

TEST_F(TimeDistanceTest, ValuesBeyondTheirTextShowTheRangeMessage) {
  // A rhumb line run past the pole, and a second instant before the first.
  const std::vector<ScreenSnapshot>& shots =
      run("a" "80\r0\rN" "b" "0\r0\rE" "i" "900\r\r" "j" "0\r" "c" "2\r3\r2026\r" "d" "0\r0\r0\r" "g" "1\r3\r2026\r"
          "h" "0\r0\r0\r" "x");
  const ScreenSnapshot& s = shots.back();
  EXPECT_NE(s.row(5).find("E Lat : Angle > 90 or < -90"), std::string::npos) << s.row(5);
  EXPECT_EQ(s.row(13), "           L Time     :  Negative time");
}

TEST_F(TimeDistanceTest, ZeroTripLengthStaysUnknownAndOtherKeysOnlyRedraw) {
  const std::vector<ScreenSnapshot>& shots = run("l" "0\r0\r0\r0\r" "?" "x");
  EXPECT_EQ(shots.back().row(13), "           L Time     :");
  // Eleven keys are typed ("l", four entries of "0" and Enter, "?", "x"), and one screen is
  // captured for each key read.
  EXPECT_EQ(shots.size(), 1u + 8u + 1u + 1u);
  // Leaving and coming back: nothing is known, the positions offered are the current one.
  fix::CurLat = 33;
  const std::vector<ScreenSnapshot>& again = run("a" "\r\r\r" "x");
  EXPECT_EQ(again.back().row(5).substr(0, 20), "   A Lat :  33\xF8  0 N");
  EXPECT_EQ(again.back().row(13), "           L Time     :");
}

} // namespace
