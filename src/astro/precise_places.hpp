// Apparent geocentric places from the precise ephemeris: VSOP87B planets and Earth,
// ELP/MPP02 Moon, J2000 star astrometry, carried to the true equator and equinox of date
// with ERFA (IAU 2000B precession-nutation, aberration, light deflection by the Sun).
//
// Time: the argument is a day number in UT (days from 2000 January 1 12h UT, taken as
// UT1); TT = UT + Delta T from the table of EPHEM.BIN. Results: GHA measured from the
// Greenwich meridian (Earth rotation angle minus the CIRS right ascension, equal to the
// apparent sidereal time minus the apparent right ascension).
// Accuracy (1950-2050, against the Swiss Ephemeris DE431 files; data/ACCURACY.md): Sun,
// planets and stars better than 0.05', the Moon better than 0.1'; Delta T after the
// table's last observation is a projection (see deltaTSeconds).
#pragma once
#include <cstdint>

#include "astro/ephemeris_tables.hpp"

namespace astro {

constexpr double auKm = 149597870.7;                // the astronomical unit, IAU 2012
constexpr double lightDayAu = 173.14463267424034;    // light's travel in a day, AU (c = 299792.458 km/s)
constexpr double earthEquatorialRadiusKm = 6378.1366; // IERS 2003
constexpr double moonRadiusRatio = 0.2725076;        // the Moon's radius in Earth radii, IAU 1982
constexpr double sunSemiDiameterAt1Au = 959.63;      // arcseconds, as the Astronomical Almanac
constexpr double julianDate2000 = 2451545.0;         // J2000.0, 2000 January 1 12h

// Delta T = TT - UT in seconds for a Julian date in UT: the table interpolated linearly;
// before it, its first value; after its last point, the last value carried on at the
// table's rate (a projection: the true Delta T may differ by a few seconds by 2050).
double deltaTSeconds(double julianDateUt);

// Heliocentric rectangular place of a VSOP87B body on the dynamical ecliptic and
// equinox of J2000 (AU) for a Julian date in TT.
void vsopEcliptic(VsopBody body, double julianDateTt, double xyz[3]);
// The same turned to the FK5 (ICRS) equator of J2000 by the rotation of the VSOP87 paper.
void vsopEquatorial(VsopBody body, double julianDateTt, double xyz[3]);
// Heliocentric spherical coordinates L, B (radians) and R (AU), for the working pages.
void vsopSpherical(VsopBody body, double julianDateTt, double& l, double& b, double& r);
// The Moon's geocentric geometric place, equatorial J2000 (km), for a Julian date in TT.
void elpEquatorial(double julianDateTt, double xyz[3]);

// An apparent place: GHA and declination in degrees, distance in AU.
struct PrecisePlace {
  double gha = 0, dec = 0, distance = 0;
  double ra = 0; // apparent right ascension from the true equinox, degrees
  double lightTimeDays = 0;
};

// The stages of a planet's apparent place, for the working pages of Check Ephemeris.
struct PlanetStages {
  double planetL = 0, planetB = 0, planetR = 0; // heliocentric, radians and AU, at t - light time
  double earthL = 0, earthB = 0, earthR = 0;    // at t
  double lightTimeDays = 0;
  double distance = 0;                          // geocentric, AU
  double ra = 0, dec = 0;                       // apparent, degrees
};

double preciseAriesGha(double d);                 // Greenwich apparent sidereal time, degrees
PrecisePlace preciseSun(double d);
PrecisePlace preciseMoon(double d);
PrecisePlace precisePlanet(double d, VsopBody body, PlanetStages* stages = nullptr);
PrecisePlace preciseStar(double d, const StarAstrometry& star);

} // namespace astro
