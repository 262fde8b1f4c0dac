/*
 * Drives a tmux server of its own through runCommand, one call per action. The constructor makes a
 * scratch directory, writes a configuration there and starts the command in a detached session
 * named "korvanix". Every later call goes through tmux(), which adds this session's socket.
 * screen() turns a capture-pane dump into a Screen of rows, and waitUntil polls such snapshots
 * every 50 ms until a condition holds or the deadline passes. The destructor kills the server and
 * removes the scratch directory, which is why a session cannot be copied.
 */
#include "e2e/terminal_session.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace e2e {

std::string Screen::row(int number) const {
  // Rows are numbered from 1, so row(1) is rows[0]; 0, a negative number or one past the last row
  // gives an empty text.
  if (number < 1 || number > static_cast<int>(rows.size())) return {};
  return rows[static_cast<std::size_t>(number - 1)];
}

std::string Screen::from(int rowNumber, int column) const {
  const std::string text = row(rowNumber);
  const std::size_t start = static_cast<std::size_t>(column - 1);
  return start < text.size() ? text.substr(start) : std::string();
}

bool Screen::contains(std::string_view text) const { return rowHolding(text) != 0; }

int Screen::rowHolding(std::string_view text) const {
  // The match is returned as a 1-based number so that 0 can mean "none"; contains() relies on
  // that.
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].find(text) != std::string::npos) return static_cast<int>(i + 1);
  return 0;
}

std::string Screen::lastLine() const {
  for (auto r = rows.rbegin(); r != rows.rend(); ++r)
    if (!r->empty()) return *r;
  return {};
}

std::string Screen::text() const {
  std::ostringstream out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    char number[24];
    // The number is padded to two places so rows 1 to 99 line up in failure messages: row 7 prints
    // as " 7|".
    std::snprintf(number, sizeof number, "%2zu|", i + 1);
    out << number << rows[i] << "\n";
  }
  return out.str();
}

std::string rowWith(int column, const std::string& text) {
  // Example: column 3 and "ab " give "  ab". Trailing blanks are cut as tmux's capture drops them;
  // an all-blank text gives an empty row, since npos + 1 wraps to 0.
  std::string row = std::string(static_cast<std::size_t>(column - 1), ' ') + text;
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

namespace {

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

} // namespace

TerminalSession::TerminalSession(const std::string& command, const std::string& directory, int columns, int rows,
                                 const std::vector<std::string>& options) {
  // The server's socket and configuration live in a directory of this session's own, so
  // sessions run in parallel and leave nothing behind.
  char scratch[] = "/tmp/korvanix-e2e-tmux-XXXXXX";
  // mkdtemp replaces the XXXXXX in place, so scratch then holds the directory's real name.
  if (::mkdtemp(scratch) == nullptr) {
    startError_ = "cannot create a directory for the tmux server";
    return;
  }
  scratch_ = scratch;
  socket_ = scratch_ + "/socket";
  // The options must hold before the command runs (a program may end at once), so they
  // go into the configuration the server starts with.
  const std::string configFile = scratch_ + "/tmux.conf";
  std::string config = "set -g status off\n";
  for (const std::string& option : options) config += option + "\n";
  if (!(std::ofstream(configFile) << config)) {
    startError_ = "cannot write the tmux configuration file";
    return;
  }
  const CommandResult result = runCommand({"tmux", "-S", socket_, "-f", configFile, "new-session", "-d", "-s",
                                           "korvanix", "-x", std::to_string(columns), "-y", std::to_string(rows),
                                           "-c", directory, command});
  // Only a started session is killed in the destructor; on failure, startError_ is what waitUntil
  // reports.
  started_ = result.status == 0;
  if (started_) watchTmuxServer(socket_);
  else startError_ = "tmux new-session failed: " + result.output;
}

TerminalSession::~TerminalSession() {
  if (started_) {
    tmux({"kill-server"});
    forgetTmuxServer(socket_);
  }
  std::error_code error;
  if (!scratch_.empty()) std::filesystem::remove_all(scratch_, error);
}

CommandResult TerminalSession::tmux(std::vector<std::string> arguments) const {
  // Every command names this session's socket, so none of them reaches any other tmux server.
  arguments.insert(arguments.begin(), {"tmux", "-S", socket_});
  return runCommand(arguments);
}

void TerminalSession::keys(std::initializer_list<std::string> names) const {
  std::vector<std::string> arguments = {"send-keys", "-t", "korvanix"};
  arguments.insert(arguments.end(), names.begin(), names.end());
  tmux(arguments);
}

// "--" so that a text starting with "-" (a sign typed first) is not taken for an option.
void TerminalSession::type(const std::string& text) const {
  tmux({"send-keys", "-t", "korvanix", "-l", "--", text});
}

void TerminalSession::resize(int columns, int rows) const {
  tmux({"resize-window", "-t", "korvanix", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

Screen TerminalSession::screen() const {
  Screen screen;
  screen.rows = splitLines(tmux({"capture-pane", "-p", "-t", "korvanix"}).output);
  return screen;
}

std::string TerminalSession::rowWithColours(int number) const {
  const std::string line = std::to_string(number - 1);
  const std::vector<std::string> lines =
      splitLines(tmux({"capture-pane", "-p", "-e", "-t", "korvanix", "-S", line, "-E", line}).output);
  return lines.empty() ? std::string() : lines.front();
}

bool TerminalSession::bellRang() const {
  // Tests whether the output starts with "1"; an empty output gives false.
  return tmux({"display-message", "-p", "-t", "korvanix", "#{window_bell_flag}"}).output.rfind("1", 0) == 0;
}

testing::AssertionResult TerminalSession::waitUntil(const std::function<bool(const Screen&)>& condition,
                                                    const std::string& what,
                                                    std::chrono::milliseconds deadline) const {
  if (!started_) return testing::AssertionFailure() << startError_;
  // steady_clock keeps the deadline unaffected by changes to the system clock.
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    const Screen shown = screen();
    // The condition is checked before the deadline, so a screen captured just as time runs out
    // still counts, and the failure message shows that same last screen.
    if (condition(shown)) return testing::AssertionSuccess();
    if (std::chrono::steady_clock::now() > end)
      return testing::AssertionFailure() << "timed out waiting for " << what << "; the screen shows:\n"
                                         << shown.text();
    std::this_thread::sleep_for(50ms);
  }
}

testing::AssertionResult TerminalSession::waitForText(const std::string& text,
                                                      std::chrono::milliseconds deadline) const {
  return waitUntil([&](const Screen& s) { return s.contains(text); }, "\"" + text + "\"", deadline);
}

} // namespace e2e
