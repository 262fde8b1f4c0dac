#include "reports/sight_planner.hpp"

#include <cmath>

#include "astro/angles.hpp"
#include "astro/catalogue_records.hpp"
#include "astro/core_output.hpp"
#include "astro/constellations.hpp"
#include "astro/sky_positions.hpp"
#include "charts/chart_loop.hpp"
#include "charts/sky_view.hpp"
#include "console/angle_text.hpp"
#include "console/field_input.hpp"
#include "console/keyboard.hpp"
#include "console/output_routing.hpp"
#include "console/output_stream.hpp"
#include "console/text_builders.hpp"
#include "fix/detail_prompts.hpp"
#include "fix/fix_state.hpp"
#include "reports/visible_bodies.hpp"
#include "shell/universal_time.hpp"

namespace reports {

namespace {

constexpr double secondsPerDay = 86400;

// The planner's altitudes as its report names them, from the constants that hold them.
std::string wholeDegrees(double altitude) { return std::to_string(static_cast<int>(std::lround(altitude))); }
std::string degreesBelow(double altitude) { return wholeDegrees(-altitude); }

std::string padded(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string rightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string timeText(double d) { return console::dayTimeText(d, 0) + " UT"; }

std::string columnsLine() {
  return "     " + padded("Body", 20) + rightAligned("Mag", 6) + rightAligned("Hc", 14) + rightAligned("Zn", 8);
}

std::string bodyLine(const PlanBody& b) {
  return "     " + padded(astro::almanac[b.code].name, 20) + rightAligned(console::fixedText(b.magnitude, 5, 1), 6) +
         rightAligned(console::anglestr(b.hc, 1), 14) + rightAligned(console::anglestr(b.zn, 9), 8);
}

void setBlock(std::vector<std::string>& lines, const char* heading, int size, const SightPlan& plan,
              const BodySet& set) {
  if (set.count == 0) {
    lines.push_back(std::string(heading) + ": not enough bodies (" + std::to_string(plan.candidates.count) +
                    " candidate" + (plan.candidates.count == 1 ? "" : "s") + ", " + std::to_string(size) +
                    " needed)");
    lines.push_back("");
    return;
  }
  lines.push_back(std::string(heading) + "   HDOP " + console::fixedText(set.dilution, 4, 2));
  lines.push_back(columnsLine());
  for (int k = 0; k < set.count; ++k) lines.push_back(bodyLine(plan.candidates.body[set.member[k]]));
  lines.push_back("");
}

// The core's working lines (the light time of each planet) are not the planner's report.
template <class Work> void withoutWorkingLines(Work work) {
  const astro::QuietCoreLines quiet;
  work();
}

// Ranks of the marked bodies in the sky view: their place in the best five (or three).
void markPlannedBodies(const SightPlan& plan) {
  charts::PlannedMarks marks;
  const BodySet& ranked = plan.five.count > 0 ? plan.five : plan.three;
  for (int k = 0; k < ranked.count; ++k) {
    charts::PlannedMark& m = marks.mark[marks.count++];
    m.code = plan.candidates.body[ranked.member[k]].code;
    m.rank = k + 1;
    m.inBestThree = false;
    for (int j = 0; j < plan.three.count; ++j)
      if (plan.three.member[j] == ranked.member[k]) m.inBestThree = true;
  }
  charts::plannedMarks = marks;
}

void offerSkyView(const SightPlan& plan) {
  console::put("  Do you want the graphics  ");
  if (!console::askYes()) return;
  astro::chartLat = astro::radians(plan.latitude);
  astro::chartLong = astro::radians(plan.longitude);
  astro::chartInstant = plan.instant;
  const bool fixShown = astro::fixAvailable;
  astro::fixAvailable = false;
  withoutWorkingLines(navigationalPositions);
  astro::skyConstellations();
  astro::skyMeteors();
  markPlannedBodies(plan);
  charts::openSkyView(false);
  charts::plannedMarks = charts::PlannedMarks{};
  astro::fixAvailable = fixShown;
}

void writeReport(const SightPlan& plan) {
  console::startReport();
  for (const std::string& line : sightPlanLines(plan)) console::putLine(line);
}

} // namespace

void planAt(SightPlan& plan, double instant) {
  plan.instant = instant;
  plan.candidates = planCandidates(plan.latitude, plan.longitude, instant);
  plan.three = bestSet(plan.candidates, 3);
  plan.five = bestSet(plan.candidates, 5);
}

SightPlan makeSightPlan(double latitude, double longitude, const astro::CalDate& date, bool morning) {
  SightPlan plan;
  plan.latitude = latitude;
  plan.longitude = longitude;
  plan.morning = morning;
  plan.twilight = planTwilight(latitude, longitude, date, morning);
  planAt(plan, plan.twilight.found ? plan.twilight.planned : astro::dayNumber(date, 0.5));
  return plan;
}

std::vector<std::string> sightPlanLines(const SightPlan& plan) {
  std::vector<std::string> lines;
  lines.push_back("");
  lines.push_back(console::centreText("Sight Planner at Lat " + console::anglestr(plan.latitude, 14) + ", Long " +
                                      console::anglestr(plan.longitude, 15)));
  lines.push_back(console::centreText(std::string(plan.morning ? "Morning" : "Evening") + " twilight, " +
                                      console::dayDateText(plan.instant)));
  lines.push_back("");
  std::string planned = "Planned instant " + timeText(plan.instant);
  if (plan.twilight.found)
    planned += ", window " + timeText(plan.twilight.windowStart) + " to " + timeText(plan.twilight.windowEnd) +
               " (the Sun " + degreesBelow(windowFirstAltitude) + " to " + degreesBelow(windowLastAltitude) +
               " degrees below the horizon)";
  lines.push_back(planned);
  lines.push_back("Bodies " + wholeDegrees(lowestPlannedAltitude) + " to " + wholeDegrees(highestPlannedAltitude) +
                  " degrees high, magnitude " + console::fixedText(plan.candidates.magnitudeLimit, 3, 1) +
                  " or brighter (the Moon at any phase)");
  lines.push_back("");
  setBlock(lines, "Best three bodies", 3, plan, plan.three);
  setBlock(lines, "Best five bodies", 5, plan, plan.five);
  lines.push_back("Candidates by azimuth (" + std::to_string(plan.candidates.count) + ")");
  lines.push_back(columnsLine());
  for (int k = 0; k < plan.candidates.count; ++k) lines.push_back(bodyLine(plan.candidates.body[k]));
  lines.push_back("");
  lines.push_back(std::string(70, '-'));
  return lines;
}

void sightPlanner() {
  console::putLine();
  console::putLine("   Sight Planner: the best bodies for a twilight ");
  console::putLine("   Press Esc to escape back to menu ");
  console::putLine("    any other key to continue");
  if (console::readKey() == console::keyEscape) return;
  console::putLine();
  fix::askPosition(fix::CurLat, fix::CurLong);
  astro::CalDate date;
  shell::todayUT(date);
  fix::askDate(date);

  // The next twilight from the clock: the evening's once the morning's planned instant
  // has passed.
  const double now = astro::dayNumber(date, shell::clockUT());
  TwilightPlan morningPlan;
  withoutWorkingLines([&] { morningPlan = planTwilight(fix::CurLat, fix::CurLong, date, true); });
  const char offered = morningPlan.found && now > morningPlan.planned ? 'E' : 'M';
  const bool morning = console::askChoiceOffered("Twilight: M morning, E evening", "MmEe", offered) == 'M';

  SightPlan plan;
  withoutWorkingLines([&] { plan = makeSightPlan(fix::CurLat, fix::CurLong, date, morning); });
  double time = 0;
  if (plan.twilight.found) {
    console::putLine(console::labelText("Planned instant (the Sun " + degreesBelow(plannedSunAltitude) + " degrees down)") +
                     timeText(plan.twilight.planned));
    console::putLine(console::labelText("Window (the Sun " + degreesBelow(windowFirstAltitude) + " to " +
                                        degreesBelow(windowLastAltitude) + " degrees down)") +
                     timeText(plan.twilight.windowStart) +
                     " to " + timeText(plan.twilight.windowEnd));
    const double fraction = plan.twilight.planned + 0.5 - std::floor(plan.twilight.planned + 0.5);
    time = std::round(fraction * secondsPerDay) / secondsPerDay; // as the line above shows it
  } else {
    console::putLine(console::labelText(plan.twilight.tooLight ? "The sky is too light for star sights"
                                                               : "The sky is too dark for star sights"));
    time = shell::clockUT();
  }
  fix::askPlannedTime(time);
  // The time typed falls on the date asked, or on the next day where the twilight does.
  double instant = astro::dayNumber(date, time);
  if (plan.twilight.found && instant - plan.twilight.planned < -0.5) instant += 1;
  if (plan.twilight.found && instant - plan.twilight.planned > 0.5) instant -= 1;
  withoutWorkingLines([&] { planAt(plan, instant); });

  writeReport(plan);
  console::chooseOutput();
  if (!console::outputIsScreen) writeReport(plan);
  console::endOutput();
  offerSkyView(plan);
}

} // namespace reports
