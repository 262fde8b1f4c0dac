#include "astro/ephemeris.hpp"
#include "astro/constellations.hpp"

#include <cmath>

#include "astro/almanac_constants.hpp"
#include "astro/angles.hpp"
#include "astro/calendar.hpp"
#include "astro/catalogue_records.hpp"
#include "astro/core_output.hpp"
#include "astro/sky_positions.hpp"
#include "astro/sun_moon.hpp"

namespace astro {

bool meteorVisible = false;

bool aboveChartHorizon(double alpha, double delta, double& zenithDist, double& azimuth) {
  const double lst = ariesGhaOf(chartInstant) * pi / 180 + chartLong;
  const double phi = chartLat;
  const double H = lst - alpha;
  const double s = std::cos(phi) * std::cos(delta) * std::cos(H) + std::sin(phi) * std::sin(delta);
  if (!(s > 0)) return false;
  zenithDist = arcCos(s) * 180 / pi;
  azimuth = arcTan2(-std::cos(delta) * std::sin(H),
                    std::cos(phi) * std::sin(delta) - std::sin(phi) * std::cos(delta) * std::cos(H)) *
            180 / pi;
  return true;
}

void skyConstellations() {
  for (int k = 0; k < 88; ++k) {
    SkyMark& mark = constellationMarks[k];
    double zenithDist = 0, azimuth = 0;
    if (aboveChartHorizon(constellations[k].ra, constellations[k].dec, zenithDist, azimuth)) {
      mark.aboveHorizon = 1;
      mark.zenithDist = zenithDist;
      mark.azimuth = azimuth;
    } else {
      mark.aboveHorizon = 0;
    }
  }
}

void skyMeteors() {
  meteorVisible = false;
  CalDate today;
  double fraction = 0;
  dateOfDayNumber(chartInstant, today, fraction);
  const int count = constants.meteorCount < meteorCapacity ? constants.meteorCount : meteorCapacity;
  for (int i = 1; i <= count; ++i) {
    const MeteorRecord& shower = meteors[i - 1];
    SkyMark& mark = meteorMarks[i - 1];
    mark.aboveHorizon = 0;
    // Dates a shower's record cannot hold are never active.
    if (shower.firstMonth < 1 || shower.firstMonth > 12 || shower.lastMonth < 1 || shower.lastMonth > 12) continue;
    CalDate first = today, last = today;
    first.month = shower.firstMonth;
    first.day = shower.firstDay;
    last.month = shower.lastMonth;
    last.day = shower.lastDay;
    const bool active = dayNumber(first, 0) <= chartInstant && dayNumber(last, 0) + 1 >= chartInstant;
    if (!active) continue;
    writeCoreLine("  meteors around : the " + shower.name);
    double zenithDist = 0, azimuth = 0;
    if (aboveChartHorizon(shower.ra, shower.dec, zenithDist, azimuth)) {
      writeCoreLine("   and they are visible");
      mark.aboveHorizon = 1;
      mark.zenithDist = zenithDist;
      mark.azimuth = azimuth;
      meteorVisible = true;
    }
  }
}

} // namespace astro
