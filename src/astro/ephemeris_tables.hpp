// The series and catalogues of the precise ephemeris, as read from EPHEM.BIN: VSOP87B for
// the planets and the Earth, ELP/MPP02 for the Moon, the table of Delta T and the J2000
// astrometry of the stars. The file layout lives only in the codec here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace astro {

// VSOP87B bodies in the file's order; the Earth is one of them.
enum VsopBody : int { vsopMercury, vsopVenus, vsopEarth, vsopMars, vsopJupiter, vsopSaturn, vsopUranus, vsopNeptune };
constexpr int vsopBodyCount = 8;
constexpr int vsopPowerCount = 6;    // T^0 .. T^5
constexpr int vsopTermCapacity = 16000;
constexpr int elpPowerCount = 4;     // T^0 .. T^3
constexpr int elpTermCapacity = 6000;
constexpr int deltaTCapacity = 1200;
constexpr int navigationalAstrometryCount = 59; // body codes 11..69
constexpr int catalogueAstrometryCapacity = 650; // as STAR.BIN

// One VSOP87 term: A cos(B + C T), T in Julian millennia from J2000 (TT).
struct VsopTerm {
  double a = 0, b = 0, c = 0;
};

// One ELP/MPP02 term: A sin(p0 + p1 T + p2 T^2 + p3 T^3 + p4 T^4), T in Julian centuries.
struct ElpTerm {
  double a = 0;
  double phase[5] = {};
};

// A run of terms in a term table: the terms of one coordinate and power.
struct TermRun {
  uint32_t first = 0, count = 0;
};

struct DeltaTPoint {
  double julianDateUt = 0; // days
  double seconds = 0;      // TT - UT
};

// A star's place and motion at epoch J2000.0 in the ICRS.
struct StarAstrometry {
  double ra = 0, dec = 0;    // radians
  double pmRa = 0;           // dRA/dt, radians a Julian year (not times cos dec)
  double pmDec = 0;          // radians a Julian year
  double parallax = 0;       // arcseconds
  double radialVelocity = 0; // km/s, positive receding
};

struct EphemerisTables {
  uint32_t vsopTermCount = 0;
  VsopTerm vsopTerms[vsopTermCapacity];
  TermRun vsop[vsopBodyCount][3][vsopPowerCount]; // L, B, R
  double elpMeanLongitude[5] = {};                // W1: radians, polynomial in T (centuries)
  uint32_t elpTermCount = 0;
  ElpTerm elpTerms[elpTermCapacity];
  TermRun elp[3][elpPowerCount]; // longitude, latitude (arcseconds), distance (km)
  uint32_t deltaTCount = 0;
  DeltaTPoint deltaT[deltaTCapacity];
  double deltaTRate = 0; // seconds a day after the table's last point
  StarAstrometry navigational[navigationalAstrometryCount];
  uint32_t catalogueCount = 0;
  StarAstrometry catalogue[catalogueAstrometryCapacity];
};

// The tables the program computes with (empty until loaded).
extern EphemerisTables ephemerisTables;
bool ephemerisTablesLoaded();
void markEphemerisTablesLoaded(bool loaded);
// Counts the loadings, so that what was worked out from older tables is made again.
uint32_t ephemerisTablesGeneration();

// The file image of the tables; decoding checks the signature, every count against its
// table, the file's length and its checksum, and returns "" or what is wrong.
std::vector<uint8_t> encodeEphemerisTables(const EphemerisTables& tables);
std::string decodeEphemerisTables(const uint8_t* bytes, std::size_t size, EphemerisTables& tables);

} // namespace astro
