// Take a Fix with sights no one made up: the altitudes a sextant would have read at a
// known place and moment, worked out at test time by ERFA from the catalogue places,
// typed into the real program with the real sky data. The fix must come back to that
// place as closely as the program's ephemeris allows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e/fix_session.hpp"
#include "e2e/swiss_reference.hpp"

namespace e2e {
namespace {

// 36° 15' N, 14° 30' W, west of Gibraltar.
const sky::Place knownPlace{36.25, -14.5};
const sky::Atmosphere air{10, 1010};
const sky::Atmosphere vacuum{10, 0};
// A sextant with 1.5' off the arc, the eye 6 m above the sea.
const Conditions conditions{1.5, 6, 10, 1010};

// Where a ship that passes the known place at `fixTime` on `course` at `speed` knots
// is at `when`.
sky::Place shipAt(const sky::Instant& when, const sky::Instant& fixTime, int course, int speed) {
  const double minutes = (when.hour - fixTime.hour) * 60 + (when.minute - fixTime.minute) +
                         (when.second - fixTime.second) / 60.0 + (when.day - fixTime.day) * 1440;
  return sky::sailed(knownPlace, course, speed * minutes / 60);
}

// The fix report after the fix is taken from `sights` and its results paged through:
// its text, its figures, and how far the fix lies from the known place.
struct FixOutcome {
  std::string text;
  FixFigures fix;
  double miss = 0; // nautical miles
};

void takeFixAndReadIt(FixSession& session, const FixDetails& details, const std::vector<SightKeys>& sights,
                      FixOutcome& out) {
  ASSERT_TRUE(session.start());
  ASSERT_TRUE(session.takeFix(details, conditions, sights));
  ASSERT_TRUE(session.pageThroughResults(static_cast<int>(sights.size())));
  ASSERT_TRUE(session.reportToFile('7', "fix.txt", out.text));
  out.fix = fixFromReport(out.text);
  ASSERT_TRUE(out.fix.fixLat && out.fix.fixLong) << out.text;
  out.miss = milesBetween(*out.fix.fixLat, *out.fix.fixLong, knownPlace.latitude, knownPlace.longitude);
  testing::Test::RecordProperty("fix_error_nm", std::to_string(out.miss));
}

TEST(TakeFixSky, FourStarsAtDuskFixTheShipWithinAMile) {
  // Evening twilight on 11 March 2026; the ship runs 250° at 12 knots while the
  // sights are taken over a quarter of an hour, and passes the known place at 19:40.
  const sky::Instant fixTime{2026, 3, 11, 19, 40, 0};
  const int course = 250, speed = 12;
  struct Star {
    int number;
    sky::Instant time;
  };
  const Star stars[] = {
      {27, {2026, 3, 11, 19, 31, 10}}, // Dubhe, north-east
      {26, {2026, 3, 11, 19, 35, 42}}, // Regulus, east
      {18, {2026, 3, 11, 19, 39, 5}},  // Sirius, south
      {6, {2026, 3, 11, 19, 44, 30}},  // Hamal, west
  };
  std::vector<SightKeys> sights;
  std::vector<sky::Seen> seen, unrefracted;
  for (const Star& star : stars) {
    const sky::Place ship = shipAt(star.time, fixTime, course, speed);
    seen.push_back(sky::navigationalStar(star.number, ship, star.time, air));
    unrefracted.push_back(sky::navigationalStar(star.number, ship, star.time, vacuum));
    SightKeys s;
    s.type = '6';
    s.body = std::to_string(star.number);
    s.time = star.time;
    s.sextant = sextantReading(seen.back(), conditions);
    sights.push_back(s);
  }

  FixSession session("2026-03-11 19:50:00");
  // The dead reckoning puts the ship some 29 miles south-west of where she is.
  const FixDetails details{{36.0 + 2.0 / 60, -(14.0 + 58.0 / 60)}, fixTime, course, speed};
  FixOutcome outcome;
  ASSERT_NO_FATAL_FAILURE(takeFixAndReadIt(session, details, sights, outcome));
  std::string& text = outcome.text;
  const FixFigures& fix = outcome.fix;
  EXPECT_LT(outcome.miss, 1.0) << text;
  EXPECT_NEAR(fix.drLat, details.dr.latitude, 0.1 / 60) << "the DR stays as typed\n" << text;
  EXPECT_NEAR(fix.drLong, details.dr.longitude, 0.1 / 60) << text;
  ASSERT_TRUE(fix.standardError) << "four sights give a standard error\n" << text;
  EXPECT_LT(*fix.standardError, 1.0) << text;
  EXPECT_TRUE(fix.fixLatError) << "the error figures stand beside the fix\n" << text;
  EXPECT_FALSE(fix.drLatError) << "and not beside the DR\n" << text;
  EXPECT_NE(text.find("  The Course                            is :  250.0\u00B0"), std::string::npos) << text;
  EXPECT_NE(text.find("  The Speed                             is :  12.0 Knots"), std::string::npos) << text;

  // The report files carry the sights' figures as the navigator checks them.
  ASSERT_TRUE(session.reportToFile('9', "sights.txt", text));
  const std::vector<SightFigures> figures = sightsFromReport(text);
  ASSERT_EQ(figures.size(), 4u) << text;
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const SightFigures& f = figures[i];
    SCOPED_TRACE(f.heading);
    EXPECT_EQ(f.number, static_cast<int>(i + 1));
    EXPECT_NE(f.heading.find("Observation of star " + sky::navigationalStarName(stars[i].number)), std::string::npos);
    EXPECT_NE(f.heading.find(" UT on Wed 11/03/2026"), std::string::npos);
    EXPECT_NEAR(f.sextant, sights[i].sextant, 0.051 / 60) << "the altitude as typed";
    // Index error, dip and refraction taken off bring the reading back to the star's
    // altitude without air.
    EXPECT_NEAR(f.observed, unrefracted[i].altitude, 0.2 / 60);
    EXPECT_TRUE(f.hasCalculated);
    EXPECT_LT(std::fabs(f.intercept), 1.0) << "each position line passes near the fix";
    EXPECT_NEAR(f.azimuth, seen[i].azimuth, 0.5);
  }

  ASSERT_TRUE(session.reportToFile('8', "conditions.txt", text));
  const std::string expected = std::string(28, ' ') + "Observation Corrections" + std::string(28, ' ') + "\n" +
                               "  The Index Error                       is :  +  1.5'\n"
                               "  The Height of eye                     is :     6.0 m \n"
                               "  The Air temperature                   is :    10.0\u00B0C\n"
                               "  The Atmospheric pressure              is :  1010 mb\n" +
                               std::string(70, '-') + "\n";
  EXPECT_EQ(text, expected);
}

TEST(TakeFixSky, RunningFixOnTheSunWithinItsAccuracy) {
  // Morning, noon and afternoon sights of the Sun on 11 March 2026, the ship on 060°
  // at 8 knots, fixed at the last sight. The two earlier sights are run on to it.
  const sky::Instant fixTime{2026, 3, 11, 16, 0, 0};
  const int course = 60, speed = 8;
  struct SunSight {
    char type; // 1 lower limb, 2 upper limb
    sky::Instant time;
  };
  const SunSight plan[] = {
      {'1', {2026, 3, 11, 10, 2, 15}},
      {'2', {2026, 3, 11, 13, 1, 40}},
      {'1', {2026, 3, 11, 16, 0, 0}},
  };
  std::vector<SightKeys> sights;
  for (const SunSight& p : plan) {
    const sky::Seen seen = sky::sun(shipAt(p.time, fixTime, course, speed), p.time, air);
    SightKeys s;
    s.type = p.type;
    s.time = p.time;
    s.dateAsked = p.time.hour != fixTime.hour; // hours away from the fix
    s.sextant = sextantReading(seen, conditions, p.type == '1' ? -1 : +1);
    sights.push_back(s);
  }

  FixSession session("2026-03-11 16:05:00");
  const FixDetails details{{36.0 + 40.0 / 60, -(14.0 + 5.0 / 60)}, fixTime, course, speed};
  FixOutcome outcome;
  ASSERT_NO_FATAL_FAILURE(takeFixAndReadIt(session, details, sights, outcome));
  std::string& text = outcome.text;
  const FixFigures& fix = outcome.fix;
  // The Sun's place is good to about 2' in hour angle and 1' in declination.
  EXPECT_LT(outcome.miss, 2.0) << text;
  EXPECT_TRUE(fix.standardError) << text;

  ASSERT_TRUE(session.reportToFile('9', "sights.txt", text));
  const std::vector<SightFigures> figures = sightsFromReport(text);
  ASSERT_EQ(figures.size(), 3u) << text;
  EXPECT_NE(figures[0].heading.find("Observation of Sun - Lower Limb at 10:02:15 UT on Wed 11/03/2026"),
            std::string::npos)
      << figures[0].heading;
  EXPECT_NE(figures[1].heading.find("Observation of Sun - Upper Limb at 13:01:40 UT"), std::string::npos)
      << figures[1].heading;
  EXPECT_NE(text.find("  The Semidiameter                      is :  - 16.1'"), std::string::npos)
      << "the upper limb's semidiameter is taken off\n" << text;
}

// The precise ephemeris against sights worked out from the Swiss Ephemeris (DE431), a
// reference that shares no code with it: the fix lands within a fifth of a mile.
TEST(TakeFixPrecise, ThreeStarsFromAnIndependentEphemerisFixWithinAFifthOfAMile) {
  const sky::Instant fixTime{2026, 3, 11, 19, 40, 0};
  struct Star {
    int number;
    const char* referenceName;
    sky::Instant time;
  };
  const Star stars[] = {
      {27, "Dubhe", {2026, 3, 11, 19, 38, 10}},   // north-east
      {26, "Regulus", {2026, 3, 11, 19, 39, 12}}, // east
      {18, "Sirius", {2026, 3, 11, 19, 40, 30}},  // south
  };
  std::vector<SightKeys> sights;
  for (const Star& star : stars) {
    SightKeys s;
    s.type = '6';
    s.body = std::to_string(star.number);
    s.time = star.time;
    s.sextant = sextantReading(swiss::star(star.referenceName, knownPlace, star.time, air), conditions);
    sights.push_back(s);
  }
  FixSession session("2026-03-11 19:50:00");
  const FixDetails details{{36.0 + 2.0 / 60, -(14.0 + 58.0 / 60)}, fixTime, 0, 0};
  FixOutcome outcome;
  ASSERT_NO_FATAL_FAILURE(takeFixAndReadIt(session, details, sights, outcome));
  EXPECT_LT(outcome.miss, 0.2) << outcome.text;
}

TEST(TakeFixPrecise, SunAndMoonFromAnIndependentEphemerisFixWithinAFifthOfAMile) {
  // 22 March 2026 near 13h UT: the Sun 54° high in the south, the Moon 49° in the east.
  const sky::Instant fixTime{2026, 3, 22, 13, 0, 0};
  const sky::Instant sunTime{2026, 3, 22, 12, 59, 10}, moonTime{2026, 3, 22, 13, 0, 40};
  std::vector<SightKeys> sights(2);
  sights[0].type = '1'; // the Sun's lower limb
  sights[0].time = sunTime;
  sights[0].sextant = sextantReading(swiss::sun(knownPlace, sunTime, air), conditions, -1);
  sights[1].type = '3'; // the Moon's lower limb
  sights[1].time = moonTime;
  sights[1].sextant = sextantReading(swiss::moon(knownPlace, moonTime, air), conditions, -1);
  FixSession session("2026-03-22 13:05:00");
  const FixDetails details{{36.0 + 20.0 / 60, -(14.0 + 12.0 / 60)}, fixTime, 0, 0};
  FixOutcome outcome;
  ASSERT_NO_FATAL_FAILURE(takeFixAndReadIt(session, details, sights, outcome));
  EXPECT_LT(outcome.miss, 0.2) << outcome.text;
}

// Each body's position line from the known place itself (the fix not iterated), so
// that its intercept is the whole error of its ephemeris and corrections.
TEST(TakeFixSky, MoonAndPlanetsLieWithinTheirAccuracyOfTheKnownPlace) {
  struct Body {
    const char* name;
    char type;        // the key of the type-of-sight menu
    const char* body; // the keys of the planet menus
    sky::Instant time;
    double tolerance; // nautical miles the position line may stray by
  };
  const sky::Instant when{2026, 3, 25, 16, 0, 0};
  // Tolerances: the worst errors on the sky that the data's accuracy report gives for
  // 1950 to 2050 (planets), the series' 0.3° for the Moon, 2' for the Sun.
  const Body bodies[] = {
      {"Sun", '1', "", {2026, 3, 25, 15, 52, 0}, 2.0},
      {"Moon", '3', "", {2026, 3, 25, 15, 54, 30}, 18.0},
      {"Moon", '4', "", {2026, 3, 25, 15, 56, 0}, 18.0},
      {"Venus", '5', "1", {2026, 3, 25, 15, 58, 20}, 22.0},
      {"Mars", '5', "2", {2026, 3, 25, 16, 1, 0}, 27.0},
      {"Jupiter", '5', "3", {2026, 3, 25, 16, 3, 45}, 11.0},
      {"Saturn", '5', "4", {2026, 3, 25, 16, 6, 10}, 12.0},
  };
  std::vector<SightKeys> sights;
  for (const Body& b : bodies) {
    const std::string name = b.name;
    sky::Seen seen;
    int limb = 0;
    if (name == "Sun") {
      seen = sky::sun(knownPlace, b.time, air);
      limb = -1;
    } else if (name == "Moon") {
      seen = sky::moon(knownPlace, b.time, air);
      limb = b.type == '3' ? -1 : +1;
    } else {
      const sky::Planet planet = name == "Venus"     ? sky::Planet::venus
                                 : name == "Mars"    ? sky::Planet::mars
                                 : name == "Jupiter" ? sky::Planet::jupiter
                                                     : sky::Planet::saturn;
      seen = sky::planet(planet, knownPlace, b.time, air);
    }
    SightKeys s;
    s.type = b.type;
    s.body = b.body;
    s.time = b.time;
    s.sextant = sextantReading(seen, conditions, limb);
    sights.push_back(s);
  }

  FixSession session("2026-03-25 16:10:00");
  ASSERT_TRUE(session.start());
  const FixDetails details{knownPlace, when, 0, 0};
  ASSERT_TRUE(session.takeFix(details, conditions, sights));
  ASSERT_TRUE(session.pageThroughResults(static_cast<int>(sights.size())));
  // Rework: no iteration, so every intercept is taken from the DR, the known place.
  ASSERT_TRUE(session.reworkFix());
  ASSERT_TRUE(session.reworkChoice('9'));
  ASSERT_TRUE(session.pageThroughResults(static_cast<int>(sights.size())));
  ASSERT_TRUE(session.reworkChoice('x'));

  std::string text;
  ASSERT_TRUE(session.reportToFile('9', "sights.txt", text));
  const std::vector<SightFigures> figures = sightsFromReport(text);
  ASSERT_EQ(figures.size(), std::size(bodies)) << text;
  for (std::size_t i = 0; i < std::size(bodies); ++i) {
    SCOPED_TRACE(figures[i].heading);
    EXPECT_NE(figures[i].heading.find(bodies[i].name), std::string::npos);
    EXPECT_LE(std::fabs(figures[i].intercept), bodies[i].tolerance);
    RecordProperty(std::string("intercept_") + std::to_string(i + 1) + "_" + bodies[i].name,
                   std::to_string(figures[i].intercept));
  }
  ASSERT_TRUE(session.reportToFile('7', "fix.txt", text));
  const FixFigures fix = fixFromReport(text);
  EXPECT_FALSE(fix.fixLat) << "no fix position without iteration\n" << text;
  EXPECT_TRUE(fix.drLatError) << "the error figures stand beside the DR\n" << text;
}

// Published worked examples of the intercept method by star, each with its almanac
// figures, corrections and results as printed (marinegyaan.com, "Exercise 36 -
// Intercept Star (Numerical Solution)", sights of 2008). The navigator types the
// almanac's figures: the GHA of Aries for the hour of the sight (printed) and the
// next hour (the printed value plus Aries' tabulated 15° 02.5' an hour, as the
// almanac's increments table assumes), the star's SHA and declination.
struct PublishedStarSight {
  const char* star;
  int number;
  sky::Instant time;
  sky::Place dr;
  double sextant;      // Hs
  double indexError;   // minutes, + off the arc
  int eyeHeight;       // metres
  double ariesAtHour;  // GHA of Aries at the whole hour
  double sha, dec;
  // As printed:
  double starGha, observed, calculated, intercept, azimuth;
};

double dm(int degrees, double minutes) { return degrees + (degrees < 0 ? -minutes : minutes) / 60; }

TEST(TakeFixAlmanac, PublishedStarSightsReduceToTheirPrintedFigures) {
  const PublishedStarSight examples[] = {
      {"Betelgeuse", 16, {2008, 1, 19, 7, 33, 44}, {dm(0, 2), dm(170, 50)}, dm(43, 11.1), 1.3, 18, dm(223, 3.7),
       dm(271, 5.4), dm(7, 24.6), dm(142, 36.5), dm(43, 3.9), dm(42, 59.8), 4.1, 79.9},
      {"Rigel", 11, {2008, 11, 29, 11, 29, 20}, {-dm(25, 30), -dm(107, 20)}, dm(35, 10.3), -2.8, 12, dm(233, 42.3),
       dm(281, 15.0), -dm(8, 11.4), dm(162, 18.5), dm(35, 0.0), dm(35, 2.1), -2.1, 278.1},
      {"Arcturus", 37, {2008, 9, 22, 12, 51, 32}, {dm(60, 10), dm(92, 27)}, dm(25, 1.0), -0.2, 17, dm(181, 43.3),
       dm(145, 59.2), dm(19, 8.3), dm(340, 37.6), dm(24, 51.4), dm(24, 54.7), -3.3, 265.2},
  };
  for (const PublishedStarSight& e : examples) {
    SCOPED_TRACE(e.star);
    char hour[2][64];
    std::snprintf(hour[0], sizeof hour[0], "  Enter the GHA of Aries at %2d hr", e.time.hour);
    std::snprintf(hour[1], sizeof hour[1], "  Enter the GHA of Aries at %2d hr", e.time.hour + 1);
    SightKeys sight;
    sight.type = '6';
    sight.body = std::to_string(e.number);
    sight.time = e.time;
    sight.sextant = e.sextant;
    sight.almanac = {
        {hour[0], hourAngleKeys(e.ariesAtHour)},
        {hour[1], hourAngleKeys(e.ariesAtHour + dm(15, 2.5))},
        {std::string("  Enter the SHA of ") + e.star, hourAngleKeys(e.sha)},
        {std::string("  Enter the Dec of ") + e.star, latitudeKeys(e.dec)},
        {"  Ok", "y"},
    };
    // The almanac's altitude corrections assume 10 °C and 1010 mb.
    const Conditions printed{e.indexError, e.eyeHeight, 10, 1010};
    char clock[32];
    std::snprintf(clock, sizeof clock, "%04d-%02d-%02d %02d:%02d:00", e.time.year, e.time.month, e.time.day,
                  e.time.hour, e.time.minute);
    FixSession session(clock);
    ASSERT_TRUE(session.start());
    ASSERT_TRUE(session.takeFix({e.dr, e.time, 0, 0}, printed, {sight}));
    ASSERT_TRUE(session.pageThroughResults(1));
    std::string text;
    ASSERT_TRUE(session.reportToFile('9', "sight.txt", text));
    const std::vector<SightFigures> figures = sightsFromReport(text);
    ASSERT_EQ(figures.size(), 1u) << text;
    const SightFigures& f = figures[0];
    EXPECT_NEAR(f.gha, e.starGha, 0.11 / 60) << text;
    EXPECT_NEAR(f.dec, e.dec, 0.01 / 60) << text;
    EXPECT_NEAR(f.observed, e.observed, 0.11 / 60) << text;
    EXPECT_NEAR(f.calculated, e.calculated, 0.11 / 60) << text;
    EXPECT_NEAR(f.intercept, e.intercept, 0.2) << text;
    EXPECT_NEAR(f.azimuth, e.azimuth, 0.15) << text;
  }
}

} // namespace
} // namespace e2e
