// Starting the graphics and switching between the text screen and the chart surface.
// The "driver" is our own: the chart surface, its font files, and a presenter that
// shows it (a window, the terminal's pixels or its symbols; see graphics_display).
#pragma once
#include <string>
#include <string_view>

#include "platform/graph_fonts.hpp"

namespace platform {

enum GraphResultCode {
  grOk = 0,
  grNoInitGraph = -1,
  grNotDetected = -2,
  grFileNotFound = -3,
  grInvalidDriver = -4,
  grFontNotFound = -8,
  grInvalidFont = -13,
};

constexpr int detectDriver = 0;
constexpr int vgaDriver = 9;
constexpr int vgaHigh = 2; // 640 x 480, 16 colours

// Reads the chart fonts from `driverDirectory` (ending in '/', or empty for the current
// directory) and chooses the presenter. `driver` and `mode` come back as the VGA high
// mode when it worked; graphResult() tells what went wrong otherwise.
void initGraph(int& driver, int& mode, std::string_view driverDirectory);
int graphResult(); // the last result, which reads as grOk afterwards
void setGraphResult(int code);
// The graph result for a font file that was not read (SMALL.FNT when `smallFile`, else
// GRAPH.FNT); `problem` says why one that is there could not be read ("is a directory").
void setFontFileFault(FontFileResult result, const std::string& problem, bool smallFile);
std::string graphErrorMsg(int code);
int getMaxMode();

// The chart surface is shown from here on (a window opens if that is the presenter).
void setGraphMode(int mode);
// The text screen is shown again; a chart window stays open and shows it too.
void restoreCrtMode();
// The chart visit is over: a window closes and the terminal shows the text screen.
void endGraphicsVisit();
bool graphicsModeOn();

} // namespace platform
