#include "reports/sun_twilight.hpp"

#include <cmath>
#include <string>

#include "astro/ephemeris.hpp"
#include "astro/angles.hpp"
#include "astro/sun_moon.hpp"
#include "console/angle_text.hpp"
#include "console/keyboard.hpp"
#include "console/output_routing.hpp"
#include "console/output_stream.hpp"
#include "console/text_builders.hpp"
#include "fix/detail_prompts.hpp"
#include "fix/fix_state.hpp"
#include "reports/fix_reports.hpp"
#include "shell/universal_time.hpp"

namespace reports {

const double eventZenith[5] = {1.885, 1.78, 1.676, 1.585, -1};
double sunEvents[10] = {};
const char* const eventNames[10] = {
    "Evening Astronomical Twilight", "Morning Astronomical Twilight", "Evening Nautical Twilight",
    "Morning Nautical Twilight",     "Evening Civil Twilight",        "Morning Civil Twilight",
    "Sunset",                        "Sunrise",                       "Lower Meridian Passage",
    "Noon"};
const char* const twilightNames[3] = {"astronomical", "nautical", "civil"};

namespace {

constexpr double twoPi = 2 * astro::pi;
constexpr int noonIndex = 9, lowerPassageIndex = 8;
constexpr double passageTolerance = 0.000073; // radians of hour angle, about a second of time
constexpr int passageLimit = 5;
constexpr double searchStep = 0.04;          // day
constexpr double searchReach = 0.25;         // day either side of the first guess
constexpr double eventTolerance = 0.0009;    // radians of zenith distance
// A guard against a search that never settles; a smooth zenith distance settles in a
// handful of passes.
constexpr int eventPassLimit = 64;

const char* const eventErrors[4] = {
    "Error in calculation of Astronomical twilight", "Error in calculation of Nautical twilight",
    "Error in calculation of Civil twilight", "Error in calculation of Sunrise/Sunset"};

double lowerLongitude(double longitude) {
  double l = longitude + astro::pi;
  if (l > astro::pi) l -= twoPi;
  return l;
}

// The computation goes on once the navigator has typed a line.
void waitForLine() { console::readTextLine(255); }

// The kinds a day type has: kind k when k < dayType < k + 5.
bool hasKind(int dayType, int kind) { return kind < dayType && dayType < kind + 5; }

void eventLine(int index) {
  const double t = sunEvents[index];
  console::putLine(console::labelText(std::string(eventNames[index]) + " occurs at ") + console::dayTimeText(t, 3) +
                   " UT on " + console::dayDateText(t));
}

// "The sky is too dark for nautical twilight" and the like; kind 3 speaks of the Sun.
void skyLine(int kind, bool dark) {
  std::string text;
  if (kind == 3)
    text = dark ? "The Sun is always below the horizon" : "The Sun is always above the horizon";
  else
    text = std::string("The sky is too ") + (dark ? "dark" : "light") + " for " + twilightNames[kind] + " twilight";
  console::putLine(console::labelText(text));
}

void calculatedAltitudeLine(double zenithDistance) {
  console::putLine(console::theIsText(std::string(fix::altitudeNames[3]) + " altitude") +
                   console::anglestr(90 - zenithDistance * 180 / astro::pi, 0));
}

void civilTwilightLine(double days) {
  console::putLine(console::labelText("Civil Twilight lasts for") + console::fixedText(days * 1440, 3, 0) + " mins");
}

void sunUpLine(double days) { console::putLine(console::labelText("The Sun is up for") + console::timestr(days, 1)); }

} // namespace

double sunZenithDistance(double latitude, double longitude, double dayNumber) {
  double gha = 0, dec = 0;
  astro::sunHourAngle(dayNumber, gha, dec);
  const double h = gha + longitude;
  return astro::arcCos(std::cos(h) * std::cos(dec) * std::cos(latitude) + std::sin(dec) * std::sin(latitude));
}

double meridianPassage(const astro::CalDate& date, double longitude) {
  double t = astro::dayNumber(date, 0.5) - longitude / twoPi; // local mean noon
  int count = 0;
  double h = 0;
  do {
    double gha = 0, dec = 0;
    astro::sunHourAngle(t, gha, dec);
    h = gha + longitude;
    while (h > astro::pi) h -= twoPi;
    while (h <= -astro::pi) h += twoPi;
    t -= h / twoPi;
    ++count;
    if (count >= 4) {
      console::putLine("JD  : " + console::dayDateText(t) + " " + console::dayTimeText(t, 0));
      console::putLine("LHA : " + console::anglestr(std::fabs(h) * 180 / astro::pi, 13));
      waitForLine();
    }
  } while (!(std::fabs(h) < passageTolerance || count == passageLimit));
  return t;
}

void findSunEvent(double latitude, double longitude, const astro::CalDate& date, int kind, int morning,
                  double& event, int16_t& errorSign) {
  const double limit = eventZenith[kind];
  errorSign = 0;
  double t = astro::dayNumber(date, morning ? 0.25 : 0.75) - longitude / twoPi;
  for (int pass = 0; pass < eventPassLimit; ++pass) {
    // The pass's starting point decides convergence: the time returned is always one
    // interpolation beyond it.
    double z0 = sunZenithDistance(latitude, longitude, t);
    int direction = limit >= z0 ? -1 : 1; // back in time while the Sun is above the limit
    if (!morning) direction = -direction;
    double ta = t, za = z0, tb = t, zb = z0;
    do {
      tb = ta;
      zb = za;
      ta = tb + direction * searchStep;
      za = sunZenithDistance(latitude, longitude, ta);
    } while (astro::signOf(za - limit) == astro::signOf(z0 - limit) && std::fabs(ta - t) <= searchReach);

    if (astro::signOf(za - limit) != astro::signOf(z0 - limit)) {
      t = tb + direction * searchStep * (limit - zb) / (za - zb);
    } else {
      // No crossing within a quarter of a day: start again from the passage nearest
      // the limit, unless even that passage does not reach it.
      console::putLine("got here");
      waitForLine();
      t = za - limit > 0 ? meridianPassage(date, longitude) : meridianPassage(date, lowerLongitude(longitude));
      z0 = sunZenithDistance(latitude, longitude, t);
      if (astro::signOf(z0 - limit) == astro::signOf(za - limit)) {
        errorSign = astro::signOf(z0 - limit);
        event = t;
        return;
      }
    }
    if (std::fabs(z0 - limit) < eventTolerance) break;
  }
  event = t;
}

SunDay computeSunEvents(const astro::CalDate& date, double latitude, double longitude) {
  SunDay day;
  sunEvents[noonIndex] = meridianPassage(date, longitude);
  day.zNoon = sunZenithDistance(latitude, longitude, sunEvents[noonIndex]);
  if (day.zNoon > eventZenith[0])
    day.dayType = 0;
  else if (day.zNoon > eventZenith[1])
    day.dayType = 1;
  else if (day.zNoon > eventZenith[2])
    day.dayType = 2;
  else if (day.zNoon > eventZenith[3])
    day.dayType = 3;

  if (day.dayType == 4) {
    sunEvents[lowerPassageIndex] = meridianPassage(date, lowerLongitude(longitude));
    day.zLow = sunZenithDistance(latitude, longitude, sunEvents[lowerPassageIndex]);
    if (day.zLow < eventZenith[3])
      day.dayType = 8;
    else if (day.zLow < eventZenith[2])
      day.dayType = 7;
    else if (day.zLow < eventZenith[1])
      day.dayType = 6;
    else if (day.zLow < eventZenith[0])
      day.dayType = 5;
  }

  for (int kind = 0; kind <= 3; ++kind) {
    if (!hasKind(day.dayType, kind)) continue;
    for (int morning = 0; morning <= 1; ++morning) {
      int16_t errorSign = 0;
      findSunEvent(latitude, longitude, date, kind, morning, sunEvents[2 * kind + morning], errorSign);
      if (errorSign != 0) console::putLine(eventErrors[kind]);
    }
  }
  return day;
}

void sunAndTwilight() {
  console::putLine();
  fix::askPosition(fix::CurLat, fix::CurLong);
  astro::CalDate date;
  shell::todayUT(date);
  fix::askDate(date);
  const double latitude = astro::radians(fix::CurLat);
  const double longitude = astro::radians(fix::CurLong);
  console::putLine();
  console::putLine("  Calculating times of Sunrise,Sunset,Noon and Twilights");
  const SunDay day = computeSunEvents(date, latitude, longitude);
  const int phase = astro::moonPhaseOf(astro::dayNumber(date, 0.5));

  twilightReport(date, latitude, longitude, day.zNoon, day.zLow, day.dayType, phase);
  console::chooseOutput();
  if (!console::outputIsScreen) twilightReport(date, latitude, longitude, day.zNoon, day.zLow, day.dayType, phase);
  console::endOutput();
}

void twilightReport(const astro::CalDate& date, double latitude, double longitude, double zNoon, double zLow,
                    int dayType, int moonPhaseIndex) {
  console::startReport();
  console::putLine();
  console::dateLine(date);
  positionLines(latitude * 180 / astro::pi, longitude * 180 / astro::pi);
  console::putLine();

  if (dayType <= 2) skyLine(dayType, true);
  if (dayType <= 3) skyLine(3, true);
  if (dayType >= 5 && dayType <= 7) skyLine(dayType - 5, false);
  if (dayType == 8) skyLine(3, false);

  for (int kind = 0; kind <= 3; ++kind)
    if (hasKind(dayType, kind)) eventLine(2 * kind + 1);
  console::putLine();

  eventLine(noonIndex);
  if (dayType > 3)
    calculatedAltitudeLine(zNoon);
  else
    console::putLine(console::theIsText("Sun's minimum Zenith Distance") + console::anglestr(zNoon, 17));
  if (dayType == 8) {
    eventLine(lowerPassageIndex);
    calculatedAltitudeLine(zLow);
  }

  console::putLine();
  for (int kind = 3; kind >= 0; --kind)
    if (hasKind(dayType, kind)) eventLine(2 * kind);
  console::putLine();

  if (dayType >= 4 && dayType <= 6) civilTwilightLine(sunEvents[7] - sunEvents[5]);
  if (dayType >= 4 && dayType <= 7) sunUpLine(sunEvents[6] - sunEvents[7]);
  console::putLine("  " + std::string(astro::moonPhaseNames[moonPhaseIndex & 7]));
  dashes();
}

void sunDirectionReport(double latitude, double longitude, const astro::CalDate& date, double time, double azimuth) {
  console::countLines(7);
  console::putLine(console::centreText("The true direction of the Sun's centre"));
  console::putLine(console::theIsText("Date") + console::dateText(date));
  console::putLine(console::theIsText("Time") + "    " + console::timestr(time, 0) + " UT");
  positionLines(latitude, longitude);
  console::putLine(console::theIsText("Azimuth") + console::anglestr(azimuth, 1));
  dashes();
}

} // namespace reports
