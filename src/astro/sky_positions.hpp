// Where the bodies, stars, constellation labels and meteor radiants stand in the sky
// of the chart's place and instant.
#pragma once
#include <cstdint>

namespace astro {

constexpr int bodyCodeCount = 81;     // body codes 0..80
constexpr int starSlotCount = 650;    // STAR.BIN slots
constexpr int constellationMarkCount = 94;
constexpr int meteorMarkCount = 15;

struct BodyPosition {
  uint8_t noPosition = 1; // non-zero: nothing computed, the entry is skipped
  double gha = 0, dec = 0; // radians
  uint8_t aboveHorizon = 0;
  double zenithDist = 0, azimuth = 0; // degrees, azimuth from north through east
};

struct StarPosition {
  double gha = 0, dec = 0; // radians
  uint8_t aboveHorizon = 0;
  double azimuth = 0, zenithDist = 0; // degrees
};

struct SkyMark {
  uint8_t aboveHorizon = 0;
  double zenithDist = 0, azimuth = 0; // degrees
};

extern BodyPosition bodyPositions[bodyCodeCount];
extern StarPosition starPositions[starSlotCount];
extern SkyMark constellationMarks[constellationMarkCount];
extern SkyMark meteorMarks[meteorMarkCount];

// The place and instant the sky passes and the charts work for.
extern double chartLat, chartLong; // radians, north and east positive
extern double chartInstant;        // day number
extern bool fixAvailable;

// How the Moon is drawn, set when it stands above the chart's horizon: its phase class
// 0 (new) to 5 (full) from the Sun-Moon distance, and the direction of the Sun from it
// in the observer's sky (degrees, from the zenith toward increasing azimuth).
extern int moonPhaseClass;
extern double moonLimbAngle;

// Zenith distances and azimuths in degrees, hour angles and declinations in radians.
void setMoonInputs(double sunZenithDist, double sunAzimuth, double sunGha, double sunDec, double moonZenithDist,
                   double moonAzimuth, double moonGha, double moonDec);
// The phase class of a Sun-Moon distance in whole degrees.
int phaseClassOf(int elongation);

} // namespace astro
