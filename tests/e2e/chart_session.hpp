// Reaching the charts as a navigator does, and seeing them in the terminal.
#pragma once
#include <string>

#include "e2e/korvanix_run.hpp"
#include "e2e/x_display.hpp"

namespace e2e {

// The picture F10 saved at `path`, once it is written whole.
testing::AssertionResult savedPicture(const std::string& path, RgbPicture& picture);

// The terminal shows a chart: block symbols where the text screen has none.
bool chartInTerminal(const Screen& screen);

// From the main menu: Visible Bodies for 50°N 0°E on 21/06/2026 at 23:00 UT, all stars
// or the navigational bodies, and Yes to the graphics.
testing::AssertionResult openSkyViewFromMenu(const TerminalSession& terminal, bool allStars);

// The place (degrees, north and east positive) and instant (UT) the sky is asked for.
struct SkyQuery {
  double latitude = 50, longitude = 0;
  int day = 21, month = 6, year = 2026, hour = 23, minute = 0;
};
testing::AssertionResult openSkyViewFromMenu(const TerminalSession& terminal, bool allStars, const SkyQuery& query);

// The program started in its terminal, from the menu to that sky view drawn with symbols
// there (20 s allowed for the drawing).
testing::AssertionResult startWithSkyViewInTerminal(KorvanixRun& run, const Launch& launch, bool allStars,
                                                    const SkyQuery& query = SkyQuery{});

// The sky view as its keys leave it: the azimuth up its centre line, the altitude at its
// top edge and the altitudes it spans.
struct View {
  const char* name;
  double viewAzimuth, topAltitude, altitudeRange;
};
constexpr int skyChartTop = 17;        // the chart area starts below the title bar
constexpr double skyChartHeight = 420; // pixels

// Where the sky view puts an altitude and azimuth (degrees), in picture pixels; false
// off the chart.
bool projectSky(const View& view, double altitude, double azimuth, double& x, double& y);

} // namespace e2e
