#include "fix/detail_prompts.hpp"

#include <string>

#include "console/field_input.hpp"
#include "console/output_stream.hpp"
#include "console/text_builders.hpp"
#include "console/units.hpp"
#include "fix/fix_state.hpp"
#include "platform/text_screen.hpp"
#include "shell/universal_time.hpp"

namespace fix {

namespace {
// Writes the prompt and runs the entry at the cursor just after it, then ends the line.
template <typename Entry> void prompted(const std::string& text, Entry entry) {
  console::promptText(text);
  entry(platform::whereX(), platform::whereY());
  console::putLine();
}
} // namespace

void askPosition(double& latitude, double& longitude) {
  prompted("Latitude", [&](int c, int r) { console::enterLatitude(c, r, latitude); });
  prompted("Longitude", [&](int c, int r) { console::enterLongitude(c, r, longitude); });
}

void askDate(astro::CalDate& date) {
  prompted("Date", [&](int c, int r) { console::enterDate(c, r, date); });
  shell::setZoneAndSummer(date);
}

void askTimeNow(double& time) {
  time = shell::clockUT();
  prompted("Time (Universal Time)", [&](int c, int r) { console::enterTime(c, r, time); });
}

void askObsTime(double& time) {
  prompted("Time (UT) of the observation", [&](int c, int r) { console::enterTime(c, r, time); });
}

void askPlannedTime(double& time) {
  prompted("Time (Universal Time)", [&](int c, int r) { console::enterTime(c, r, time); });
}

void askAltitude(int kind, double& altitude) {
  prompted(std::string(altitudeNames[kind & 3]) + " altitude",
           [&](int c, int r) { console::enterAltitude(c, r, altitude); });
}

void askCourse(double& course) {
  prompted("Course", [&](int c, int r) { console::enterBearing(c, r, course); });
}

void askSpeed(double& speed) {
  prompted("Speed", [&](int c, int r) { console::enterSpeed(c, r, speed, console::ltunit); });
}

void askDistance(double& distance) {
  prompted("Distance", [&](int c, int r) { console::enterDistance(c, r, distance, console::ltunit); });
}

void askTripLength(double& days) {
  prompted("Length of trip", [&](int c, int r) { console::enterDuration(c, r, days); });
}

} // namespace fix
