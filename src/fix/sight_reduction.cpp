#include "fix/sight_reduction.hpp"

#include <cmath>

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
double sinDeg(double a) { return std::sin(astro::radians(a)); }
double cosDeg(double a) { return std::cos(astro::radians(a)); }
constexpr double rad2deg = 180 / astro::pi;
} // namespace

void getEphemeris(Sight& s) {
  console::put("  Do you want to enter the Almanac data  ");
  const bool almanacWanted = !console::askNo();
  // The pole star's altitude needs no GHA from an almanac: its figures are always computed.
  if (almanacWanted && s.sightType == circumpolarSight) {
    console::putLine("  No almanac data for the pole star: its figures are computed");
  } else if (almanacWanted) {
    almanacEntry(s);
    getMinorCorr(s);
    return;
  }
  const double d = astro::dayNumber(s.obsDate, s.obsTime);
  astro::BodyEphemeris e;
  switch (s.sightType) {
  case sunLowerLimb:
  case sunUpperLimb:
    e = astro::sunEphemeris(d);
    break;
  case moonLowerLimb:
  case moonUpperLimb:
    e = astro::moonEphemeris(d);
    break;
  case planetSight:
    e = astro::planetEphemeris(d, s.bodyCode);
    break;
  case starSight:
  case catalogueStarSight:
    e = astro::starEphemeris(d, s.bodyCode, s.bodyNo);
    reports::starLines(s.bodyCode, e.ariesGha, e.sha, e.gha, e.dec);
    break;
  case circumpolarSight:
    e = astro::poleStarEphemeris(d, s.bodyCode);
    reports::ghaDecLines(s.bodyCode, e.gha, e.dec);
    break;
  default:
    console::putLine("Error in getEphemeris\a");
    console::fatalFault("Error in getEphemeris");
  }
  s.GHA = e.gha;
  s.Dec = e.dec;
  s.HP = e.hp;
  s.SD = (s.sightType == sunUpperLimb || s.sightType == moonUpperLimb) ? -e.sd : e.sd;
}

void calcAltAz(Sight& s, double lat, double lon) {
  const double lha = s.GHA + lon;
  const double sinAlt = sinDeg(lat) * sinDeg(s.Dec) + cosDeg(lat) * cosDeg(s.Dec) * cosDeg(lha);
  s.Hc = astro::arcSin(sinAlt) * rad2deg;
  if (s.Hc < 0) console::putLine("  Negative Calc Altitude for " + astro::almanac[s.bodyCode].name);
  s.Zn = astro::arcTan2(-cosDeg(s.Dec) * sinDeg(lha), cosDeg(lat) * sinDeg(s.Dec) - sinDeg(lat) * cosDeg(s.Dec) * cosDeg(lha)) *
         rad2deg;
}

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

void reduceSight(const FixData& f, Sight& s) {
  const double delta = astro::dayNumber(s.obsDate, s.obsTime) - astro::dayNumber(f.fixDate, f.fixTime);
  if (std::fabs(delta) > 0.5) console::putLine("  Fix time and Obs time differ by more than 12 hrs");
  const double dist = delta * f.speed * 24 / 60;
  const double lat = f.FixLat + dist * cosDeg(f.course);
  const double lon = std::fabs(f.FixLat) == 90 ? f.FixLong : f.FixLong + dist * sinDeg(f.course) / cosDeg(f.FixLat);
  if (s.sightType == circumpolarSight) {
    double poleLat = 0;
    poleStarLatitude(s, lon, poleLat);
    s.intercept = 60 * (poleLat - f.FixLat) / cosDeg(s.Zn);
    s.included = false;
    return;
  }
  calcAltAz(s, lat, lon);
  s.intercept = (s.Ho - s.Hc) * 60;
}

} // namespace fix
