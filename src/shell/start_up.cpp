#include "shell/start_up.hpp"

#include <string>

#include "astro/almanac_constants.hpp"
#include "astro/catalogue_blocks.hpp"
#include "astro/catalogue_checks.hpp"
#include "astro/catalogue_records.hpp"
#include "astro/core_output.hpp"
#include "astro/ephemeris.hpp"
#include "astro/planets.hpp"
#include "astro/precession.hpp"
#include "astro/sky_positions.hpp"
#include "charts/chart_graphics.hpp"
#include "charts/geographic_data.hpp"
#include "console/keyboard.hpp"
#include "console/output_routing.hpp"
#include "console/output_stream.hpp"
#include "console/units.hpp"
#include "fix/fix_state.hpp"
#include "platform/data_search.hpp"
#include "platform/typed_file.hpp"
#include "shell/configuration.hpp"
#include "shell/data_loading.hpp"
#include "shell/main_menu.hpp"

namespace shell {

platform::TextWindow screenWindow;

namespace {

constexpr char makersNotice[] = "  Korvanix for Linux, 2026 ";
static_assert(sizeof makersNotice - 1 == 27);

void textAt(int row, const char* text) {
  platform::gotoXY(10, row);
  console::put(text);
}

void readConfigurationFile(const std::string& path) {
  std::string text, problem;
  if (!platform::readTextFile(path, text, &problem)) {
    if (problem == "not found" || problem.empty())
      console::fatalFault("Cannot open GASH.BIN: not found in " + platform::dataSearchDescription());
    console::fatalFault(path + " " + problem);
  }
  const ConfigResult result = parseConfiguration(text, config);
  if (result.status == ConfigStatus::unitLetter) {
    console::putLine(result.message);
    console::fatalFault(result.message);
  }
  if (result.status != ConfigStatus::ok) console::fatalFault(result.message);
  astro::constants = almanacConstantsOf(config);
  fix::CurLat = config.startLat;
  fix::CurLong = config.startLong;
  console::htunit = config.htunit;
  console::ltunit = config.ltunit;
  console::tmpunit = config.tmpunit;
}

} // namespace

void startUp() {
  using astro::catalogue;
  platform::clearScreen();
  textAt(3, "Celestial Navigation Program");
  textAt(4, "      KORVANIX v1.5         ");
  textAt(5, makersNotice);
  textAt(6, astro::chosenEphemerisMode() == astro::EphemerisMode::classic ? "    Classic ephemeris       "
                                                                          : "    Precise ephemeris       ");
  textAt(7, "    Map Version             ");

  const std::string almanacPath = platform::dataPath("ALMANAC.BIN");
  const std::string gashPath = platform::dataPath("GASH.BIN");
  const std::string planetPath = platform::dataPath("PLANET.BIN");

  textAt(9, "    Reading constants       ");
  readConfigurationFile(gashPath);

  textAt(10, "    Reading Almanac data    ");
  loadRecords("ALMANAC.BIN", almanacPath, astro::almanacRecordSize, astro::almanacCapacity, astro::almanacCapacity,
              "the body catalogue", catalogue.almanac);

  textAt(11, "    Reading Planetary data  ");
  loadRecords("PLANET.BIN", planetPath, astro::planetRecordSize, 2L * config.planetCount, astro::planetCapacity,
              "planetCount", catalogue.planet);

  const std::string constelPath = platform::dataPath("CONSTEL.BIN");
  const std::string starPath = platform::dataPath("STAR.BIN");
  const std::string notepadPath = platform::dataPath("NOTEPAD.BIN");
  const std::string notePath = platform::dataPath("NOTE.BIN");
  const std::string meteorPath = platform::dataPath("METEOR.BIN");
  const std::string starLinePath = platform::dataPath("STARLINE.BIN");

  textAt(12, "    Reading Constellations  ");
  loadRecords("CONSTEL.BIN", constelPath, astro::constelRecordSize, astro::constelCapacity, astro::constelCapacity,
              "the constellation table", catalogue.constel);

  textAt(13, "    Reading Stars data      ");
  if (config.starCount < 0)
    console::fatalFault("GASH.BIN error : starCount " + std::to_string(config.starCount) + " is negative");
  loadRecords("STAR.BIN", starPath, astro::starRecordSize, config.starCount + 10L, astro::starCapacity,
              "starCount", catalogue.star);

  loadRecords("NOTEPAD.BIN", notepadPath, astro::notepadRecordSize, config.notepadCount + 1L, astro::notepadCapacity,
              "notepadCount", catalogue.notepad);
  loadRecords("NOTE.BIN", notePath, astro::noteRecordSize, config.noteCount + 1L, astro::noteCapacity, "noteCount",
              catalogue.note);
  loadRecords("METEOR.BIN", meteorPath, astro::meteorRecordSize, config.meteorCount, astro::meteorCapacity,
              "meteorCount", catalogue.meteor);
  loadRecords("STARLINE.BIN", starLinePath, astro::starLineRecordSize, config.starLineCount, astro::starLineCapacity,
              "starLineCount", catalogue.starLine);
  // Broken records stop the program here, naming the file and the record, rather than
  // showing as junk or failing later in a computation.
  for (const std::string& fault : {astro::checkStarRecords(catalogue.star, config.starCount + 10),
                                   astro::checkConstellationRecords(catalogue.constel, astro::constelCapacity)})
    if (!fault.empty()) console::fatalFault(fault);
  astro::decodeCatalogues();
  const std::string elementFault = astro::checkPlanetElements(config.planetCount);
  if (!elementFault.empty()) console::fatalFault(elementFault);

  // The classic mode computes from the catalogues above alone and needs no EPHEM.BIN.
  if (astro::chosenEphemerisMode() == astro::EphemerisMode::classic) return;
  textAt(14, "    Reading Ephemeris       ");
  const std::string ephemerisPath = platform::dataPath("EPHEM.BIN");
  const std::string problem = readEphemerisFile(ephemerisPath);
  if (problem == "not found") console::fatalFault("Cannot open EPHEM.BIN: not found in " + platform::dataSearchDescription());
  if (!problem.empty()) console::fatalFault(ephemerisPath + " " + problem);
}

namespace {

// The core's warnings and report lines go to the report output; its internal faults
// write their message there and stop the program.
void coreLine(std::string_view text) { console::putLine(text); }
void coreFault(std::string_view message) {
  console::putLine(message);
  std::string shown(message);
  std::erase(shown, '\a');
  console::fatalFault(shown);
}
bool coreOutputIsScreen() { return console::outputIsScreen; }
void corePause() { console::waitKey(); }

void connectCoreOutput() {
  astro::CoreOutput output;
  output.line = coreLine;
  output.fault = coreFault;
  output.outputIsScreen = coreOutputIsScreen;
  output.pause = corePause;
  astro::setCoreOutput(output);
}

} // namespace

void allocWorkTables() {
  for (astro::BodyPosition& body : astro::bodyPositions) body.noPosition = 1;
  console::outputIsScreen = true;
}

void runProgram() {
  startUp();
  allocWorkTables();
  charts::loadGeographicData();
  console::outputToScreen();
  console::forgetReportFile();
  console::pageLines = 1;
  connectCoreOutput();
  astro::precessionRates();
  astro::almanacCheck = false;
  fix::resetFixState();
  charts::initGraphics();

  screenWindow = platform::currentWindow();
  platform::setTextBackground(platform::black);
  platform::clearScreen();
  console::flushKeys();
  mainMenu();
}

} // namespace shell
