#include "e2e/sky_reference.hpp"

#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace e2e::sky {

namespace {

constexpr double humidity = 0.5;   // fraction; changes the refraction by well under 0.01'
constexpr double wavelength = 0.55; // micrometres: the eye
constexpr double masToRad = ERFA_DMAS2R;

struct CatalogueStar {
  double ra = 0, dec = 0;       // degrees, J2000
  double pmra = 0, pmdec = 0;   // mas a year, the first times cos(dec)
  double parallax = 0, rv = 0;  // mas, km/s
  double magnitude = 0;
  std::string name;
};

const std::map<int, CatalogueStar>& navigationalStars() {
  static const std::map<int, CatalogueStar> stars = [] {
    std::map<int, CatalogueStar> table;
    std::ifstream in(std::string(KORVANIX_SOURCE_DIR) + "/data/src/navstars.txt");
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream fields(line);
      int number = 0, hip = 0;
      CatalogueStar s;
      std::string greek, constellation;
      fields >> number >> hip >> s.ra >> s.dec >> s.magnitude >> s.pmra >> s.pmdec >> s.parallax >> s.rv >> greek >>
          constellation;
      std::getline(fields, s.name);
      s.name.erase(0, s.name.find_first_not_of(' '));
      table[number] = s;
    }
    return table;
  }();
  return stars;
}

const CatalogueStar& star(int number) {
  const auto found = navigationalStars().find(number);
  if (found == navigationalStars().end())
    throw std::runtime_error("no navigational star " + std::to_string(number) + " in data/src/navstars.txt");
  return found->second;
}

struct TimeScales {
  double utc1 = 0, utc2 = 0, ut1a = 0, ut1b = 0, tt1 = 0, tt2 = 0;
};

// UT1 is taken as UTC: their difference stays under 0.9 s, 0.2' of hour angle at most,
// and is near 0.1 s in the years these tests use.
TimeScales timeScales(const Instant& t) {
  TimeScales s;
  eraDtf2d("UTC", t.year, t.month, t.day, t.hour, t.minute, t.second, &s.utc1, &s.utc2);
  double tai1 = 0, tai2 = 0;
  eraUtctai(s.utc1, s.utc2, &tai1, &tai2);
  eraTaitt(tai1, tai2, &s.tt1, &s.tt2);
  eraUtcut1(s.utc1, s.utc2, 0.0, &s.ut1a, &s.ut1b);
  return s;
}

// The observed zenith distance for a zenith distance in vacuum, with ERFA's refraction
// constants for the air (their formula takes the observed distance, so it is solved by
// repetition).
double refracted(double vacuumZenith, const Atmosphere& air) {
  double refa = 0, refb = 0;
  eraRefco(air.millibars, air.celsius, humidity, wavelength, &refa, &refb);
  double z = vacuumZenith;
  for (int i = 0; i < 20; ++i) {
    const double t = std::tan(z);
    z = vacuumZenith - (refa * t + refb * t * t * t);
  }
  return z;
}

// A body of the solar system seen from the place: `geocentric` is its apparent place
// (true equator and equinox of date) in astronomical units; `radiusKm` its radius.
Seen fromThePlace(const double geocentric[3], double radiusKm, const Place& place, const TimeScales& ts,
                  const Atmosphere& air) {
  const double elong = place.longitude * ERFA_DD2R, phi = place.latitude * ERFA_DD2R;
  const double gast = eraGst06a(ts.ut1a, ts.ut1b, ts.tt1, ts.tt2);
  double terrestrial[3];
  eraGd2gc(ERFA_WGS84, elong, phi, 0.0, terrestrial);
  double spin[3][3];
  eraIr(spin);
  eraRz(gast, spin);
  double observer[3];
  eraTrxp(spin, terrestrial, observer);
  double topocentric[3];
  for (int i = 0; i < 3; ++i) topocentric[i] = geocentric[i] - observer[i] / ERFA_DAU;
  double ra = 0, dec = 0;
  eraC2s(topocentric, &ra, &dec);
  double azimuth = 0, elevation = 0;
  eraHd2ae(gast + elong - ra, dec, phi, &azimuth, &elevation);
  const double distanceKm = eraPm(topocentric) * ERFA_DAU / 1000;
  Seen seen;
  seen.altitude = 90 - refracted(ERFA_DPI / 2 - elevation, air) * ERFA_DR2D;
  seen.azimuth = azimuth * ERFA_DR2D;
  seen.semidiameter = std::asin(radiusKm / distanceKm) * ERFA_DR2D;
  return seen;
}

// A heliocentric direction (ICRS axes, AU) seen from the Earth: annual aberration from
// its barycentric velocity, then the true equator and equinox of date.
void apparentOfDate(const double fromEarth[3], const double earthBarycentricVelocity[3], double sunDistance,
                    const TimeScales& ts, double out[3]) {
  double distance = 0, unit[3];
  eraPn(const_cast<double*>(fromEarth), &distance, unit);
  double v[3], v2 = 0;
  for (int i = 0; i < 3; ++i) {
    v[i] = earthBarycentricVelocity[i] / ERFA_DC;
    v2 += v[i] * v[i];
  }
  double aberrated[3];
  eraAb(unit, v, sunDistance, std::sqrt(1 - v2), aberrated);
  double npb[3][3];
  eraPnm06a(ts.tt1, ts.tt2, npb);
  double ofDate[3];
  eraRxp(npb, aberrated, ofDate);
  eraSxp(distance, ofDate, out);
}

} // namespace

Seen seenFromThePlace(const double geocentric[3], double radiusKm, const Place& place, const Instant& when,
                      const Atmosphere& air) {
  return fromThePlace(geocentric, radiusKm, place, timeScales(when), air);
}

std::string navigationalStarName(int number) { return star(number).name; }
double navigationalStarMagnitude(int number) { return star(number).magnitude; }

Seen navigationalStar(int number, const Place& place, const Instant& when, const Atmosphere& air) {
  const CatalogueStar& s = star(number);
  const TimeScales ts = timeScales(when);
  const double dec = s.dec * ERFA_DD2R;
  double azimuth = 0, zenith = 0, ha = 0, decObserved = 0, raObserved = 0, eo = 0;
  eraAtco13(s.ra * ERFA_DD2R, dec, s.pmra * masToRad / std::cos(dec), s.pmdec * masToRad, s.parallax / 1000,
            s.rv, ts.utc1, ts.utc2, 0.0, place.longitude * ERFA_DD2R, place.latitude * ERFA_DD2R, 0.0, 0.0, 0.0,
            air.millibars, air.celsius, humidity, wavelength, &azimuth, &zenith, &ha, &decObserved, &raObserved,
            &eo);
  Seen seen;
  seen.altitude = 90 - zenith * ERFA_DR2D;
  seen.azimuth = azimuth * ERFA_DR2D;
  return seen;
}

Seen sun(const Place& place, const Instant& when, const Atmosphere& air) {
  const TimeScales ts = timeScales(when);
  double pvh[2][3], pvb[2][3];
  eraEpv00(ts.tt1, ts.tt2, pvh, pvb);
  // The Sun is the heliocentric origin; its own motion over the light time is 0.01".
  const double toSun[3] = {-pvh[0][0], -pvh[0][1], -pvh[0][2]};
  double geocentric[3];
  apparentOfDate(toSun, pvb[1], eraPm(pvh[0]), ts, geocentric);
  return fromThePlace(geocentric, 696000.0, place, ts, air);
}

Seen planet(Planet body, const Place& place, const Instant& when, const Atmosphere& air) {
  const TimeScales ts = timeScales(when);
  double pvh[2][3], pvb[2][3];
  eraEpv00(ts.tt1, ts.tt2, pvh, pvb);
  // Where the planet was when the light now arriving left it.
  double fromEarth[3] = {0, 0, 0}, lightTime = 0;
  for (int i = 0; i < 3; ++i) {
    double pv[2][3];
    eraPlan94(ts.tt1, ts.tt2 - lightTime, static_cast<int>(body), pv);
    for (int k = 0; k < 3; ++k) fromEarth[k] = pv[0][k] - pvh[0][k];
    lightTime = eraPm(fromEarth) * ERFA_AULT / ERFA_DAYSEC;
  }
  double geocentric[3];
  apparentOfDate(fromEarth, pvb[1], eraPm(pvh[0]), ts, geocentric);
  const double radiusKm = body == Planet::venus     ? 6052
                          : body == Planet::mars    ? 3396
                          : body == Planet::jupiter ? 71492
                                                    : 60268;
  return fromThePlace(geocentric, radiusKm, place, ts, air);
}

Seen moon(const Place& place, const Instant& when, const Atmosphere& air) {
  const TimeScales ts = timeScales(when);
  // Light time and aberration nearly cancel for the Moon, which travels with the Earth:
  // what is left is under 1".
  double pv[2][3];
  eraMoon98(ts.tt1, ts.tt2, pv);
  double npb[3][3];
  eraPnm06a(ts.tt1, ts.tt2, npb);
  double geocentric[3];
  eraRxp(npb, pv[0], geocentric);
  return fromThePlace(geocentric, 1737.4, place, ts, air);
}

Instant later(const Instant& when, double minutes) {
  double d1 = 0, d2 = 0;
  eraDtf2d("UTC", when.year, when.month, when.day, when.hour, when.minute, when.second, &d1, &d2);
  d2 += minutes / 1440;
  int iy = 0, im = 0, id = 0, hmsf[4] = {0, 0, 0, 0};
  eraD2dtf("UTC", 0, d1, d2, &iy, &im, &id, hmsf);
  return Instant{iy, im, id, hmsf[0], hmsf[1], hmsf[2]};
}

Place sailed(const Place& from, double course, double miles) {
  const double c = course * ERFA_DD2R;
  const double dlat = miles / 60 * std::cos(c);
  const double lat2 = from.latitude + dlat;
  const double phi1 = from.latitude * ERFA_DD2R, phi2 = lat2 * ERFA_DD2R;
  // Meridional parts; on an east-west course the departure over cos(latitude) instead.
  const double dpsi = std::log(std::tan(ERFA_DPI / 4 + phi2 / 2) / std::tan(ERFA_DPI / 4 + phi1 / 2));
  const double dlon = std::fabs(dlat) < 1e-9 ? miles / 60 * std::sin(c) / std::cos(phi1)
                                             : std::tan(c) * dpsi * ERFA_DR2D;
  return Place{lat2, from.longitude + dlon};
}

} // namespace e2e::sky
