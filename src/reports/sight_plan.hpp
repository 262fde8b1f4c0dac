// The sight planner's arithmetic: when the twilight comes, which bodies can be shot then,
// and which three and which five fix the position best. Values in, values out.
//
// Angles in degrees, instants as day numbers (UT). The bodies' places come from the
// ephemeris interface, so the plan is as precise as the ephemeris in use.
#pragma once
#include <cstdint>

#include "astro/calendar.hpp"

namespace reports {

constexpr double plannedSunAltitude = -9;   // midway between civil and nautical twilight
constexpr double windowFirstAltitude = -3;  // the horizon is sharp, the first stars show
constexpr double windowLastAltitude = -12;  // the horizon is lost
constexpr double lowestPlannedAltitude = 15;  // below: refraction is uncertain
constexpr double highestPlannedAltitude = 70; // above: the azimuth is hard to swing
constexpr double preferredLowest = 25, preferredHighest = 60;
constexpr int planCandidateCapacity = 64;
constexpr int setCandidateLimit = 40; // the brightest this many are combined into sets

// The Sun's altitude (degrees, geocentric, no refraction) at a place and instant.
double sunAltitudeAt(double latitude, double longitude, double d);

struct TwilightPlan {
  bool found = false;    // the Sun passes 9 degrees below the horizon that half of the day
  bool tooLight = false; // when not found: the Sun stays above (true) or below (false) it
  double planned = 0;    // the Sun at -9 degrees
  double windowStart = 0, windowEnd = 0; // the Sun at -3 and -12 degrees in the order they come,
                                         // or the day's limit where it never reaches one
};

// The morning (Sun rising) or evening (setting) twilight of a date at a place.
TwilightPlan planTwilight(double latitude, double longitude, const astro::CalDate& date, bool morning);

// The faintest magnitude a navigator can shoot against the sky of a Sun altitude: 0.5 at
// -3 degrees, 2.5 at -9, 3.5 at -12, one magnitude more every 3 degrees.
double magnitudeLimitFor(double sunAltitude);

struct PlanBody {
  uint8_t code = 0;    // body code: 2 the Moon, 4..7 the planets, 11..67 the stars
  double magnitude = 0;
  double hc = 0, zn = 0; // computed altitude and true azimuth
};

struct PlanCandidates {
  int count = 0;
  PlanBody body[planCandidateCapacity];
  double magnitudeLimit = 0;
};

// The Moon, Venus, Mars, Jupiter, Saturn and the 57 navigational stars between 15 and 70
// degrees high and bright enough, sorted by azimuth.
PlanCandidates planCandidates(double latitude, double longitude, double d);

struct BodySet {
  int count = 0;        // 0: not enough candidates
  int member[5] = {};   // indices into the candidates, by azimuth
  double dilution = 0;  // horizontal dilution of precision with a common bias
};

// HDOP of a least-squares fit for north, east and a bias shared by every sight, one row
// (cos Zn, sin Zn, 1) per body; infinite when the three cannot be told apart.
double dilutionWithBias(const double* azimuths, int count);
// The best set of `size` (3 or 5): the lowest dilution, among sets within 5% of it the
// one with most bodies 25 to 60 degrees high and then the brightest; sets that spread well
// (three: no gap over 150 degrees, no two within 30; five: no gap over 110) come first
// wherever there are any.
BodySet bestSet(const PlanCandidates& candidates, int size);

} // namespace reports
