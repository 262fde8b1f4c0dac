/*
 * Runs outside commands under a deadline and collects their output, stops single processes, and
 * guards each test with a watchdog that ends the whole test binary if a test runs past its time.
 * All watchdog state sits in one shared Watch behind a mutex. A gtest listener sets the running
 * test's name and end time at each test start, clears them at its end, and starts the watchdog
 * thread on the first test. Tests register their child processes and tmux sockets with
 * watchProcess and watchTmuxServer, and remove them with the matching forget calls, so that an
 * overrun can kill exactly those.
 */
#include "e2e/outside_programs.hpp"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Words are joined with single spaces and no quoting, for failure messages only: {"tmux", "-V"}
// gives "tmux -V".
std::string commandLine(const std::vector<std::string>& argv) {
  std::string line;
  for (const std::string& word : argv) line += (line.empty() ? "" : " ") + word;
  return line;
}

// Reaps `pid` if it ends before `end`; true once it is gone.
bool reapedBy(pid_t pid, Clock::time_point end, int& status) {
  // Polls every 10 ms. An error other than EINTR, such as the pid not being a child, also counts
  // as gone; `status` is then left as it was.
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) return true;
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(10ms);
  }
}

} // namespace

// If the pipe or the fork fails, the result comes back as default-constructed, with no output.
CommandResult runCommand(const std::vector<std::string>& argv, std::chrono::milliseconds deadline) {
  CommandResult result;
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return result;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    return result;
  }
  if (child == 0) {
    ::setpgid(0, 0); // a group of its own, so a command that hangs goes with its children
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    ::dup2(pipeEnds[1], STDERR_FILENO);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    // Standard input from /dev/null, so a command that reads input gets end of file instead of
    // waiting.
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull >= 0) ::dup2(devNull, STDIN_FILENO);
    ::unsetenv("TMUX"); // tests may themselves run inside tmux
    std::vector<char*> args;
    // The pointers refer into `argv`'s strings, which outlive the exec.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    // Reached only when execvp fails; 127 is the shell's status for a command that could not be
    // run.
    std::perror(args[0]);
    ::_exit(127);
  }
  ::setpgid(child, child);
  ::close(pipeEnds[1]);
  // One deadline covers both the reading and the reaping.
  const Clock::time_point end = Clock::now() + deadline;
  char buffer[4096];
  // Output until the pipe closes; a daemon the command leaves behind (tmux's server) may
  // keep it open, so the command's own end also stops the reading.
  int status = 0;
  bool reaped = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) break;
    pollfd ready{pipeEnds[0], POLLIN, 0};
    // Waits at most 100 ms, so the child's end is checked between polls; with 250 ms left the wait
    // is 100 ms.
    const int polled = ::poll(&ready, 1, static_cast<int>(std::min<long long>(left, 100)));
    if (polled < 0 && errno != EINTR) break;
    if (polled > 0) {
      const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
      if (n > 0) {
        result.output.append(buffer, static_cast<std::size_t>(n));
        continue;
      }
      // n == 0 is end of file: every writer has closed the pipe.
      if (n == 0 || errno != EINTR) break;
    } else if (!reaped && ::waitpid(child, &status, WNOHANG) == child) {
      reaped = true;
    } else if (reaped) {
      break; // the command has ended and nothing more came
    }
  }
  ::close(pipeEnds[0]);
  // Not ended in time: the whole process group is killed, which includes children the command
  // started.
  if (!reaped && !reapedBy(child, end, status)) {
    ::kill(-child, SIGKILL);
    ::waitpid(child, &status, 0);
    result.timedOut = true;
    char seconds[32];
    // "%g" gives, for example, "1.5" for 1500 ms.
    std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(deadline.count()) / 1000);
    ADD_FAILURE() << "\"" << commandLine(argv) << "\" did not finish within " << seconds << " s and was killed";
    return result;
  }
  // A command killed by a signal gets status -1.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

void stopProcess(pid_t pid, std::chrono::milliseconds grace) {
  if (pid <= 0) return;
  // Removed from the watch first, so an overrun cannot send SIGKILL to a pid that may already have
  // been reused.
  forgetProcess(pid);
  ::kill(pid, SIGTERM);
  int status = 0;
  if (!reapedBy(pid, Clock::now() + grace, status)) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
}

std::chrono::seconds testDeadline() {
  const char* setting = std::getenv("KORVANIX_E2E_TEST_SECONDS");
  const long seconds = setting != nullptr ? std::atol(setting) : 0;
  // KORVANIX_E2E_TEST_SECONDS=60 gives 60 s; unset, zero, negative or non-numeric gives 300 s.
  return seconds > 0 ? std::chrono::seconds(seconds) : 300s;
}

namespace {

// The test's children and the watch over its time, shared with the watchdog thread.
struct Watch {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<pid_t> processes;
  std::vector<std::string> tmuxServers;
  std::string testName; // empty between tests
  Clock::time_point end;
  bool threadStarted = false;
};

Watch& watch() {
  static Watch* shared = new Watch; // never destroyed: the thread may outlive main's statics
  return *shared;
}

// Runs on the watchdog thread with the lock held, so the lists cannot change meanwhile. Each tmux
// server is stopped with kill-server before the registered processes are killed, and _exit skips
// destructors and atexit handlers.
[[noreturn]] void overrun(const std::string& name, const std::vector<pid_t>& processes,
                          const std::vector<std::string>& servers) {
  std::fprintf(stderr, "\n%s did not finish within %lld s: stopping what it started\n", name.c_str(),
               static_cast<long long>(testDeadline().count()));
  for (const std::string& socket : servers) {
    const pid_t child = ::fork();
    if (child == 0) {
      const int devNull = ::open("/dev/null", O_RDWR);
      if (devNull >= 0) ::dup2(devNull, STDOUT_FILENO), ::dup2(devNull, STDERR_FILENO);
      ::execlp("tmux", "tmux", "-S", socket.c_str(), "kill-server", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    if (child > 0) {
      int status = 0;
      if (!reapedBy(child, Clock::now() + 5s, status)) ::kill(child, SIGKILL);
    }
  }
  for (pid_t pid : processes) ::kill(pid, SIGKILL);
  std::fprintf(stderr, "FAILED: %s (timed out)\n", name.c_str());
  std::fflush(stderr);
  ::_exit(1);
}

void watchdogLoop() {
  Watch& w = watch();
  std::unique_lock<std::mutex> held(w.lock);
  for (;;) {
    if (w.testName.empty()) {
      w.changed.wait(held);
      continue;
    }
    const std::string name = w.testName;
    // A wake-up alone is not enough to act on: the same test must still be running and its end
    // time must have passed. A new test or a notify starts the loop again with fresh values.
    if (w.changed.wait_until(held, w.end) == std::cv_status::timeout && w.testName == name &&
        Clock::now() >= w.end)
      overrun(name, w.processes, w.tmuxServers);
  }
}

class WatchdogListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& info) override {
    Watch& w = watch();
    std::lock_guard<std::mutex> held(w.lock);
    w.testName = std::string(info.test_suite_name()) + "." + info.name();
    w.end = Clock::now() + testDeadline();
    if (!w.threadStarted) {
      std::thread(watchdogLoop).detach();
      w.threadStarted = true;
    }
    w.changed.notify_all();
  }
  void OnTestEnd(const testing::TestInfo&) override {
    Watch& w = watch();
    std::lock_guard<std::mutex> held(w.lock);
    w.testName.clear();
    w.changed.notify_all();
  }
};

// Registered during static initialisation, so the listener is in place before any test runs.
[[maybe_unused]] const bool watchdogInstalled = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new WatchdogListener);
  return true;
}();

template <typename T> void forget(std::vector<T>& list, const T& item) {
  // Removes every copy of `item`, not only the first.
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

} // namespace

void watchProcess(pid_t pid) {
  std::lock_guard<std::mutex> held(watch().lock);
  watch().processes.push_back(pid);
}

void forgetProcess(pid_t pid) {
  std::lock_guard<std::mutex> held(watch().lock);
  forget(watch().processes, pid);
}

void watchTmuxServer(const std::string& socket) {
  std::lock_guard<std::mutex> held(watch().lock);
  watch().tmuxServers.push_back(socket);
}

void forgetTmuxServer(const std::string& socket) {
  std::lock_guard<std::mutex> held(watch().lock);
  forget(watch().tmuxServers, socket);
}

} // namespace e2e
