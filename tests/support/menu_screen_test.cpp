#include "support/menu_screen_test.hpp"

#include "console/output_routing.hpp"
#include "console/output_stream.hpp"
#include "fix/fix_state.hpp"
#include "platform/text_screen.hpp"
#include "support/core_lines.hpp"
#include "support/screen_capture.hpp"

namespace testsupport {

void MenuScreenTest::SetUp() {
  ScriptedConsole::SetUp();
  platform::setWindow(1, 1, 80, 25);
  console::outputToScreen();
  console::forgetReportFile();
  savedConstants = astro::constants;
  for (int code = 0; code < astro::almanacCapacity; ++code) savedAlmanac[code] = astro::almanac[code];
  savedLat = fix::CurLat;
  savedLong = fix::CurLong;
  captureCoreLines();
  startScreenCapture();
}

void MenuScreenTest::TearDown() {
  stopScreenCapture();
  console::outputToScreen();
  console::forgetReportFile();
  astro::constants = savedConstants;
  for (int code = 0; code < astro::almanacCapacity; ++code) astro::almanac[code] = savedAlmanac[code];
  fix::CurLat = savedLat;
  fix::CurLong = savedLong;
  ScriptedConsole::TearDown();
}

} // namespace testsupport
