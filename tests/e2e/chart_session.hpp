// Reaching the charts as a navigator does, and seeing them in the terminal.
#pragma once
#include <string>

#include "e2e/korvanix_run.hpp"

namespace e2e {

// The terminal shows a chart: block symbols where the text screen has none.
bool chartInTerminal(const Screen& screen);

// From the main menu: Visible Bodies for 50°N 0°E on 21/06/2026 at 23:00 UT, all stars
// or the navigational bodies, and Yes to the graphics.
testing::AssertionResult openSkyViewFromMenu(const TerminalSession& terminal, bool allStars);

} // namespace e2e
