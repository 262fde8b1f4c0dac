// One run of the real program in a real terminal, with its own data set in a temporary
// directory and its clock fixed from outside with libfaketime.
//
// The pane runs a small shell script: it notes the terminal modes (stty -g), prints a
// marker line, runs korvanix, notes the modes again and records the exit status. So a
// test can see that the terminal was restored and the shell's screen came back.
#pragma once
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

#include "e2e/terminal_session.hpp"
#include "shell/configuration.hpp"

namespace e2e {

inline constexpr char shellMarker[] = "shell output before korvanix";

enum class DataPlace {
  currentDirectory, // the program runs in the data directory
  besideProgram,    // a "data" directory next to the executable, run from an empty directory
  onPath,           // the data directory is the first PATH entry, run from an empty directory
  installed,        // `program` run where it is installed, with its own data, from an empty directory
};

struct Launch {
  int columns = 80;
  int rows = 25;
  std::string clockStart = "2026-03-11 09:05:03"; // local time, TZ=UTC; the clock runs on from here
  bool trueColour = false; // COLORTERM=truecolor instead of no COLORTERM
  bool keepFinalScreen = false; // tmux alternate-screen off: the program's last frame stays after exit
  DataPlace dataPlace = DataPlace::currentDirectory;
  std::string program; // the executable to run in place of korvanix (a test program); empty: korvanix
  std::vector<std::string> environment; // more NAME=VALUE settings for the program; they win over the above
  std::vector<std::string> arguments;   // the program's command line
  // The program as a shell's job: a process group of its own in the foreground, whose
  // parent shell is in another group of the session, so that a stop (SIGTSTP) really
  // stops it. Otherwise it shares the group of the pane's shell, which the system never
  // stops.
  bool asShellJob = false;
};

class KorvanixRun {
public:
  // Writes the data set for `config` into a fresh temporary directory.
  explicit KorvanixRun(const shell::Configuration& config);
  KorvanixRun();
  ~KorvanixRun();
  KorvanixRun(const KorvanixRun&) = delete;
  KorvanixRun& operator=(const KorvanixRun&) = delete;

  // Path of one data file, to change or remove it before start().
  std::string dataFile(const std::string& name) const;
  // The committed data files (the sky and the geographic data) in place of the set the
  // run was given.
  testing::AssertionResult useCommittedData() const;

  testing::AssertionResult start(const Launch& launch = {});
  // The same run in an xterm (a VT340 with sixel graphics) on an X display instead of
  // tmux; what it shows is read from its log (xtermOutput) or by capturing its window.
  testing::AssertionResult startInXterm(const Launch& launch, const std::string& display);
  std::string xtermOutput() const;
  const TerminalSession& terminal() const { return *terminal_; }
  // Where the program runs (after start()): relative file names it is given land here.
  const std::string& workingDirectory() const { return directory_; }

  // Start-up: answers the four geographic questions with the characters of `answers`,
  // each only once its question is on the screen.
  testing::AssertionResult answerQuestions(const std::string& answers) const;
  testing::AssertionResult waitForMenu(std::chrono::milliseconds deadline = defaultDeadline) const;
  // answerQuestions("nnnn") and waitForMenu().
  testing::AssertionResult reachMenu() const;

  testing::AssertionResult waitForExit(std::chrono::milliseconds deadline = defaultDeadline) const;
  int exitStatus() const; // -1 while the program runs
  // The terminal modes after the run equal those before it.
  testing::AssertionResult terminalRestored() const;
  pid_t programPid() const; // 0 when not known yet

private:
  testing::AssertionResult prepare(const Launch& launch);

  std::string root_;
  pid_t xterm_ = 0;
  std::string directory_;
  std::unique_ptr<TerminalSession> terminal_;
};

} // namespace e2e
