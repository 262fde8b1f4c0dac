// The charts where a navigator sees them: in a window of their own (under Xvfb, keys
// sent to the window), in the terminal with symbols (tmux), and as sixel pixels in an
// xterm; in each, F10 saves the picture that is on view.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "e2e/chart_session.hpp"
#include "e2e/fix_session.hpp"
#include "e2e/korvanix_run.hpp"
#include "e2e/x_display.hpp"

namespace e2e {
namespace {

// Colours within `tolerance` in each channel: sixel colours are given in percent and
// pass through the encoder's palette.
bool sameColour(uint32_t a, uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

// Pixels of `shown` (at `scale` screen pixels a chart pixel, from `left`, `top`) that
// differ from the saved picture, rows `fromRow` on.
int differences(const RgbPicture& shown, const RgbPicture& saved, int left, int top, int scale, int fromRow = 0,
                int tolerance = 0, std::string* where = nullptr) {
  int wrong = 0;
  for (int y = fromRow; y < saved.height; ++y)
    for (int x = 0; x < saved.width; ++x) {
      const int sx = left + x * scale, sy = top + y * scale;
      if (sx >= shown.width || sy >= shown.height || !sameColour(shown.at(sx, sy), saved.at(x, y), tolerance)) {
        if (where != nullptr && wrong < 5) *where += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        ++wrong;
      }
    }
  return wrong;
}

int pixelsOf(const RgbPicture& picture, uint32_t colour) {
  int n = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) n += picture.at(x, y) == colour;
  return n;
}

constexpr uint32_t lightGrey = 0xAAAAAA;

// Keys typed before the chart is drawn would be flushed as the chart opens.
testing::AssertionResult waitForChartInWindow(const XDisplay& x, const std::string& window) {
  const auto end = std::chrono::steady_clock::now() + defaultDeadline;
  RgbPicture shown;
  while (!(x.capture(window, shown) && pixelsOf(shown, lightGrey) > 1000)) {
    if (std::chrono::steady_clock::now() > end) return testing::AssertionFailure() << "no chart in the window";
    std::this_thread::sleep_for(100ms);
  }
  return testing::AssertionSuccess();
}
constexpr int titleRows = 15; // the title bar names the saved file after F10

// The program started on the display `x` with charts in a window, and the sky view
// opened from the main menu; `window` is the chart window's id.
testing::AssertionResult skyViewInWindow(const XDisplay& x, KorvanixRun& run, bool allStars, std::string& window) {
  if (!x.started()) return testing::AssertionFailure() << "Xvfb did not start";
  Launch launch;
  launch.environment = {"DISPLAY=" + x.name(), "KORVANIX_GRAPHICS=window"};
  if (auto started = run.start(launch); !started) return started;
  if (auto menu = run.reachMenu(); !menu) return menu;
  if (auto opened = openSkyViewFromMenu(run.terminal(), allStars); !opened) return opened;
  window = x.waitForWindow("Korvanix", 10s);
  if (window.empty()) return testing::AssertionFailure() << "no chart window";
  return waitForChartInWindow(x, window);
}

TEST(ChartDisplay, WindowShowsTheChartItSavesAndHelpAndGoesAwayOnEsc) {
  XDisplay x;
  KorvanixRun run;
  std::string window;
  ASSERT_TRUE(skyViewInWindow(x, run, false, window));
  const TerminalSession& t = run.terminal();
  // The terminal says where the chart is, and no question stands there as if waiting.
  ASSERT_TRUE(t.waitForText("The chart is open in its window"));
  EXPECT_FALSE(t.screen().contains("Do you want the graphics")) << t.screen().text();

  x.keys(window, {"F10"});
  const std::string saved = run.workingDirectory() + "/korvanix-chart-1.png";
  RgbPicture picture, shown;
  ASSERT_TRUE(savedPicture(saved, picture));
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 480);
  ASSERT_TRUE(x.capture(window, shown));
  const int scale = shown.width / 640;
  ASSERT_GE(scale, 1);
  EXPECT_EQ(shown.height, 480 * scale);
  EXPECT_EQ(differences(shown, picture, 0, 0, scale, titleRows), 0) << "the window shows what was saved";

  // A key outside the chart's table: the help screen, in the window (and the terminal).
  x.keys(window, {"F1"});
  ASSERT_TRUE(t.waitForText(" Esc    Exit"));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(x.capture(window, shown));
  int text = 0;
  for (int y = 40 * scale; y < 120 * scale; ++y)
    for (int x0 = 0; x0 < 320 * scale; ++x0) text += shown.at(x0, y) != 0;
  EXPECT_GT(text, 100) << "help text in the window";
  EXPECT_GT(differences(shown, picture, 0, 0, scale), 3000) << "the chart made way for the help";

  // A key typed in the terminal takes the help away as well: the chart drawn again whole
  // (its title too).
  t.type(" ");
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(x.capture(window, shown));
  EXPECT_EQ(differences(shown, picture, 0, 0, scale), 0);

  x.keys(window, {"Escape"});
  EXPECT_TRUE(x.windowGone(window, 10s));
  EXPECT_TRUE(t.waitForText("Visible bodies at Lat  50°  0 N"));
}

TEST(ChartDisplay, ClosingTheWindowLeavesTheChartAndCtrlCInItEndsTheProgram) {
  XDisplay x;
  KorvanixRun run;
  std::string window;
  ASSERT_TRUE(skyViewInWindow(x, run, true, window));
  const TerminalSession& t = run.terminal();
  x.closeWindow(window);
  ASSERT_TRUE(x.windowGone(window, 10s));
  ASSERT_TRUE(t.waitForText("  Output  "));
  t.type("n");
  ASSERT_TRUE(run.waitForMenu());

  ASSERT_TRUE(openSkyViewFromMenu(t, true));
  window = x.waitForWindow("Korvanix", 10s);
  ASSERT_FALSE(window.empty());
  ASSERT_TRUE(waitForChartInWindow(x, window));
  x.keys(window, {"ctrl+c"});
  ASSERT_TRUE(run.waitForExit());
  EXPECT_EQ(run.exitStatus(), 0);
  EXPECT_TRUE(run.terminalRestored());
  EXPECT_TRUE(t.screen().contains("Program terminated by user"));
  EXPECT_TRUE(x.windowGone(window, 5s));
}

// How a chart window can be lost while it is on view.
struct WindowLoss {
  const char* what;
  void (*lose)(XDisplay& x, const std::string& window);
};

// Visible Bodies at the fix's place and time, all stars, and Yes to the graphics.
testing::AssertionResult skyViewAtTheFix(const TerminalSession& t) {
  t.type("3");
  for (const auto& [prompt, keys] : {std::pair{"  Use fix position  ", "\r"},
                                     {"  All stars  ", "y"},
                                     {"  Do you want the graphics  ", "\r"}}) {
    if (auto shown = t.waitForText(prompt); !shown) return shown;
    t.type(keys);
  }
  return testing::AssertionSuccess();
}

// The program with its charts in a window on the X display, and the three-star fix typed.
testing::AssertionResult takeTheKnownFixWithChartsInAWindow(const XDisplay& x, FixSession& session) {
  if (!x.started()) return testing::AssertionFailure() << "Xvfb did not start";
  if (auto r = session.start({"DISPLAY=" + x.name(), "KORVANIX_GRAPHICS=window"}, "nnnn"); !r) return r;
  const KnownFix fix = threeStarFixNearAKnownPlace();
  return session.takeFix(fix.details, fix.conditions, fix.sights);
}

// A three-star fix, then the sky view in its window; the window is lost, and the session
// goes on in the terminal with the fix as it was, the next chart drawn there.
TEST(ChartDisplay, ALostWindowOrDisplayLeavesTheSessionAndItsFixInTheTerminal) {
  const WindowLoss losses[] = {
      {"the window destroyed by another program",
       [](XDisplay& x, const std::string& window) { x.destroyWindow(window); }},
      {"the X server gone", [](XDisplay& x, const std::string&) { x.killServer(); }},
  };
  for (const WindowLoss& loss : losses) {
    SCOPED_TRACE(loss.what);
    XDisplay x;
    FixSession session("2026-03-11 19:50:00");
    ASSERT_TRUE(takeTheKnownFixWithChartsInAWindow(x, session));
    const TerminalSession& t = session.terminal();
    ASSERT_TRUE(session.pageThroughResults(3));
    std::string before;
    ASSERT_TRUE(session.reportToFile('7', "before.txt", before));
    const FixFigures fixBefore = fixFromReport(before);
    ASSERT_TRUE(fixBefore.fixLat.has_value()) << before;

    ASSERT_TRUE(skyViewAtTheFix(t));
    const std::string window = x.waitForWindow("Korvanix", 10s);
    ASSERT_FALSE(window.empty()) << "no chart window";
    ASSERT_TRUE(waitForChartInWindow(x, window));
    loss.lose(x, window);
    ASSERT_TRUE(t.waitForText("The chart window was lost"));
    EXPECT_TRUE(t.screen().contains("The charts are drawn in the terminal from now on")) << t.screen().text();
    ASSERT_TRUE(t.waitForText(" Press a key to continue"));
    t.type(" ");
    ASSERT_TRUE(t.waitForText("  Output  "));
    t.type("n");

    std::string after;
    ASSERT_TRUE(session.reportToFile('7', "after.txt", after));
    const FixFigures fixAfter = fixFromReport(after);
    EXPECT_EQ(fixAfter.fixLat, fixBefore.fixLat);
    EXPECT_EQ(fixAfter.fixLong, fixBefore.fixLong);

    // The next chart comes in the terminal, and Esc typed there ends it.
    ASSERT_TRUE(skyViewAtTheFix(t));
    ASSERT_TRUE(t.waitUntil(chartInTerminal, "the sky view drawn in the terminal"));
    t.keys({"Escape"});
    ASSERT_TRUE(t.waitForText("  Output  "));
    t.type("n");
    ASSERT_TRUE(session.waitForMenu());
    t.type("X");
  }
}

// The pauses of a fix say so on the bottom row. The plotting sheet goes back to the menu
// when its window is lost: the lines that say so stand until a key, before the menu.
TEST(ChartDisplay, PausesAreNotedAndTheLostWindowLinesStandUntilAKey) {
  XDisplay x;
  FixSession session("2026-03-11 19:50:00");
  ASSERT_TRUE(takeTheKnownFixWithChartsInAWindow(x, session));
  const TerminalSession& t = session.terminal();
  // Each pause says so on the bottom row: the pages of the fix's reductions, and the fix
  // shown by menu 7 before its graphics question.
  const auto pauseNoted = [](const Screen& s) { return s.row(25) == " Press a key to continue"; };
  ASSERT_TRUE(t.waitUntil(pauseNoted, "the pause after the first sight's page"));
  ASSERT_TRUE(session.pageThroughResults(3));
  ASSERT_TRUE(session.waitForMenu());
  t.type("7");
  ASSERT_TRUE(session.answer(" Press F for output to file or P for printer", "n"));
  ASSERT_TRUE(t.waitUntil([&](const Screen& s) { return pauseNoted(s) && s.contains("Position at the Fix"); },
                          "the fix's page with its pause noted"));
  t.type(" ");
  ASSERT_TRUE(session.answer("  Do you want the graphics", "y"));
  const std::string window = x.waitForWindow("Korvanix", 10s);
  ASSERT_FALSE(window.empty()) << "no chart window";
  ASSERT_TRUE(waitForChartInWindow(x, window));
  x.destroyWindow(window);
  ASSERT_TRUE(t.waitForText("The chart window was lost"));
  std::this_thread::sleep_for(1s);
  const Screen s = t.screen();
  EXPECT_TRUE(s.contains("The chart window was lost")) << s.text();
  EXPECT_TRUE(s.contains("The charts are drawn in the terminal from now on")) << s.text();
  EXPECT_EQ(s.row(25), " Press a key to continue") << s.text();
  EXPECT_FALSE(s.contains("Enter your choice")) << s.text();
  t.type(" ");
  ASSERT_TRUE(session.waitForMenu());
  t.type("X");
}

TEST(ChartDisplay, TerminalShowsTheChartWithSymbolsInColour) {
  KorvanixRun run;
  Launch launch;
  launch.environment = {"KORVANIX_GRAPHICS=terminal"};
  ASSERT_TRUE(startWithSkyViewInTerminal(run, launch, false));
  const TerminalSession& t = run.terminal();
  const Screen chart = t.screen();
  int colouredRows = 0;
  for (int r = 1; r <= 25; ++r) colouredRows += t.rowWithColours(r).find("\x1b[") != std::string::npos;
  EXPECT_GT(colouredRows, 10) << chart.text();

  t.keys({"F10"});
  const std::string saved = run.workingDirectory() + "/korvanix-chart-1.png";
  RgbPicture picture;
  ASSERT_TRUE(savedPicture(saved, picture));
  EXPECT_EQ(picture.width, 640);

  t.keys({"F1"});
  ASSERT_TRUE(t.waitForText(" Esc    Exit"));
  EXPECT_FALSE(chartInTerminal(t.screen())) << "the help replaces the chart";
  t.keys({"Space"});
  ASSERT_TRUE(t.waitUntil(chartInTerminal, "the chart again"));
  t.keys({"Escape"});
  ASSERT_TRUE(t.waitForText("Visible bodies at Lat  50°  0 N"));
  EXPECT_FALSE(chartInTerminal(t.screen()));
}

// The longest help page, the all-stars sky view's, whole in a terminal of 80 x 25.
TEST(ChartDisplay, EveryLineOfTheAllStarsHelpStandsInAnEightyByTwentyFiveTerminal) {
  KorvanixRun run;
  Launch launch;
  launch.environment = {"KORVANIX_GRAPHICS=terminal"};
  ASSERT_TRUE(startWithSkyViewInTerminal(run, launch, true));
  const TerminalSession& t = run.terminal();
  t.keys({"F1"});
  ASSERT_TRUE(t.waitForText("     Press SpaceBar when finished   S/F to change cursor speed"));
  const Screen help = t.screen();
  for (const char* line : {" Esc    Exit", " SpaceBar  Redraw screen", " J      to change constellation outline resolution",
                           " F10    Save the chart as a picture"})
    EXPECT_TRUE(help.contains(line)) << line << "\n" << help.text();
  t.keys({"Space"});
  ASSERT_TRUE(t.waitUntil(chartInTerminal, "the chart again"));
  t.keys({"Escape"});
  ASSERT_TRUE(t.waitForText("  Output  "));
}

TEST(ChartDisplay, XtermWithSixelsShowsTheChartPixelForPixel) {
  XDisplay x;
  ASSERT_TRUE(x.started()) << "Xvfb did not start";
  KorvanixRun run;
  Launch launch;
  launch.columns = 110; // 660 x 520 pixels of 6 x 13 cells: the chart fits unscaled
  launch.rows = 40;
  launch.environment = {"DISPLAY=" + x.name()}; // auto: the terminal's pixels come first
  ASSERT_TRUE(run.startInXterm(launch, x.name()));
  const std::string window = x.waitForWindow("xterm", 10s, true);
  ASSERT_FALSE(window.empty()) << "no xterm";
  auto waitForOutput = [&](const std::string& text) {
    const auto end = std::chrono::steady_clock::now() + defaultDeadline;
    while (run.xtermOutput().find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > end)
        return testing::AssertionFailure() << "no \"" << text << "\" in what the xterm showed:\n" << run.xtermOutput();
      std::this_thread::sleep_for(50ms);
    }
    return testing::AssertionSuccess();
  };
  // The screen is drawn by its changes: words, not whole lines, are looked for.
  for (const char* question : {"Port", "Ocean", "Country", "Coastal"}) {
    ASSERT_TRUE(waitForOutput(question));
    x.type(window, "n");
  }
  ASSERT_TRUE(waitForOutput("choice"));
  std::this_thread::sleep_for(300ms);
  x.type(window, "3");
  const std::pair<const char*, const char*> answers[] = {
      {"Latitude", "50\r0\rN"}, {"Longitude", "0\r0\rE"}, {"Date", "21\r6\r2026\r"},
      {"(Universal", "23\r0\r0\r"}, {"stars", "n"},          {"graphics", "\r"},
  };
  for (const auto& [prompt, keys] : answers) {
    ASSERT_TRUE(waitForOutput(prompt));
    std::this_thread::sleep_for(100ms);
    x.type(window, keys);
  }
  ASSERT_TRUE(waitForOutput("\x1bP")) << "sixel data on its way";
  std::this_thread::sleep_for(1s);
  x.keys(window, {"F10"});
  const std::string saved = run.workingDirectory() + "/korvanix-chart-1.png";
  RgbPicture picture, shown;
  ASSERT_TRUE(savedPicture(saved, picture));
  std::this_thread::sleep_for(1s); // the xterm has drawn the picture whole
  ASSERT_TRUE(x.capture(window, shown));
  // The picture starts at the text area's corner, inside xterm's border.
  int best = 1 << 30;
  std::string where;
  for (int top = 0; top <= 4; ++top)
    for (int left = 0; left <= 4; ++left) {
      std::string at;
      const int wrong = differences(shown, picture, left, top, 1, titleRows, 8, &at);
      if (wrong < best) best = wrong, where = at;
    }
  EXPECT_EQ(best, 0) << "the xterm shows the saved chart pixel for pixel; first differences at" << where;

  x.keys(window, {"Escape"});
  EXPECT_TRUE(waitForOutput("Azimuth")) << "the listing follows";
}

} // namespace
} // namespace e2e
