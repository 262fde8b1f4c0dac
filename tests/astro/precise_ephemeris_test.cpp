// The precise ephemeris against the Swiss Ephemeris (its DE431 files): a reference that
// shares no code with VSOP87, ELP/MPP02 or ERFA. The same Delta T is given to both, so
// what is compared is the ephemeris itself.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "astro/almanac_constants.hpp"
#include "astro/catalogue_blocks.hpp"
#include "astro/catalogue_records.hpp"
#include "astro/ephemeris.hpp"
#include "astro/ephemeris_segments.hpp"
#include "astro/ephemeris_tables.hpp"
#include "astro/planets.hpp"
#include "astro/precise_places.hpp"
#include "astro/stars.hpp"
#include "astro/sun_moon.hpp"
#include "data_writer.hpp"
#include "support/committed_sky.hpp"
#include "support/core_lines.hpp"
#include "platform/typed_file.hpp"
#include "shell/configuration.hpp"
#include "shell/data_loading.hpp"

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double firstDay = -18262.5; // 1950 January 1
constexpr double lastDay = 18627.5;   // 2051 January 1

class PreciseEphemeris : public testsupport::CommittedSkyTest {
protected:
  void SetUp() override { astro::setEphemerisMode(astro::EphemerisMode::precise); }
  void TearDown() override { astro::setEphemerisMode(astro::EphemerisMode::precise); }
};

struct Reference {
  double gha = 0, dec = 0, distanceAu = 0;
};

Reference swiss(double d, int body, const char* star = nullptr) {
  const double jd = astro::julianDate2000 + d;
  swe_set_delta_t_userdef(astro::deltaTSeconds(jd) / 86400);
  char error[AS_MAXCH], name[AS_MAXCH];
  double xx[6] = {};
  if (star != nullptr) {
    std::snprintf(name, sizeof name, "%s", star);
    EXPECT_GE(swe_fixstar2_ut(name, jd, SEFLG_SWIEPH | SEFLG_EQUATORIAL, xx, error), 0) << error;
  } else {
    EXPECT_GE(swe_calc_ut(jd, body, SEFLG_SWIEPH | SEFLG_EQUATORIAL, xx, error), 0) << error;
  }
  return Reference{std::fmod(swe_sidtime(jd) * 15 - xx[0] + 720, 360), xx[1], xx[2]};
}

// Minutes of arc between two places given in degrees.
double arcMinutes(double gha1, double dec1, double gha2, double dec2) {
  const double r = pi / 180;
  const double c = std::sin(dec1 * r) * std::sin(dec2 * r) + std::cos(dec1 * r) * std::cos(dec2 * r) * std::cos((gha1 - gha2) * r);
  return std::acos(std::min(1.0, c)) / r * 60;
}

// Instants spread at random (fixed seed) over the years 1950 to 2050.
std::vector<double> randomDays(int count, uint64_t seed) {
  std::vector<double> days;
  for (int i = 0; i < count; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    days.push_back(firstDay + (lastDay - firstDay) * static_cast<double>(seed >> 11) / 9007199254740992.0);
  }
  return days;
}

TEST_F(PreciseEphemeris, EveryBodyWithinItsTargetOverAThousandInstants) {
  struct Body {
    const char* name;
    int swissBody;
    uint8_t code;
    double limit; // minutes of arc
  };
  const Body bodies[] = {{"Sun", SE_SUN, 1, 0.05},         {"Moon", SE_MOON, 2, 0.1},     {"Mercury", SE_MERCURY, 3, 0.05},
                         {"Venus", SE_VENUS, 4, 0.05},     {"Mars", SE_MARS, 5, 0.05},    {"Jupiter", SE_JUPITER, 6, 0.05},
                         {"Saturn", SE_SATURN, 7, 0.05},   {"Uranus", SE_URANUS, 8, 0.05}, {"Neptune", SE_NEPTUNE, 9, 0.05}};
  double worst[std::size(bodies)] = {}, worstHp = 0, worstSd = 0;
  for (double d : randomDays(1000, 17)) {
    for (std::size_t k = 0; k < std::size(bodies); ++k) {
      const Body& b = bodies[k];
      const Reference ref = swiss(d, b.swissBody);
      const astro::BodyEphemeris e = b.code == 1   ? astro::sunEphemeris(d)
                                     : b.code == 2 ? astro::moonEphemeris(d)
                                                   : astro::planetEphemeris(d, b.code);
      worst[k] = std::max(worst[k], arcMinutes(e.gha, e.dec, ref.gha, ref.dec));
      if (b.code == 2) {
        const double hp = std::asin(astro::earthEquatorialRadiusKm / (ref.distanceAu * astro::auKm));
        const double sd = std::asin(astro::moonRadiusRatio * std::sin(hp));
        worstHp = std::max(worstHp, std::fabs(e.hp - hp * 180 / pi) * 60);
        worstSd = std::max(worstSd, std::fabs(e.sd - sd * 180 / pi) * 60);
      }
    }
  }
  for (std::size_t k = 0; k < std::size(bodies); ++k) {
    EXPECT_LT(worst[k], bodies[k].limit) << bodies[k].name;
    RecordProperty(std::string(bodies[k].name) + "_worst_arcmin", std::to_string(worst[k]));
  }
  EXPECT_LT(worstHp, 0.05) << "the Moon's horizontal parallax";
  EXPECT_LT(worstSd, 0.05) << "the Moon's semi-diameter";
}

TEST_F(PreciseEphemeris, NavigationalAndPoleStarsWithinTheTarget) {
  // A few stars of every kind: fast-moving (Arcturus, Rigil Kentaurus), near the poles of
  // the sky (Polaris, Sigma Octantis), on the equator (Alnilam), and far south (Acrux).
  struct Star {
    uint8_t code;
    const char* swissName;
  };
  const Star stars[] = {{11, "Alpheratz"}, {28, "Sirius"},     {47, "Arcturus"}, {48, "Rigil Kentaurus"},
                        {25, "Alnilam"},   {40, "Acrux"},      {68, "Polaris"},  {69, ",siOct"}};
  double worst = 0;
  for (double d : randomDays(200, 99)) {
    for (const Star& s : stars) {
      const Reference ref = swiss(d, 0, s.swissName);
      double gha, dec;
      if (s.code >= 68) {
        const astro::BodyEphemeris e = astro::poleStarEphemeris(d, s.code);
        gha = e.gha;
        dec = s.code == 68 ? 90 - e.dec : e.dec - 90; // the pole star's polar distance
      } else {
        const astro::BodyEphemeris e = astro::starEphemeris(d, s.code, 0);
        gha = e.gha;
        dec = e.dec;
        EXPECT_NEAR(std::fmod(e.ariesGha + e.sha, 360), std::fmod(gha + 360, 360), 1e-9) << "GHA = GHA Aries + SHA";
      }
      worst = std::max(worst, arcMinutes(gha, dec, ref.gha, ref.dec));
    }
  }
  EXPECT_LT(worst, 0.05);
  RecordProperty("stars_worst_arcmin", std::to_string(worst));
}

TEST_F(PreciseEphemeris, ClassicModeGivesTheAlmanacFormulasExactly) {
  astro::setEphemerisMode(astro::EphemerisMode::classic);
  for (double d : randomDays(20, 5)) {
    double gha, dec, hp, sd;
    astro::moonGhaDec(d, gha, dec, hp, sd);
    const astro::BodyEphemeris moon = astro::moonEphemeris(d);
    EXPECT_EQ(moon.gha, gha);
    EXPECT_EQ(moon.dec, dec);
    EXPECT_EQ(moon.hp, hp);
    astro::sunGhaDec(d, gha, dec, hp, sd);
    EXPECT_EQ(astro::sunEphemeris(d).gha, gha);
    double aries, sha;
    astro::Stardata(d, 30, 0, aries, sha, gha, dec);
    EXPECT_EQ(astro::starEphemeris(d, 30, 0).gha, gha);
    EXPECT_EQ(astro::moonPhaseOf(d), astro::moonPhase(d));
    EXPECT_EQ(astro::ephemerisAccuracyMinutes(2, false), 20) << "the classic table of accuracies";
  }
  EXPECT_EQ(astro::ephemerisModeName(), "classic");
}

TEST_F(PreciseEphemeris, ReportsClaimTheMeasuredAccuracyAndThePrecisePhase) {
  EXPECT_EQ(astro::ephemerisModeName(), "precise");
  for (uint8_t code : {1, 2, 4, 7, 30, 68}) EXPECT_EQ(astro::ephemerisAccuracyMinutes(code, false), 0.1) << int(code);
  EXPECT_EQ(astro::ephemerisAccuracyMinutes(10, false), 20) << "Pluto keeps its elements";
  // Full Moon of 2024 April 23 23:49 UT, new Moon of 2024 May 8 03:22 UT.
  EXPECT_EQ(astro::moonPhaseOf(8879.49), 4);
  EXPECT_EQ(astro::moonPhaseOf(8893.64), 0);
}

TEST_F(PreciseEphemeris, FittedSegmentsGiveTheSeriesPlaces) {
  // Random instants, and the edges of segments, where a fit is weakest.
  std::vector<double> instants = randomDays(300, 23);
  for (double edge : {0.0, 8.0, 9000.0, 9001.0 - 1e-9, -18000.0}) instants.push_back(edge);
  double worstPlanet = 0, worstVelocity = 0, worstMoon = 0;
  for (double d : instants) {
    const double tt = astro::julianDate2000 + d;
    for (int b = 0; b < astro::vsopBodyCount; ++b) {
      const auto body = static_cast<astro::VsopBody>(b);
      double fitted[3], velocity[3], series[3], before[3], after[3];
      astro::fittedVsopEquatorial(body, tt, fitted, velocity);
      astro::vsopEquatorial(body, tt, series);
      astro::vsopEquatorial(body, tt - 0.01, before);
      astro::vsopEquatorial(body, tt + 0.01, after);
      for (int c = 0; c < 3; ++c) {
        worstPlanet = std::max(worstPlanet, std::fabs(fitted[c] - series[c]));
        worstVelocity = std::max(worstVelocity, std::fabs(velocity[c] - (after[c] - before[c]) / 0.02));
      }
    }
    double fitted[3], series[3];
    astro::fittedMoonEquatorial(tt, fitted);
    astro::elpEquatorial(tt, series);
    for (int c = 0; c < 3; ++c) worstMoon = std::max(worstMoon, std::fabs(fitted[c] - series[c]));
  }
  EXPECT_LT(worstPlanet, 1e-9) << "AU";
  EXPECT_LT(worstVelocity, 1e-8) << "AU a day, against a central difference";
  EXPECT_LT(worstMoon, 1e-3) << "km";
}

// The working pages of Check Ephemeris for a planet, each figure against the Swiss
// Ephemeris: heliocentric places on the ecliptic of J2000 (the planet at the time its
// light left it), the light time and the apparent place of date.
TEST_F(PreciseEphemeris, PlanetWorkingLinesAgreeWithTheSwissEphemeris) {
  constexpr double d = 8931.5; // 2024 June 15 00:00 UT
  constexpr uint8_t jupiter = 6;
  testsupport::captureCoreLines();
  astro::almanacCheck = true;
  astro::planetEphemeris(d, jupiter);
  astro::almanacCheck = false;
  const std::vector<std::string> lines = testsupport::coreLines();

  // The figure after "The <label> is :", degrees or AU, blanks and the degree sign dropped.
  auto figure = [&](const std::string& label) {
    for (const std::string& line : lines) {
      if (line.find("The " + label + " ") == std::string::npos) continue;
      std::string number;
      for (char c : line.substr(line.find(':') + 1))
        if (c == '-' || c == '.' || (c >= '0' && c <= '9')) number += c;
      return std::stod(number);
    }
    ADD_FAILURE() << "no line for " << label;
    return std::nan("");
  };
  auto clockSeconds = [&](const std::string& label) {
    for (const std::string& line : lines) {
      if (line.find("The " + label + " ") == std::string::npos) continue;
      int h = 0, m = 0, s = 0;
      EXPECT_EQ(std::sscanf(line.substr(line.find(':') + 1).c_str(), " %d:%d:%d", &h, &m, &s), 3) << line;
      return h * 3600.0 + m * 60 + s;
    }
    ADD_FAILURE() << "no line for " << label;
    return std::nan("");
  };

  const double jdUt = astro::julianDate2000 + d;
  const double deltaT = astro::deltaTSeconds(jdUt) / 86400;
  swe_set_delta_t_userdef(deltaT);
  char error[AS_MAXCH];
  double apparent[6], planet[6], earth[6];
  ASSERT_GE(swe_calc_ut(jdUt, SE_JUPITER, SEFLG_SWIEPH | SEFLG_EQUATORIAL, apparent, error), 0) << error;
  const double lightDays = apparent[2] / astro::lightDayAu;
  constexpr int32_t helioJ2000 = SEFLG_SWIEPH | SEFLG_HELCTR | SEFLG_J2000 | SEFLG_NONUT | SEFLG_TRUEPOS;
  ASSERT_GE(swe_calc(jdUt + deltaT - lightDays, SE_JUPITER, helioJ2000, planet, error), 0) << error;
  ASSERT_GE(swe_calc(jdUt + deltaT, SE_EARTH, helioJ2000, earth, error), 0) << error;

  constexpr double arcsecond = 1.0 / 3600;
  EXPECT_NEAR(figure("Planet longitude L"), planet[0], 2 * arcsecond);
  EXPECT_NEAR(figure("Planet latitude B"), planet[1], 2 * arcsecond);
  EXPECT_NEAR(figure("Planet radius vector R"), planet[2], 5e-6);
  EXPECT_NEAR(figure("Earth longitude L"), earth[0], 2 * arcsecond);
  EXPECT_NEAR(figure("Earth latitude B"), earth[1], 2 * arcsecond);
  EXPECT_NEAR(figure("Earth radius vector R"), earth[2], 5e-6);
  EXPECT_NEAR(figure("Geocentric distance"), apparent[2], 5e-6);
  EXPECT_NEAR(clockSeconds("Light time"), lightDays * 86400, 1);
  EXPECT_NEAR(figure("Apparent right ascension"), apparent[0], 2 * arcsecond);
  EXPECT_NEAR(figure("Apparent declination"), apparent[1], 2 * arcsecond);
  EXPECT_NEAR(apparent[1], 20.38, 0.01) << "the declination the report's last line gives";
}

TEST(DeltaT, FollowsTheTableAndItsProjection) {
  ASSERT_EQ(shell::readEphemerisFile(std::string(KORVANIX_SOURCE_DIR) + "/data/EPHEM.BIN"), "");
  struct Case {
    double julianDate, seconds, tolerance;
  };
  // Published values: 1950.0 29.15 s, 2000 January 1 63.83 s, 2020 January 1 69.36 s.
  const Case cases[] = {{2433282.5, 29.15, 0.05}, {2451544.5, 63.83, 0.05}, {2458849.5, 69.36, 0.05}};
  for (const Case& c : cases) EXPECT_NEAR(astro::deltaTSeconds(c.julianDate), c.seconds, c.tolerance) << c.julianDate;
  const astro::EphemerisTables& t = astro::ephemerisTables;
  const astro::DeltaTPoint last = t.deltaT[t.deltaTCount - 1];
  EXPECT_DOUBLE_EQ(astro::deltaTSeconds(last.julianDateUt + 3652.5), last.seconds + 3652.5 * t.deltaTRate);
  EXPECT_GT(t.deltaTRate, 0);
  EXPECT_LT(astro::deltaTSeconds(2469807.5), 80) << "a sober projection to 2050";
  astro::markEphemerisTablesLoaded(false);
}

TEST(EphemerisFile, DecodingRefusesWhatIsNotAWholeEphemerisFile) {
  std::string bytes, problem;
  ASSERT_TRUE(platform::readTextFile(std::string(KORVANIX_SOURCE_DIR) + "/data/EPHEM.BIN", bytes, &problem)) << problem;
  static astro::EphemerisTables tables;
  auto decode = [&](const std::string& image) {
    return astro::decodeEphemerisTables(reinterpret_cast<const uint8_t*>(image.data()), image.size(), tables);
  };
  EXPECT_EQ(decode(bytes), "");
  const std::vector<uint8_t> again = astro::encodeEphemerisTables(tables);
  EXPECT_EQ(std::string(again.begin(), again.end()), bytes) << "encoding gives the file back byte for byte";

  std::string flipped = bytes;
  flipped[bytes.size() / 2] ^= 0x01;
  std::string signature = bytes;
  signature[0] = 'X';
  const struct {
    const char* what;
    std::string image;
    const char* problem;
  } cases[] = {{"empty", "", "is not an ephemeris file"},
               {"another file's start", signature, "is not an ephemeris file"},
               {"one bit changed", flipped, "is damaged (its checksum does not match)"},
               {"cut short", bytes.substr(0, bytes.size() - 100), "is damaged (its checksum does not match)"},
               {"the signature alone", bytes.substr(0, 16), "is not an ephemeris file"}};
  for (const auto& c : cases) EXPECT_EQ(decode(c.image), c.problem) << c.what;
}

} // namespace
