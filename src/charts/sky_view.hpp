// The sky view: the sky above the chart's place at its instant, as the observer sees it.
#pragma once
#include <cstdint>

namespace charts {

void resetSkySettings();
void drawSkyView();
void skyStatus();
// Runs one key of the sky view's table; false when the key is not in it.
bool skyKey(uint8_t key);
// Cross-hair identification at (x, y), which may move to what was found.
void skyIdentify(int& x, int& y);
void skyHelp();

} // namespace charts
