// A chart drawn with symbols in a terminal without pixel graphics (tmux): what happens
// to it when the program is stopped and continued, and when the terminal shrinks.
#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/chart_session.hpp"
#include "e2e/korvanix_run.hpp"
#include "e2e/sky_reference.hpp"

namespace e2e {
namespace {

constexpr char tooSmallNotice[] = "Korvanix needs a terminal"; // of at least 80 by 25

// The committed sky, so the chart has its named stars.
testing::AssertionResult startWithSkyView(KorvanixRun& run, const Launch& launch = {}) {
  if (auto r = run.useCommittedData(); !r) return r;
  return startWithSkyViewInTerminal(run, launch, false);
}

TEST(TerminalChart, StopAndContinueRedrawTheChartNotTheTextPageUnderIt) {
  KorvanixRun run;
  Launch launch;
  launch.asShellJob = true; // a stop that really stops it
  ASSERT_TRUE(startWithSkyView(run, launch));
  const pid_t pid = run.programPid();
  ASSERT_GT(pid, 0);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(::kill(pid, SIGTSTP), 0);
    ASSERT_TRUE(run.terminal().waitUntil([](const Screen& s) { return s.row(1) == shellMarker; },
                                         "the shell's screen while stopped"));
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    // No key is typed: the chart must come back by itself, and nothing of the text page.
    EXPECT_TRUE(run.terminal().waitUntil(
        [](const Screen& s) { return chartInTerminal(s) && !s.contains("Please wait") && !s.contains("graphics"); },
        "the chart redrawn alone"));
  }
  run.terminal().keys({"Escape"});
  EXPECT_TRUE(run.terminal().waitForText("Visible bodies at Lat")) << "keys still reach the chart";
}

TEST(TerminalChart, ATerminalTooSmallShowsTheNoticeNotAShrunkenChart) {
  KorvanixRun run;
  ASSERT_TRUE(startWithSkyView(run));
  const TerminalSession& t = run.terminal();
  for (const auto& [columns, rows] : {std::pair{79, 25}, std::pair{80, 24}, std::pair{40, 12}}) {
    SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
    t.resize(columns, rows);
    EXPECT_TRUE(t.waitUntil([](const Screen& s) { return s.contains(tooSmallNotice) && !chartInTerminal(s); },
                            "the too-small notice alone"));
    t.resize(80, 25);
    EXPECT_TRUE(t.waitUntil([](const Screen& s) { return chartInTerminal(s) && !s.contains(tooSmallNotice); },
                            "the chart again at 80x25"));
  }
}

// A terminal shrunk while the chart is being drawn: the resize is acted on when the drawing
// ends, without waiting for a key. Space draws the chart again for each moment tried.
TEST(TerminalChart, AResizeDuringTheDrawingIsActedOnWhenItEnds) {
  KorvanixRun run;
  ASSERT_TRUE(run.useCommittedData());
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.reachMenu());
  const TerminalSession& t = run.terminal();
  ASSERT_TRUE(openSkyViewFromMenu(t, false, SkyQuery{})); // Yes typed last: the drawing starts
  bool first = true;
  for (const int delayMs : {25, 40, 60, 10, 80, 120}) {
    SCOPED_TRACE(std::to_string(delayMs) + " ms into the drawing");
    if (!first) {
      ASSERT_TRUE(t.waitUntil(chartInTerminal, "the chart", 20s));
      t.type(" ");
    }
    first = false;
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    t.resize(60, 20);
    EXPECT_TRUE(t.waitUntil([](const Screen& s) { return s.contains(tooSmallNotice) && !chartInTerminal(s); },
                            "the too-small notice with no key typed"));
    t.resize(80, 25);
    EXPECT_TRUE(t.waitUntil([](const Screen& s) { return chartInTerminal(s) && !s.contains(tooSmallNotice); },
                            "the chart again at 80x25", 20s));
  }
  t.keys({"Escape"});
  EXPECT_TRUE(t.waitForText("Visible bodies at Lat"));
}

// The navigational stars whose names stand on the screen as whole words.
std::vector<std::string> navigationalNamesShown(const Screen& s) {
  std::vector<std::string> shown;
  for (int number = 1; number <= 57; ++number) {
    const std::string name = sky::navigationalStarName(number);
    const std::regex word("(^|[^A-Za-z])" + name + "($|[^A-Za-z])");
    for (const std::string& row : s.rows)
      if (std::regex_search(row, word)) {
        shown.push_back(name);
        break;
      }
  }
  return shown;
}

TEST(TerminalChart, TheSkyViewWritesTheStarsNamesTitleAndStatusAsCharacters) {
  KorvanixRun run;
  ASSERT_TRUE(run.useCommittedData());
  // Evening twilight in mid-Atlantic, all stars, the named stars named.
  ASSERT_TRUE(startWithSkyViewInTerminal(run, Launch{}, true, SkyQuery{45, -30, 11, 3, 2026, 20, 20}));
  const TerminalSession& t = run.terminal();
  t.type("q ");
  ASSERT_TRUE(t.waitUntil([](const Screen& s) { return navigationalNamesShown(s).size() >= 8; },
                          "eight navigational stars named", 20s));
  const Screen s = t.screen();
  EXPECT_NE(s.row(1).find("Lat  45°  0 N, Long  30°  0 W at 20:20 UT on Wed 11/03/2026"), std::string::npos)
      << s.text();
  EXPECT_TRUE(s.contains("Azimuth :   0  Altitude :")) << s.text();
  EXPECT_TRUE(s.contains("Size  Rot Alt Go   Help  Exit")) << s.text();
  // The names in their colour: the row of the first one holds a colour escape before it.
  const std::vector<std::string> names = navigationalNamesShown(s);
  const int row = s.rowHolding(names.front());
  const std::string coloured = t.rowWithColours(row);
  EXPECT_NE(coloured.find("m" + names.front()), std::string::npos) << coloured;
}

} // namespace
} // namespace e2e
