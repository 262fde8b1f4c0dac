#include "astro/ephemeris_segments.hpp"

#include <cmath>

#include "astro/precise_places.hpp"

namespace astro {

namespace {

constexpr int fitDegree = 12;
constexpr int fitNodes = fitDegree + 1;
constexpr double piValue = 3.14159265358979323846;
constexpr double moonSegmentDays = 1;
constexpr double planetSegmentDays = 8;
constexpr double mercurySegmentDays = 4;

struct Segment {
  double start = std::nan("");
  double length = 0;
  uint32_t generation = 0;
  double coeff[3][fitNodes] = {};
  double rate[3][fitNodes] = {}; // the derivative's coefficients, per unit of the segment's x
};

// The last two segments of each body: a planet's light time may reach into the one before.
struct SegmentPair {
  Segment segment[2];
  int next = 0;
};

SegmentPair planetSegments[vsopBodyCount];
SegmentPair moonSegments;

template <class Place> void fit(Segment& s, double start, double length, Place place) {
  double values[fitNodes][3];
  for (int k = 0; k < fitNodes; ++k) {
    const double x = std::cos(piValue * (k + 0.5) / fitNodes);
    place(start + (x + 1) / 2 * length, values[k]);
  }
  for (int c = 0; c < 3; ++c) {
    for (int j = 0; j < fitNodes; ++j) {
      double sum = 0;
      for (int k = 0; k < fitNodes; ++k) sum += values[k][c] * std::cos(piValue * j * (k + 0.5) / fitNodes);
      s.coeff[c][j] = 2.0 / fitNodes * sum;
    }
    // d/dx of sum c_j T_j(x): the standard recurrence from the top down.
    s.rate[c][fitDegree] = 0;
    s.rate[c][fitDegree - 1] = 2 * fitDegree * s.coeff[c][fitDegree];
    for (int j = fitDegree - 2; j >= 0; --j) s.rate[c][j] = s.rate[c][j + 2] + 2 * (j + 1) * s.coeff[c][j + 1];
  }
  s.start = start;
  s.length = length;
  s.generation = ephemerisTablesGeneration();
}

// Clenshaw's sum of c_0 / 2 + sum c_j T_j(x).
double chebyshev(const double* c, double x) {
  double b1 = 0, b2 = 0;
  for (int j = fitDegree; j >= 1; --j) {
    const double b = 2 * x * b1 - b2 + c[j];
    b2 = b1;
    b1 = b;
  }
  return x * b1 - b2 + c[0] / 2;
}

template <class Place>
const Segment& segmentFor(SegmentPair& pair, double julianDateTt, double length, Place place) {
  const double start = julianDate2000 + std::floor((julianDateTt - julianDate2000) / length) * length;
  for (const Segment& s : pair.segment)
    if (s.start == start && s.generation == ephemerisTablesGeneration()) return s;
  Segment& s = pair.segment[pair.next];
  pair.next = 1 - pair.next;
  fit(s, start, length, place);
  return s;
}

void evaluate(const Segment& s, double julianDateTt, double xyz[3], double velocity[3]) {
  const double x = 2 * (julianDateTt - s.start) / s.length - 1;
  for (int c = 0; c < 3; ++c) xyz[c] = chebyshev(s.coeff[c], x);
  if (velocity != nullptr)
    for (int c = 0; c < 3; ++c) velocity[c] = chebyshev(s.rate[c], x) * 2 / s.length;
}

} // namespace

void fittedVsopEquatorial(VsopBody body, double julianDateTt, double xyz[3], double velocity[3]) {
  const double length = body == vsopMercury ? mercurySegmentDays : planetSegmentDays;
  const Segment& s = segmentFor(planetSegments[body], julianDateTt, length,
                                [body](double tt, double out[3]) { vsopEquatorial(body, tt, out); });
  evaluate(s, julianDateTt, xyz, velocity);
}

void fittedMoonEquatorial(double julianDateTt, double xyz[3]) {
  const Segment& s = segmentFor(moonSegments, julianDateTt, moonSegmentDays, elpEquatorial);
  evaluate(s, julianDateTt, xyz, nullptr);
}

} // namespace astro
