// From a sight to its position line: the body's place at the time of the sight, and
// its altitude and azimuth from the estimated position run on to that time.
#pragma once
#include <string>
#include <vector>

#include "astro/angles.hpp"
#include "astro/ephemeris.hpp"
#include "fix/fix_state.hpp"

namespace fix {

void getEphemeris(Sight& sight);

// The sight's body at its time from the computed ephemeris, as a sight keeps it (GHA, Dec,
// HP, SD in degrees, SD negative for an upper limb; the pole star's Dec its polar
// distance). False, with `e` untouched, when the sight's type and body code do not name a
// body the ephemeris has.
bool computedPlace(const Sight& sight, astro::BodyEphemeris& e);

using astro::AltitudeAzimuth;
using astro::altitudeAzimuth;
// The same into the sight's Hc and Zn; a negative altitude is reported.
void calcAltAz(Sight& sight, double latitude, double longitude);
void poleStarLatitude(Sight& sight, double longitude, double& latitude);

// A place run on along the fix's course and speed from the fix time to the sight's time
// (on the rhumb line, plane sailing): where a ship there at the fix time was at the sight.
struct RunPosition {
  double latitude = 0, longitude = 0; // degrees
  double days = 0;  // sight time less fix time
  double miles = 0; // along the course; negative when the sight came first
};
RunPosition runToSight(const FixData& fix, const Sight& sight, double latitude, double longitude);

// The sight's Hc, Zn and intercept from a place at the fix time, run on to the sight's
// time; says nothing. The pole star's line comes from its latitude and is never included.
void reducedFrom(const FixData& fix, Sight& sight, double latitude, double longitude);
// The same from the fix's position, giving the notes the reports show (a sight more than
// 12 hours from the fix, a negative computed altitude); reduceSight writes them.
std::vector<std::string> reduceWithNotes(const FixData& fix, Sight& sight);
void reduceSight(const FixData& fix, Sight& sight);

} // namespace fix
