// The programs the end-to-end tests start (tmux, Xvfb, xterm, xdotool, ImageMagick, the
// program itself): every wait on them is bounded, and a test that overruns its time is
// named, what it started is stopped, and the test binary ends.
#pragma once
#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;

// Longest a single outside command may take before it is killed.
constexpr std::chrono::milliseconds commandDeadline = 30s;
// Longest one test may run (KORVANIX_E2E_TEST_SECONDS changes it); the ctest TIMEOUT of
// these tests is longer, so a hang is caught here first, where the test's name and its
// children are known.
std::chrono::seconds testDeadline();

struct CommandResult {
  int status = -1; // exit status, or -1 when the command could not be run or was killed
  bool timedOut = false;
  std::string output; // standard output and standard error together
};

// Runs `argv` directly (no shell in between) and collects its output. A command still
// running at `deadline` is killed with its process group, and the test fails naming it.
CommandResult runCommand(const std::vector<std::string>& argv, std::chrono::milliseconds deadline = commandDeadline);

// Ends a child started with fork: SIGTERM, then SIGKILL if it has not gone within `grace`.
void stopProcess(pid_t pid, std::chrono::milliseconds grace = 3s);

// What a test has started and must be stopped if the test overruns its time.
void watchProcess(pid_t pid);
void forgetProcess(pid_t pid);
void watchTmuxServer(const std::string& socket);
void forgetTmuxServer(const std::string& socket);

} // namespace e2e
