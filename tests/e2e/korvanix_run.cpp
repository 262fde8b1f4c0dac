#include "e2e/korvanix_run.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "data_writer.hpp"

namespace fs = std::filesystem;

namespace e2e {

namespace {

std::string readWhole(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string shellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Puts the program in a process group of its own and makes that the terminal's foreground
// group (as a job-control shell does for a job), then becomes the program. The signals
// Python ignores at start would stay ignored across exec: they go back to the default.
const std::string shellJobWrapper =
    "python3 -c " + shellQuoted("import os, signal, sys\n"
                                "signal.signal(signal.SIGTTOU, signal.SIG_IGN)\n"
                                "os.setpgid(0, 0)\n"
                                "os.tcsetpgrp(0, os.getpgrp())\n"
                                "for s in (signal.SIGTTOU, signal.SIGPIPE, signal.SIGXFSZ):\n"
                                "    signal.signal(s, signal.SIG_DFL)\n"
                                "os.execvp(sys.argv[1], sys.argv[1:])\n");

// libfaketime as Debian installs it (the directory is named after the architecture).
std::string fakeTimeLibrary() {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator("/usr/lib", error)) {
    const fs::path candidate = entry.path() / "faketime" / "libfaketime.so.1";
    if (fs::exists(candidate, error)) return candidate.string();
  }
  for (const char* candidate : {"/usr/lib/faketime/libfaketime.so.1", "/usr/local/lib/faketime/libfaketime.so.1"})
    if (fs::exists(candidate, error)) return candidate;
  return {};
}

struct Question {
  int row;
  const char* text;
};

constexpr Question questions[] = {
    {14, "Read Port data ?"},
    {15, "Read Ocean data ?"},
    {16, "Read Country & City data ?"},
    {18, "Coastal resolution (High) :"},
};

} // namespace

KorvanixRun::KorvanixRun() : KorvanixRun(datawriter::placeholderConfiguration()) {}

KorvanixRun::KorvanixRun(const shell::Configuration& config) {
  std::string pattern = (fs::temp_directory_path() / "korvanix-e2e-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot create a temporary directory";
    return;
  }
  root_ = pattern;
  fs::create_directories(root_ + "/data");
  fs::create_directories(root_ + "/empty");
  if (!datawriter::writeDataSet(root_ + "/data", config)) ADD_FAILURE() << "cannot write the data set";
  // The chart fonts and the precise ephemeris go with every installed data set.
  for (const char* font : {"GRAPH.FNT", "SMALL.FNT", "EPHEM.BIN"}) {
    std::error_code error;
    fs::copy_file(std::string(KORVANIX_SOURCE_DIR) + "/data/" + font, root_ + "/data/" + font, error);
    if (error) ADD_FAILURE() << "cannot copy " << font << ": " << error.message();
  }
}

KorvanixRun::~KorvanixRun() {
  // A program left stopped (a test of job control that failed half-way) would hold its
  // terminal past the end of the tmux server: it is woken to take the hang-up.
  const pid_t pid = programPid();
  if (pid > 0 && exitStatus() < 0) ::kill(pid, SIGCONT);
  terminal_.reset(); // ends the program before its files go
  stopProcess(xterm_);
  std::error_code error;
  if (!root_.empty()) fs::remove_all(root_, error);
}

std::string KorvanixRun::dataFile(const std::string& name) const { return root_ + "/data/" + name; }

testing::AssertionResult KorvanixRun::useCommittedData() const {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(std::string(KORVANIX_SOURCE_DIR) + "/data", error)) {
    if (entry.path().extension() != ".BIN") continue;
    fs::copy_file(entry.path(), dataFile(entry.path().filename().string()), fs::copy_options::overwrite_existing, error);
    if (error) break;
  }
  if (error) return testing::AssertionFailure() << "cannot copy the committed data: " << error.message();
  return testing::AssertionSuccess();
}

testing::AssertionResult KorvanixRun::start(const Launch& launch) {
  testing::AssertionResult prepared = prepare(launch);
  if (!prepared) return prepared;
  std::vector<std::string> options;
  if (launch.keepFinalScreen) options.push_back("set -g alternate-screen off");
  terminal_ = std::make_unique<TerminalSession>("sh " + shellQuoted(root_ + "/run.sh"), directory_, launch.columns,
                                                launch.rows, options);
  if (!terminal_->started()) return testing::AssertionFailure() << terminal_->startError();
  return testing::AssertionSuccess();
}

testing::AssertionResult KorvanixRun::startInXterm(const Launch& launch, const std::string& display) {
  testing::AssertionResult prepared = prepare(launch);
  if (!prepared) return prepared;
  const pid_t child = ::fork();
  if (child < 0) return testing::AssertionFailure() << "cannot start xterm";
  if (child == 0) {
    if (::chdir(directory_.c_str()) != 0) ::_exit(127);
    const std::string geometry = std::to_string(launch.columns) + "x" + std::to_string(launch.rows);
    const std::string log = root_ + "/xterm.log";
    const std::string script = root_ + "/run.sh";
    // A VT340 with sixel graphics, a font of 6 x 13 pixel cells, its output logged.
    ::execlp("xterm", "xterm", "-display", display.c_str(), "-ti", "vt340", "-xrm", "XTerm*decTerminalID: vt340",
             "-xrm", "XTerm*numColorRegisters: 256", "-geometry", geometry.c_str(), "-fa", "", "-fn", "6x13", "-l",
             "-lf", log.c_str(), "-e", "sh", script.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  xterm_ = child;
  watchProcess(xterm_);
  return testing::AssertionSuccess();
}

std::string KorvanixRun::xtermOutput() const { return readWhole(root_ + "/xterm.log"); }

testing::AssertionResult KorvanixRun::prepare(const Launch& launch) {
  const std::string library = fakeTimeLibrary();
  if (library.empty()) return testing::AssertionFailure() << "libfaketime is not installed (package faketime)";

  // A copy of the binary, so that the data directory beside the build's binary is not found.
  const std::string source = launch.program.empty() ? std::string(KORVANIX_BINARY) : launch.program;
  const std::string programName = fs::path(source).filename().string();
  std::string program = root_ + "/bin/" + programName;
  std::string directory = root_ + "/data";
  std::string pathPrefix;
  switch (launch.dataPlace) {
  case DataPlace::currentDirectory:
    break;
  case DataPlace::besideProgram:
    program = root_ + "/" + programName;
    directory = root_ + "/empty";
    break;
  case DataPlace::onPath:
    directory = root_ + "/empty";
    pathPrefix = root_ + "/data:";
    break;
  case DataPlace::installed:
    program = source;
    directory = root_ + "/empty";
    break;
  }
  std::error_code error;
  if (program != source) {
    fs::create_directories(fs::path(program).parent_path(), error);
    fs::copy_file(source, program, fs::copy_options::overwrite_existing, error);
    if (error) return testing::AssertionFailure() << "cannot copy " << source << ": " << error.message();
  }
  directory_ = directory;

  // "@" starts the clock at the given time and lets it run on; the monotonic clock stays
  // the system's (a date before 1970 would make it negative). The printer the user has
  // chosen for their own work is no business of a test run.
  std::string environment = std::string("-u LPDEST -u PRINTER -u DISPLAY -u WAYLAND_DISPLAY -u KORVANIX_GRAPHICS ") +
                            (launch.trueColour ? "COLORTERM=truecolor" : "-u COLORTERM") +
                            " TZ=UTC LD_PRELOAD=" + shellQuoted(library) +
                            " FAKETIME=" + shellQuoted("@" + launch.clockStart) + " FAKETIME_DONT_FAKE_MONOTONIC=1";
  if (!pathPrefix.empty()) environment += " PATH=" + shellQuoted(pathPrefix) + "\"$PATH\"";
  for (const std::string& setting : launch.environment) environment += " " + shellQuoted(setting);

  std::string arguments;
  for (const std::string& argument : launch.arguments) arguments += " " + shellQuoted(argument);
  const std::string script =
      "stty -g > " + shellQuoted(root_ + "/stty.before") + "\n" +
      "echo '" + shellMarker + "'\n" +
      // The inner shell notes its pid and becomes the program, so the test can signal it.
      // libfaketime names its shared memory after the pid and will not start (exit 1) if
      // the name is taken: a program killed earlier with the same pid leaves it behind.
      // The pid is this program's now, so any such name is stale.
      "sh -c 'echo $$ > \"$0\"; rm -f /dev/shm/faketime_shm_$$ /dev/shm/sem.faketime_sem_$$; exec \"$@\"' " +
      shellQuoted(root_ + "/program.pid") + (launch.asShellJob ? " " + shellJobWrapper : std::string()) + " env " +
      environment + " " +
      shellQuoted(program) + arguments + "\n" +
      "status=$?\n" +
      "stty -g > " + shellQuoted(root_ + "/stty.after") + "\n" +
      "echo \"EXIT STATUS $status\"\n" +
      "echo \"$status\" > " + shellQuoted(root_ + "/exit.tmp") + " && mv " + shellQuoted(root_ + "/exit.tmp") + " " +
      shellQuoted(root_ + "/exit.status") + "\n" +
      // The pane stays open, so tmux keeps the shell's screen as it is (a pane that dies
      // loses it); the session ends with the test, or by itself after ten minutes.
      "exec sleep 600\n";
  std::ofstream(root_ + "/run.sh") << script;
  return testing::AssertionSuccess();
}

testing::AssertionResult KorvanixRun::answerQuestions(const std::string& answers) const {
  for (std::size_t i = 0; i < answers.size() && i < std::size(questions); ++i) {
    const Question& q = questions[i];
    testing::AssertionResult shown = terminal_->waitUntil(
        [&](const Screen& s) { return s.from(q.row, 10).rfind(q.text, 0) == 0; },
        std::string("the question \"") + q.text + "\" on row " + std::to_string(q.row));
    if (!shown) return shown;
    terminal_->type(std::string(1, answers[i]));
  }
  return testing::AssertionSuccess();
}

// The menu is up once its clock has been written too.
testing::AssertionResult KorvanixRun::waitForMenu(std::chrono::milliseconds deadline) const {
  return terminal_->waitUntil(
      [](const Screen& s) {
        const std::string clock = s.from(2, 25);
        const bool clockShown = clock.size() == 8 && clock[2] == ':' && clock[5] == ':';
        return clockShown && s.from(4, 16).rfind("       Menu", 0) == 0 &&
               s.from(23, 16).rfind(" Enter your choice :", 0) == 0;
      },
      "the main menu with its clock", deadline);
}

testing::AssertionResult KorvanixRun::reachMenu() const {
  testing::AssertionResult answered = answerQuestions("nnnn");
  if (!answered) return answered;
  return waitForMenu();
}

testing::AssertionResult KorvanixRun::waitForExit(std::chrono::milliseconds deadline) const {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (exitStatus() < 0) {
    if (std::chrono::steady_clock::now() > end)
      return testing::AssertionFailure() << "the program did not end; the screen shows:\n"
                                         << (terminal_ ? terminal_->screen().text() : xtermOutput());
    std::this_thread::sleep_for(50ms);
  }
  return testing::AssertionSuccess();
}

int KorvanixRun::exitStatus() const {
  const std::string text = readWhole(root_ + "/exit.status");
  return text.empty() ? -1 : std::atoi(text.c_str());
}

testing::AssertionResult KorvanixRun::terminalRestored() const {
  const std::string before = readWhole(root_ + "/stty.before");
  const std::string after = readWhole(root_ + "/stty.after");
  if (before.empty() || after.empty()) return testing::AssertionFailure() << "the terminal modes were not recorded";
  if (before != after)
    return testing::AssertionFailure() << "terminal modes before: " << before << "terminal modes after:  " << after;
  return testing::AssertionSuccess();
}

pid_t KorvanixRun::programPid() const {
  return static_cast<pid_t>(std::atol(readWhole(root_ + "/program.pid").c_str()));
}

} // namespace e2e
