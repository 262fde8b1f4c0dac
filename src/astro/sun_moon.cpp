#include "astro/sun_moon.hpp"

#include <cmath>

#include "astro/angles.hpp"

namespace astro {

const char* const moonPhaseNames[8] = {"New Moon",  "Waxing New Moon",     "First Quarter", "Gibbous waxing Moon",
                                       "Full Moon", "Gibbous waning Moon", "Last Quarter",  "Waning Moon"};

namespace {


// The solar theory shared by the Sun's routines; L and g are left unreduced when asked.
struct SolarTheory {
  double L, g, lambda, epsilon, alpha, delta, R;
};

SolarTheory solarTheory(double d, bool reduce) {
  SolarTheory s{};
  s.L = 280.46 + 0.9856474 * d;
  s.g = 357.528 + 0.9856003 * d;
  if (reduce) {
    s.L = mod360(s.L);
    s.g = mod360(s.g);
  }
  s.lambda = s.L + 1.915 * sinDeg(s.g) + 0.02 * sinDeg(2 * s.g);
  s.epsilon = 23.439 - 0.0000004 * d;
  s.alpha = degrees(arcTan2(cosDeg(s.epsilon) * sinDeg(s.lambda), cosDeg(s.lambda)));
  s.delta = degrees(arcSin(sinDeg(s.epsilon) * sinDeg(s.lambda)));
  s.R = 1.00014 - 0.01671 * cosDeg(s.g) - 0.00014 * cosDeg(2 * s.g);
  return s;
}

} // namespace

double dayFraction(double d) {
  double f = d - std::trunc(d);
  if (f < 0) f += 1;
  return f;
}

double ghaAries(double d) {
  const double f = dayFraction(d);
  const double T = (d - f) / 36525.0;
  const double s = ((-0.0000062 * T + 0.093104) * T + 8640184.812866) * T;
  double g = (24110.54841 + s) / 240.0;
  g = g + f * 1.00273790934 * 360.0 + 180.0;
  return mod360(g);
}

void sunPosition(double d, double& gha, double& dec, double& hp, double& sd, double& obliquity, double& x, double& y,
                 double& z) {
  const SolarTheory s = solarTheory(d, true);
  obliquity = s.epsilon;
  dec = s.delta;
  x = s.R * cosDeg(s.lambda);
  y = s.R * cosDeg(s.epsilon) * sinDeg(s.lambda);
  z = s.R * sinDeg(s.epsilon) * sinDeg(s.lambda);
  gha = mod360(dayFraction(d) * 360.0 + (s.L - s.alpha));
  hp = 0.0024;
  sd = 0.2666 / s.R;
}

void sunGhaDec(double d, double& gha, double& dec, double& hp, double& sd) {
  double obliquity, x, y, z;
  sunPosition(d, gha, dec, hp, sd, obliquity, x, y, z);
}

void sunRectangular(double d, double& obliquityRad, double& x, double& y, double& z) {
  const SolarTheory s = solarTheory(d, false);
  obliquityRad = radians(s.epsilon);
  x = s.R * cosDeg(s.lambda);
  y = s.R * cosDeg(s.epsilon) * sinDeg(s.lambda);
  z = s.R * sinDeg(s.epsilon) * sinDeg(s.lambda);
}

void sunHourAngleRad(double d, double& gha, double& dec) {
  const SolarTheory s = solarTheory(d, false);
  dec = radians(s.delta);
  gha = 2 * pi * (d - std::trunc(d)) + radians(s.L) - radians(s.alpha);
}

void moonPosition(double d, double& x, double& y, double& z, double& gha, double& dec, double& hp, double& sd) {
  const double T = d / 36525.0;
  double lambda = 218.32 + 481267.883 * T;
  lambda += 6.29 * sinDeg(134.9 + 477198.85 * T);
  lambda -= 1.27 * sinDeg(259.2 - 413335.38 * T);
  lambda += 0.66 * sinDeg(235.7 + 890534.23 * T);
  lambda += 0.21 * sinDeg(269.9 + 954397.70 * T);
  lambda -= 0.19 * sinDeg(357.5 + 35999.05 * T);
  lambda -= 0.11 * sinDeg(186.6 + 966404.05 * T);
  double beta = 5.13 * sinDeg(93.3 + 483202.03 * T);
  beta += 0.28 * sinDeg(228.2 + 960400.87 * T);
  beta -= 0.28 * sinDeg(318.3 + 6003.18 * T);
  beta -= 0.17 * sinDeg(217.6 - 407332.20 * T);
  double parallax = 0.9508;
  parallax += 0.0518 * cosDeg(134.9 + 477198.85 * T);
  parallax += 0.0095 * cosDeg(259.2 - 413335.38 * T);
  parallax += 0.0078 * cosDeg(235.7 + 890534.23 * T);
  parallax += 0.0028 * cosDeg(269.9 + 954397.70 * T);

  sd = 0.2725 * parallax;
  hp = parallax;
  const double r = 1.0 / sinDeg(parallax);
  const double l = cosDeg(beta) * cosDeg(lambda);
  const double m = 0.9175 * cosDeg(beta) * sinDeg(lambda) - 0.3978 * sinDeg(beta);
  const double n = 0.3978 * cosDeg(beta) * sinDeg(lambda) + 0.9175 * sinDeg(beta);
  dec = degrees(arcSin(n));
  const double alpha = degrees(arcTan2(m, l));
  x = r * l;
  y = r * m;
  z = r * n;
  gha = mod360(ghaAries(d) - alpha);
}

void moonGhaDec(double d, double& gha, double& dec, double& hp, double& sd) {
  double x, y, z;
  moonPosition(d, x, y, z, gha, dec, hp, sd);
}

uint8_t phaseIndex(double e, bool waxing) {
  if (e < 600) return 0;
  if (e < 4800) return waxing ? 1 : 7;
  if (e < 6000) return waxing ? 2 : 6;
  if (e < 10200) return waxing ? 3 : 5;
  return 4;
}

uint8_t moonPhase(double d) {
  double moonGha, moonDec, hp, sd, sunGha, sunDec;
  moonGhaDec(d, moonGha, moonDec, hp, sd);
  sunGhaDec(d, sunGha, sunDec, hp, sd);
  auto longitudeBelow = [](double gha) { return gha < 180 ? -gha : 360 - gha; };
  double elongation = 0, course = 0;
  greatCircle(sunDec, longitudeBelow(sunGha), moonDec, longitudeBelow(moonGha), elongation, course);
  const double diff = sunGha - moonGha;
  const bool waxing = (sunGha > moonGha && diff < 180) || (sunGha < moonGha && diff < -180);
  return phaseIndex(elongation, waxing);
}

} // namespace astro
