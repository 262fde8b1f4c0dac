// The sight planner's arithmetic on the committed sky data and the precise ephemeris, with
// the Swiss Ephemeris as the independent reference for the places it lists.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "astro/almanac_constants.hpp"
#include "astro/catalogue_blocks.hpp"
#include "astro/catalogue_records.hpp"
#include "astro/ephemeris.hpp"
#include "astro/ephemeris_tables.hpp"
#include "astro/precise_places.hpp"
#include "data_writer.hpp"
#include "reports/sight_planner.hpp"
#include "shell/configuration.hpp"
#include "shell/data_loading.hpp"

namespace {

constexpr double pi = 3.14159265358979323846;

class SightPlanTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    savedConstants = astro::constants;
    savedConfig = shell::config;
    savedBlocks = std::make_unique<astro::CatalogueBlocks>(astro::catalogue);
    ASSERT_TRUE(datawriter::loadSkyData(std::string(KORVANIX_SOURCE_DIR) + "/data/"));
    ASSERT_EQ(shell::readEphemerisFile(std::string(KORVANIX_SOURCE_DIR) + "/data/EPHEM.BIN"), "");
    swe_set_ephe_path(const_cast<char*>("/usr/share/libswe/ephe"));
  }
  // Other tests of this process compute with the formulas and catalogues of their fixtures.
  static void TearDownTestSuite() {
    astro::markEphemerisTablesLoaded(false);
    astro::constants = savedConstants;
    shell::config = savedConfig;
    astro::catalogue = *savedBlocks;
    astro::decodeCatalogues();
  }
  static inline astro::AlmanacConstants savedConstants;
  static inline shell::Configuration savedConfig;
  static inline std::unique_ptr<astro::CatalogueBlocks> savedBlocks;
};

// Where the Swiss Ephemeris puts a body for the planner's arithmetic: Hc and Zn from its
// apparent place of date and its sidereal time, for the same Delta T.
void referenceAltitudeAzimuth(uint8_t code, double d, double latitude, double longitude, double& hc, double& zn) {
  const double jd = astro::julianDate2000 + d;
  swe_set_delta_t_userdef(astro::deltaTSeconds(jd) / 86400);
  char error[AS_MAXCH], name[AS_MAXCH];
  double xx[6] = {};
  static const int planets[] = {0, 0, SE_MOON, 0, SE_VENUS, SE_MARS, SE_JUPITER, SE_SATURN};
  if (code <= 7) {
    ASSERT_GE(swe_calc_ut(jd, planets[code], SEFLG_SWIEPH | SEFLG_EQUATORIAL, xx, error), 0) << error;
  } else {
    std::string star = astro::almanac[code].name;
    if (star == "Menkar") star = ",alCet"; // the star file gives the name to Lambda Ceti
    std::snprintf(name, sizeof name, "%s", star.c_str());
    ASSERT_GE(swe_fixstar2_ut(name, jd, SEFLG_SWIEPH | SEFLG_EQUATORIAL, xx, error), 0) << error << " " << star;
  }
  const double r = pi / 180;
  const double lha = (swe_sidtime(jd) * 15 - xx[0] + longitude) * r, dec = xx[1] * r, phi = latitude * r;
  hc = std::asin(std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(lha)) / r;
  zn = std::fmod(std::atan2(-std::cos(dec) * std::sin(lha),
                            std::cos(phi) * std::sin(dec) - std::sin(phi) * std::cos(dec) * std::cos(lha)) / r + 360,
                 360);
}

// The largest gap between neighbouring azimuths and the least distance of any two.
void spreadOf(std::vector<double> az, double& gap, double& pair) {
  std::sort(az.begin(), az.end());
  gap = 360 - (az.back() - az.front());
  pair = 360;
  for (std::size_t i = 0; i + 1 < az.size(); ++i) gap = std::max(gap, az[i + 1] - az[i]);
  for (std::size_t i = 0; i < az.size(); ++i)
    for (std::size_t j = i + 1; j < az.size(); ++j) {
      const double d = std::fabs(az[i] - az[j]);
      pair = std::min(pair, std::min(d, 360 - d));
    }
}

std::vector<double> azimuthsOf(const reports::SightPlan& plan, const reports::BodySet& set) {
  std::vector<double> az;
  for (int k = 0; k < set.count; ++k) az.push_back(plan.candidates.body[set.member[k]].zn);
  return az;
}

// Whether any `size` candidates spread so (brute force, independent of the planner's own search).
bool anySetSpreads(const reports::PlanCandidates& c, int size, double maxGap, double minPair) {
  const int n = std::min(c.count, reports::setCandidateLimit);
  std::vector<int> pick(size);
  for (int k = 0; k < size; ++k) pick[k] = k;
  while (n >= size) {
    std::vector<double> az;
    for (int k : pick) az.push_back(c.body[k].zn);
    double gap = 0, pair = 0;
    spreadOf(az, gap, pair);
    if (gap <= maxGap && pair >= minPair) return true;
    int k = size - 1;
    while (k >= 0 && pick[k] == n - size + k) --k;
    if (k < 0) break;
    ++pick[k];
    for (int j = k + 1; j < size; ++j) pick[j] = pick[j - 1] + 1;
  }
  return false;
}

TEST(SightPlanArithmetic, DilutionWithACommonBias) {
  const double evenThree[] = {10, 130, 250};
  EXPECT_NEAR(reports::dilutionWithBias(evenThree, 3), std::sqrt(4.0 / 3), 1e-12) << "120 degrees apart: sqrt(4/3)";
  const double fan[] = {80, 100, 120};
  EXPECT_GT(reports::dilutionWithBias(fan, 3), 5) << "a narrow fan cannot tell the bias from the distance";
  const double same[] = {45, 45, 45};
  EXPECT_TRUE(std::isinf(reports::dilutionWithBias(same, 3)));
  const double evenFive[] = {0, 72, 144, 216, 288};
  EXPECT_NEAR(reports::dilutionWithBias(evenFive, 5), std::sqrt(2 / 2.5), 1e-12) << "five evenly: sqrt(2 / (n/2))";
}

TEST_F(SightPlanTest, TwilightsAndSetsOverATableOfPlacesAndDates) {
  struct Case {
    const char* where;
    double latitude, longitude;
    int year, month, day;
    bool morning;
    bool twilight;  // a twilight with the Sun 9 degrees down
    bool tooLight;  // when there is none: the Sun stays above -9 (else below)
  };
  const Case cases[] = {
      {"North Atlantic, March evening", 36.25, -14.5, 2026, 3, 11, false, true, false},
      {"North Atlantic, March morning", 36.25, -14.5, 2026, 3, 12, true, true, false},
      {"equator, June evening", 0, -30, 2026, 6, 21, false, true, false},
      {"equator, September morning", 0, 160, 2030, 9, 1, true, true, false},
      {"Southern Ocean, December morning", -50, 120, 1975, 12, 5, true, true, false},
      {"Bay of Biscay, 1955 evening", 45, -5, 1955, 7, 20, false, true, false},
      {"high Arctic in midsummer", 78, 15, 2026, 6, 21, false, false, true},
      {"high Arctic in midwinter", 80, 15, 2026, 12, 21, true, false, false},
      {"Antarctic coast in December", -70, 0, 2049, 12, 21, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const astro::CalDate date = astro::calDateOf(c.year, c.month, c.day);
    reports::SightPlan plan = reports::makeSightPlan(c.latitude, c.longitude, date, c.morning);
    ASSERT_EQ(plan.twilight.found, c.twilight);
    if (!c.twilight) {
      EXPECT_EQ(plan.twilight.tooLight, c.tooLight);
      continue;
    }
    const reports::TwilightPlan& t = plan.twilight;
    EXPECT_NEAR(reports::sunAltitudeAt(c.latitude, c.longitude, t.planned), -9, 0.01);
    EXPECT_LT(t.windowStart, t.planned);
    EXPECT_GT(t.windowEnd, t.planned);
    const double first = reports::sunAltitudeAt(c.latitude, c.longitude, t.windowStart);
    const double last = reports::sunAltitudeAt(c.latitude, c.longitude, t.windowEnd);
    EXPECT_NEAR(c.morning ? first : last, -12, 0.01);
    EXPECT_NEAR(c.morning ? last : first, -3, 0.01);

    // Every listed body where the Swiss Ephemeris puts it, inside the altitude band.
    for (int k = 0; k < plan.candidates.count; ++k) {
      const reports::PlanBody& b = plan.candidates.body[k];
      double hc = 0, zn = 0;
      referenceAltitudeAzimuth(b.code, plan.instant, c.latitude, c.longitude, hc, zn);
      EXPECT_NEAR(b.hc, hc, 0.2 / 60) << astro::almanac[b.code].name;
      EXPECT_NEAR(b.zn, zn, 0.5) << astro::almanac[b.code].name;
      EXPECT_GE(b.hc, 15);
      EXPECT_LE(b.hc, 70);
      if (k > 0) {
        EXPECT_LE(plan.candidates.body[k - 1].zn, b.zn) << "sorted by azimuth";
      }
    }
    double gap = 0, pair = 0;
    if (anySetSpreads(plan.candidates, 3, 150, 30)) {
      ASSERT_EQ(plan.three.count, 3);
      spreadOf(azimuthsOf(plan, plan.three), gap, pair);
      EXPECT_LE(gap, 150);
      EXPECT_GE(pair, 30);
    }
    if (anySetSpreads(plan.candidates, 5, 110, 0)) {
      ASSERT_EQ(plan.five.count, 5);
      spreadOf(azimuthsOf(plan, plan.five), gap, pair);
      EXPECT_LE(gap, 110);
    }
    RecordProperty(std::string(c.where) + " candidates", plan.candidates.count);
  }
}

TEST_F(SightPlanTest, FewerThanThreeBodiesAreReportedAsTheyAre) {
  // Noon at sea: the sky is bright, only the Moon and Venus could show, and here neither
  // stands in the band.
  reports::SightPlan plan = reports::makeSightPlan(36.25, -14.5, astro::calDateOf(2026, 3, 11), false);
  reports::planAt(plan, astro::dayNumber(astro::calDateOf(2026, 3, 11), 13.0 / 24));
  ASSERT_LT(plan.candidates.count, 3);
  EXPECT_EQ(plan.three.count, 0);
  EXPECT_EQ(plan.five.count, 0);
  const std::vector<std::string> lines = reports::sightPlanLines(plan);
  auto has = [&](const std::string& start) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
  };
  EXPECT_TRUE(has("Best three bodies: not enough bodies (" + std::to_string(plan.candidates.count)));
  EXPECT_TRUE(has("Best five bodies: not enough bodies"));
  EXPECT_TRUE(has("Candidates by azimuth (" + std::to_string(plan.candidates.count) + ")"));
  EXPECT_TRUE(has("Planned instant 13:00:00 UT"));
}

TEST_F(SightPlanTest, TheReportsBlocksEachWithAHeadingAndAnEmptyLineAfter) {
  const reports::SightPlan plan = reports::makeSightPlan(36.25, -14.5, astro::calDateOf(2026, 3, 11), false);
  const std::vector<std::string> lines = reports::sightPlanLines(plan);
  std::vector<std::string> headings;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& l = lines[k];
    if (l.rfind("Planned instant ", 0) == 0) {
      EXPECT_NE(l.find(" UT, window "), std::string::npos) << l;
      EXPECT_EQ(l.substr(16, 11).size(), 11u);
    }
    for (const char* heading : {"Best three bodies", "Best five bodies", "Candidates by azimuth"})
      if (l.rfind(heading, 0) == 0) headings.push_back(heading);
  }
  ASSERT_EQ(headings, (std::vector<std::string>{"Best three bodies", "Best five bodies", "Candidates by azimuth"}));
  // Each block: heading, column line, its rows, an empty line.
  for (const auto& [heading, rows] : {std::pair<std::string, int>{"Best three bodies", 3}, {"Best five bodies", 5},
                                      {"Candidates by azimuth", plan.candidates.count}}) {
    const auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(heading, 0) == 0; });
    const std::size_t k = static_cast<std::size_t>(at - lines.begin());
    ASSERT_LT(k + 2 + rows, lines.size());
    EXPECT_NE(lines[k + 1].find("Body"), std::string::npos);
    for (int r = 0; r < rows; ++r) EXPECT_NE(lines[k + 2 + r].find("'"), std::string::npos) << lines[k + 2 + r];
    EXPECT_EQ(lines[k + 2 + rows], "") << heading;
  }
}

} // namespace
