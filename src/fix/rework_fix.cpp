#include "fix/rework_fix.hpp"

#include "fix/sight_log.hpp"

#include "console/angle_text.hpp"
#include "console/field_input.hpp"
#include "console/keyboard.hpp"
#include "console/output_routing.hpp"
#include "console/output_stream.hpp"
#include "console/text_builders.hpp"
#include "fix/detail_prompts.hpp"
#include "fix/fix_computation.hpp"
#include "fix/fix_state.hpp"
#include "fix/sextant_corrections.hpp"
#include "fix/sight_entry.hpp"
#include "platform/text_screen.hpp"
#include "reports/fix_reports.hpp"

namespace fix {

namespace {

void reworkMenu() {
  console::putLine();
  console::putLine("   1 : Change DR Position");
  console::putLine("   2 : Change time for fix");
  console::putLine("   3 : Change speed and course");
  console::putLine();
  console::putLine("   4 : Change sextant corrections");
  console::putLine();
  console::putLine("   5 : Add another sight");
  console::putLine("   6 : Change a sight's details");
  console::putLine();
  console::putLine("   7 : Exclude a sight from calculations");
  console::putLine("   8 : Re-Include a sight in calculations");
  if (fixData.iterate)
    console::putLine("   9 : Avoid iteration");
  else if (sightCount > 1)
    console::putLine("   9 : Use iteration");
  console::putLine();
  console::put("   Enter your choice : ");
}

// One change; false when the key was not a change and Rework ends.
bool applyChange(uint8_t key) {
  switch (key) {
  case '1':
    console::putLine("  Old DR Position");
    reports::positionLines(fixData.DRLat, fixData.DRLong);
    console::putLine();
    console::putLine("  New DR Position");
    askPosition(fixData.DRLat, fixData.DRLong);
    return true;
  case '2':
    console::putLine("  Old values");
    console::dateLine(fixData.fixDate);
    console::timeLine(fixData.fixTime);
    console::putLine();
    console::putLine("  New values");
    askDate(fixData.fixDate);
    askTimeNow(fixData.fixTime);
    return true;
  case '3':
    console::putLine("  Old values");
    reports::courseSpeedLines(fixData.course, fixData.speed);
    console::putLine();
    console::putLine("  New values");
    askCourse(fixData.course);
    askSpeed(fixData.speed);
    return true;
  case '4':
    console::putLine("  Old values");
    showCorrections();
    console::putLine("  New values");
    inputCorrections(obsCorrections);
    for (int k = 1; k <= sightCount; ++k) correctAltitude(obsCorrections, Sights[k]);
    return true;
  case '5':
    if (sightCount >= maxSights) {
      console::putLine("  The fix holds 30 sights: no room for another");
      console::waitKey();
      return true;
    }
    ++sightCount;
    clearSight(sightCount);
    Sights[sightCount].obsNo = sightCount;
    inputSight(fixData, obsCorrections, Sights[sightCount]);
    return true;
  case '6': {
    const int n = chooseObservation();
    if (n > 0) {
      console::putLine("  Old Values");
      reports::interceptReport(Sights[n]);
      console::putLine("  New Values");
      inputSight(fixData, obsCorrections, Sights[n]);
    }
    return true;
  }
  case '7':
    Sights[chooseObservation()].included = false;
    return true;
  case '8':
    Sights[chooseObservation()].included = true;
    return true;
  case '9':
    if (fixData.iterate)
      fixData.iterate = false;
    else if (sightCount > 1)
      fixData.iterate = true;
    return true;
  default:
    return false;
  }
}

} // namespace

int chooseObservation() {
  console::putLine();
  console::putLine("   No    Exc Time       Name");
  for (int k = 1; k <= sightCount; ++k) {
    const Sight& s = Sights[k];
    console::putLine("   " + console::integerText(s.obsNo, 2) + " :  " + (s.included ? " " : "*") + "   " +
                     console::timestr(s.obsTime, 0) + "  " + s.bodyName);
    if (k == 24) console::waitKey();
  }
  console::putLine();
  return console::enterInteger("number of the Observation to change", "0 to exit", 0, sightCount);
}

void reworkFix() {
  if (noFix || noCorrections || noSights) {
    console::putLine("  No fix to rework");
    console::waitKey();
    return;
  }
  enteringFix = true;
  for (;;) {
    reworkMenu();
    const uint8_t key = console::readKey();
    platform::clearScreen();
    console::putLine();
    if (!applyChange(key)) break;
    fixData.FixLat = fixData.DRLat;
    fixData.FixLong = fixData.DRLong;
    runFixProcedure(FixProcedure::rework);
    sayLogOutcome(logComputedFix(lastFixSteps()));
    showSights();
    showFix();
  }
  enteringFix = false;
}

} // namespace fix
