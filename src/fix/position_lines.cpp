#include "fix/position_lines.hpp"

#include <cmath>

#include "astro/angles.hpp"
#include "fix/sight_reduction.hpp"

namespace fix {

PlotLine plotLineFromDr(const FixData& fix, const Sight& sight) {
  Sight reduced = sight;
  reducedFrom(fix, reduced, fix.DRLat, fix.DRLong);
  PlotLine line;
  line.azimuth = reduced.Zn;
  line.intercept = reduced.intercept;
  line.advancedMiles = -runToSight(fix, sight, fix.DRLat, fix.DRLong).miles;
  line.included = reduced.included;
  return line;
}

ErrorEllipse fixErrorEllipse(const FixData& fix, const Sight* sights, int count) {
  ErrorEllipse e;
  if (fix.posError == noStandardError || fix.posError < 0) return e;
  double a = 0, b = 0, c = 0;
  int n = 0;
  for (int k = 0; k < count; ++k) {
    if (!sights[k].included) continue;
    const double zn = astro::radians(sights[k].Zn);
    a += std::cos(zn) * std::cos(zn);
    b += std::cos(zn) * std::sin(zn);
    c += std::sin(zn) * std::sin(zn);
    ++n;
  }
  const double g = a * c - b * b;
  if (n < 3 || g <= 1e-12) return e;
  // Covariance of (north, east), square miles.
  const double s2 = fix.posError * fix.posError;
  const double nn = s2 * c / g, ne = -s2 * b / g, ee = s2 * a / g;
  const double mean = (nn + ee) / 2, half = std::hypot((nn - ee) / 2, ne);
  e.known = true;
  e.major = std::sqrt(mean + half);
  e.minor = std::sqrt(std::fmax(mean - half, 0));
  // The major axis's angle from north toward east.
  e.majorBearing = std::fmod(astro::degrees(0.5 * std::atan2(2 * ne, nn - ee)) + 180, 180);
  return e;
}

} // namespace fix
