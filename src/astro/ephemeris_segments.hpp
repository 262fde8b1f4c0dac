// The series' places fitted by Chebyshev polynomials over short segments of time, each
// made from the full series on first use and kept: a fix's sights, a twilight search or a
// sky chart ask for the same bodies within hours, and a fitted place costs a fraction of
// a microsecond where the series cost tens.
//
// Time: Julian date in TT. Frames and units as the series (precise_places.hpp).
// Segments: the Moon 1 day, the planets and the Earth 8 days (Mercury 4), degree 12 at
// the Chebyshev nodes. Accuracy: within 1e-9 AU of the series for the planets and 1 m for
// the Moon (tests/astro/precise_ephemeris_test.cpp), far below the series' own 0.01'.
#pragma once

#include "astro/ephemeris_tables.hpp"

namespace astro {

// Heliocentric place (AU), FK5 equator J2000; the velocity (AU a day) when asked for.
void fittedVsopEquatorial(VsopBody body, double julianDateTt, double xyz[3], double velocity[3] = nullptr);
// The Moon's geocentric place (km), equator J2000.
void fittedMoonEquatorial(double julianDateTt, double xyz[3]);

} // namespace astro
