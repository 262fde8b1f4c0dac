#include "charts/time_distance.hpp"

#include <cmath>
#include <initializer_list>
#include <string>

#include "astro/angles.hpp"
#include "console/angle_text.hpp"
#include "console/field_input.hpp"
#include "console/keyboard.hpp"
#include "console/output_stream.hpp"
#include "console/text_builders.hpp"
#include "console/units.hpp"
#include "fix/detail_prompts.hpp"
#include "fix/fix_state.hpp"
#include "platform/text_screen.hpp"
#include "shell/universal_time.hpp"

namespace charts {

PassageData passage;

namespace {

constexpr std::size_t firstColumnWidth = 9;

bool& known(int item) { return passage.known[item]; }

void forget(std::initializer_list<int> items) {
  for (int item : items) known(item) = false;
}

std::string fitted(std::string text) {
  text.resize(firstColumnWidth, ' ');
  return text;
}

std::string padded(std::string text) {
  if (text.size() < firstColumnWidth) text.append(firstColumnWidth - text.size(), ' ');
  return text;
}

// The date without its weekday: "31/12/99", or "31/12/2026" from 2000 on.
std::string shortDate(const astro::CalDate& date) { return console::dateText(date).substr(4); }

// One row of the two position columns. The first column is 9 characters wide; a longer
// text (a date from 2000 on takes 11) eats into the blanks before the second label, so
// that the label stands where it stands on the other rows, filled in or not.
void columnsRow(const char* first, int firstItem, const std::string& firstText, const char* second, int secondItem,
                const std::string& secondText) {
  const std::string text = known(firstItem) ? firstText : std::string(firstColumnWidth, ' ');
  std::string label(second);
  std::size_t excess = text.size() > firstColumnWidth ? text.size() - firstColumnWidth : 0;
  while (excess > 0 && label.size() > 1 && label[0] == ' ' && label[1] == ' ') {
    label.erase(0, 1);
    --excess;
  }
  console::putLine(std::string(first) + text + label + (known(secondItem) ? secondText : std::string()));
}

void valueRow(const char* label, int item, const std::string& text) {
  console::putLine(std::string(label) + (known(item) ? text : std::string()));
}

template <typename Entry> void prompted(const char* name, Entry entry) {
  console::promptText(name);
  entry(platform::whereX(), platform::whereY());
  console::putLine();
}

void latitudeEntry(double& latitude) {
  prompted("Latitude", [&](int c, int r) { console::enterLatitude(c, r, latitude); });
}

void longitudeEntry(double& longitude) {
  prompted("Longitude", [&](int c, int r) { console::enterLongitude(c, r, longitude); });
}

void dateEntry(astro::CalDate& date) {
  shell::todayUT(date);
  prompted("Date", [&](int c, int r) { console::enterDate(c, r, date); });
}

char upperCase(uint8_t key) { return static_cast<char>(key >= 'a' && key <= 'z' ? key - 32 : key); }

} // namespace

void timeDistance() {
  for (bool& flag : passage.known) flag = false;
  passage.exitFlag = false;
  // Only the text the position entries offer; the positions are not known yet.
  passage.lat1 = passage.lat2 = fix::CurLat;
  passage.long1 = passage.long2 = fix::CurLong;
  do {
    showTimeDistance();
    solveTimeDistance();
  } while (!passage.exitFlag);
}

void showTimeDistance() {
  const PassageData& p = passage;
  const int unit = console::ltunit;
  platform::clearScreen();
  console::putLine();
  console::putLine("                 Time & Distance");
  console::putLine();
  console::putLine("   First Position                 Second Position");
  const std::string lat1 = console::anglestr(p.lat1, 14), lat2 = console::anglestr(p.lat2, 14);
  const std::string long1 = console::anglestr(p.long1, 15), long2 = console::anglestr(p.long2, 15);
  const std::string date1 = shortDate(p.date1), date2 = shortDate(p.date2);
  const std::string time1 = console::timestr(p.time1, 0), time2 = console::timestr(p.time2, 0);
  columnsRow("   A Lat : ", itemLat1, fitted(lat1), "              E Lat : ", itemLat2, lat2);
  columnsRow("   B Long: ", itemLong1, fitted(long1), "              F Long: ", itemLong2, long2);
  columnsRow("   C Date: ", itemDate1, padded(date1 + " "), "              G Date: ", itemDate2, date2);
  columnsRow("   D Time: ", itemTime1, fitted(time1 + " "), "              H Time: ", itemTime2, time2);
  console::putLine();
  valueRow("           I Distance : ", itemDistance, console::distanceText(p.dist, unit));
  valueRow("           J Course   : ", itemCourse, console::anglestr(p.course, 4));
  valueRow("           K Speed    : ", itemSpeed, console::speedText(p.speed, unit));
  valueRow("           L Time     : ", itemTripTime, console::timestr(p.tripTime, 4));
  console::putLine();
  valueRow("Great Circle Distance : ", greatCircleKnown, console::distanceText(p.gcDist, unit));
  valueRow("Great Circle Course   : ", greatCircleKnown, console::anglestr(p.gcCourse, 4));
  valueRow("Great Circle Gain     : ", gainKnown, console::timestr(p.gcGain, 4));
  console::putLine();
  console::putLine("           R reset");
  console::putLine("           U change units");
  console::putLine("           X exit ");
  console::putLine();
  console::put("           Enter letter of item to change : ");

  const uint8_t key = console::readKey();
  passage.lastKey = key;
  const char letter = upperCase(key);
  if (letter >= 'A' && letter <= 'L') {
    console::putLine(std::string(1, letter));
    known(letter - 'A') = true; // the item counts as known once its entry ends
  } else if (letter == 'R') {
    for (int item = itemLat2; item < passageItemCount; ++item) known(item) = false;
  } else if (letter == 'X') {
    passage.exitFlag = true;
  } else {
    console::putLine(" ");
  }

  PassageData& w = passage;
  switch (letter) {
  case 'A': latitudeEntry(w.lat1); break;
  case 'E': latitudeEntry(w.lat2); break;
  case 'B': longitudeEntry(w.long1); break;
  case 'F': longitudeEntry(w.long2); break;
  case 'C': dateEntry(w.date1); break;
  case 'G': dateEntry(w.date2); break;
  case 'D': fix::askTimeNow(w.time1); break;
  case 'H': fix::askTimeNow(w.time2); break;
  case 'I': fix::askDistance(w.dist); break;
  case 'J': fix::askCourse(w.course); break;
  case 'K': fix::askSpeed(w.speed); break;
  case 'L':
    fix::askTripLength(w.tripTime);
    if (w.tripTime == 0) known(itemTripTime) = false;
    break;
  case 'U': console::ltunit = static_cast<uint8_t>(console::ltunit >= 2 ? 0 : console::ltunit + 1); break;
  default: break;
  }

  // What depended on the new value is derived again from it.
  if (letter == 'I' || letter == 'J') forget({itemLat2, itemLong2, secondPositionKnown});
  if (letter == 'L') forget({itemDate2, itemTime2, secondInstantKnown});
  if (letter == 'K' && known(itemDistance)) forget({itemTripTime, secondInstantKnown, itemDate2, itemTime2});
}

void solveTimeDistance() {
  PassageData& p = passage;
  if (known(itemLat1) && known(itemLong1)) known(firstPositionKnown) = true;
  if (known(itemDate1) && known(itemTime1)) {
    p.instant1 = astro::dayNumber(p.date1, p.time1);
    known(firstInstantKnown) = true;
  }
  if (known(itemLat2) && known(itemLong2)) known(secondPositionKnown) = true;
  if (known(itemDate2) && known(itemTime2)) {
    p.instant2 = astro::dayNumber(p.date2, p.time2);
    known(secondInstantKnown) = true;
  }

  if (known(firstPositionKnown) && known(secondPositionKnown)) {
    const double dLat = p.lat2 - p.lat1;
    double dLong = p.long2 - p.long1;
    if (dLong > 180) dLong -= 360;
    if (dLong <= -180) dLong += 360;
    const double departure = dLong * std::cos(astro::radians((p.lat1 + p.lat2) / 2));
    p.dist = 60 * std::sqrt(departure * departure + dLat * dLat);
    p.course = astro::degrees(astro::arcTan2(departure, dLat));
    known(itemDistance) = known(itemCourse) = true;
  }

  if (known(firstInstantKnown) && known(secondInstantKnown)) {
    p.tripTime = p.instant2 - p.instant1;
    known(itemTripTime) = true;
  }

  // A zero elapsed time or speed never divides: what would need it stays unknown.
  if (known(itemDistance) && known(itemTripTime)) {
    if (p.tripTime != 0) {
      p.speed = p.dist / (24 * p.tripTime);
      known(itemSpeed) = true;
    } else {
      known(itemSpeed) = known(gainKnown) = false;
    }
  }
  if (!known(itemDistance) && known(itemSpeed) && known(itemTripTime)) {
    p.dist = p.speed * p.tripTime * 24;
    known(itemDistance) = true;
  }
  if (!known(itemTripTime) && known(itemDistance) && known(itemSpeed) && p.speed != 0) {
    p.tripTime = p.dist / (p.speed * 24);
    known(itemTripTime) = true;
  }

  if (!known(secondPositionKnown) && known(firstPositionKnown) && known(itemDistance) && known(itemCourse)) {
    const double dLat = std::cos(astro::radians(p.course)) * p.dist / 60;
    const double departure = std::sin(astro::radians(p.course)) * p.dist / 60;
    p.lat2 = p.lat1 + dLat;
    p.long2 = p.long1 + departure / std::cos(astro::radians(p.lat1 + dLat / 2));
    while (p.long2 > 180) p.long2 -= 360;
    while (p.long2 <= -180) p.long2 += 360;
    known(itemLat2) = known(itemLong2) = known(secondPositionKnown) = true;
  }

  if (!known(secondInstantKnown) && known(firstInstantKnown) && known(itemTripTime)) {
    p.instant2 = p.instant1 + p.tripTime;
    astro::dateOfDayNumber(p.instant2, p.date2, p.time2);
    known(itemDate2) = known(itemTime2) = known(secondInstantKnown) = true;
  }

  if (known(itemLat1) && known(itemLong1) && known(itemLat2) && known(itemLong2)) {
    astro::greatCircle(p.lat1, p.long1, p.lat2, p.long2, p.gcDist, p.gcCourse);
    known(greatCircleKnown) = true;
    if (known(itemSpeed) && p.speed != 0 && known(itemTripTime)) {
      p.gcGain = p.tripTime - p.gcDist / (24 * p.speed);
      known(gainKnown) = true;
    } else if (known(itemSpeed)) {
      known(gainKnown) = false;
    }
  }
}

} // namespace charts
