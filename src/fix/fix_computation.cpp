#include "fix/fix_computation.hpp"

#include <cmath>

#include "astro/angles.hpp"
#include "astro/catalogue_records.hpp"
#include "console/angle_text.hpp"
#include "console/keyboard.hpp"
#include "console/output_stream.hpp"
#include "console/text_builders.hpp"
#include "fix/sight_reduction.hpp"
#include "reports/fix_reports.hpp"

namespace fix {

namespace {

constexpr double convergedMiles = 2;
constexpr int maxRepetitions = 10;
FixSums sums;
int stepsTaken = 0;
double coveredArc = 0;

using astro::cosDeg;
using astro::sinDeg;
std::string number(double v) { return console::fixedText(v, 7, 4); }

std::string sumsLine(const FixSums& s) {
  return "A : " + number(s.A) + " B : " + number(s.B) + " C : " + number(s.C) + " D : " + number(s.D);
}

double folded(double zn) { return zn >= 180 ? zn - 180 : zn; }

FixWarning note(std::string text) { return FixWarning{FixWarning::Kind::note, 0, {std::move(text)}}; }

} // namespace

FixStep stepFix(const FixData& start, const std::vector<Sight>& sights) {
  FixStep step;
  step.fix = start;
  FixData& f = step.fix;
  FixSums& sums = step.sums;
  for (std::size_t k = 0; k < sights.size(); ++k) {
    const Sight& s = sights[k];
    if (!s.included) continue;
    ++sums.n;
    if (std::fabs(astro::dayNumber(s.obsDate, s.obsTime) - astro::dayNumber(f.fixDate, f.fixTime)) > 0.5)
      step.warnings.push_back(
          {FixWarning::Kind::datesDiffer, static_cast<int>(k) + 1, {"Dates of Obs and Fix differ by over 12 hours"}});
    const double c = cosDeg(s.Zn), sn = sinDeg(s.Zn), p = s.intercept / 60;
    sums.A += c * c;
    sums.B += c * sn;
    sums.C += sn * sn;
    sums.D += p * c;
    sums.E += p * sn;
    sums.F += p * p;
  }
  sums.G = sums.A * sums.C - sums.B * sums.B;
  if (sums.G == 0) return step;
  const double L = f.FixLat, lambda = f.FixLong;
  const double cL = cosDeg(L);
  const FixWarning::Kind outOfRange = FixWarning::Kind::outOfRange;
  double dlat = (sums.C * sums.D - sums.B * sums.E) / sums.G;
  if (!(std::fabs(dlat) <= 180))
    step.warnings.push_back({outOfRange, 0, {"dlat out of range", sumsLine(sums),
                             "E : " + number(sums.E) + " F : " + number(sums.F) + " G : " + number(sums.G) +
                                 " dlat : " + number(dlat)}});
  double dlong = cL == 0 ? 0 : (sums.A * sums.E - sums.B * sums.D) / (sums.G * cL);
  if (!(dlong <= 180 && dlong > -180)) {
    step.warnings.push_back({outOfRange, 0, {"dlong out of range", sumsLine(sums),
                             "E : " + number(sums.E) + " F : " + number(sums.F) + " G : " + number(sums.G) +
                                 " dlong : " + number(dlong)}});
    dlong = astro::signOf(dlong) == 1 ? 90 : -90;
  }
  double res = sums.F;
  if (f.iterate) {
    f.FixLat = L + dlat;
    if (std::fabs(f.FixLat) > 90) {
      step.warnings.push_back({outOfRange, 0, {"Iterated FixLat > 90",
                               "oldlat : " + console::anglestr(L, 2) + " dlat " + console::anglestr(dlat, 2)}});
      f.FixLat = astro::signOf(f.FixLat) * 89.99;
    }
    f.FixLong = lambda + dlong;
    if (f.FixLong > 180) {
      step.warnings.push_back({outOfRange, 0, {"Iterated FixLong > 180",
                               "oldlong " + console::anglestr(lambda, 3) + " dlong " + console::anglestr(dlong, 3)}});
      f.FixLong -= 360;
    }
    if (f.FixLong <= -180) {
      step.warnings.push_back({outOfRange, 0, {"Iterated FixLong <= -180"}});
      f.FixLong += 360;
    }
    res = sums.F - sums.D * dlat - sums.E * cL * dlong;
  }
  step.shift = 60 * std::sqrt(dlat * dlat + (cL * dlong) * (cL * dlong));
  if (sums.n > 2) {
    if (res < 0) res = 0; // lines that meet almost exactly: rounding only
    f.posError = 60 * std::sqrt(res / (sums.n - 2));
    f.latError = std::sqrt(sums.A / sums.G) * f.posError;
    f.longError = std::sqrt(sums.C / sums.G) * f.posError;
  } else {
    f.posError = noStandardError;
  }
  return step;
}

bool FixSolution::sound() const { return fault().empty(); }

std::string FixSolution::fault() const {
  for (const FixWarning& w : warnings) {
    if (w.kind == FixWarning::Kind::outOfRange) return "a step of the fix went out of range (" + w.lines.front() + ")";
    if (w.kind == FixWarning::Kind::unresolved) return "the fix did not settle in " + std::to_string(iterations) + " steps";
  }
  const double figures[] = {fix.FixLat, fix.FixLong, fix.posError, fix.latError, fix.longError};
  for (double v : figures)
    if (!std::isfinite(v)) return "the fix's figures are not numbers";
  return "";
}

FixSolution solveFix(const FixData& details, const std::vector<Sight>& sights) {
  FixSolution solution;
  solution.fix = details;
  solution.sights = sights;
  auto reduceAll = [&] {
    for (Sight& s : solution.sights)
      for (std::string& text : reduceWithNotes(solution.fix, s)) solution.warnings.push_back(note(std::move(text)));
  };
  auto step = [&] {
    FixStep next = stepFix(solution.fix, solution.sights);
    solution.fix = next.fix;
    for (FixWarning& w : next.warnings) solution.warnings.push_back(std::move(w));
    ++solution.iterations;
    return next.shift;
  };
  reduceAll();
  double shift = step();
  if (solution.fix.iterate && shift >= convergedMiles) {
    int repetition = 0;
    do {
      ++repetition;
      reduceAll();
      shift = step();
    } while (shift >= convergedMiles && repetition < maxRepetitions);
    if (repetition == maxRepetitions) solution.warnings.push_back({FixWarning::Kind::unresolved, 0, {"Failure to resolve fix position"}});
  }
  return solution;
}

std::vector<Sight> fixSights() { return std::vector<Sight>(Sights + 1, Sights + 1 + sightCount); }

void fixStep(FixData& f, double& fixShift) {
  const FixStep step = stepFix(f, fixSights());
  f = step.fix;
  sums = step.sums;
  fixShift = step.shift;
}

FixSums lastFixSums() { return sums; }
int lastFixSteps() { return stepsTaken; }
double azimuthRange() { return coveredArc; }

bool azimuthSpread() {
  coveredArc = 0;
  if (sightCount < 1) return false;
  const double a1 = folded(Sights[1].Zn);
  if (sightCount == 1) return false;
  const double a2 = folded(Sights[2].Zn);
  double lo = 0, hi = 0;
  bool direct = true;
  if (a2 > a1) {
    if (a2 - a1 >= 90) {
      lo = a2; hi = a1; direct = false;
    } else {
      lo = a1; hi = a2; direct = true;
    }
  } else {
    if (a1 - a2 >= 90) {
      lo = a1; hi = a2; direct = false;
    } else {
      lo = a2; hi = a1; direct = true;
    }
  }
  auto length = [&] { return direct ? hi - lo : 180 + hi - lo; };
  coveredArc = length();
  if (coveredArc >= 30) return true;
  for (int k = 3; k <= sightCount; ++k) {
    const double z = folded(Sights[k].Zn);
    if (direct) {
      if (z < lo) {
        if (hi - z > 90) {
          hi = z;
          direct = false;
        } else {
          lo = z;
        }
      }
      if (z > hi) {
        if (z - lo > 90) {
          lo = z;
          direct = false;
        } else {
          hi = z;
        }
      }
    } else if (z < lo && z > hi) {
      if (lo - z >= z - hi)
        hi = z;
      else
        lo = z;
    }
    coveredArc = length();
    if (coveredArc >= 30) return true;
  }
  reports::azimuthRangeLine(coveredArc);
  return false;
}

void runFixProcedure(FixProcedure form) {
  if (form == FixProcedure::takeFix) {
    for (int k = 1; k <= sightCount; ++k) reducedFrom(fixData, Sights[k], fixData.FixLat, fixData.FixLong);
    fixData.iterate = azimuthSpread();
    if (!fixData.iterate && sightCount > 1) {
      console::putLine(" There is very little spread in Azimuth between sights");
      console::putLine(" It is inadviseable to calculate an iterated fix      ");
      console::putLine(" Will only calculate bearings and Intercepts from DR  ");
      console::put("  Do you really want a fix calculated  ");
      fixData.iterate = !console::askNo();
    }
  }
  const FixSolution solution = solveFix(fixData, fixSights());
  fixData = solution.fix;
  for (int k = 1; k <= sightCount; ++k) Sights[k] = solution.sights[static_cast<std::size_t>(k - 1)];
  stepsTaken = solution.iterations;
  bool waits = false;
  for (const FixWarning& w : solution.warnings) {
    if (w.kind == FixWarning::Kind::datesDiffer) reports::interceptReport(Sights[w.sight]);
    for (const std::string& text : w.lines) console::putLine(text);
    if (w.kind == FixWarning::Kind::unresolved && form == FixProcedure::rework) console::putLine("Try using Rework fix");
    waits = waits || w.kind == FixWarning::Kind::outOfRange || w.kind == FixWarning::Kind::unresolved;
  }
  if (waits) {
    console::putLine("  The fix above may be wrong. Press a key to go on");
    console::waitKey();
  }
}

} // namespace fix
