/*
 * Draws and runs the sky view: a projection of the sky round the zenith, seen toward a chosen
 * azimuth, with azimuth rays and altitude circles, the bodies of either the full star catalogue or
 * the almanac, constellation labels, meteor radiants, figure outlines, the fix's sights and
 * planned marks. drawSkyView resets and refills the plotted-point lists in chartState in a fixed
 * order, and drawFigureLines and the identify functions read those lists, so they hold only what
 * the last drawing put on screen. skySettings carries zoom, naming and filters between draws; the
 * key handlers change it and call recomputeZenith whenever the altitude window moves. Every sky
 * position passes through projectSky, which drops points outside the chart area.
 */
#include "charts/sky_view.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "astro/almanac_constants.hpp"
#include "astro/angles.hpp"
#include "astro/catalogue_records.hpp"
#include "astro/sky_positions.hpp"
#include "charts/chart_graphics.hpp"
#include "charts/chart_loop.hpp"
#include "charts/world_map.hpp"
#include "console/angle_text.hpp"
#include "console/field_input.hpp"
#include "console/keyboard.hpp"
#include "console/output_stream.hpp"
#include "console/text_builders.hpp"
#include "fix/fix_state.hpp"
#include "platform/graphics_mode.hpp"
#include "platform/graphics_surface.hpp"
#include "platform/text_screen.hpp"
#include "platform/graphics_text.hpp"

namespace charts {

// Read by drawPlannedMarks, which circles each entry's body by its almanac code in either view.
PlannedMarks plannedMarks;

using namespace platform;

// The view's altitude window, naming, filter and star-limit state; resetSkySettings sets its
// defaults and the key handlers change it between draws.
SkySettings skySettings;

namespace {

// In the all-stars table the Sun is record sunCode, stored at index sunCode - 1; in the almanac
// table it is at index sunCode.
constexpr int sunCode = 1;
// Sun zenith distances in degrees: below 85 gives a day sky, below 96 twilight, otherwise night.
constexpr double sunDayZenith = 85, sunTwilightZenith = 96;
// Constellation numbers 0..87 have labels and genitives; 88 is the group F5 selects, and 89 and 90
// are drawn by plotBody as nebulae or clusters.
constexpr int lastConstellationLabel = 87;
constexpr int solarSystemGroup = 88;
constexpr int firstExtendedGroup = 89, secondExtendedGroup = 90;
constexpr int moonRadius = 17, sunRadius = 18;
// Sides in pixels of the square searched round the cross-hair: the wider one for any
// non-background pixel, the narrower one for a plotted point.
constexpr int identifySearchSide = 32, nearbySearchSide = 22;

// Default star limit: the catalogue's star count plus 10, never beyond the slots the position
// table holds.
int starRecordLimit() { return std::min(astro::constants.starCount + 10, astro::starSlotCount); }

// zenithY is the zenith's pixel row and can fall above the chart or inside it. With topAltitude 90
// it is 0, at the top edge; with topAltitude 180 and altitudeRange 180 it is chartHeight / 2.
// horizonRadius is 90 degrees of zenith distance in pixels.
void recomputeZenith() {
  SkySettings& s = skySettings;
  s.zenithY = (s.topAltitude - 90) * chartHeight / s.altitudeRange;
  s.horizonRadius = 90 * chartHeight / s.altitudeRange;
}

bool allStarsView() { return chartState.allStars; }

// The Sun's zenith distance in the table the view draws from.
double sunZenithDist() {
  return allStarsView() ? astro::starPositions[sunCode - 1].zenithDist : astro::bodyPositions[sunCode].zenithDist;
}

// fillSky is cleared at night, so drawSkyView then leaves the cleared chart unfilled.
void chooseBackground() {
  const ChartColours& c = ChartPalette;
  SkySettings& s = skySettings;
  const double z = sunZenithDist();
  s.fillSky = true;
  if (z < sunDayZenith) {
    s.skyBackground = c.skyDay;
  } else if (z < sunTwilightZenith) {
    s.skyBackground = c.skyTwilight;
  } else {
    s.skyBackground = c.skyNight;
    s.fillSky = false;
  }
}

// What the view needs of a body: its record's catalogue fields.
struct BodyFacts {
  int magnitude = 0, constellation = 0, note = 0;
  bool named = false;
  std::string name, greek;
};

// In the all-stars view record is 1-based into the star catalogue and every name check goes by its
// named flag; in the almanac view it indexes the almanac directly and every body counts as named.
BodyFacts factsOf(int record) {
  BodyFacts f;
  if (allStarsView()) {
    const astro::StarRecord& r = astro::stars[record - 1];
    f.magnitude = r.magnitude;
    f.constellation = r.constellation;
    f.note = r.note;
    f.named = r.named != 0;
    f.name = r.name;
    f.greek = r.greek;
  } else {
    const astro::AlmanacRecord& r = astro::almanac[record];
    f.magnitude = r.magnitude;
    f.constellation = r.constellation;
    f.note = r.note;
    f.named = true;
    f.name = r.name;
    f.greek = r.greek;
  }
  return f;
}

bool passesFilter(int constellation) {
  return !skySettings.oneConstellation || constellation == skySettings.chosenConstellation;
}

// nameMode below 10 names bodies whose magnitude field is below mode * 100, e.g. mode 2 names
// fields up to 199 and mode 0 only negative ones; 99 names all, 88 only named catalogue stars, and
// 100 none because it matches no rule.
bool namedOnChart(const BodyFacts& f) {
  const int mode = skySettings.nameMode;
  if (mode < 10 && f.magnitude < mode * 100) return true;
  if (mode == 99) return true;
  return allStarsView() && mode == 88 && f.named;
}

// plotBody's return is the pixel offset below the mark at which the name starts, so labels clear
// the larger discs and images.
void plotAndName(int record, double azimuth, double zenithDist) {
  const BodyFacts f = factsOf(record);
  if (!passesFilter(f.constellation)) return;
  int x = 0, y = 0;
  if (!projectSky(azimuth, zenithDist, x, y)) return;
  const int advance = plotBody(x, y, record, f.constellation, f.magnitude);
  if (!namedOnChart(f)) return;
  setColor(f.magnitude < 200 || !allStarsView() ? ChartPalette.bodyName : ChartPalette.faintName);
  outTextXY(x, y + advance, f.name);
}

// The all-stars loop stops at the Z-key star limit; the almanac loop starts at code 1 and skips
// bodies with no computed position.
void drawBodies() {
  if (allStarsView()) {
    const int last = std::min(skySettings.starLimit, astro::starSlotCount);
    for (int record = 1; record <= last; ++record) {
      const astro::StarPosition& p = astro::starPositions[record - 1];
      if (p.aboveHorizon != 0) plotAndName(record, p.azimuth, p.zenithDist);
    }
  } else {
    for (int code = 1; code < astro::bodyCodeCount; ++code) {
      const astro::BodyPosition& p = astro::bodyPositions[code];
      if (p.noPosition == 0 && p.aboveHorizon != 0) plotAndName(code, p.azimuth, p.zenithDist);
    }
  }
}

// Labels are skipped only when the single-constellation filter picks a labelled constellation; a
// chosen group above 87 leaves every label drawn. With point sources each label becomes a dot
// recorded for identifyDot, up to the list's capacity.
void drawConstellationLabels() {
  const SkySettings& s = skySettings;
  setTextJustify(centreText, topText);
  chartState.constellationDotCount = 0;
  for (int k = 0; k <= lastConstellationLabel; ++k) {
    const astro::SkyMark& mark = astro::constellationMarks[k];
    if (mark.aboveHorizon == 0) continue;
    if (s.oneConstellation && k != s.chosenConstellation && s.chosenConstellation <= lastConstellationLabel) continue;
    int x = 0, y = 0;
    if (!projectSky(mark.azimuth, mark.zenithDist, x, y)) continue;
    if (s.sizedStars) {
      setColor(ChartPalette.constellationName);
      outTextXY(x, y, astro::constellations[k].name);
    } else {
      putPixel(x, y, ChartPalette.constellationDot);
      ChartLoopState& state = chartState;
      if (state.constellationDotCount < constellationDotCapacity)
        state.constellationDots[state.constellationDotCount++] =
            PlottedPoint{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(k)};
    }
  }
  setTextJustify(leftText, topText);
}

// The radiant image is XOR-put 10 pixels up and left of the point; names follow unless naming is
// off (mode 100).
void drawMeteorRadiants() {
  setColor(ChartPalette.title);
  setTextJustify(leftText, topText);
  const int count = std::min(astro::constants.meteorCount, astro::meteorMarkCount);
  for (int i = 1; i <= count; ++i) {
    const astro::SkyMark& mark = astro::meteorMarks[i - 1];
    if (mark.aboveHorizon == 0) continue;
    int x = 0, y = 0;
    if (!projectSky(mark.azimuth, mark.zenithDist, x, y)) continue;
    putImage(x - 10, y - 10, images.radiant, PutMode::xorPut);
    if (skySettings.nameMode != 100) outTextXY(x + 2, y + 12, astro::meteors[i - 1].name);
  }
}

// The first plotted body with this record number, or -1.
int plottedIndexOf(int record) {
  for (int i = 0; i < chartState.plottedBodyCount; ++i)
    if (chartState.plottedBodies[i].number == record) return i;
  return -1;
}

// figureLines is a list of star record numbers drawn as a polyline; 0 or -1 lifts the pen, and so
// does a star not plotted in this drawing. A figure therefore breaks where a star is below the
// horizon or off the chart, and the lines need drawBodies to have run first.
void drawFigureLines() {
  setColor(ChartPalette.outline);
  const int wanted = skySettings.longOutlineList ? astro::constants.starLineCount : astro::constants.starLineShort;
  const int count = std::clamp(wanted, 0, astro::starLineCapacity);
  bool penDown = false;
  for (int entry = 1; entry <= count; ++entry) {
    const int star = astro::figureLines[entry - 1];
    const int i = star == 0 || star == -1 ? -1 : plottedIndexOf(star);
    if (i < 0) {
      penDown = false;
      continue;
    }
    const PlottedPoint& p = chartState.plottedBodies[i];
    if (penDown) lineTo(p.x, p.y);
    else moveTo(p.x, p.y);
    penDown = true;
  }
}

// Each mark gets a circle, a second circle when it is in the best three, and its rank written
// above and right of the mark.
void drawPlannedMarks() {
  const ChartColours& c = ChartPalette;
  setColor(c.highlight);
  setTextStyle(defaultFont, horizontalDirection, 1);
  setTextJustify(leftText, bottomText);
  for (int k = 0; k < plannedMarks.count; ++k) {
    const PlannedMark& m = plannedMarks.mark[k];
    const astro::BodyPosition& p = astro::bodyPositions[m.code];
    int x = 0, y = 0;
    if (p.noPosition != 0 || !projectSky(p.azimuth, p.zenithDist, x, y)) continue;
    circle(x, y, plannedMarkRadius);
    if (m.inBestThree) circle(x, y, bestThreeMarkRadius);
    outTextXY(x + bestThreeMarkRadius, y - bestThreeMarkRadius + 2, std::to_string(m.rank));
  }
  setTextJustify(leftText, topText);
}

// Sights are 1-based in fix::Sights; each is placed by its observed azimuth and altitude, and its
// observation number is kept for identifySight.
void drawSights() {
  ChartLoopState& state = chartState;
  state.plottedSightCount = 0;
  setColor(ChartPalette.sight);
  setTextStyle(defaultFont, horizontalDirection, 1);
  setTextJustify(centreText, middleText);
  const int count = std::min<int>(fix::sightCount, fix::maxSights);
  for (int n = 1; n <= count; ++n) {
    const fix::Sight& sight = fix::Sights[n];
    int x = 0, y = 0;
    // Observed altitude Ho becomes zenith distance 90 - Ho.
    if (!projectSky(sight.Zn, 90 - sight.Ho, x, y)) continue;
    outTextXY(x, y, "*");
    if (state.plottedSightCount < plottedSightCapacity)
      state.plottedSights[state.plottedSightCount++] =
          PlottedPoint{static_cast<int16_t>(x), static_cast<int16_t>(y), sight.obsNo};
  }
  setTextJustify(leftText, topText);
}

// Azimuth rays fan out from the zenith across the visible span; altitude circles are arcs round
// the zenith, both labelled in degrees.
void drawGrid() {
  const SkySettings& s = skySettings;
  SharedChartSettings& shared = chartSettings;
  const int zx = shared.zenithX;
  const int zy = rounded(s.zenithY);
  int span = 180;
  // span is the azimuth range visible: 360 with the zenith inside the chart, 180 with it on the
  // top edge. With the zenith above the chart it is twice the angle half the chart width subtends
  // from it: zenithX 320, zenithY -320 and aspect 1 give 2 * atan(1) = 90.
  if (s.zenithY > 0) span = 360;
  else if (s.zenithY < 0) span = rounded(astro::degrees(2 * std::atan(zx / (-s.zenithY * aspect))));
  int a = 1;
  // The ray step grows with the span: a span of 90 gives a = 10 and n = 9 rays, at -40..40 degrees
  // from the view azimuth.
  if (span > 200) a = 45;
  else if (span > 90) a = 20;
  else if (span > 40) a = 10;
  else if (span > 17) a = 5;
  else if (span > 8) a = 2;
  const int n = rounded(static_cast<double>(span) / a);
  shared.azimuthStep = a;

  // Azimuth labels sit on a circle about two thirds of the way down the visible altitude range.
  const double labelRadius =
      s.zenithY <= 0 ? std::round((90 - s.topAltitude + 2.0 * s.altitudeRange / 3) * chartHeight / s.altitudeRange)
                     : std::round((2.0 * (s.altitudeRange - s.topAltitude) / 3 + 60) * chartHeight / s.altitudeRange);
  setTextStyle(defaultFont, horizontalDirection, 1);
  setTextJustify(leftText, topText);
  for (int i = -(n / 2); i <= n / 2; ++i) {
    const double phi = astro::radians(a * i);
    setColor(ChartPalette.grid);
    line(zx, zy, zx + rounded(s.horizonRadius * aspect * std::sin(phi)), rounded(s.zenithY + s.horizonRadius * std::cos(phi)));
    setColor(ChartPalette.gridLabelSecond);
    const int label = rounded(astro::mod360(a * i + shared.viewAzimuth));
    outTextXY(zx + rounded(labelRadius * aspect * std::sin(phi)), rounded(s.zenithY + labelRadius * std::cos(phi)),
              console::integerText(label, 3));
  }

  // Arc angles run counter-clockwise from east with y down, so 270 points straight down: a span of
  // 180 draws the lower half only, and narrower spans draw 270 plus or minus span / 2, kept inside
  // 180..360.
  int start = 0, end = 360;
  if (span == 180) start = 180;
  else if (span != 360) start = std::max(180, 270 - span / 2), end = std::min(360, 270 + span / 2);
  int b = 1;
  if (s.altitudeRange > 65) b = 30;
  else if (s.altitudeRange > 28) b = 10;
  else if (s.altitudeRange > 11) b = 5;
  else if (s.altitudeRange > 5) b = 2;
  // Circles start two steps below the bottom altitude; with the zenith in view the last step stops
  // short of 90, which would be a zero-radius circle.
  const int first = std::max(0, (s.topAltitude - s.altitudeRange) / b - 2);
  const int last = s.topAltitude >= 90 ? 90 / b - 1 : s.topAltitude / b;
  // Altitude labels are placed between rays, 2.5 or 1.5 ray steps left of straight down.
  const double psi = astro::radians(n > 8 ? a * 2.5 : a * 1.5);
  for (int i = first; i <= last; ++i) {
    // Circle i marks altitude b * i, so its radius is its zenith distance in pixels.
    const double r = (90 - b * i) * chartHeight / s.altitudeRange;
    setColor(ChartPalette.grid);
    ellipse(zx, zy, start, end, rounded(r * aspect), rounded(r));
    setColor(ChartPalette.gridLabelFirst);
    outTextXY(zx - rounded(r * aspect * std::sin(psi)), rounded(s.zenithY + r * std::cos(psi)), console::integerText(b * i, 2));
  }
}

void drawTitleBar() {
  writeTitle(chartPlaceText() + " at " + console::dayTimeText(astro::chartInstant, 3) + " UT on " +
             console::dayDateText(astro::chartInstant));
}

// Only an exact pixel match counts; callers widen the search with spiralSearch.
template <std::size_t N> int pointAt(const PlottedPoint (&points)[N], int count, int x, int y) {
  for (int i = 0; i < count; ++i)
    if (points[i].x == x && points[i].y == y) return i;
  return -1;
}

// Returns to the chart area and the small font that bodies are named in after a panel has been
// drawn.
void restoreChartText() {
  selectArea(chartArea);
  setTextStyle(smallFont, horizontalDirection, 4);
  setTextJustify(leftText, topText);
}

void designationBoxFor(const BodyFacts& f) {
  // Groups above 87 have no genitive, so they get no designation box.
  if (f.constellation > lastConstellationLabel) return;
  openPanel(designationBox);
  setColor(ChartPalette.bodyName);
  outTextXY(3, 3, f.name);
  setColor(ChartPalette.note);
  outTextXY(3, 13, f.greek + astro::constellations[f.constellation].genitive);
  restoreChartText();
}

void noteBoxFor(const BodyFacts& f) {
  openPanel(noteBox);
  setColor(ChartPalette.bodyName);
  outTextXY(3, 3, f.name);
  setColor(ChartPalette.note);
  // A note index outside the notepad, or a line index past the note lines, is skipped rather than
  // read.
  if (f.note >= 0 && f.note < astro::notepadCapacity)
    for (int line = 0; line < 3; ++line) {
      const int k = astro::noteIndex[f.note].lines[line];
      if (k < astro::noteCapacity) outTextXY(3, 13 + 10 * line, astro::noteLines[k]);
    }
  restoreChartText();
}

bool identifyBody(int& x, int& y) {
  const ChartLoopState& state = chartState;
  int i = pointAt(state.plottedBodies, state.plottedBodyCount, x, y);
  // Only sized stars are searched for nearby; the second lookup uses x and y as spiralSearch
  // leaves them.
  if (i < 0 && skySettings.sizedStars &&
      spiralSearch(x, y, nearbySearchSide,
                   [&](int px, int py) { return pointAt(state.plottedBodies, state.plottedBodyCount, px, py) >= 0; }))
    i = pointAt(state.plottedBodies, state.plottedBodyCount, x, y);
  if (i < 0) return false;
  const BodyFacts f = factsOf(state.plottedBodies[i].number);
  setColor(ChartPalette.bodyName);
  outTextXY(x, y, f.name);
  // Unnamed catalogue stars get their name written but no designation box.
  if (!allStarsView() || f.named) designationBoxFor(f);
  if (f.note != 0) noteBoxFor(f);
  return true;
}

bool identifyDot(int x, int y) {
  const int i = pointAt(chartState.constellationDots, chartState.constellationDotCount, x, y);
  if (i < 0) return false;
  setColor(ChartPalette.constellationName);
  outTextXY(x, y, astro::constellations[chartState.constellationDots[i].number].name);
  return true;
}

// Finds the plotted star nearest the cross-hair, then the first sight with its observation number,
// and writes that sight's body name and time below the point.
bool identifySight(int& x, int& y) {
  const ChartLoopState& state = chartState;
  auto at = [&](int px, int py) { return pointAt(state.plottedSights, state.plottedSightCount, px, py); };
  if (at(x, y) < 0 && !spiralSearch(x, y, nearbySearchSide, [&](int px, int py) { return at(px, py) >= 0; }))
    return false;
  const int obsNo = state.plottedSights[at(x, y)].number;
  for (int n = 1; n <= std::min<int>(fix::sightCount, fix::maxSights); ++n) {
    const fix::Sight& sight = fix::Sights[n];
    if (sight.obsNo != obsNo) continue;
    setColor(ChartPalette.title);
    outTextXY(x, y + 4, sight.bodyName);
    outTextXY(x, y + 12, console::timestr(sight.obsTime, 0));
    break;
  }
  return true;
}

int centreAltitude() { return skySettings.topAltitude - skySettings.altitudeRange / 2; }

// Doubles the range up to 180 degrees while keeping the centre altitude, then clamps the top. From
// top 90 and range 90 the centre is 45, the range becomes 180 and the top 135, which is below the
// range, so it becomes 180: the whole sky from horizon to horizon.
void widenSky() {
  SkySettings& s = skySettings;
  const int c = centreAltitude();
  s.altitudeRange = 2 * std::min(s.altitudeRange, 90);
  s.topAltitude = c + s.altitudeRange / 2;
  if (s.topAltitude >= 180) s.topAltitude = 180;
  else if (s.topAltitude < s.altitudeRange) s.topAltitude = s.altitudeRange;
  else if (c > 90) s.topAltitude = s.altitudeRange / 2 + 90;
  recomputeZenith();
}

// Halves the range only while it is above twice skyScaleLimit, keeping the centre: top 90 and
// range 90 give centre 45, range 45 and top 67 by integer division.
void narrowSky() {
  SkySettings& s = skySettings;
  const int c = centreAltitude();
  if (s.altitudeRange > 2 * skyScaleLimit) s.altitudeRange /= 2;
  s.topAltitude = c + s.altitudeRange / 2;
  recomputeZenith();
}

// Moves the window up by half its range, never beyond a centre altitude of 90.
void raiseSky() {
  SkySettings& s = skySettings;
  s.topAltitude = std::min(s.topAltitude + s.altitudeRange / 2, 180);
  if (s.topAltitude - s.altitudeRange / 2 > 90) s.topAltitude = s.altitudeRange / 2 + 90;
  recomputeZenith();
}

// Moves the window down by half its range, never below the horizon at its lower edge.
void lowerSky() {
  SkySettings& s = skySettings;
  s.topAltitude = std::max(s.topAltitude - s.altitudeRange / 2, s.altitudeRange);
  recomputeZenith();
}

// Reads the key after Z: 1 Q 2 W 3 E 4 5 pick starLimits entries 0..7, matched in either case; any
// other key restores the full record limit.
void limitStars() {
  const uint8_t key = console::readKey();
  static const char order[] = {'1', 'Q', '2', 'W', '3', 'E', '4', '5'};
  const char upper = key >= 'a' && key <= 'z' ? static_cast<char>(key - 'a' + 'A') : static_cast<char>(key);
  for (int i = 0; i < 8; ++i)
    if (order[i] == upper) {
      skySettings.starLimit = astro::constants.starLimits[i];
      return;
    }
  skySettings.starLimit = starRecordLimit();
}

// Each text takes four characters, so the status row keeps its width.
std::string namingText() {
  switch (skySettings.nameMode) {
  case 99: return "All ";
  case 88: return "Name";
  case 100: return "None";
  default: return std::to_string(skySettings.nameMode) + "   ";
  }
}

} // namespace

// Shared settings reset first; the defaults show zenith to horizon with no names, filters or
// outlines, and the sky colour is chosen from the Sun's current height.
void resetSkySettings() {
  resetSharedChartSettings();
  SkySettings& s = skySettings;
  s.topAltitude = 90;
  s.altitudeRange = 90;
  recomputeZenith();
  s.nameMode = 100;
  s.constNamesOn = false;
  s.oneConstellation = false;
  s.chosenConstellation = 0;
  s.outlinesOn = false;
  s.longOutlineList = false;
  s.sizedStars = true;
  s.starLimit = starRecordLimit();
  chooseBackground();
}

// The view azimuth points down the chart from the zenith, and azimuths to the right of it plot to
// the right. x and y are written only when the point falls strictly inside the chart area.
bool projectSky(double azimuth, double zenithDist, int& x, int& y) {
  const SkySettings& s = skySettings;
  const double theta = astro::radians(azimuth - chartSettings.viewAzimuth);
  // rho is zenith distance in pixels: with range 90 and top 90, a body 45 degrees from the zenith
  // toward the view azimuth lands at y = chartHeight / 2.
  const double rho = chartHeight * zenithDist / s.altitudeRange;
  const double py = s.zenithY + rho * std::cos(theta);
  const double px = chartSettings.zenithX + rho * aspect * std::sin(theta);
  if (!(px > 0 && px < chartWidth && py > 0 && py < chartHeight)) return false;
  x = rounded(px);
  y = rounded(py);
  return true;
}

// Phase class 0 draws an outline and 5 a full disc. Class 4 uses one of eight gibbous images.
// Classes 1 to 3 fill a half disc facing the lit limb, and classes 1 and 2 then paint over part of
// it with a background wedge.
void drawMoon(int x, int y, double moonAzimuth) {
  const ChartColours& c = ChartPalette;
  setColor(c.moonLit);
  setFillStyle(solidFill, c.moonLit);
  const int phase = astro::moonPhaseClass;
  if (phase == 0) {
    circle(x, y, moonRadius);
    return;
  }
  if (phase == 5) {
    fillEllipse(x, y, moonRadius, moonRadius);
    return;
  }
  // h is the lit limb's direction in whole degrees on the chart, relative to the view azimuth.
  const int h = rounded(astro::mod360(90 + (moonAzimuth - chartSettings.viewAzimuth) - astro::moonLimbAngle)) % 360;
  if (phase == 4) {
    // Rounds h to the nearest 45 degrees: h 350 gives 372 / 45 = 8, which wraps to image 0.
    const int image = ((h + 22) / 45) % 8;
    putImage(x - 18, y - 18, images.gibbousMoon[image], PutMode::orPut);
    return;
  }
  // The lit half spans 180 degrees centred on h.
  pieSlice(x, y, (h + 270) % 360, (h + 90) % 360, moonRadius);
  if (phase == 3) return;
  // The covering wedge's centre is moved d pixels away from the lit side; phase 1 uses offset 7,
  // radius 18 and a half-angle of 68, phase 2 offset 15, radius 23 and 49.
  const int d = phase == 1 ? 7 : 15;
  const int radius = phase == 1 ? 18 : 23;
  const int spread = phase == 1 ? 68 : 49;
  const double hr = astro::radians(h);
  setColor(skySettings.skyBackground);
  setFillStyle(solidFill, skySettings.skyBackground);
  pieSlice(x - rounded(d * std::cos(hr)), y + rounded(std::sin(hr) * d), (h + 360 - spread) % 360, (h + spread) % 360,
           radius);
}

// Records the point before drawing, so bodies drawn as single pixels stay identifiable. m is the
// magnitude field, and it chooses the mark; the return value is the pixel offset below the mark
// where plotAndName writes the name.
int plotBody(int x, int y, int record, int constellation, int m) {
  ChartLoopState& state = chartState;
  if (state.plottedBodyCount < plottedBodyCapacity)
    state.plottedBodies[state.plottedBodyCount++] =
        PlottedPoint{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(record)};
  const ChartColours& c = ChartPalette;
  if (!skySettings.sizedStars) {
    putPixel(x, y, c.star);
    return 0;
  }
  auto image = [](int left, int top, const GraphImage& picture) { putImage(left, top, picture, PutMode::orPut); };
  // Groups 89 and 90 get a nebula image below 70, a cluster image below 200, otherwise a pixel.
  if (constellation == firstExtendedGroup || constellation == secondExtendedGroup) {
    if (m < 70) {
      image(x - 15, y - 15, images.nebula);
      return 17;
    }
    if (m < 200) {
      image(x - 4, y - 4, images.cluster);
      return 4;
    }
    putPixel(x, y, c.star);
    return 0;
  }
  if (m >= 351 && m <= 400) {
    image(x, y, images.twoPixel);
    return 0;
  }
  if (m >= 301 && m <= 350) {
    image(x, y, images.starDisc[0]);
    return 0;
  }
  // Each band is 100 wide: m 150 fails radius 2 (201..300) and matches radius 3 (101..200), so
  // starDisc[2] is put 3 pixels up and left.
  for (int radius = 2; radius <= 5; ++radius) {
    // 201..300 radius 2, 101..200 radius 3, 1..100 radius 4, -800..0 radius 5
    const int low = radius == 5 ? -800 : 1 + 100 * (4 - radius);
    const int high = radius == 5 ? 0 : 100 * (5 - radius);
    if (m >= low && m <= high) {
      image(x - radius, y - radius, images.starDisc[radius - 1]);
      return radius;
    }
  }
  // Fields from -3000 to -2000 draw the Sun as a filled disc widened by aspect; -1999 to -801 draw
  // the Moon; anything outside every band is a single pixel.
  if (m >= -3000 && m <= -2000) {
    setColor(c.sun);
    setFillStyle(solidFill, c.sun);
    fillEllipse(x, y, rounded(sunRadius * aspect), sunRadius);
    return sunRadius;
  }
  if (m >= -1999 && m <= -801) {
    // The Moon's azimuth comes from whichever table the view draws from, by the same record index.
    const double azimuth = allStarsView() ? astro::starPositions[record - 1].azimuth : astro::bodyPositions[record].azimuth;
    drawMoon(x, y, azimuth);
    return 15;
  }
  putPixel(x, y, c.star);
  return 0;
}

// Draws the whole view from skySettings; the plotted lists are rebuilt as it draws, and identify
// and figure lines use them afterwards.
void drawSkyView() {
  const ChartColours& c = ChartPalette;
  SkySettings& s = skySettings;
  selectArea(statusPanel);
  clearViewPort();
  selectArea(chartArea);
  clearViewPort();
  setTextStyle(defaultFont, horizontalDirection, 1);
  setTextJustify(leftText, topText);
  setFillStyle(solidFill, s.skyBackground);
  setColor(c.frame);
  if (s.fillSky && colourDisplay) {
    // The horizon disc is filled when the view is wide or reaches near the horizon; otherwise the
    // sky fill covers the whole chart area.
    if (s.altitudeRange > 45 || (s.altitudeRange > 25 && s.topAltitude - s.altitudeRange < 20))
      fillEllipse(chartSettings.zenithX, rounded(s.zenithY), rounded(s.horizonRadius * aspect), rounded(s.horizonRadius));
    else
      bar(0, 0, chartWidth, static_cast<int>(chartHeight));
  }
  setColor(c.frame);
  rectangle(0, 0, chartWidth, static_cast<int>(chartHeight));
  if (chartSettings.gridOn) drawGrid();

  setTextStyle(smallFont, horizontalDirection, 4);
  setTextJustify(leftText, topText);
  // Must be reset before drawBodies, since drawFigureLines and identifyBody read only this
  // drawing's bodies.
  chartState.plottedBodyCount = 0;
  drawBodies();
  if (s.constNamesOn) drawConstellationLabels();
  drawMeteorRadiants();
  if (s.outlinesOn) drawFigureLines();
  if (astro::fixAvailable) drawSights();
  drawPlannedMarks();
  drawTitleBar();
  selectArea(chartArea);
  // Keys pressed while the chart was drawing are discarded.
  console::flushKeys();
}

// The first row shows the view azimuth, the altitude window from bottom to top, and the ray step,
// with values in their own colour on colour displays; the lower rows label the keys and show which
// toggles are on.
void skyStatus() {
  const ChartColours& c = ChartPalette;
  const SkySettings& s = skySettings;
  const SharedChartSettings& shared = chartSettings;
  openPanel(statusPanel);
  const std::pair<std::string, bool> pieces[] = {
      {" Azimuth : ", false},
      {console::integerText(shared.viewAzimuth, 3), true},
      {"  Altitude : ", false},
      {console::integerText(s.topAltitude - s.altitudeRange, 3), true},
      {" - ", false},
      {console::integerText(s.topAltitude, 3), true},
      {"  Rot : " + console::integerText(shared.azimuthStep, 3) + "   Named   C", false},
  };
  int x = 0;
  for (const auto& [text, value] : pieces) {
    setColor(value && colourDisplay ? c.statusValue : c.statusLabel);
    outTextXY(x, 3, text);
    x += textWidth(text);
  }
  setColor(c.statusLabel);
  outTextXY(0, 16, " A/S   L/R U/D Spc  F1    Esc   .          G      0..9Q-  F4   F6");
  outTextXY(0, 27,
            " Size  Rot Alt Go   Help  Exit  ?          " + std::string(shared.gridOn ? "Grid" : "    ") + "   " +
                namingText() + "    " + (s.constNamesOn ? "Cons" : "    ") + " " +
                (s.oneConstellation ? astro::constellations[s.chosenConstellation].abbrev : std::string("   ")));
}

// Shared chart keys are tried first; a key neither handles returns false.
bool skyKey(uint8_t key) {
  if (sharedChartKey(key)) return true;
  SkySettings& s = skySettings;
  switch (key) {
  case console::keyUp: raiseSky(); return true;
  case console::keyDown: lowerSky(); return true;
  case 'S': case 's': widenSky(); return true;
  case 'A': case 'a': narrowSky(); return true;
  case '0': case '1': case '2': case '3': case '4': s.nameMode = key - '0'; return true;
  case '5': case '6': case '7': case '8': case '9': s.nameMode = 99; return true;
  case '-': s.nameMode = 100; return true;
  case 'Q': case 'q':
    // Q toggles between naming off and named stars in the all-stars view, and between naming off
    // and all bodies in the almanac view.
    if (allStarsView()) s.nameMode = s.nameMode == 88 ? 100 : 88;
    else s.nameMode = s.nameMode == 99 ? 100 : 99;
    return true;
  case 'X': case 'x': s.sizedStars = !s.sizedStars; return true;
  case 'I': case 'i':
    if (allStarsView()) s.outlinesOn = !s.outlinesOn;
    return true;
  case 'J': case 'j': s.longOutlineList = !s.longOutlineList; return true;
  case 'Z': case 'z':
    if (allStarsView()) limitStars();
    return true;
  case console::keyF4: s.constNamesOn = !s.constNamesOn; return true;
  // F5 toggles the filter to group 88 only and clears it when that group was already chosen.
  case console::keyF5:
    if (s.chosenConstellation == solarSystemGroup) {
      s.oneConstellation = false;
      s.chosenConstellation = 0;
    } else {
      s.oneConstellation = true;
      s.chosenConstellation = solarSystemGroup;
    }
    return true;
  case console::keyF6: chooseConstellation(); return true;
  default: return false;
  }
}

// Lists numbers 1..93 in text mode, five abbreviations to a line for 1..85, then full names for
// 89..93, and reads a choice from 0 to 94.
void chooseConstellation() {
  SkySettings& s = skySettings;
  // With a filter already on, F6 just clears it without showing the list.
  if (s.oneConstellation) {
    s.oneConstellation = false;
    return;
  }
  restoreCrtMode();
  auto entry = [](int n) { return "   " + console::integerText(n, 3) + " : "; };
  std::string line;
  for (int n = 1; n <= 85; ++n) {
    line += entry(n) + astro::constellations[n - 1].abbrev;
    if (n % 5 == 0) {
      console::putLine(line);
      line.clear();
    }
  }
  for (int n = 86; n <= 88; ++n) line += entry(n) + astro::constellations[n - 1].abbrev;
  console::putLine(line);
  for (int n = 89; n <= 93; ++n) console::putLine(entry(n) + astro::constellations[n - 1].name);
  const int chosen = console::enterInteger("Constellation number", "0 to exit  94 to blank sky", 0, 94);
  if (chosen != 0) {
    s.oneConstellation = true;
    // Numbers are shown 1-based and stored 0-based, so list entry 89 selects group 88.
    s.chosenConstellation = chosen - 1;
  }
  backToChart();
}

// Finds the nearest non-background pixel. On colour displays its colour decides whether a body,
// constellation dot or sight is looked up; on monochrome each lookup is tried in turn until one
// succeeds.
void skyIdentify(int& x, int& y) {
  const int background = skySettings.skyBackground;
  int colour = -1;
  if (!spiralSearch(x, y, identifySearchSide, [&](int px, int py) {
        const int pixel = getPixel(px, py);
        if (pixel == background) return false;
        colour = pixel;
        return true;
      }))
    return;
  const ChartColours& c = ChartPalette;
  if (colourDisplay) {
    if (colour == c.star) identifyBody(x, y);
    else if (colour == c.constellationDot) identifyDot(x, y);
    else if (colour == c.sight) identifySight(x, y);
    return;
  }
  if (!identifyBody(x, y) && !identifyDot(x, y)) identifySight(x, y);
}

void skyHelp() {
  static const char* const common[] = {
      " Esc    Exit",
      " SpaceBar  Redraw screen",
      " Left/Right   Rotate  Azimuth settings",
      " Up/Down   Dec/Inc Altitude setting",
      " A/S    Dec/Inc Altitude range",
      " K/L    Dec/Inc rotation speed",
      " G   To remove Grid",
      " Q   Name all bodies which have names",
      " 0..4   Name all bodies down to that magnitude",
      " 5..9   Name everything",
      " -   Remove all names",
      // Two short lines share a row: the all-stars page must fit 25 rows.
      " F1     This help                        F10    Save the chart as a picture",
      " F4     Add names of Constellations",
      " F5     Only view the Solar System",
      " F6     To view a single Constellation",
      " Home   To reset initial settings",
  };
  static const char* const outlines[] = {
      " I      To add constellation outlines",
      " J      to change constellation outline resolution",
  };
  static const char* const rest[] = {
      " M   To show World Map",
      " X   To change display to point sources",
      " Zn     To display only stars down to a certain magnitude",
      "     where n = 1  Q  2  W  3  E  4  5  other",
      "      mag = 1 1.5 2 2.5 3 3.5 4  5  all",
      " .   To use cross-hair - then use cursor keys and ? or Enter",
      "     Press SpaceBar when finished   S/F to change cursor speed",
  };
  // The page opens with an empty line where there is room for it.
  const bool withOutlines = allStarsView();
  const std::size_t lines = std::size(common) + (withOutlines ? std::size(outlines) : 0) + std::size(rest);
  // A blank first line is added only when the page is shorter than the screen.
  if (lines < static_cast<std::size_t>(platform::screenRows)) console::putLine();
  for (const char* line : common) console::putLine(line);
  if (withOutlines)
    for (const char* line : outlines) console::putLine(line);
  // The last line ends without a line feed so that the page does not scroll.
  for (const char* line : rest) {
    if (line == rest[std::size(rest) - 1]) console::put(line);
    else console::putLine(line);
  }
}

} // namespace charts
