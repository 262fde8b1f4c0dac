// The fix state: the fix record, the observing conditions, the sights, and the flags
// that tell the main menu what there is to show or rework; the current position.
#pragma once
#include <cstdint>
#include <string>

#include "astro/calendar.hpp"

namespace fix {

struct FixData {
  astro::CalDate fixDate;
  double fixTime = 0;
  double DRLat = 0, DRLong = 0;
  double FixLat = 0, FixLong = 0;
  bool iterate = false;
  double posError = -6; // -6: no standard error (fewer than three sights)
  double latError = 0, longError = 0;
  double speed = 0;  // knots
  double course = 0; // degrees true
};

constexpr double noStandardError = -6;

struct ObsCorrections {
  double indexError = 0; // degrees, positive off the arc
  double eyeHeight = 0;  // metres
  double airTemp = 10;   // degrees Celsius
  double pressure = 1010;
};

enum SightType : uint8_t {
  sunLowerLimb = 0, sunUpperLimb, moonLowerLimb, moonUpperLimb, planetSight, starSight, circumpolarSight,
  catalogueStarSight
};

struct Sight {
  int16_t obsNo = 0;
  uint8_t sightType = 0;
  int16_t bodyNo = 0;    // body code; for a catalogue star its STAR.BIN number
  uint8_t bodyCode = 80;
  std::string bodyName;  // at most 22 characters
  astro::CalDate obsDate;
  double obsTime = 0;
  double Hs = 0, Ho = 0, Hc = 0;
  double GHA = 0, Dec = 0, HP = 0, SD = 0;
  double Zn = 0;
  double intercept = 0; // minutes of arc, positive toward the body
  bool included = false;
  bool fromAlmanac = false; // GHA and declination typed from a printed almanac
};

constexpr int maxSights = 30;
constexpr std::size_t bodyNameLength = 22;

extern FixData fixData;
extern ObsCorrections obsCorrections;
extern Sight Sights[maxSights + 1]; // 1..sightCount the fix's sights; 0 the scratch record
extern int16_t sightCount;

extern bool noFix, noCorrections, noSights;
extern bool enteringFix;

// The program's current position, degrees, north and east positive.
extern double CurLat, CurLong;

extern const char* const altitudeNames[4];
extern const char* const sightTypeNames[8];

void resetFixState();
void clearSight(int k);
// The first 22 characters of a body record's name, as a sight keeps it.
std::string sightBodyName(uint8_t bodyCode);

void showSights();
void showCorrections();
void showFix();

} // namespace fix
