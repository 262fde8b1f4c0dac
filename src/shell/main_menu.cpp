#include "shell/main_menu.hpp"

#include "astro/ephemeris.hpp"
#include "charts/plotting_sheet.hpp"
#include "charts/time_distance.hpp"
#include "charts/world_map.hpp"
#include "console/keyboard.hpp"
#include "console/output_stream.hpp"
#include "fix/check_ephemeris.hpp"
#include "fix/fix_state.hpp"
#include "fix/log_replay.hpp"
#include "fix/rework_fix.hpp"
#include "fix/sight_entry.hpp"
#include "reports/place_listings.hpp"
#include "reports/sight_planner.hpp"
#include "reports/star_listings.hpp"
#include "reports/sun_twilight.hpp"
#include "reports/visible_bodies.hpp"
#include "platform/keyboard.hpp"
#include "platform/process.hpp"
#include "platform/text_screen.hpp"
#include "shell/start_up.hpp"
#include "shell/universal_time.hpp"

namespace shell {

namespace {

constexpr int menuLeft = 16, menuTop = 4, menuRight = 41, menuBottom = 24;
constexpr int clockRefreshMs = 245;

void line(const char* text, bool shown = true) {
  if (shown) console::put(text);
  console::putLine();
}

void drawMenu() {
  using namespace platform;
  setTextColour(yellow);
  line("       Menu              ");
  line("");
  line(" 1  : Take a Fix         ");
  line(" 2  : Sun & Twilight     ");
  line(" 3  : Visible Bodies     ");
  line(" 4  : Time & Distance    ");
  line(" 5  : Check Ephemeris    ");
  line(" 6  : Direction of Sun   ");
  line(" 7  : Show Fix           ", !fix::noFix);
  line(" 8  : Show Corrections   ", !fix::noCorrections);
  line(" 9  : Show Sights        ", !fix::noSights);
  line(" 0  : Chart              ");
  line(" T  : Sight Planner      ");
  line(" S  : Navigational Stars ");
  line(" C  : Constellations     ");
  line(" P  : Places             ");
  line(" R  : Rework fix", !fix::noFix && !fix::noCorrections && !fix::noSights);
  setTextColour(lightCyan);
  line(" X  : Exit               ");
  line("");
  setTextColour(white);
  console::put(" Enter your choice :  ");
}

// Each choice runs its service to completion.
void dispatch(uint8_t key) {
  switch (key) {
  case '1': fix::takeFix(); break;
  case '2': reports::sunAndTwilight(); break;
  case '3': reports::visibleBodies(); break;
  case '4': charts::timeDistance(); break;
  case '5': fix::checkEphemeris(); break;
  case '6': fix::sunDirection(); break;
  case '7':
    if (!fix::noFix) {
      fix::showFix();
      charts::offerPlottingSheet();
    }
    break;
  case '8':
    if (!fix::noCorrections) fix::showCorrections();
    break;
  case '9':
    if (!fix::noSights) fix::showSights();
    break;
  case 'S': case 's': reports::navStarsMenu(); break;
  case 'C': case 'c': reports::constellationsMenu(); break;
  case 'P': case 'p': reports::placesMenu(); break;
  case 'R': case 'r': fix::reworkFix(); break;
  case '0': charts::worldMapChoice(); break;
  case 'T': case 't': reports::sightPlanner(); break;
  default: noticeScreen(); break;
  }
}

} // namespace

bool menuPass() {
  using namespace platform;
  setWindow(1, 1, screenColumns, screenRows);
  clearScreen();
  setWindow(menuLeft, menuTop, menuRight, menuBottom);
  drawMenu();
  const int promptColumn = whereX();
  const int promptRow = whereY();

  const std::string replayed = fix::takeReplayNotice();
  if (!replayed.empty()) {
    setWindow(1, 1, screenColumns, screenRows);
    gotoXY(1, screenRows);
    writeText(replayed.substr(0, screenColumns - 1));
  }

  setWindow(20, 1, 35, 1);
  setTextColour(lightCyan);
  gotoXY(1, 1);
  console::put(clockDateText());

  do {
    setWindow(menuLeft, menuTop, menuRight, menuBottom);
    gotoXY(promptColumn, promptRow);
    waitMilliseconds(clockRefreshMs);
    setWindow(25, 2, 35, 2);
    gotoXY(1, 1);
    console::put(clockText());
  } while (!keyPressed());
  setWindow(menuLeft, menuTop, menuRight, menuBottom);
  gotoXY(promptColumn, promptRow);

  const uint8_t key = console::readKey();
  setWindow(screenWindow.left, screenWindow.top, screenWindow.right, screenWindow.bottom);
  setTextColour(white);
  clearScreen();
  if (key == 'X' || key == 'x') return false;
  dispatch(key);
  return true;
}

void mainMenu() {
  while (menuPass()) {
  }
  platform::endProgram(0);
}

void noticeScreen() {
  platform::clearScreen();
  console::putLine();
  console::putLine(" This program may have bugs");
  console::putLine(" Always have a NAUTICAL ALMANAC and check some details");
  console::putLine(" Always write down the details when you take a fix");
  console::putLine(" All times are GMT , UT . DO NOT use local time.");
  console::putLine(" So are the dates - defaults are calculated from the system");
  console::putLine(" Dates : dd mm yy(yy)   Times : hh mm ss");
  console::putLine(" Latitude  : dd mm N/S or dd.d N/S");
  console::putLine(" Longitude : ddd mm E/W or ddd.d E/W");
  console::putLine(" Index Error : +/- mm.m  Off = + ");
  console::putLine(" Course : ddd    Speed : xx (knots,kph,mph)");
  console::putLine(" Temp : xx (C) (for Centigrade) , xx F (for Farenheit)");
  console::putLine(" Pressure : xxxx (millibars) ");
  console::putLine(" Height of eye : xx (feet,metres)");
  if (astro::chosenEphemerisMode() == astro::EphemerisMode::classic) {
    console::putLine(" If you find bugs, please send me the full details");
    console::putLine(" Sources : Compact Data for 86-90,Naut & Astro Almanac 89,Astro Supp 61");
    console::putLine(" Planetary data at present only from Oscultating Elements");
    console::putLine(" Planetary data liable to be grossly inaccurate");
    console::putLine(" Timespan for other bodies : 1950 - 2050");
  } else {
    console::putLine(" Sources : planets VSOP87B, Moon ELP/MPP02 (fitted to DE405), stars J2000");
    console::putLine(" Sidereal time, precession-nutation (IAU 2000B), aberration : ERFA");
    console::putLine(" Accuracy : Sun, Moon, planets and stars within 0.1' from 1950 to 2050;");
    console::putLine(" Pluto, Ceres and Vesta from their osculating elements, less accurate");
    console::putLine(" Faults : see \"Reporting a fault\" in README.md (share/doc/korvanix)");
  }
  console::putLine(" Please pass on program in the archived form");
  console::putLine(" korvanix  README.md  data/*.BIN  data/README");
  console::waitKey();
}

} // namespace shell
