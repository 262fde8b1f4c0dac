// Signals from outside: every one that ends the program gives the terminal back as it
// was; a stop gives it back for the while and takes it again, redrawn, on continuing.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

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

TEST(Signals, StopGivesTheTerminalBackAndContinueRedraws) {
  KorvanixRun run;
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.reachMenu());
  const pid_t pid = run.programPid();
  ASSERT_GT(pid, 0);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(::kill(pid, SIGTSTP), 0);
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

} // namespace
} // namespace e2e
