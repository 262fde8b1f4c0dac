// The one ephemeris every service asks: apparent GHA, declination, horizontal parallax,
// semi-diameter and distance of the Sun, the Moon, the planets and the stars for an
// instant given as a day number in UT. Whether the answer comes from the precise
// ephemeris (the default) or from the classic almanac formulas is decided here alone.
//
// Precise: VSOP87B, ELP/MPP02, J2000 star astrometry and ERFA (see precise_places.hpp);
// better than 0.1' for every body 1950-2050. Classic: the low-precision formulas, the
// osculating elements of PLANET.BIN and the star series of ALMANAC.BIN and STAR.BIN, to
// about 10' for the Moon and the outer planets (data/ACCURACY.md). Pluto, Ceres and Vesta
// come from their element sets in both.
#pragma once
#include <cstdint>
#include <string>

namespace astro {

enum class EphemerisMode { precise, classic };

// The mode chosen at start (the command line); start-up reads EPHEM.BIN for the precise one.
void setEphemerisMode(EphemerisMode mode);
EphemerisMode chosenEphemerisMode();
// The mode's name for the title screen and the menu: "precise" or "classic".
std::string ephemerisModeName();
// The accuracy (minutes of arc) the ephemeris lines of a report claim for a body's GHA or
// declination; negative where no claim is made.
double ephemerisAccuracyMinutes(uint8_t code, bool declination);

struct BodyEphemeris {
  double gha = 0, dec = 0; // degrees, GHA 0..360
  double hp = 0, sd = 0;   // degrees
  double distance = 0;     // AU; 0 for the stars
  double ariesGha = 0;     // stars: the GHA of Aries, degrees
  double sha = 0;          // stars: the sidereal hour angle, degrees
};

// Body codes: 1 the Sun, 2 the Moon, 3..10 the planets, 70..78 further orbiting bodies,
// 11..67 the navigational stars, 68 and 69 the pole stars; catalogue stars by number.
BodyEphemeris sunEphemeris(double d);
BodyEphemeris moonEphemeris(double d);
BodyEphemeris planetEphemeris(double d, uint8_t code);
// Codes 11..67 the navigational stars; 70..79 hold catalogue star `starNumber`.
BodyEphemeris starEphemeris(double d, uint8_t code, int16_t starNumber);
// The highest catalogue star number starEphemeris takes in the mode in use.
int catalogueStarCount();
// A pole star's GHA and polar distance (degrees) for the pole-star latitude.
BodyEphemeris poleStarEphemeris(double d, uint8_t code);
double ariesGhaOf(double d);
// The Moon's phase index 0 (new) .. 7 from the Sun-Moon elongation.
uint8_t moonPhaseOf(double d);

// Radians for the sky's and the twilight's searches: the Sun's GHA and declination
// (classic: the short formula of the sunrise tables), and any of the Sun (1), the Moon (2)
// and the orbiting bodies (3..10, 70..78) for the sky tables (the GHA not reduced).
void sunHourAngle(double d, double& gha, double& dec);
void orbitingBodyHourAngle(double d, int code, double& gha, double& dec);

// The sky passes of the charts at the chart's place and instant: the navigational and
// pole stars into the body table, the catalogue into the star table.
void skyNavigationalStarPass();
void skyCatalogueStarPass();

} // namespace astro
