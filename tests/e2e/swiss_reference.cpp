/*
 * Works out where the Sun, Moon or a named star stands, using the Swiss Ephemeris. Each entry
 * point first makes sure the ephemeris path is set, then asks the library for equatorial Cartesian
 * coordinates at the instant's Julian date. It hands them, with a body radius, to
 * sky::seenFromThePlace for the local horizon and air. Library failures become std::runtime_error
 * carrying its message.
 */
#include "e2e/swiss_reference.hpp"

#include <swephexp.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace e2e::swiss {

namespace {

constexpr double sunRadiusKm = 696000.0;
constexpr double moonRadiusKm = 1737.4;
constexpr double starDistanceAu = 1e9; // far enough that the observer's place moves nothing

// UT taken as UTC, as the navigator's chronometer keeps it.
double julianDateUt(const sky::Instant& t) {
  // Seconds and minutes fold into fractional hours: 19:38:10 gives 19 + 38/60 + 10/3600 ≈ 19.6361.
  return swe_julday(t.year, t.month, t.day, t.hour + t.minute / 60.0 + t.second / 3600.0, SE_GREG_CAL);
}

void prepare() {
  // The static local's initializer runs once, on the first call, so the path is set before any
  // calculation.
  static const bool ready = [] {
    swe_set_ephe_path(const_cast<char*>("/usr/share/libswe/ephe"));
    return true;
  }();
  (void)ready;
}

sky::Seen body(int which, double radiusKm, const sky::Place& place, const sky::Instant& when, const sky::Atmosphere& air) {
  prepare();
  char error[AS_MAXCH];
  double xx[6];
  if (swe_calc_ut(julianDateUt(when), which, SEFLG_SWIEPH | SEFLG_EQUATORIAL | SEFLG_XYZ, xx, error) < 0)
    throw std::runtime_error(error);
  return sky::seenFromThePlace(xx, radiusKm, place, when, air);
}

} // namespace

sky::Seen sun(const sky::Place& place, const sky::Instant& when, const sky::Atmosphere& air) {
  return body(SE_SUN, sunRadiusKm, place, when, air);
}

sky::Seen moon(const sky::Place& place, const sky::Instant& when, const sky::Atmosphere& air) {
  return body(SE_MOON, moonRadiusKm, place, when, air);
}

sky::Seen star(const std::string& name, const sky::Place& place, const sky::Instant& when, const sky::Atmosphere& air) {
  prepare();
  char error[AS_MAXCH], star[AS_MAXCH];
  // The name is copied into a writable buffer because the library takes a char pointer; longer
  // names are cut short.
  std::snprintf(star, sizeof star, "%s", name.c_str());
  double xx[6];
  if (swe_fixstar2_ut(star, julianDateUt(when), SEFLG_SWIEPH | SEFLG_EQUATORIAL | SEFLG_XYZ, xx, error) < 0)
    throw std::runtime_error(error);
  // Only the star's direction is kept. It is scaled to starDistanceAu, and its radius is 0 because
  // a star shows no disc.
  const double length = std::sqrt(xx[0] * xx[0] + xx[1] * xx[1] + xx[2] * xx[2]);
  const double far[3] = {xx[0] / length * starDistanceAu, xx[1] / length * starDistanceAu,
                         xx[2] / length * starDistanceAu};
  return sky::seenFromThePlace(far, 0, place, when, air);
}

} // namespace e2e::swiss
