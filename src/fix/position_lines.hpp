// The fix as a navigator plots it on paper: each sight's line of position laid off from
// the DR position, and the error ellipse of the least-squares fix.
#pragma once
#include "fix/fix_state.hpp"

namespace fix {

// One sight's line of position at the fix time, laid off from the DR: the azimuth from
// the DR run back (or on) to the sight's time, the intercept along it, and how far the
// line was moved along the course to reach the fix time.
struct PlotLine {
  double azimuth = 0;        // degrees true
  double intercept = 0;      // nautical miles, toward the body positive
  double advancedMiles = 0;  // along the course: positive advanced (sight first), negative retarded
  bool included = false;
};

// The reduction the fix computation makes, from the DR instead of the fix: spherical
// trigonometry on the sight's GHA, declination and Ho; plane sailing for the run.
PlotLine plotLineFromDr(const FixData& fix, const Sight& sight);

// The error ellipse of a least-squares fix at one standard error: semi-axes in nautical
// miles and the true bearing of the major axis (0 to 180 degrees).
struct ErrorEllipse {
  bool known = false; // three or more included sights and a standard error
  double major = 0, minor = 0;
  double majorBearing = 0;
};

// The fix's own covariance sigma^2 (H'H)^-1 of its north and east offsets, H's rows
// (cos Zn, sin Zn) of the included sights as the fix last reduced them, sigma its
// standard error in position. `sights` holds `count` sights (the fix state's 1..n).
ErrorEllipse fixErrorEllipse(const FixData& fix, const Sight* sights, int count);

// A bivariate normal error: the ellipse that holds 95% is the one-standard-error
// ellipse scaled by sqrt(-2 ln 0.05).
constexpr double ellipse95Factor = 2.4477468306808166;

} // namespace fix
