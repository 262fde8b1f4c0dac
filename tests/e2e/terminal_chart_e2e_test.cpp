// A chart drawn with symbols in a terminal without pixel graphics (tmux): what happens
// to it when the program is stopped and continued, and when the terminal shrinks.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "e2e/chart_session.hpp"
#include "e2e/korvanix_run.hpp"

namespace e2e {
namespace {

constexpr char tooSmallNotice[] = "Korvanix needs a terminal"; // of at least 80 by 25

// The committed sky, so the chart has its named stars.
testing::AssertionResult startWithSkyView(KorvanixRun& run) {
  testing::AssertionResult ready = run.useCommittedData();
  if (!ready) return ready;
  ready = run.start();
  if (!ready) return ready;
  ready = run.reachMenu();
  if (!ready) return ready;
  ready = openSkyViewFromMenu(run.terminal(), false);
  if (!ready) return ready;
  return run.terminal().waitUntil(chartInTerminal, "the sky view in the terminal", 20s);
}

TEST(TerminalChart, StopAndContinueRedrawTheChartNotTheTextPageUnderIt) {
  KorvanixRun run;
  ASSERT_TRUE(startWithSkyView(run));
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

} // namespace
} // namespace e2e
