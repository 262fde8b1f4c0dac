/*
 * Keeps the graphics driver's state: whether initGraph succeeded, whether the chart surface is
 * being shown, the last result code, and why a font file could not be read. initGraph must succeed
 * before setGraphMode does anything. setGraphMode, restoreCrtMode and endGraphicsVisit then move
 * the display through openChartDisplay, showTextInChartDisplay and closeChartDisplay. Result codes
 * wait in lastResult until graphResult reads and clears them, and graphErrorMsg turns a code into
 * a message, using the recorded font problem for the not-found cases.
 */
#include "platform/graphics_mode.hpp"

#include <malloc.h>

#include "platform/graph_fonts.hpp"
#include "platform/graphics_display.hpp"
#include "platform/graphics_surface.hpp"
#include "platform/graphics_text.hpp"
#include "platform/text_screen.hpp"

namespace platform {

namespace {
int lastResult = grOk;
// Empty unless the last font fault was FontFileResult::unreadable; graphErrorMsg then puts this
// reason where it would say "not found".
std::string fontProblem; // why a font file that is there could not be read
// Set only at the end of a fully successful initGraph; setGraphMode refuses to start graphics
// while it is false.
bool started = false;
// True from setGraphMode until restoreCrtMode or endGraphicsVisit.
bool graphicsOn = false;
// Setting a video mode blanks the text screen, as it does on the PC.
void blankTextScreen() {
  TextScreen& screen = textScreen();
  for (auto& row : screen.cells)
    for (Cell& cell : row) cell = Cell{};
  // The cursor goes back to the top-left of the text window.
  screen.column = screen.window.left;
  screen.row = screen.window.top;
}

} // namespace

void setGraphResult(int code) { lastResult = code; }

int graphResult() {
  // Reading resets the code, so a second call gives grOk unless something failed in between.
  const int result = lastResult;
  lastResult = grOk;
  return result;
}

void setFontFileFault(FontFileResult result, const std::string& problem, bool smallFile) {
  // A damaged or missing file clears any earlier problem text, so graphErrorMsg falls back to "not
  // found".
  fontProblem = result == FontFileResult::unreadable ? (problem.empty() ? "cannot be read" : problem) : "";
  // For example, a damaged SMALL.FNT gives grInvalidFont, and a missing GRAPH.FNT gives
  // grFileNotFound.
  if (result == FontFileResult::damaged) setGraphResult(smallFile ? grInvalidFont : grInvalidDriver);
  else setGraphResult(smallFile ? grFontNotFound : grFileNotFound);
}

std::string graphErrorMsg(int code) {
  const std::string missing = fontProblem.empty() ? "not found" : fontProblem;
  switch (code) {
  case grOk: return "No error";
  case grNoInitGraph: return "Graphics not started";
  case grNotDetected: return chartPresenterFailure();
  case grFileNotFound: return std::string("Graphics font file ") + graphFontFile + " " + missing;
  case grInvalidDriver: return std::string("Graphics font file ") + graphFontFile + " is damaged";
  case grFontNotFound: return std::string("Small font file ") + smallFontFile + " " + missing;
  case grInvalidFont: return std::string("Small font file ") + smallFontFile + " is damaged";
  default: return "Graphics error " + std::to_string(code);
  }
}

int getMaxMode() { return vgaHigh; }

void initGraph(int& driver, int& mode, std::string_view driverDirectory) {
  // Cleared first, so a failed second call also leaves setGraphMode refusing.
  started = false;
  driver = detectDriver;
  mode = 0;
  const std::string directory(driverDirectory);
  std::string problem;
  const FontFileResult read = readFontFile(directory + graphFontFile, &problem);
  if (read != FontFileResult::ok) {
    setFontFileFault(read, problem, false);
    return;
  }
  // The file read as ok but must have supplied both the chart and screen fonts; otherwise it
  // counts as damaged.
  if (!graphFonts[chartFontId].loaded || !graphFonts[screenFontId].loaded) {
    setGraphResult(grInvalidDriver);
    return;
  }
  // loadSmallFont later reads SMALL.FNT from this same directory.
  setFontDirectory(directory);
  if (!chooseChartPresenter()) {
    setGraphResult(grNotDetected);
    return;
  }
  driver = vgaDriver;
  mode = vgaHigh;
  started = true;
  setGraphResult(grOk);
  graphDefaults();
  clearDevice();
}

void setGraphMode(int) {
  if (!started) {
    setGraphResult(grNoInitGraph);
    return;
  }
  graphicsOn = true;
  openChartDisplay();
}

void restoreCrtMode() {
  // Outside graphics mode this does nothing, so a second call does not blank the text screen
  // again.
  if (!graphicsOn) return;
  graphicsOn = false;
  blankTextScreen();
  showTextInChartDisplay();
}

void endGraphicsVisit() {
  if (graphicsOn) blankTextScreen();
  graphicsOn = false;
  closeChartDisplay();
  // A visit's work tables and the presenter's frames are large and short-lived: their
  // memory goes back to the system so that visit after visit leaves the program as large
  // as it was.
  ::malloc_trim(0);
}

bool graphicsModeOn() { return graphicsOn; }

} // namespace platform
