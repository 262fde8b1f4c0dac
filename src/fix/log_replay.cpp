#include "fix/log_replay.hpp"

#include <cmath>

#include "console/angle_text.hpp"
#include "console/keyboard.hpp"
#include "console/output_stream.hpp"
#include "console/text_builders.hpp"
#include "fix/fix_computation.hpp"
#include "fix/fix_state.hpp"
#include "fix/sight_log.hpp"
#include "fix/sight_reduction.hpp"
#include "platform/typed_file.hpp"

namespace fix {

std::string replayLogPath;

namespace {

constexpr double convergedMiles = 2;
constexpr int maxRepetitions = 10;
constexpr double shownDifference = 0.1 / 60; // degrees

std::string twoColumns(const std::string& label, const std::string& read, const std::string& worked) {
  return console::labelText(label) + read + "   " + worked;
}

} // namespace

void recomputedFix(double& latitude, double& longitude, double& standardError) {
  const FixData saved = fixData;
  Sight sights[maxSights + 1];
  for (int k = 1; k <= sightCount; ++k) sights[k] = Sights[k];
  fixData.FixLat = fixData.DRLat;
  fixData.FixLong = fixData.DRLong;
  double shift = 0;
  int steps = 0;
  do {
    for (int k = 1; k <= sightCount; ++k) reduceSight(fixData, Sights[k]);
    fixStep(fixData, shift);
  } while (fixData.iterate && shift >= convergedMiles && ++steps <= maxRepetitions);
  latitude = fixData.FixLat;
  longitude = fixData.FixLong;
  standardError = fixData.posError;
  fixData = saved;
  for (int k = 1; k <= sightCount; ++k) Sights[k] = sights[k];
}

void replayLogAtStart() {
  if (replayLogPath.empty()) return;
  std::string text, problem;
  LoggedFix logged;
  if (!platform::readTextFile(replayLogPath, text, &problem))
    problem = problem.empty() ? "cannot be read" : problem;
  else
    problem = readSightLog(text, logged);
  console::putLine();
  if (!problem.empty()) {
    console::putLine("  The sight log is not taken up:");
    console::putLine("  " + replayLogPath);
    console::putLine("  " + problem);
    console::putLine("  The session starts with no fix. Press a key");
    console::waitKey();
    return;
  }
  takeUpLoggedFix(logged);
  double latitude = 0, longitude = 0, standardError = 0;
  recomputedFix(latitude, longitude, standardError);
  if (std::fabs(latitude - fixData.FixLat) <= shownDifference &&
      std::fabs(std::remainder(longitude - fixData.FixLong, 360)) <= shownDifference)
    return;
  console::putLine("  The fix of " + replayLogPath + " worked out again from its sights:");
  console::putLine(twoColumns("", "      as logged", "     worked out"));
  console::putLine(twoColumns("Fix Lat", console::anglestr(fixData.FixLat, 2), console::anglestr(latitude, 2)));
  console::putLine(twoColumns("Fix Long", console::anglestr(fixData.FixLong, 3), console::anglestr(longitude, 3)));
  console::putLine("  The fix is kept as logged. Press a key");
  console::waitKey();
}

} // namespace fix
