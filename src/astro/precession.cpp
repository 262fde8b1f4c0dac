#include "astro/precession.hpp"

#include <cmath>

#include "astro/almanac_constants.hpp"
#include "astro/angles.hpp"
#include "astro/core_output.hpp"

namespace astro {

AnnualPrecession annualPrecession;

namespace {
constexpr double degreesPerRadian = 57.2957795131;
constexpr double lightSpeedAuPerDay = 173.14;
} // namespace

double sunMeanLongitude(double d) { return mod360(280.46 + 0.9856474 * d); }
double sunMeanAnomaly(double d) { return mod360(357.528 + 0.98560028 * d); }

double sunTrueLongitude(double d) {
  const double g = sunMeanAnomaly(d);
  return (sunMeanLongitude(d) + 1.915 * sinDeg(g)) + 0.02 * sinDeg(2 * g);
}

void earthVelocity(double d, double& xDot, double& yDot, double& zDot) {
  const double lambda = sunTrueLongitude(d);
  xDot = 0.0172 * sinDeg(lambda);
  yDot = -0.0158 * cosDeg(lambda);
  zDot = -0.0068 * cosDeg(lambda);
}

void precessionAngles(double d, double& m, double& n) {
  const double T = d / 36525.0;
  m = ((0.0000101 * T + 0.0003879) * T + 1.2812323) * T;
  n = ((-0.0000116 * T - 0.0001185) * T + 0.556753) * T;
}

void precessionRates() {
  const double t = constants.catalogueEpoch - 2451545.0;
  double mPlus, nPlus, mMinus, nMinus;
  precessionAngles(t + 182.625, mPlus, nPlus);
  precessionAngles(t - 182.625, mMinus, nMinus);
  annualPrecession.m = mPlus - mMinus;
  annualPrecession.n = nPlus - nMinus;
}

void precessionHalfStep(double d, double alpha, double delta, double& alphaHalf, double& deltaHalf) {
  double m, n;
  precessionAngles(d, m, n);
  alphaHalf = alpha + (m + n * std::sin(alpha) * std::tan(delta)) * pi / 360.0;
  deltaHalf = delta + n * std::cos(alphaHalf) * pi / 360.0;
}

void starPrecession(double d, double alpha, double delta, double& dAlpha, double& dDelta) {
  const double years = ((2451545.0 - constants.catalogueEpoch) + d) / 365.25;
  if (std::fabs(years) > 10) writeCoreLine("Precession formula Outdated\a");
  const double a = radians(alpha);
  dAlpha = ((std::sin(a) * annualPrecession.n) * tangent(radians(delta)) + annualPrecession.m) * years;
  dDelta = (years * annualPrecession.n) * std::cos(a);
}

void starAberration(double d, double alpha, double delta, double& dAlpha, double& dDelta) {
  double xDot, yDot, zDot;
  earthVelocity(d, xDot, yDot, zDot);
  const double a = radians(alpha), dl = radians(delta);
  double cosDelta = std::cos(dl);
  if (cosDelta == 0) cosDelta = 1e-300; // a star at the pole: finite, never a division by zero
  dAlpha = (yDot * std::cos(a) - xDot * std::sin(a)) * degreesPerRadian / (lightSpeedAuPerDay * cosDelta);
  dDelta = (zDot * std::cos(dl) - xDot * std::cos(a) * std::sin(dl) - yDot * std::sin(a) * std::sin(dl)) *
           degreesPerRadian / lightSpeedAuPerDay;
}

} // namespace astro
