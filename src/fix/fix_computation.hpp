// The least-squares fix from the sights' position lines, iterated from the DR position.
#pragma once
#include <string>
#include <vector>

#include "fix/fix_state.hpp"

namespace fix {

// The sums of one step, kept for the out-of-range reports and for tests.
struct FixSums {
  double A = 0, B = 0, C = 0, D = 0, E = 0, F = 0, G = 0;
  int n = 0;
};

// Something the computation met that the navigator is told of, in the order met.
struct FixWarning {
  enum class Kind {
    note,             // a line of the report (a negative altitude, a sight far from the fix time)
    datesDiffer,      // a sight more than 12 hours from the fix: its intercept report, then the line
    outOfRange,       // a step the sums could not make sense of: the fix cannot be trusted
    unresolved        // still moving after the last repetition
  };
  Kind kind = Kind::note;
  int sight = 0;      // the sight's index (1 up) for datesDiffer
  std::vector<std::string> lines;
};

// One least-squares step from `fix`'s position with the included sights' intercepts and
// azimuths. Returns the fix moved (when it iterates) with its standard error; shift is
// the move in nautical miles.
struct FixStep {
  FixData fix;
  FixSums sums;
  double shift = 0;
  std::vector<FixWarning> warnings;
};
FixStep stepFix(const FixData& fix, const std::vector<Sight>& sights);

// The whole fix: every sight reduced at the position and the position stepped until it
// moves less than 2 nautical miles (at most 10 repetitions), from details.FixLat and
// details.FixLong (the DR, as the callers set it). Says nothing and asks nothing.
struct FixSolution {
  FixData fix;                     // position, standard error, errors in latitude and longitude
  std::vector<Sight> sights;       // as reduced for the last step
  int iterations = 0;              // the first step and its repetitions
  std::vector<FixWarning> warnings;
  // Nothing went out of range, the fix settled and its figures are numbers.
  bool sound() const;
  std::string fault() const;       // why not sound, in a few words; empty when sound
};
FixSolution solveFix(const FixData& details, const std::vector<Sight>& sights);

// The fix state's sights 1..sightCount as values.
std::vector<Sight> fixSights();

// The step over the fix state's sights, for tests and benchmarks: the sums kept for lastFixSums.
void fixStep(FixData& fix, double& fixShift);
FixSums lastFixSums();
// The folded azimuths' covered arc, degrees; also tells whether it reaches 30 degrees.
bool azimuthSpread();
double azimuthRange();

enum class FixProcedure { takeFix, rework };
// Take a Fix's and Rework's fix over the fix state: the spread question for Take a Fix,
// the fix solved, the fix state given its result and the warnings shown (a fault waits
// for a key, saying so).
void runFixProcedure(FixProcedure form);
// Steps taken by the last fix procedure (the first step and its repetitions).
int lastFixSteps();

} // namespace fix
