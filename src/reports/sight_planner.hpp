// Main menu choice T: the bodies to shoot at the coming twilight, with the altitude to
// preset on the sextant and the bearing to face.
#pragma once
#include <string>
#include <vector>

#include "astro/calendar.hpp"
#include "reports/sight_plan.hpp"

namespace reports {

struct SightPlan {
  double latitude = 0, longitude = 0; // degrees
  bool morning = false;
  TwilightPlan twilight;
  double instant = 0; // the planned (or typed) instant, day number UT
  PlanCandidates candidates;
  BodySet three, five;
};

void sightPlanner();
// The plan for a place, a date's twilight and an instant (the planned one unless given).
SightPlan makeSightPlan(double latitude, double longitude, const astro::CalDate& date, bool morning);
void planAt(SightPlan& plan, double instant);
// The report's lines as they are written, without the report routing.
std::vector<std::string> sightPlanLines(const SightPlan& plan);

} // namespace reports
