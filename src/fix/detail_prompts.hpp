// The prompts every service asks positions, dates, times, altitudes, courses, speeds,
// distances and trip lengths with.
#pragma once
#include "astro/calendar.hpp"

namespace fix {

void askPosition(double& latitude, double& longitude);
void askDate(astro::CalDate& date);
void askTimeNow(double& time);
void askObsTime(double& time);
// The time (UT) of a planned instant, `time` offered.
void askPlannedTime(double& time);
void askAltitude(int kind, double& altitude);
void askCourse(double& course);
void askSpeed(double& speed);
void askDistance(double& distance);
void askTripLength(double& days);

} // namespace fix
