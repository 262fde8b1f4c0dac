#include "fix/log_replay.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include "astro/core_output.hpp"
#include "console/angle_text.hpp"
#include "console/keyboard.hpp"
#include "console/output_stream.hpp"
#include "console/text_builders.hpp"
#include "fix/fix_computation.hpp"
#include "fix/fix_state.hpp"
#include "fix/sight_log.hpp"
#include "fix/sight_reduction.hpp"
#include "platform/text_screen.hpp"
#include "platform/typed_file.hpp"

namespace fix {

std::string replayLogPath;

namespace {

constexpr double shownDifference = 0.1 / 60; // degrees
constexpr std::size_t maxNoticeLength = 79;
constexpr double largestPlaceDifference = 1; // degrees: the classic Moon is within 21'

std::string replayNotice;

std::string twoColumns(const std::string& label, const std::string& read, const std::string& worked) {
  return console::labelText(label) + read + "   " + worked;
}

// A page of its own, held until a key: keys typed ahead at the questions before it must
// not take it away unread.
void showUntilKey(const std::vector<std::string>& lines) {
  platform::clearScreen();
  console::putLine();
  for (const std::string& line : lines) console::putLine(line);
  console::putLine();
  console::putLine("  Press a key to go on");
  console::flushKeys();
  console::waitKey();
}

void refuse(const std::string& problem) {
  showUntilKey({"  The sight log is not taken up:", "  " + shownField(replayLogPath), "  " + problem,
                "  The session starts with no fix."});
}

} // namespace

std::string takeReplayNotice() { return std::exchange(replayNotice, std::string()); }

void replayLogAtStart() {
  if (replayLogPath.empty()) return;
  std::string text, problem, leftOut;
  LoggedFix logged;
  if (!platform::readTextFile(replayLogPath, text, &problem))
    problem = problem.empty() ? "cannot be read" : problem;
  else
    problem = readSightLog(text, logged, &leftOut);
  if (!problem.empty()) {
    refuse(problem);
    return;
  }
  // A sight's place as logged must be the ephemeris's (within what the classic formulas and
  // the precise ephemeris may differ by), unless it was typed from an almanac.
  // The core's working lines (a planet's light time) are no part of this check.
  std::vector<astro::BodyEphemeris> places(logged.sights.size());
  std::vector<bool> known(logged.sights.size());
  {
    const astro::QuietCoreLines quiet;
    for (std::size_t k = 0; k < logged.sights.size(); ++k) known[k] = computedPlace(logged.sights[k], places[k]);
  }
  for (std::size_t k = 0; k < logged.sights.size(); ++k) {
    const Sight& s = logged.sights[k];
    const std::string where = "line " + std::to_string(logged.sightLines[k]) + ": ";
    const astro::BodyEphemeris& e = places[k];
    if (!known[k]) {
      refuse(where + "fields sight_type and body_code name no body (" + std::to_string(s.sightType) + ", " +
             std::to_string(s.bodyCode) + ")");
      return;
    }
    if (s.fromAlmanac) continue;
    const double ghaOff = std::fabs(std::remainder(s.GHA - e.gha, 360)), decOff = std::fabs(s.Dec - e.dec);
    if (ghaOff > largestPlaceDifference || decOff > largestPlaceDifference) {
      const std::string field = std::string(ghaOff > largestPlaceDifference ? "gha" : "dec") + (logged.firstForm ? "" : "_deg");
      refuse(where + "field " + field + " is not the place of " +
             shownField(s.bodyName) + " at its time (off by " + console::fixedText(std::max(ghaOff, decOff), 0, 1) + " degrees)");
      return;
    }
  }
  FixData start = logged.fix;
  start.FixLat = start.DRLat;
  start.FixLong = start.DRLong;
  const FixSolution worked = solveFix(start, logged.sights);
  if (!worked.sound()) {
    refuse("its fix cannot be worked out again from its sights: " + worked.fault());
    return;
  }
  takeUpLoggedFix(logged);
  const FixData& f = logged.fix;
  char date[32];
  std::snprintf(date, sizeof date, "%02d/%02d/%04d", f.fixDate.day, f.fixDate.month, astro::fullYear(f.fixDate));
  auto notice = [&](const std::string& file) {
    return std::string("Fix of ") + date + " " + console::timestr(f.fixTime, 3) + " UT taken up from " + file + " (" +
           std::to_string(sightCount) + " sights)";
  };
  // The bottom row holds 79 characters: a long path is named by its file alone.
  replayNotice = notice(shownField(replayLogPath));
  if (replayNotice.size() > maxNoticeLength)
    replayNotice = notice(shownField(std::filesystem::path(replayLogPath).filename().string()));
  std::vector<std::string> lines;
  if (!leftOut.empty()) lines.push_back("  " + leftOut + "; the fix before it is taken up.");
  if (std::fabs(worked.fix.FixLat - f.FixLat) > shownDifference ||
      std::fabs(std::remainder(worked.fix.FixLong - f.FixLong, 360)) > shownDifference) {
    lines.push_back("  The fix of " + shownField(replayLogPath) + " worked out again from its sights:");
    lines.push_back(twoColumns("", "      as logged", "     worked out"));
    lines.push_back(twoColumns("Fix Lat", console::anglestr(f.FixLat, 2), console::anglestr(worked.fix.FixLat, 2)));
    lines.push_back(twoColumns("Fix Long", console::anglestr(f.FixLong, 3), console::anglestr(worked.fix.FixLong, 3)));
    lines.push_back("  The fix is kept as logged.");
  }
  if (!lines.empty()) showUntilKey(lines);
}

} // namespace fix
