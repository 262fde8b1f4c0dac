/*
 * Finds a sight's GHA, declination, HP and SD, either from almanac figures the user enters or from
 * a computed ephemeris, and reduces the sight against a fix. Reduction runs the fix position along
 * its course and speed to the sight's time, then compares the observed altitude Ho with the
 * computed altitude Hc there, giving an intercept in minutes of arc. Pole-star sights instead give
 * a latitude directly, from which the intercept is derived, and are marked as not included.
 */
#include "fix/sight_reduction.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "astro/angles.hpp"
#include "astro/catalogue_records.hpp"
#include "astro/ephemeris.hpp"
#include "console/keyboard.hpp"
#include "console/output_stream.hpp"
#include "fix/almanac_entry.hpp"
#include "fix/sextant_corrections.hpp"
#include "reports/fix_reports.hpp"

namespace fix {

namespace {
using astro::cosDeg;
using astro::sinDeg;
} // namespace

// Computes a place only when the body code suits the sight type: sun 1, moon 2, planets 3 to 10 or
// 70 to 78, stars 11 to 67, catalogue stars 70 to 79 with bodyNo within the catalogue, and poles
// 68 or 69. Otherwise it returns false and leaves `e` untouched. For an upper limb, SD is negated,
// so 0.27 becomes -0.27.
bool computedPlace(const Sight& s, astro::BodyEphemeris& e) {
  constexpr uint8_t sun = 1, moon = 2, mercury = 3, pluto = 10, firstStar = 11, lastStar = 67, northPole = 68,
                    southPole = 69, firstCatalogue = 70, lastCatalogue = 79, lastOrbiting = 78;
  const uint8_t code = s.bodyCode;
  const double d = astro::dayNumber(s.obsDate, s.obsTime);
  bool known = true;
  switch (s.sightType) {
  case sunLowerLimb: case sunUpperLimb: known = code == sun; if (known) e = astro::sunEphemeris(d); break;
  case moonLowerLimb: case moonUpperLimb: known = code == moon; if (known) e = astro::moonEphemeris(d); break;
  case planetSight:
    known = (code >= mercury && code <= pluto) || (code >= firstCatalogue && code <= lastOrbiting);
    if (known) e = astro::planetEphemeris(d, code);
    break;
  case starSight: known = code >= firstStar && code <= lastStar; if (known) e = astro::starEphemeris(d, code, s.bodyNo); break;
  case catalogueStarSight:
    known = code >= firstCatalogue && code <= lastCatalogue && s.bodyNo >= 1 && s.bodyNo <= astro::catalogueStarCount();
    if (known) e = astro::starEphemeris(d, code, s.bodyNo);
    break;
  case circumpolarSight:
    known = code == northPole || code == southPole;
    if (known) e = astro::poleStarEphemeris(d, code);
    break;
  default: known = false;
  }
  if (known && (s.sightType == sunUpperLimb || s.sightType == moonUpperLimb)) e.sd = -e.sd;
  return known;
}

void getEphemeris(Sight& s) {
  console::put("  Do you want to enter the Almanac data  ");
  // askNo's result is inverted, so almanacWanted holds when the user does not answer no.
  const bool almanacWanted = !console::askNo();
  s.fromAlmanac = almanacWanted && s.sightType != circumpolarSight;
  // The pole star's altitude needs no GHA from an almanac: its figures are always computed.
  if (almanacWanted && s.sightType == circumpolarSight) {
    console::putLine("  No almanac data for the pole star: its figures are computed");
  } else if (almanacWanted) {
    // The almanac path sets the figures itself and returns without computing a place.
    almanacEntry(s);
    getMinorCorr(s);
    return;
  }
  astro::BodyEphemeris e;
  if (!computedPlace(s, e)) {
    console::putLine("Error in getEphemeris\a");
    // Reached only when the sight type and body code fail computedPlace's checks.
    console::fatalFault("Error in getEphemeris");
  }
  if (s.sightType == starSight || s.sightType == catalogueStarSight)
    reports::starLines(s.bodyCode, e.ariesGha, e.sha, e.gha, e.dec);
  if (s.sightType == circumpolarSight) reports::ghaDecLines(s.bodyCode, e.gha, e.dec);
  s.GHA = e.gha;
  s.Dec = e.dec;
  s.HP = e.hp;
  s.SD = e.sd;
}

void calcAltAz(Sight& s, double lat, double lon) {
  const AltitudeAzimuth a = altitudeAzimuth(s.GHA, s.Dec, lat, lon);
  s.Hc = a.altitude;
  // A negative Hc is reported but still stored.
  if (s.Hc < 0) console::putLine("  Negative Calc Altitude for " + astro::almanac[s.bodyCode].name);
  s.Zn = a.azimuth;
}

// Takes the latitude from Ho with terms in p times the sine and cosine of LHA, where LHA is GHA
// plus longitude. For body code 68 the latitude is kept and Zn is -a/cos Ho. For any other code,
// Zn is turned through 180 and the latitude negated. The result is normalised to 0 to 360.
void poleStarLatitude(Sight& s, double lon, double& lat) {
  const double p = s.Dec;
  const double lha = s.GHA + lon;
  const double a = p * sinDeg(lha);
  const double b = p * cosDeg(lha);
  lat = s.Ho - b + 0.0087 * a * a * sinDeg(s.Ho) / cosDeg(s.Ho);
  double zn = 0;
  if (s.bodyCode == 68) {
    zn = -a / cosDeg(s.Ho);
  } else {
    zn = a / cosDeg(s.Ho) + 180;
    lat = -lat;
  }
  s.Zn = astro::mod360(zn);
}

// Distance is days times speed times 24, for hours at knots. Two hours (1/12 day) at 12 knots
// gives 24 nautical miles, or 0.4 degrees, added wholly to latitude on course 0. At a pole the
// longitude is left as it is, since cos latitude is zero there.
RunPosition runToSight(const FixData& f, const Sight& s, double latitude, double longitude) {
  RunPosition r;
  r.days = astro::dayNumber(s.obsDate, s.obsTime) - astro::dayNumber(f.fixDate, f.fixTime);
  r.miles = r.days * f.speed * 24;
  const double dist = r.miles / 60;
  r.latitude = latitude + dist * cosDeg(f.course);
  r.longitude = std::fabs(latitude) == 90 ? longitude : longitude + dist * sinDeg(f.course) / cosDeg(latitude);
  return r;
}

void reducedFrom(const FixData& f, Sight& s, double latitude, double longitude) {
  const RunPosition at = runToSight(f, s, latitude, longitude);
  if (s.sightType == circumpolarSight) {
    double poleLat = 0;
    poleStarLatitude(s, at.longitude, poleLat);
    // The latitude difference in degrees becomes minutes, then divided by cos Zn. It is measured
    // from the unrun latitude.
    s.intercept = 60 * (poleLat - latitude) / cosDeg(s.Zn);
    // Marked as not included for the pole star whatever it was before.
    s.included = false;
    return;
  }
  const AltitudeAzimuth a = altitudeAzimuth(s.GHA, s.Dec, at.latitude, at.longitude);
  s.Hc = a.altitude;
  s.Zn = a.azimuth;
  // In minutes, positive when the body was observed higher than computed: Ho 30.5 and Hc 30.4 give
  // 6.
  s.intercept = (s.Ho - s.Hc) * 60;
}

// Returns its warnings rather than printing them, so the caller chooses where they go. The
// negative-Hc note is skipped for pole-star sights, whose Hc reduction leaves unset.
std::vector<std::string> reduceWithNotes(const FixData& f, Sight& s) {
  std::vector<std::string> notes;
  if (std::fabs(runToSight(f, s, f.FixLat, f.FixLong).days) > 0.5)
    notes.emplace_back("  Fix time and Obs time differ by more than 12 hrs");
  reducedFrom(f, s, f.FixLat, f.FixLong);
  if (s.sightType != circumpolarSight && s.Hc < 0)
    notes.push_back("  Negative Calc Altitude for " + astro::almanac[s.bodyCode].name);
  return notes;
}

// Prints each note on its own line, in order.
void reduceSight(const FixData& f, Sight& s) {
  for (const std::string& note : reduceWithNotes(f, s)) console::putLine(note);
}

} // namespace fix
