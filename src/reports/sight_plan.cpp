#include "reports/sight_plan.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "astro/angles.hpp"
#include "astro/catalogue_records.hpp"
#include "astro/ephemeris.hpp"

namespace reports {

namespace {

constexpr double searchTolerance = 1.0 / 86400; // a second
constexpr double withinPreferred = 1.05;          // sets within 5% of the best
constexpr double spreadGapThree = 150, spreadPairThree = 30, spreadGapFive = 110;

using astro::cosDeg;
using astro::sinDeg;

void altitudeAzimuth(double latitude, double longitude, double gha, double dec, double& hc, double& zn) {
  const astro::AltitudeAzimuth seen = astro::altitudeAzimuth(gha, dec, latitude, longitude);
  hc = seen.altitude;
  zn = seen.azimuth;
}

// The instant between `from` and `to` where the Sun's altitude passes `altitude`, the
// altitude moving one way between them.
double crossing(double latitude, double longitude, double from, double to, double altitude) {
  const bool risingSide = sunAltitudeAt(latitude, longitude, from) < altitude;
  while (to - from > searchTolerance) {
    const double mid = (from + to) / 2;
    (((sunAltitudeAt(latitude, longitude, mid) < altitude) == risingSide) ? from : to) = mid;
  }
  return (from + to) / 2;
}

double circularGap(double a, double b) {
  const double d = std::fabs(astro::mod360(a - b));
  return std::min(d, 360 - d);
}

// The largest gap between neighbouring azimuths and the least distance of any two.
void spread(const double* azimuths, int count, double& largestGap, double& closestPair) {
  std::array<double, 5> sorted{};
  count = std::clamp(count, 1, 5);
  for (int k = 0; k < count; ++k) sorted[k] = azimuths[k];
  std::sort(sorted.begin(), sorted.begin() + count);
  largestGap = 360 - (sorted[count - 1] - sorted[0]);
  closestPair = 360;
  for (int i = 0; i + 1 < count; ++i) largestGap = std::max(largestGap, sorted[i + 1] - sorted[i]);
  for (int i = 0; i < count; ++i)
    for (int j = i + 1; j < count; ++j) closestPair = std::min(closestPair, circularGap(sorted[i], sorted[j]));
}

bool spreadsWell(const double* azimuths, int count) {
  double gap = 0, pair = 0;
  spread(azimuths, count, gap, pair);
  return count == 3 ? gap <= spreadGapThree && pair >= spreadPairThree : gap <= spreadGapFive;
}

// The sums of the normal matrix of rows (cos Zn, sin Zn, 1), carried down the search so
// that each combination costs a few additions.
struct NormalSums {
  double cc = 0, cs = 0, ss = 0, c1 = 0, s1 = 0;
  NormalSums plus(double c, double s) const { return NormalSums{cc + c * c, cs + c * s, ss + s * s, c1 + c, s1 + s}; }
};

// HDOP from the sums of `n` rows: the north and east diagonal of the inverse, by cofactors.
double dilutionOf(const NormalSums& m, int n) {
  const double det = m.cc * (m.ss * n - m.s1 * m.s1) - m.cs * (m.cs * n - m.s1 * m.c1) + m.c1 * (m.cs * m.s1 - m.ss * m.c1);
  if (!(std::fabs(det) > 1e-9)) return std::numeric_limits<double>::infinity();
  return std::sqrt((m.ss * n - m.s1 * m.s1) / det + (m.cc * n - m.c1 * m.c1) / det);
}

// Calls `visit(index, dilution)` with every combination of `size` of the `count` rows.
template <class Visit> struct CombinationSearch {
  const double* cosines;
  const double* sines;
  int count, size;
  Visit& visit;
  int index[5] = {};
  void from(int depth, int start, const NormalSums& sums) {
    if (depth == size) {
      visit(index, dilutionOf(sums, size));
      return;
    }
    for (int k = start; k <= count - (size - depth); ++k) {
      index[depth] = k;
      from(depth + 1, k + 1, sums.plus(cosines[k], sines[k]));
    }
  }
};

template <class Visit> void everyCombination(const double* cosines, const double* sines, int count, int size, Visit visit) {
  CombinationSearch<Visit> search{cosines, sines, count, size, visit};
  search.from(0, 0, NormalSums{});
}

} // namespace

double sunAltitudeAt(double latitude, double longitude, double d) {
  const astro::BodyEphemeris sun = astro::sunEphemeris(d);
  double hc = 0, zn = 0;
  altitudeAzimuth(latitude, longitude, sun.gha, sun.dec, hc, zn);
  return hc;
}

TwilightPlan planTwilight(double latitude, double longitude, const astro::CalDate& date, bool morning) {
  // The half day from the lower to the upper passage of the Sun (morning) or from the
  // upper to the lower (evening): the Sun's altitude moves one way within it.
  const double noon = astro::dayNumber(date, 0.5) - longitude / 360;
  const double from = morning ? noon - 0.5 : noon, to = morning ? noon : noon + 0.5;
  const double low = sunAltitudeAt(latitude, longitude, morning ? from : to);
  const double high = sunAltitudeAt(latitude, longitude, morning ? to : from);
  TwilightPlan plan;
  if (!(low < plannedSunAltitude && high > plannedSunAltitude)) {
    plan.tooLight = low >= plannedSunAltitude;
    return plan;
  }
  plan.found = true;
  plan.planned = crossing(latitude, longitude, from, to, plannedSunAltitude);
  auto edge = [&](double altitude) {
    if (altitude < low) return morning ? from : to; // the Sun never gets so low
    if (altitude > high) return morning ? to : from;
    return crossing(latitude, longitude, from, to, altitude);
  };
  const double bright = edge(windowFirstAltitude), dark = edge(windowLastAltitude);
  plan.windowStart = morning ? dark : bright;
  plan.windowEnd = morning ? bright : dark;
  return plan;
}

double magnitudeLimitFor(double sunAltitude) {
  return std::clamp(0.5 + (windowFirstAltitude - sunAltitude) / 3, -5.0, 3.5);
}

PlanCandidates planCandidates(double latitude, double longitude, double d) {
  PlanCandidates c;
  c.magnitudeLimit = magnitudeLimitFor(sunAltitudeAt(latitude, longitude, d));
  auto consider = [&](uint8_t code, const astro::BodyEphemeris& e) {
    PlanBody b;
    b.code = code;
    b.magnitude = astro::almanac[code].magnitude / 100.0;
    altitudeAzimuth(latitude, longitude, e.gha, e.dec, b.hc, b.zn);
    if (b.hc < lowestPlannedAltitude || b.hc > highestPlannedAltitude) return;
    if (code != 2 && b.magnitude > c.magnitudeLimit) return; // the Moon shows whenever it is up
    if (c.count < planCandidateCapacity) c.body[c.count++] = b;
  };
  consider(2, astro::moonEphemeris(d));
  for (uint8_t code = 4; code <= 7; ++code) consider(code, astro::planetEphemeris(d, code));
  for (uint8_t code = 11; code <= 67; ++code) consider(code, astro::starEphemeris(d, code, 0));
  std::sort(c.body, c.body + c.count, [](const PlanBody& a, const PlanBody& b) { return a.zn < b.zn; });
  return c;
}

double dilutionWithBias(const double* azimuths, int count) {
  NormalSums sums;
  for (int k = 0; k < count; ++k) sums = sums.plus(cosDeg(azimuths[k]), sinDeg(azimuths[k]));
  return dilutionOf(sums, count);
}

BodySet bestSet(const PlanCandidates& candidates, int size) {
  BodySet best;
  // The brightest candidates, when there are more than can be combined in good time.
  int pool[planCandidateCapacity];
  int poolCount = 0;
  for (int k = 0; k < candidates.count; ++k) pool[poolCount++] = k;
  if (poolCount > setCandidateLimit) {
    std::sort(pool, pool + poolCount,
              [&](int a, int b) { return candidates.body[a].magnitude < candidates.body[b].magnitude; });
    poolCount = setCandidateLimit;
    std::sort(pool, pool + poolCount);
  }
  if (poolCount < size) return best;

  auto azimuthsOf = [&](const int* index, double* azimuths) {
    for (int k = 0; k < size; ++k) azimuths[k] = candidates.body[pool[index[k]]].zn;
  };
  double cosines[planCandidateCapacity], sines[planCandidateCapacity];
  for (int k = 0; k < poolCount; ++k) {
    cosines[k] = cosDeg(candidates.body[pool[k]].zn);
    sines[k] = sinDeg(candidates.body[pool[k]].zn);
  }
  double lowest = std::numeric_limits<double>::infinity(), lowestSpread = lowest;
  everyCombination(cosines, sines, poolCount, size, [&](const int* index, double h) {
    lowest = std::min(lowest, h);
    if (h >= lowestSpread) return;
    double az[5];
    azimuthsOf(index, az);
    if (spreadsWell(az, size)) lowestSpread = h;
  });
  if (!std::isfinite(lowest)) return best;
  const bool needSpread = std::isfinite(lowestSpread);
  const double limit = withinPreferred * (needSpread ? lowestSpread : lowest);

  int bestOutside = 6;
  double bestMagnitudes = 0;
  everyCombination(cosines, sines, poolCount, size, [&](const int* index, double h) {
    if (h > limit) return;
    double az[5];
    azimuthsOf(index, az);
    if (needSpread && !spreadsWell(az, size)) return;
    int outside = 0;
    double magnitudes = 0;
    for (int k = 0; k < size; ++k) {
      const PlanBody& b = candidates.body[pool[index[k]]];
      outside += (b.hc < preferredLowest || b.hc > preferredHighest) ? 1 : 0;
      magnitudes += b.magnitude;
    }
    const bool better = best.count == 0 || outside < bestOutside ||
                        (outside == bestOutside && (magnitudes < bestMagnitudes - 1e-9 ||
                                                    (std::fabs(magnitudes - bestMagnitudes) <= 1e-9 && h < best.dilution)));
    if (!better) return;
    best.count = size;
    for (int k = 0; k < size; ++k) best.member[k] = pool[index[k]];
    best.dilution = h;
    bestOutside = outside;
    bestMagnitudes = magnitudes;
  });
  return best;
}

} // namespace reports
