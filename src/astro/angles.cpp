#include "astro/angles.hpp"

#include <cmath>
#include <limits>

namespace astro {

namespace {
double clampUnit(double v) { return v > 1 ? 1 : (v < -1 ? -1 : v); }
} // namespace

double mod360(double a) {
  const double q = a / 360.0;
  double f = q - std::trunc(q);
  if (f < 0) f += 1;
  const double result = f * 360.0;
  return result >= 360.0 ? 0.0 : result; // f just below 1 may round up to a whole turn
}

double arcSin(double s) {
  s = clampUnit(s);
  if (std::fabs(s) == 1) return s * pi / 2;
  return std::atan(s / std::sqrt(1 - s * s));
}

double arcCos(double c) {
  c = clampUnit(c);
  if (c == 0 || std::fabs(c) == 1) return pi / 2 - c * pi / 2;
  double t = std::atan(std::sqrt(1 - c * c) / c);
  if (t < 0) t += pi;
  return t;
}

double arcTan2(double y, double x) {
  if (x == 0) {
    if (y > 0) return pi / 2;
    if (y < 0) return 3 * pi / 2;
    return 0;
  }
  if (y == 0) return x > 0 ? 0 : pi;
  double t = std::atan(y / x);
  // The signs, not the quotient, pick the quadrant: y / x can underflow to zero.
  if ((y < 0) != (x < 0)) t += pi;
  if (y < 0) t += pi;
  // A tiny negative angle plus a whole turn rounds to 2 pi itself.
  return t < 2 * pi ? t : 0;
}

double tangent(double a) {
  double c = std::cos(a);
  if (c == 0) c = std::numeric_limits<double>::min();
  return std::sin(a) / c;
}

int16_t signOf(double r) { return r > 0 ? 1 : (r < 0 ? -1 : 0); }

void greatCircle(double lat1, double long1, double lat2, double long2, double& distance, double& course) {
  const double dLong = radians(long1 - long2);
  if (dLong == 0 || std::fabs(lat1) == 90 || std::fabs(lat2) == 90) {
    distance = (lat2 - lat1) * 60;
    course = 0;
    if (distance < 0) {
      distance = -distance;
      course = 180;
    }
    return;
  }
  const double p1 = radians(lat1), p2 = radians(lat2);
  const double cosD = std::sin(p2) * std::sin(p1) + std::cos(dLong) * std::cos(p1) * std::cos(p2);
  distance = arcCos(cosD) * 180 * 60 / pi;
  course = degrees(arcTan2(-std::cos(p2) * std::sin(dLong),
                           std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dLong)));
}

void greatCirclePolar(double p1, double long1, double p2, double long2, double& arc, double& course) {
  const double dLong = radians(long1 - long2);
  if (dLong == 0 || p1 == 0 || p1 == 180 || p2 == 0 || p2 == 180) {
    arc = p1 - p2;
    course = 0;
    if (arc < 0) {
      arc = -arc;
      course = 180;
    }
    return;
  }
  const double r1 = radians(p1), r2 = radians(p2);
  const double cosD = std::cos(r1) * std::cos(r2) + std::cos(dLong) * std::sin(r1) * std::sin(r2);
  arc = degrees(arcCos(cosD));
  course = degrees(arcTan2(-std::sin(r2) * std::sin(dLong),
                           std::sin(r1) * std::cos(r2) - std::cos(r1) * std::sin(r2) * std::cos(dLong)));
}

void greatCircleRad(double lat1, double long1, double lat2, double long2, double& arc, double& course) {
  const double dLong = long1 - long2;
  if (dLong == 0 || std::fabs(lat1) == pi / 2 || std::fabs(lat2) == pi / 2) {
    arc = lat2 - lat1;
    course = 0;
    if (arc < 0) {
      arc = -arc;
      course = pi;
    }
    return;
  }
  const double cosD = std::sin(lat1) * std::sin(lat2) + std::cos(dLong) * std::cos(lat1) * std::cos(lat2);
  arc = arcCos(cosD);
  course = arcTan2(-std::cos(lat2) * std::sin(dLong),
                   std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dLong));
}

AltitudeAzimuth altitudeAzimuth(double gha, double dec, double lat, double lon) {
  const double lha = gha + lon;
  const double sinAlt = sinDeg(lat) * sinDeg(dec) + cosDeg(lat) * cosDeg(dec) * cosDeg(lha);
  AltitudeAzimuth a;
  constexpr double degreesPerRadian = 180 / pi;
  a.altitude = arcSin(sinAlt) * degreesPerRadian;
  a.azimuth = arcTan2(-cosDeg(dec) * sinDeg(lha), cosDeg(lat) * sinDeg(dec) - sinDeg(lat) * cosDeg(dec) * cosDeg(lha)) *
              degreesPerRadian;
  return a;
}

} // namespace astro
