#include "fix/sight_entry.hpp"

#include "fix/sight_log.hpp"

#include <cmath>
#include <string>

#include "astro/almanac_constants.hpp"
#include "astro/catalogue_records.hpp"
#include "console/field_input.hpp"
#include "console/keyboard.hpp"
#include "console/output_stream.hpp"
#include "console/text_builders.hpp"
#include "console/units.hpp"
#include "fix/detail_prompts.hpp"
#include "fix/fix_computation.hpp"
#include "fix/sextant_corrections.hpp"
#include "fix/sight_reduction.hpp"
#include "platform/text_screen.hpp"
#include "reports/fix_reports.hpp"
#include "reports/star_listings.hpp"
#include "shell/universal_time.hpp"

namespace fix {

int16_t catalogueSlotStar[10] = {};

namespace {

constexpr uint8_t firstSlot = 70, lastSlot = 79;

bool changeDetails() {
  console::put("  Change details ");
  return !console::askNo();
}

void setBody(Sight& s, uint8_t code) {
  s.bodyCode = code;
  s.bodyName = sightBodyName(code);
  s.bodyNo = code;
}

void listChoice(int number, const std::string& name) {
  console::putLine(console::labelText(std::to_string(number) + " : " + name));
}

// Further orbiting bodies are the slots that have elements: codes 70 on, one for each
// body beyond the eight planets.
int orbitingBodyCount() {
  const int extra = astro::constants.planetCount - 8;
  return extra < 0 ? 0 : (extra > 9 ? 9 : extra);
}

void chooseOrbitingBody(Sight& s) {
  std::string keys;
  for (int k = 0; k < orbitingBodyCount(); ++k) {
    listChoice(k + 1, astro::almanac[firstSlot + k].name);
    keys += static_cast<char>('1' + k);
  }
  const char key = console::askChoice("Orbiting body", keys);
  setBody(s, static_cast<uint8_t>(69 + (key - '0')));
}

void chooseOtherPlanet(Sight& s) {
  std::string keys = "12345678";
  if (orbitingBodyCount() > 0) {
    keys = "0" + keys;
    console::putLine("Enter 0 to access data on other orbiting bodies");
  }
  for (int code = 3; code <= 10; ++code) listChoice(code - 2, astro::almanac[code].name);
  const char key = console::askChoice("planet", keys);
  if (key == '0')
    chooseOrbitingBody(s);
  else
    setBody(s, static_cast<uint8_t>(2 + (key - '0')));
}

void choosePlanet(Sight& s) {
  console::putLine("  Enter 0 for other planets");
  std::string keys = "01234";
  if (orbitingBodyCount() > 0) {
    keys += "5";
    console::putLine("  Enter 5 to access data on other orbiting bodies");
  }
  for (int code = 4; code <= 7; ++code) listChoice(code - 3, astro::almanac[code].name);
  const char key = console::askChoice("planet", keys);
  if (key == '5')
    chooseOrbitingBody(s);
  else if (key == '0')
    chooseOtherPlanet(s);
  else
    setBody(s, static_cast<uint8_t>(3 + (key - '0')));
}

// When each slot was last given a star, so that the least recently used is reused first.
uint32_t catalogueSlotUse[10] = {};
uint32_t slotUseClock = 0;

// A sight of the current fix, other than the one being chosen, uses slot c.
bool slotInUse(int c, const Sight& chosen) {
  for (int k = 1; k <= sightCount; ++k) {
    const Sight& other = Sights[k];
    if (&other != &chosen && other.sightType == catalogueStarSight && other.bodyCode == c) return true;
  }
  return false;
}

// The slot for catalogue star m: the first free one after the orbiting bodies; when all
// are taken, the one that already holds this star, else the least recently used slot
// that no sight of the current fix needs. -1 when every slot is needed.
int catalogueSlotFor(int16_t m, const Sight& chosen) {
  for (int c = firstSlot + orbitingBodyCount(); c <= lastSlot; ++c)
    if (astro::almanac[c].name.find("Empty") != std::string::npos) return c;
  for (int c = firstSlot + orbitingBodyCount(); c <= lastSlot; ++c)
    if (catalogueSlotStar[c - firstSlot] == m) return c;
  int oldest = -1;
  for (int c = firstSlot + orbitingBodyCount(); c <= lastSlot; ++c) {
    if (slotInUse(c, chosen)) continue;
    if (oldest < 0 || catalogueSlotUse[c - firstSlot] < catalogueSlotUse[oldest - firstSlot]) oldest = c;
  }
  return oldest;
}

void chooseCatalogueStar(Sight& s) {
  int m = 0, slot = -1;
  do {
    do {
      platform::clearScreen();
      reports::starCatalogueList();
      m = console::enterInteger("Star Number", "10 for retry", 10, astro::constants.starCount + 10);
    } while (m <= 10);
    slot = catalogueSlotFor(static_cast<int16_t>(m), s);
    if (slot < 0) console::showError("All catalogue star places are held by this fix's sights");
  } while (slot < 0);
  s.bodyCode = static_cast<uint8_t>(slot);
  s.bodyName = astro::stars[m - 1].name.substr(0, bodyNameLength);
  s.bodyNo = static_cast<int16_t>(m);
  astro::almanac[slot].name = s.bodyName;
  catalogueSlotStar[slot - firstSlot] = static_cast<int16_t>(m);
  catalogueSlotUse[slot - firstSlot] = ++slotUseClock;
  s.sightType = catalogueStarSight;
}

void chooseStar(Sight& s) {
  reports::navStarTable(true);
  console::putLine("Enter 0 for the complete list of stars");
  const int n = console::enterInteger("number of the star", "0 for unlisted", 0, 57);
  if (n > 0)
    setBody(s, static_cast<uint8_t>(n + 10));
  else
    chooseCatalogueStar(s);
}

} // namespace

void chooseBody(Sight& s) {
  for (int i = 1; i <= 7; ++i) listChoice(i, sightTypeNames[i - 1]);
  const char key = console::askChoice("Type of sight", "1234567");
  s.bodyCode = 80;
  s.sightType = static_cast<uint8_t>(key - '1');
  s.bodyNo = 0;
  switch (s.sightType) {
  case sunLowerLimb: case sunUpperLimb: setBody(s, 1); break;
  case moonLowerLimb: case moonUpperLimb: setBody(s, 2); break;
  case planetSight: choosePlanet(s); break;
  case starSight: chooseStar(s); break;
  default:
    setBody(s, CurLat >= 0 ? 68 : 69);
    s.bodyNo = 0; // set when the sight is entered, from the DR latitude
    break;
  }
  console::putLine("  " + reports::bodyText(s));
}

void inputFixDetails(FixData& f) {
  do {
    console::putLine("  Input Details for the Fix");
    askPosition(CurLat, CurLong);
    f.DRLat = CurLat;
    f.DRLong = CurLong;
    f.FixLat = f.DRLat;
    f.FixLong = f.DRLong;
    f.iterate = false;
    shell::todayUT(f.fixDate);
    askDate(f.fixDate);
    f.fixTime = shell::clockUT();
    console::promptText("Time (GMT) for the fix");
    console::enterTime(platform::whereX(), platform::whereY(), f.fixTime);
    console::putLine();
    askCourse(f.course);
    askSpeed(f.speed);
    f.posError = noStandardError;
    f.latError = 0;
    f.longError = 0;
    console::putLine();
    reports::fixReport(f);
  } while (changeDetails());
}

void inputCorrections(ObsCorrections& c) {
  do {
    console::promptText("Index Error (minutes)");
    console::enterIndexError(platform::whereX(), platform::whereY(), c.indexError);
    console::putLine();
    console::promptText("Height of eye");
    console::enterHeight(platform::whereX(), platform::whereY(), c.eyeHeight, console::htunit);
    console::putLine();
    console::promptText("Air temperature");
    console::enterTemperature(platform::whereX(), platform::whereY(), c.airTemp, console::tmpunit);
    console::putLine();
    console::promptText("Atmospheric pressure");
    console::enterPressure(platform::whereX(), platform::whereY(), c.pressure);
    console::putLine();
    console::putLine();
    console::putLine();
    reports::correctionsReport(c);
  } while (changeDetails());
}

void inputSight(const FixData& fixAtStart, const ObsCorrections& conditionsAtStart, Sight& s) {
  const FixData f = fixAtStart;
  const ObsCorrections conditions = conditionsAtStart;
  do {
    chooseBody(s);
    s.obsTime = f.fixTime;
    askObsTime(s.obsTime);
    s.obsDate = f.fixDate;
    if (std::fabs(s.obsTime - f.fixTime) > 0.05) askDate(s.obsDate);
    askAltitude(0, s.Hs);
    if (s.sightType == circumpolarSight) {
      s.bodyCode = f.DRLat >= 0 ? 68 : 69;
      s.bodyName = sightBodyName(s.bodyCode);
      s.bodyNo = s.bodyCode;
    }
    getEphemeris(s);
    correctAltitude(conditions, s);
    reports::observationReport(s);
  } while (changeDetails());
  s.included = true;
  sayLogOutcome(logSight(s, conditions));
}

void takeFix() {
  console::putLine();
  console::putLine("   Input of data to calculate a fix ");
  console::putLine("   Press Esc to escape back to menu ");
  console::putLine("    any other key to continue");
  if (console::readKey() == console::keyEscape) return;
  console::putLine();
  enteringFix = true;
  console::putLine();

  if (noFix) {
    inputFixDetails(fixData);
  } else {
    fixData.FixLat = fixData.DRLat;
    fixData.FixLong = fixData.DRLong;
    fixData.iterate = false;
    fixData.posError = noStandardError;
    fixData.latError = 0;
    fixData.longError = 0;
    showFix();
    console::put("  Use old Values ");
    if (!console::askYes()) inputFixDetails(fixData);
  }
  noFix = false;

  if (noCorrections) {
    inputCorrections(obsCorrections);
  } else {
    showCorrections();
    console::put("  Use old values ");
    if (!console::askYes()) inputCorrections(obsCorrections);
  }
  noCorrections = false;

  sightCount = 0;
  for (int k = 1; k <= maxSights; ++k) clearSight(k);
  noSights = false;
  bool more = true;
  do {
    ++sightCount;
    Sights[sightCount].obsNo = sightCount;
    inputSight(fixData, obsCorrections, Sights[sightCount]);
    console::put("  More sights ");
    if (sightCount < maxSights) more = console::askYes();
  } while (sightCount < maxSights && more);
  if (sightCount == maxSights) console::putLine();

  runFixProcedure(FixProcedure::takeFix);
  sayLogOutcome(logComputedFix(lastFixSteps()));
  showSights();
  showFix();
  enteringFix = false;
}

} // namespace fix
