// Where the chart surface is shown: a window of its own, the terminal's pixels (sixel,
// kitty or iTerm2 images) or the terminal's symbols, chosen by KORVANIX_GRAPHICS (auto,
// window, terminal or none). The keyboard presents the display before it waits for a
// key, and takes the keys typed in a chart window.
#pragma once
#include <string>

namespace platform {

enum class ChartPresenter { none, window, terminalPixels, terminalSymbols, substitute };

// Chooses the presenter once at start. False when charts cannot be shown at all
// (chartPresenterFailure() says why). A presenter asked for that cannot be had falls
// back as "auto" would, with a notice for the navigator.
bool chooseChartPresenter();
ChartPresenter chartPresenter();
std::string chartPresenterFailure();
// A one-line notice about the presenter for the navigator, given once; empty when none.
std::string takeGraphicsNotice();

// Tests show the chart surface to this function instead of a presenter (nullptr: off).
using SurfacePresenter = void (*)();
void setSurfacePresenter(SurfacePresenter presenter);

void openChartDisplay();       // graphics mode begins
void showTextInChartDisplay(); // text mode inside a chart visit (a help screen)
void closeChartDisplay();      // the visit ends

// Shows what the program has drawn: the chart surface in graphics mode, else the text
// screen (in the terminal, and in a chart window while one is open).
void presentDisplay();

bool chartWindowOpen();
// Handles the window's events; the keys typed in it join the key buffer.
void pollChartWindow();
// The chart window was lost during this visit (destroyed by another program, its display
// gone): the visit is to end, and the charts are drawn in the terminal from then on.
bool chartWindowLost();
// Why the window was lost, once; empty when it was not.
std::string takeChartWindowLoss();

} // namespace platform
