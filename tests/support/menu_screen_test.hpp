// A fixture for the menu-driven fix commands: an 80 by 25 screen captured at each key
// wait, output to the screen, and the catalogue, DR place and time zone the tests change
// put back afterwards.
#pragma once
#include "astro/almanac_constants.hpp"
#include "astro/catalogue_records.hpp"
#include "support/scripted_console.hpp"

namespace testsupport {

class MenuScreenTest : public ScriptedConsole {
protected:
  void SetUp() override;
  void TearDown() override;

private:
  astro::AlmanacConstants savedConstants;
  astro::AlmanacRecord savedAlmanac[astro::almanacCapacity];
  double savedLat = 0, savedLong = 0;
};

} // namespace testsupport
