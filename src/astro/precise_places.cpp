#include "astro/precise_places.hpp"

#include "astro/ephemeris_segments.hpp"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

namespace astro {

namespace {

constexpr double degreesPerRadian = 180.0 / ERFA_DPI;
constexpr double daysPerMillennium = 365250.0;
constexpr double daysPerCentury = 36525.0;
constexpr double secondsPerDay = 86400.0;
constexpr double obliquityJ2000 = 84381.406 * ERFA_DAS2R; // IAU 2006, for the Moon's ecliptic of J2000

// The instant's frame: everything the places of one instant share.
struct Frame {
  double d = std::nan("");
  double tt = 0;        // Julian date, TT
  double era = 0;       // Earth rotation angle, radians
  double eo = 0;        // equation of the origins, radians (ERA - GAST)
  double earth[3] = {}; // heliocentric Earth, FK5 equator J2000, AU (VSOP87B)
  eraASTROM astrom{};
  uint32_t generation = 0;
};

const Frame& frameAt(double d) {
  static Frame frame;
  if (frame.d == d && frame.generation == ephemerisTablesGeneration()) return frame;
  frame.generation = ephemerisTablesGeneration();
  const double ut = julianDate2000 + d;
  frame.d = d;
  frame.tt = ut + deltaTSeconds(ut) / secondsPerDay;
  frame.era = eraEra00(julianDate2000, d);
  double rbpn[3][3], x, y;
  eraPnm00b(julianDate2000, frame.tt - julianDate2000, rbpn);
  eraBpn2xy(rbpn, &x, &y);
  const double s = eraS00(julianDate2000, frame.tt - julianDate2000, x, y);
  frame.eo = eraEors(rbpn, s);
  // The Earth from VSOP87B: its heliocentric velocity stands for the barycentric one in the
  // aberration (they differ by the Sun's 13 m/s at most, 0.01"), and the Sun for the
  // barycentre in the parallax of the stars (0.005 AU, under 0.001" for any star).
  double pv[2][3];
  fittedVsopEquatorial(vsopEarth, frame.tt, pv[0], pv[1]);
  eraApci(julianDate2000, frame.tt - julianDate2000, pv, pv[0], x, y, s, &frame.astrom);
  eraCp(pv[0], frame.earth);
  return frame;
}

double vsopSeries(VsopBody body, int coordinate, double t) {
  const EphemerisTables& tables = ephemerisTables;
  double sum = 0, tPower = 1;
  for (int power = 0; power < vsopPowerCount; ++power) {
    const TermRun run = tables.vsop[body][coordinate][power];
    double part = 0;
    for (uint32_t k = run.first; k < run.first + run.count; ++k) {
      const VsopTerm& term = tables.vsopTerms[k];
      part += term.a * std::cos(term.b + term.c * t);
    }
    sum += part * tPower;
    tPower *= t;
  }
  return sum;
}

double elpSeries(int coordinate, double t) {
  const EphemerisTables& tables = ephemerisTables;
  double sum = 0, tPower = 1;
  for (int power = 0; power < elpPowerCount; ++power) {
    const TermRun run = tables.elp[coordinate][power];
    double part = 0;
    for (uint32_t k = run.first; k < run.first + run.count; ++k) {
      const ElpTerm& term = tables.elpTerms[k];
      const double* p = term.phase;
      part += term.a * std::sin(p[0] + t * (p[1] + t * (p[2] + t * (p[3] + t * p[4]))));
    }
    sum += part * tPower;
    tPower *= t;
  }
  return sum;
}

// A direction in CIRS to GHA, and to the right ascension from the true equinox.
PrecisePlace placeOf(const Frame& f, const double direction[3], double distance) {
  double cirs[3];
  eraRxp(const_cast<double(*)[3]>(f.astrom.bpn), const_cast<double*>(direction), cirs);
  double ra, dec;
  eraC2s(cirs, &ra, &dec);
  PrecisePlace place;
  place.gha = eraAnp(f.era - ra) * degreesPerRadian;
  place.dec = dec * degreesPerRadian;
  place.ra = eraAnp(ra - f.eo) * degreesPerRadian;
  place.distance = distance;
  return place;
}

// Annual aberration of a geocentric direction (unit vector, GCRS axes).
void aberrated(const Frame& f, const double natural[3], double apparent[3]) {
  eraAb(const_cast<double*>(natural), const_cast<double*>(f.astrom.v), f.astrom.em, f.astrom.bm1, apparent);
}

} // namespace

double deltaTSeconds(double julianDateUt) {
  const EphemerisTables& t = ephemerisTables;
  if (t.deltaTCount == 0) return 0;
  const DeltaTPoint* table = t.deltaT;
  const uint32_t n = t.deltaTCount;
  if (julianDateUt <= table[0].julianDateUt) return table[0].seconds;
  if (julianDateUt >= table[n - 1].julianDateUt)
    return table[n - 1].seconds + t.deltaTRate * (julianDateUt - table[n - 1].julianDateUt);
  uint32_t lo = 0, hi = n - 1;
  while (hi - lo > 1) {
    const uint32_t mid = (lo + hi) / 2;
    (table[mid].julianDateUt <= julianDateUt ? lo : hi) = mid;
  }
  const double f = (julianDateUt - table[lo].julianDateUt) / (table[hi].julianDateUt - table[lo].julianDateUt);
  return table[lo].seconds + f * (table[hi].seconds - table[lo].seconds);
}

void vsopSpherical(VsopBody body, double julianDateTt, double& l, double& b, double& r) {
  const double t = (julianDateTt - julianDate2000) / daysPerMillennium;
  l = eraAnp(vsopSeries(body, 0, t));
  b = vsopSeries(body, 1, t);
  r = vsopSeries(body, 2, t);
}

namespace {
// Dynamical ecliptic and equinox J2000 to the FK5 equator (Bretagnon and Francou 1988).
const double vsopToFk5[3][3] = {{1.000000000000, 0.000000440360, -0.000000190919},
                                {-0.000000479966, 0.917482137087, -0.397776982902},
                                {0.000000000000, 0.397776982902, 0.917482137087}};
} // namespace

void vsopEcliptic(VsopBody body, double julianDateTt, double xyz[3]) {
  double l, b, r;
  vsopSpherical(body, julianDateTt, l, b, r);
  eraS2p(l, b, r, xyz);
}

void vsopEquatorial(VsopBody body, double julianDateTt, double xyz[3]) {
  double ecliptic[3];
  vsopEcliptic(body, julianDateTt, ecliptic);
  eraRxp(const_cast<double(*)[3]>(vsopToFk5), ecliptic, xyz);
}

void elpEquatorial(double julianDateTt, double xyz[3]) {
  const EphemerisTables& tables = ephemerisTables;
  const double t = (julianDateTt - julianDate2000) / daysPerCentury;
  const double* w = tables.elpMeanLongitude;
  const double l = w[0] + t * (w[1] + t * (w[2] + t * (w[3] + t * w[4]))) + elpSeries(0, t) * ERFA_DAS2R;
  const double b = elpSeries(1, t) * ERFA_DAS2R;
  const double r = elpSeries(2, t);
  double ofDate[3];
  eraS2p(l, b, r, ofDate);
  // Laskar's precession of the ecliptic, mean ecliptic of date to the inertial ecliptic of
  // J2000, as the ELP/MPP02 paper (Chapront and Francou 2003) gives it.
  const double p = t * (0.10180391e-4 + t * (0.47020439e-6 + t * (-0.5417367e-9 + t * (-0.2507948e-11 + t * 0.463486e-14))));
  const double q = t * (-0.113469002e-3 + t * (0.12372674e-6 + t * (0.12654170e-8 + t * (-0.1371808e-11 + t * -0.320334e-14))));
  const double sq = std::sqrt(1 - p * p - q * q);
  const double ecliptic[3] = {
      (1 - 2 * p * p) * ofDate[0] + 2 * p * q * ofDate[1] + 2 * p * sq * ofDate[2],
      2 * p * q * ofDate[0] + (1 - 2 * q * q) * ofDate[1] - 2 * q * sq * ofDate[2],
      -2 * p * sq * ofDate[0] + 2 * q * sq * ofDate[1] + (1 - 2 * p * p - 2 * q * q) * ofDate[2]};
  const double c = std::cos(obliquityJ2000), s = std::sin(obliquityJ2000);
  xyz[0] = ecliptic[0];
  xyz[1] = c * ecliptic[1] - s * ecliptic[2];
  xyz[2] = s * ecliptic[1] + c * ecliptic[2];
}

double preciseAriesGha(double d) {
  const Frame& f = frameAt(d);
  return eraAnp(f.era - f.eo) * degreesPerRadian;
}

PrecisePlace preciseSun(double d) {
  const Frame& f = frameAt(d);
  // The Sun is the origin of the heliocentric frame: its light-time leaves it where it is.
  double toSun[3] = {-f.earth[0], -f.earth[1], -f.earth[2]}, natural[3], apparent[3];
  double distance;
  eraPn(toSun, &distance, natural);
  aberrated(f, natural, apparent);
  return placeOf(f, apparent, distance);
}

PrecisePlace preciseMoon(double d) {
  const Frame& f = frameAt(d);
  // Seen from the geocentre the Moon's light-time and the annual aberration nearly cancel
  // (both move with the Earth): the apparent place is the geometric one a light-time ago.
  double moon[3];
  fittedMoonEquatorial(f.tt, moon);
  fittedMoonEquatorial(f.tt - eraPm(moon) / auKm / lightDayAu, moon);
  double distanceKm, direction[3];
  eraPn(moon, &distanceKm, direction);
  return placeOf(f, direction, distanceKm / auKm);
}

PrecisePlace precisePlanet(double d, VsopBody body, PlanetStages* stages) {
  const Frame& f = frameAt(d);
  double planet[3], geocentric[3], lightTime = 0;
  // Two passes: the light time of the first is right to a few milliseconds.
  for (int pass = 0; pass < 2; ++pass) {
    fittedVsopEquatorial(body, f.tt - lightTime, planet);
    eraPmp(planet, const_cast<double*>(f.earth), geocentric);
    lightTime = eraPm(geocentric) / lightDayAu;
  }
  double distance, natural[3], fromSun[3], deflected[3], apparent[3], sunDistance;
  eraPn(geocentric, &distance, natural);
  eraPn(planet, &sunDistance, fromSun);
  eraLd(1.0, natural, fromSun, const_cast<double*>(f.astrom.eh), f.astrom.em, 1e-6, deflected);
  aberrated(f, deflected, apparent);
  PrecisePlace place = placeOf(f, apparent, distance);
  place.lightTimeDays = lightTime;
  if (stages != nullptr) {
    vsopSpherical(body, f.tt - lightTime, stages->planetL, stages->planetB, stages->planetR);
    vsopSpherical(vsopEarth, f.tt, stages->earthL, stages->earthB, stages->earthR);
    stages->lightTimeDays = lightTime;
    stages->distance = distance;
    stages->ra = place.ra;
    stages->dec = place.dec;
  }
  return place;
}

PrecisePlace preciseStar(double d, const StarAstrometry& star) {
  const Frame& f = frameAt(d);
  double ri, di;
  eraAtciq(star.ra, star.dec, star.pmRa, star.pmDec, star.parallax, star.radialVelocity,
           const_cast<eraASTROM*>(&f.astrom), &ri, &di);
  PrecisePlace place;
  place.gha = eraAnp(f.era - ri) * degreesPerRadian;
  place.dec = di * degreesPerRadian;
  place.ra = eraAnp(ri - f.eo) * degreesPerRadian;
  return place;
}

} // namespace astro
