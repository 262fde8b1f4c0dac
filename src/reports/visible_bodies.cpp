#include "reports/visible_bodies.hpp"

#include <cmath>

#include "astro/ephemeris.hpp"
#include "astro/almanac_constants.hpp"
#include "astro/angles.hpp"
#include "astro/calendar.hpp"
#include "astro/catalogue_records.hpp"
#include "astro/constellations.hpp"
#include "astro/planets.hpp"
#include "astro/sky_positions.hpp"
#include "astro/stars.hpp"
#include "astro/sun_moon.hpp"
#include "charts/chart_loop.hpp"
#include "console/angle_text.hpp"
#include "console/field_input.hpp"
#include "console/keyboard.hpp"
#include "console/output_routing.hpp"
#include "console/output_stream.hpp"
#include "console/text_builders.hpp"
#include "fix/detail_prompts.hpp"
#include "fix/fix_state.hpp"
#include "shell/universal_time.hpp"

namespace reports {

namespace {

constexpr int sunCode = 1, moonCode = 2;
constexpr int lastListedCode = 79;
constexpr int firstLineOfPage = 7; // the header's lines
constexpr int screenPageLimit = 23, paperPageLimit = 52;
constexpr double sunHorizonZenith = 90.833; // the Sun's upper limb is still in sight below this

std::string rightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

int lastStarRecord() {
  const int last = astro::constants.starCount + 10;
  return last < astro::starSlotCount ? last : astro::starSlotCount;
}

// Zenith distance and azimuth (degrees) of a GHA and declination (radians) from the
// chart's place; returns cos z.
double placeInSky(double gha, double dec, double& zenithDist, double& azimuth) {
  const double phi = astro::chartLat;
  const double lha = gha + astro::chartLong;
  const double cosZ = std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(lha);
  zenithDist = astro::degrees(astro::arcCos(cosZ));
  azimuth = astro::degrees(astro::arcTan2(-std::cos(dec) * std::sin(lha),
                                          std::sin(dec) * std::cos(phi) - std::cos(dec) * std::sin(phi) * std::cos(lha)));
  return cosZ;
}

// GHA and declination (radians) of the Sun, the Moon or a planet at the chart's instant.
void orbitingBody(int code, double& gha, double& dec) { astro::orbitingBodyHourAngle(astro::chartInstant, code, gha, dec); }

void askPlaceAndInstant() {
  fix::askPosition(fix::CurLat, fix::CurLong);
  astro::CalDate date;
  shell::todayUT(date);
  fix::askDate(date);
  double time = 0;
  fix::askTimeNow(time);
  astro::chartInstant = astro::dayNumber(date, time);
  astro::chartLat = astro::radians(fix::CurLat);
  astro::chartLong = astro::radians(fix::CurLong);
}

void offerSkyView(bool allStars) {
  console::put("  Do you want the graphics  ");
  if (!console::askYes()) return;
  astro::skyConstellations();
  astro::skyMeteors();
  charts::openSkyView(allStars);
}

bool navQualifies(int code) {
  return code != 8 && code != 9 && code != 10 && astro::bodyPositions[code].aboveHorizon != 0;
}

bool starQualifies(int record) {
  const astro::StarRecord& s = astro::stars[record - 1];
  return astro::starPositions[record - 1].aboveHorizon != 0 && !s.name.empty() &&
         (s.constellation < 88 || record < 8);
}

std::string listingLine(const std::string& name, int magnitude, double zenithDist, double azimuth) {
  return rightAligned(name, 27) + rightAligned(console::fixedText(magnitude / 100.0, 5, 1), 8) +
         rightAligned(console::anglestr(90 - zenithDist, 12), 14) + rightAligned(console::anglestr(azimuth, 9), 13);
}

// Pages of entries first..last, each with the header; a page ends when its line count
// reaches the limit and the listing ends when no entry is left or after maxPages pages.
template <typename Qualifies, typename Line>
void listPages(int first, int last, int maxPages, Qualifies qualifies, Line line) {
  const int limit = console::outputIsScreen ? screenPageLimit : paperPageLimit;
  console::startReport();
  int next = first;
  int pages = 0;
  do {
    visibleHeader();
    int count = firstLineOfPage;
    while (next <= last && count < limit) {
      if (qualifies(next)) {
        console::putLine(line(next));
        ++count;
      }
      ++next;
    }
    if (console::outputIsScreen)
      console::waitKey();
    else
      console::pageHeading();
    ++pages;
  } while (next <= last && pages < maxPages);
}

} // namespace

void navigationalPositions() {
  astro::skyNavigationalStarPass();
  auto computed = [](int code) {
    astro::BodyPosition& p = astro::bodyPositions[code];
    orbitingBody(code, p.gha, p.dec);
    p.noPosition = 0;
  };
  computed(sunCode);
  computed(moonCode);
  for (int code = 4; code <= 7; ++code) computed(code);
  for (int code = 70; code <= 78 && code - 70 < astro::constants.planetCount - 8; ++code) computed(code);

  for (int code = 0; code < astro::bodyCodeCount; ++code) {
    astro::BodyPosition& p = astro::bodyPositions[code];
    if (p.noPosition != 0) continue;
    const double cosZ = placeInSky(p.gha, p.dec, p.zenithDist, p.azimuth);
    p.aboveHorizon = code == sunCode ? p.zenithDist < sunHorizonZenith : cosZ > 0;
  }
  const astro::BodyPosition &sun = astro::bodyPositions[sunCode], &moon = astro::bodyPositions[moonCode];
  if (moon.aboveHorizon != 0)
    astro::setMoonInputs(sun.zenithDist, sun.azimuth, sun.gha, sun.dec, moon.zenithDist, moon.azimuth, moon.gha, moon.dec);
}

void allStarsPositions() {
  astro::skyCatalogueStarPass();
  for (int record = 1; record <= 10; ++record) {
    astro::StarPosition& p = astro::starPositions[record - 1];
    orbitingBody(record, p.gha, p.dec);
  }
  const int last = lastStarRecord();
  for (int record = 1; record <= last; ++record) {
    astro::StarPosition& p = astro::starPositions[record - 1];
    const double cosZ = placeInSky(p.gha, p.dec, p.zenithDist, p.azimuth);
    p.aboveHorizon = record == sunCode ? p.zenithDist < sunHorizonZenith : cosZ >= 0;
  }
  const astro::StarPosition &sun = astro::starPositions[sunCode - 1], &moon = astro::starPositions[moonCode - 1];
  if (moon.aboveHorizon != 0)
    astro::setMoonInputs(sun.zenithDist, sun.azimuth, sun.gha, sun.dec, moon.zenithDist, moon.azimuth, moon.gha, moon.dec);
}

void visibleBodies() {
  console::putLine();
  console::putLine("  Visible bodies ");
  console::putLine();
  if (fix::noFix) {
    askPlaceAndInstant();
    astro::fixAvailable = false;
  } else {
    console::put("  Use fix position  ");
    if (console::askYes()) {
      astro::chartInstant = astro::dayNumber(fix::fixData.fixDate, fix::fixData.fixTime);
      astro::chartLat = astro::radians(fix::fixData.FixLat);
      astro::chartLong = astro::radians(fix::fixData.FixLong);
    } else {
      askPlaceAndInstant();
    }
    astro::fixAvailable = true; // the sky view draws the fix's sights either way
  }

  console::put("  All stars  ");
  if (!console::askYes()) {
    navigationalPositions();
    offerSkyView(false);
    listNavBodies();
    console::chooseOutput();
    if (!console::outputIsScreen) listNavBodies();
    console::endOutput();
    return;
  }

  allStarsPositions();
  offerSkyView(true);
  console::put("  Output  ");
  if (console::askNo()) return;
  const int pages = console::enterInteger("number of pages of output", "0 - 100", 0, 100);
  // The screens show about as much as the printed pages will hold.
  listAllStars(static_cast<int>(std::lround(pages * static_cast<double>(paperPageLimit) / screenPageLimit)));
  console::chooseOutput();
  if (!console::outputIsScreen) listAllStars(pages);
  console::endOutput();
}

void visibleHeader() {
  console::startReport();
  console::putLine();
  console::putLine(console::centreText("Visible bodies at Lat " + console::anglestr(astro::chartLat, 30) + ", Long " +
                                       console::anglestr(astro::chartLong, 31)));
  console::putLine(console::centreText("At " + console::dayTimeText(astro::chartInstant, 3) + " UT on " +
                                       console::dayDateText(astro::chartInstant)));
  console::putLine(rightAligned("Body", 27) + rightAligned("Mag", 8) + rightAligned("Altitude", 14) +
                   rightAligned("Azimuth", 13));
  console::putLine(rightAligned("----", 27) + rightAligned("---", 8) + rightAligned("---", 11) +
                   rightAligned("---", 15));
}

std::string navBodyLine(int bodyCode) {
  const astro::AlmanacRecord& r = astro::almanac[bodyCode];
  const astro::BodyPosition& p = astro::bodyPositions[bodyCode];
  return listingLine(r.name, r.magnitude, p.zenithDist, p.azimuth);
}

std::string starBodyLine(int record) {
  const astro::StarRecord& s = astro::stars[record - 1];
  const astro::StarPosition& p = astro::starPositions[record - 1];
  return listingLine(s.name, s.magnitude, p.zenithDist, p.azimuth);
}

void listNavBodies() { listPages(1, lastListedCode, lastListedCode, navQualifies, navBodyLine); }

void listAllStars(int pages) { listPages(1, lastStarRecord(), pages < 1 ? 1 : pages, starQualifies, starBodyLine); }

} // namespace reports
