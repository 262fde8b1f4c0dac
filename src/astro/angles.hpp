// Angle arithmetic: reduction to one turn, inverse trigonometry, great circles.
#pragma once
#include <cmath>
#include <cstdint>

namespace astro {

constexpr double pi = 3.14159265358979323846;

inline double radians(double degrees) { return degrees * pi / 180.0; }
inline double degrees(double radians) { return radians * 180.0 / pi; }
// Sine and cosine of an angle in degrees.
inline double sinDeg(double degrees) { return std::sin(radians(degrees)); }
inline double cosDeg(double degrees) { return std::cos(radians(degrees)); }

double mod360(double a);
// Arguments beyond ±1 by rounding only are taken as ±1.
double arcSin(double s);
double arcCos(double c);
double arcTan2(double y, double x); // 0 <= result < 2 pi
// Finite everywhere: at an odd multiple of 90 degrees the cosine is held at the
// smallest normal magnitude with its sign.
double tangent(double a);
int16_t signOf(double r);

// A body's altitude and azimuth on the sphere (no refraction, no parallax) from its GHA
// and declination and the observer's place, all in degrees, north and east positive.
// Altitude -90..90, azimuth true 0 <= Zn < 360. Accuracy: that of the arguments.
struct AltitudeAzimuth {
  double altitude = 0, azimuth = 0;
};
AltitudeAzimuth altitudeAzimuth(double gha, double dec, double latitude, double longitude);

void greatCircle(double lat1, double long1, double lat2, double long2, double& distance, double& course);
void greatCirclePolar(double p1, double long1, double p2, double long2, double& arc, double& course);
void greatCircleRad(double lat1, double long1, double lat2, double long2, double& arc, double& course);

} // namespace astro
