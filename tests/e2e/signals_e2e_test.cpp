// Signals from outside: every one that ends the program gives the terminal back as it
// was; a stop gives it back for the while and takes it again, redrawn, on continuing.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "e2e/korvanix_run.hpp"

namespace e2e {
namespace {

bool shellScreenShown(const Screen& s) {
  return s.row(1) == shellMarker && !s.contains("Enter your choice");
}

TEST(Signals, EverySignalThatEndsTheProgramRestoresTheTerminal) {
  const struct {
    const char* name;
    int signal;
  } signals[] = {
      {"SIGUSR1", SIGUSR1}, {"SIGUSR2", SIGUSR2}, {"SIGALRM", SIGALRM},   {"SIGPROF", SIGPROF},
      {"SIGVTALRM", SIGVTALRM}, {"SIGQUIT", SIGQUIT}, {"SIGRTMIN", SIGRTMIN}, {"SIGINT", SIGINT},
  };
  for (const auto& c : signals) {
    SCOPED_TRACE(c.name);
    KorvanixRun run;
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.reachMenu());
    ASSERT_GT(run.programPid(), 0);
    ASSERT_EQ(::kill(run.programPid(), c.signal), 0);
    ASSERT_TRUE(run.waitForExit());
    // The status the shell reports for a death by the signal (a core dump adds nothing here).
    EXPECT_EQ(run.exitStatus(), 128 + c.signal);
    EXPECT_TRUE(run.terminalRestored()) << "raw mode left behind";
    EXPECT_TRUE(run.terminal().waitUntil(shellScreenShown, "the shell's screen back"));
  }
}

// The state letter of /proc/PID/stat: T while stopped.
char processState(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
}

testing::AssertionResult stopped(pid_t pid) {
  for (int i = 0; i < 100; ++i) {
    if (processState(pid) == 'T') return testing::AssertionSuccess();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return testing::AssertionFailure() << "the program is not stopped (state " << processState(pid) << ")";
}

TEST(Signals, StopGivesTheTerminalBackAndContinueRedraws) {
  KorvanixRun run;
  Launch launch;
  launch.asShellJob = true;
  ASSERT_TRUE(run.start(launch));
  ASSERT_TRUE(run.reachMenu());
  const pid_t pid = run.programPid();
  ASSERT_GT(pid, 0);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(::kill(pid, SIGTSTP), 0);
    ASSERT_TRUE(stopped(pid));
    EXPECT_TRUE(run.terminal().waitUntil(shellScreenShown, "the shell's screen while stopped"));
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    EXPECT_TRUE(run.terminal().waitForText("Enter your choice")) << "the menu redrawn";
  }
  // Keys work again: raw mode is back (a key acts without Enter).
  run.terminal().type("x");
  ASSERT_TRUE(run.waitForExit());
  EXPECT_EQ(run.exitStatus(), 0);
  EXPECT_TRUE(run.terminalRestored());
}

// Started straight in a terminal window, with no job-control shell to continue it, the
// program's group is one the system never stops: the stop is dropped, and the program
// keeps its screen and raw mode instead of going on in the shell's modes.
TEST(Signals, AStopTheSystemDropsLeavesTheProgramAsItWas) {
  KorvanixRun run;
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.reachMenu());
  const pid_t pid = run.programPid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGTSTP), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_NE(processState(pid), 'T');
  EXPECT_TRUE(run.terminal().waitForText("Enter your choice")) << "the menu, redrawn";
  // A key acts without Enter: raw mode is there.
  run.terminal().type("x");
  ASSERT_TRUE(run.waitForExit());
  EXPECT_EQ(run.exitStatus(), 0);
  EXPECT_TRUE(run.terminalRestored());
}

} // namespace
} // namespace e2e
