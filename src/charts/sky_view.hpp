// The sky view: the sky above the chart's place at its instant, as the observer sees it.
// The zenith stands at a fixed point, altitude falls off linearly with the distance from
// it and azimuth turns about it.
#pragma once
#include <cstdint>

namespace charts {

// The sky view's own settings (the rotation, its step, the grid and the zenith's x are
// shared with the world map); reset at every visit and by Home.
struct SkySettings {
  int topAltitude = 90;   // altitude at the top edge on the centre line, 0 to 180
  int altitudeRange = 90; // altitudes shown from the top edge to the bottom edge
  double zenithY = 0;     // screen y of the zenith, negative above the chart
  double horizonRadius = 0;
  int nameMode = 100; // 0..4 magnitude limit, 88 named stars, 99 all, 100 none
  bool constNamesOn = false;
  bool oneConstellation = false;
  int chosenConstellation = 0;
  bool outlinesOn = false, longOutlineList = false;
  bool sizedStars = true;
  int starLimit = 0; // catalogue records drawn, from record 1
  int skyBackground = 0;
  bool fillSky = false;
};

extern SkySettings skySettings;

// Bodies the sight planner marks: a circle of the highlight colour around each and its rank
// beside it, a second circle around the best three.
struct PlannedMark {
  uint8_t code = 0; // body code in the navigational table
  int rank = 0;
  bool inBestThree = false;
};
struct PlannedMarks {
  int count = 0;
  PlannedMark mark[5];
};
extern PlannedMarks plannedMarks;
constexpr int plannedMarkRadius = 7, bestThreeMarkRadius = 10;

void resetSkySettings();
// Screen x and y of an azimuth and zenith distance (degrees); false when off the chart.
bool projectSky(double azimuth, double zenithDist, int& x, int& y);
void drawSkyView();
// The Moon at (x, y) for the current phase class and limb angle.
void drawMoon(int x, int y, double moonAzimuth);
// One body at (x, y) by its constellation code and magnitude (hundredths), listed in
// the plotted bodies; returns how far below it the name goes.
int plotBody(int x, int y, int record, int constellation, int magnitude);
void skyStatus();
// Runs one key of the sky view's table; false when the key is not in it.
bool skyKey(uint8_t key);
// Cross-hair identification at (x, y), which may move to what was found.
void skyIdentify(int& x, int& y);
void skyHelp();
// F6: the constellation list and the choice of one to view alone.
void chooseConstellation();

} // namespace charts
