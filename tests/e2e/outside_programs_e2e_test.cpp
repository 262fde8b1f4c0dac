// The bounds on the tests themselves: a command that hangs is killed, and a test that
// hangs is stopped by name with what it started.
#include "e2e/outside_programs.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "e2e/terminal_session.hpp"

namespace e2e {
namespace {

TEST(OutsidePrograms, ACommandThatHangsIsKilledAndFailsTheTest) {
  const auto start = std::chrono::steady_clock::now();
  CommandResult result;
  EXPECT_NONFATAL_FAILURE(result = runCommand({"sh", "-c", "sleep 30 & sleep 30"}, 300ms),
                          "\"sh -c sleep 30 & sleep 30\" did not finish within 0.3 s");
  EXPECT_TRUE(result.timedOut);
  EXPECT_EQ(result.status, -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  const CommandResult quick = runCommand({"sh", "-c", "echo done; exit 3"});
  EXPECT_FALSE(quick.timedOut);
  EXPECT_EQ(quick.status, 3);
  EXPECT_EQ(quick.output, "done\n");
}

// Run only by the test below, in a child test binary with a short deadline.
TEST(OutsidePrograms, DISABLED_HangsWithATerminalOpen) {
  TerminalSession terminal("sleep 600", "/tmp");
  ASSERT_TRUE(terminal.started()) << terminal.startError();
  std::printf("tmux server: %s\n", terminal.socket().c_str());
  std::fflush(stdout);
  std::this_thread::sleep_for(600s);
}

TEST(OutsidePrograms, AHungTestFailsWithItsNameAndItsTerminalIsStopped) {
  const auto start = std::chrono::steady_clock::now();
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const CommandResult run = runCommand({"env", "KORVANIX_E2E_TEST_SECONDS=2", self,
                                        "--gtest_also_run_disabled_tests",
                                        "--gtest_filter=OutsidePrograms.DISABLED_HangsWithATerminalOpen"});
  EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.output.find("OutsidePrograms.DISABLED_HangsWithATerminalOpen did not finish within 2 s"),
            std::string::npos)
      << run.output;
  const std::size_t named = run.output.find("tmux server: ");
  ASSERT_NE(named, std::string::npos) << run.output;
  const std::string socket = run.output.substr(named + 13, run.output.find('\n', named) - named - 13);
  EXPECT_NE(runCommand({"tmux", "-S", socket, "has-session"}).status, 0) << "the tmux server still runs";
  std::error_code error;
  std::filesystem::remove_all(std::filesystem::path(socket).parent_path(), error);
}

} // namespace
} // namespace e2e
