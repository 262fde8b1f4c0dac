#include "platform/graphics_display.hpp"

#include <cstring>

#include "platform/data_search.hpp"
#include "platform/graphics_mode.hpp"
#include "platform/graphics_surface.hpp"
#include "platform/keyboard.hpp"
#include "platform/terminal.hpp"
#include "platform/terminal_pictures.hpp"
#include "platform/text_screen.hpp"
#include "platform/window_presenter.hpp"

namespace platform {

namespace {

constexpr int terminalAnswerWaitMs = 400;

ChartPresenter presenter = ChartPresenter::none;
std::string failure = "Graphics not started";
std::string notice;
TerminalAnswer terminal;
bool terminalAsked = false;
SurfacePresenter substitute = nullptr;

// What the presenter shows now, so that only a change is drawn again.
unsigned shownChanges = 0;
bool surfaceShown = false;
int shownColumns = 0, shownRows = 0;
bool windowNeedsDrawing = false;
Cell windowText[screenRows][screenColumns];
int windowCursorColumn = 0, windowCursorRow = 0;
bool windowTextShown = false;
bool terminalNoteShown = false; // the terminal's line about the chart window
std::string windowLossReason;   // the chart window was lost during this visit

std::string lowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool displayThere() { return !envValue("DISPLAY").empty() || !envValue("WAYLAND_DISPLAY").empty(); }

const TerminalAnswer& askedTerminal() {
  if (!terminalAsked && terminalIsOpen()) terminal = askTerminal(terminalAnswerWaitMs);
  terminalAsked = true;
  return terminal;
}

// The terminal's own presenters, pixels where it has them.
ChartPresenter terminalPresenter() {
  return askedTerminal().pixels != TerminalPixelKind::none ? ChartPresenter::terminalPixels
                                                          : ChartPresenter::terminalSymbols;
}

// While the chart is in its window the terminal says so on a page of its own, so that
// the question asked before the chart does not stand there as if waiting for an answer.
void showWindowNoteInTerminal() {
  if (terminalNoteShown) return;
  terminalNoteShown = true;
  TextScreen& screen = textScreen();
  for (auto& row : screen.cells)
    for (Cell& cell : row) cell = Cell{};
  constexpr char note[] = " The chart is open in its window. Keys typed here work too; Esc closes it.";
  int column = 0;
  for (const char* c = note; *c != 0 && column < screenColumns; ++c) screen.cells[0][column++].ch = static_cast<uint8_t>(*c);
  screen.column = column + 1;
  screen.row = 1;
  presentScreen();
}

// The window process ended with the window open: the charts go on in the terminal, and
// a key wakes the chart visit up so that it ends.
void checkWindowLoss() {
  std::string reason;
  if (!takeWindowLoss(reason)) return;
  windowLossReason = reason;
  presenter = terminalIsOpen() ? terminalPresenter() : ChartPresenter::none;
  invalidateTerminalScreen();
  pushKeyByte(27);
}

bool textScreenChangedForWindow() {
  const TextScreen& screen = textScreen();
  if (windowTextShown && windowCursorColumn == screen.column && windowCursorRow == screen.row &&
      std::memcmp(windowText, screen.cells, sizeof windowText) == 0)
    return false;
  std::memcpy(windowText, screen.cells, sizeof windowText);
  windowCursorColumn = screen.column;
  windowCursorRow = screen.row;
  windowTextShown = true;
  return true;
}

} // namespace

bool chooseChartPresenter() {
  notice.clear();
  if (substitute != nullptr) {
    presenter = ChartPresenter::substitute;
    return true;
  }
  std::string choice = lowerCase(envValue("KORVANIX_GRAPHICS"));
  if (choice.empty()) choice = "auto";
  if (choice == "none") {
    presenter = ChartPresenter::none;
    failure = "Charts switched off (KORVANIX_GRAPHICS=none)";
    return false;
  }
  if (choice != "auto" && choice != "window" && choice != "terminal") {
    notice = "KORVANIX_GRAPHICS=" + choice + " is not auto, window, terminal or none: auto taken";
    choice = "auto";
  }
  std::string reason;
  if (!terminalIsOpen()) {
    if (windowSystemReady(reason)) {
      presenter = ChartPresenter::window;
      return true;
    }
    presenter = ChartPresenter::none;
    failure = "No terminal and no window for the charts: " + reason;
    return false;
  }
  if (choice == "window") {
    if (windowSystemReady(reason)) {
      presenter = ChartPresenter::window;
      return true;
    }
    presenter = terminalPresenter();
    notice = "No chart window (" + reason + "): the charts are drawn in the terminal";
    return true;
  }
  const TerminalAnswer& answer = askedTerminal();
  if (answer.pixels != TerminalPixelKind::none) {
    presenter = ChartPresenter::terminalPixels;
    return true;
  }
  if (choice == "terminal" && !answer.answered)
    notice = "The terminal did not answer the graphics query: charts are drawn with symbols";
  if (displayThere() && (choice == "auto" || !answer.answered)) {
    if (windowSystemReady(reason)) {
      presenter = ChartPresenter::window;
      if (choice == "terminal") notice = "The terminal did not answer the graphics query: the charts open in a window";
      return true;
    }
    notice = "No chart window (" + reason + "): the charts are drawn with symbols";
  }
  presenter = ChartPresenter::terminalSymbols;
  return true;
}

ChartPresenter chartPresenter() { return presenter; }
std::string chartPresenterFailure() { return failure; }

std::string takeGraphicsNotice() {
  std::string text;
  text.swap(notice);
  return text;
}

void setSurfacePresenter(SurfacePresenter function) { substitute = function; }

void openChartDisplay() {
  surfaceShown = false;
  terminalNoteShown = false;
  if (presenter != ChartPresenter::window) return;
  std::string reason;
  if (openChartWindow(reason)) {
    windowNeedsDrawing = true;
    return;
  }
  presenter = terminalIsOpen() ? terminalPresenter() : ChartPresenter::none;
  notice = "The chart window did not open (" + reason + "): the charts are drawn in the terminal";
}

void showTextInChartDisplay() {
  surfaceShown = false;
  windowTextShown = false;
  if (presenter == ChartPresenter::terminalPixels || presenter == ChartPresenter::terminalSymbols)
    clearTerminalPicture(terminal);
}

void closeChartDisplay() {
  showTextInChartDisplay();
  if (chartWindowIsOpen()) {
    closeChartWindow();
    invalidateTerminalScreen(); // the whole page again where the window's note stood
  }
  windowLossReason.clear();
}

void presentDisplay() {
  const GraphSurface& surface = graphSurface();
  if (!graphicsModeOn()) {
    presentScreen();
    if (chartWindowIsOpen() && (textScreenChangedForWindow() || windowNeedsDrawing)) {
      drawTextScreenInWindow(textScreen());
      windowNeedsDrawing = false;
      checkWindowLoss();
    }
    return;
  }
  switch (presenter) {
  case ChartPresenter::substitute:
    if (substitute != nullptr) substitute();
    break;
  case ChartPresenter::window:
    if (chartWindowIsOpen() && (!surfaceShown || surface.changes != shownChanges || windowNeedsDrawing)) {
      drawSurfaceInWindow(surface);
      windowNeedsDrawing = false;
      surfaceShown = true;
      shownChanges = surface.changes;
      checkWindowLoss();
    }
    if (chartWindowIsOpen()) showWindowNoteInTerminal();
    break;
  case ChartPresenter::terminalPixels:
  case ChartPresenter::terminalSymbols: {
    // After a stop or a resize the terminal's screen is not the chart any more; a
    // terminal too small for the text screens is too small for the chart as well, and
    // shows the same notice until it is enlarged.
    if (catchUpWithTerminal()) {
      surfaceShown = false;
      if (!terminalTooSmall()) clearTerminalPicture(terminal);
    }
    if (terminalTooSmall()) break;
    int columns = 0, rows = 0;
    terminalSize(columns, rows);
    if (!surfaceShown || surface.changes != shownChanges || columns != shownColumns || rows != shownRows) {
      drawSurfaceInTerminal(surface, terminal);
      surfaceShown = true;
      shownChanges = surface.changes;
      shownColumns = columns;
      shownRows = rows;
    }
    break;
  }
  case ChartPresenter::none: break;
  }
}

bool chartWindowOpen() { return chartWindowIsOpen(); }

void pollChartWindow() {
  if (chartWindowIsOpen() && handleWindowEvents()) windowNeedsDrawing = true;
  checkWindowLoss();
}

bool chartWindowLost() { return !windowLossReason.empty(); }

std::string takeChartWindowLoss() {
  std::string reason;
  reason.swap(windowLossReason);
  return reason;
}

} // namespace platform
