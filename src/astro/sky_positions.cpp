#include "astro/sky_positions.hpp"

#include <cmath>

#include "astro/angles.hpp"

namespace astro {

BodyPosition bodyPositions[bodyCodeCount];
StarPosition starPositions[starSlotCount];
SkyMark constellationMarks[constellationMarkCount];
SkyMark meteorMarks[meteorMarkCount];

double chartLat = 0, chartLong = 0;
double chartInstant = 0;
bool fixAvailable = false;

int moonPhaseClass = 0;
double moonLimbAngle = 0;

int phaseClassOf(int elongation) {
  if (elongation <= 10) return 0;
  if (elongation <= 49) return 1;
  if (elongation <= 79) return 2;
  if (elongation <= 110) return 3;
  if (elongation <= 159) return 4;
  return 5;
}

void setMoonInputs(double sunZenithDist, double sunAzimuth, double sunGha, double sunDec, double moonZenithDist,
                   double moonAzimuth, double moonGha, double moonDec) {
  double arc = 0, course = 0;
  greatCirclePolar(moonZenithDist, moonAzimuth, sunZenithDist, sunAzimuth, arc, course);
  moonLimbAngle = course;
  greatCircleRad(moonDec, moonGha, sunDec, sunGha, arc, course);
  moonPhaseClass = phaseClassOf(static_cast<int>(std::lround(degrees(arc))));
}

} // namespace astro
