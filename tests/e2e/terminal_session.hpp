// A real terminal for end-to-end tests: a detached tmux session on a server of its own,
// driven by key names and read back as the text (and colours) it shows.
#pragma once
#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/outside_programs.hpp"

namespace e2e {

// Deadline for anything the program should do "at once": generous, since tests run in parallel.
constexpr std::chrono::milliseconds defaultDeadline = 10s;

// What a pane shows: one text per row, trailing blanks removed as tmux does.
struct Screen {
  std::vector<std::string> rows;

  std::string row(int number) const; // 1-based; empty outside the pane
  std::string from(int row, int column) const; // the row's text from `column` (1-based) on
  bool contains(std::string_view text) const;
  int rowHolding(std::string_view text) const; // first row that holds `text`, 0 when none
  std::string text() const; // numbered rows, for failure messages
  std::string lastLine() const; // the last row that is not empty
};

// The row tmux shows for `text` written from `column` (1-based) of an otherwise empty row.
std::string rowWith(int column, const std::string& text);

class TerminalSession {
public:
  // Starts `command` (run by tmux's shell) in `directory` in a pane of the given size.
  // `options` are tmux option commands applied before the command starts, such as
  // "set -g alternate-screen off".
  TerminalSession(const std::string& command, const std::string& directory, int columns = 80, int rows = 25,
                  const std::vector<std::string>& options = {});
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  bool started() const { return started_; }
  const std::string& startError() const { return startError_; }
  const std::string& socket() const { return socket_; } // the tmux server's

  // tmux key names: "Up", "F1", "Escape", "C-c", "Enter", "NPage" ...
  void keys(std::initializer_list<std::string> names) const;
  // Literal text, each character as typed.
  void type(const std::string& text) const;
  void resize(int columns, int rows) const;

  Screen screen() const;
  // One row with the colour escapes tmux records for it (capture-pane -e).
  std::string rowWithColours(int number) const;
  // The program has rung the terminal's bell since the session started (tmux marks the
  // window; the mark stays).
  bool bellRang() const;

  // Polls the screen until `condition` holds or the deadline passes; on failure the
  // message holds `what` and the last screen.
  testing::AssertionResult waitUntil(const std::function<bool(const Screen&)>& condition, const std::string& what,
                                     std::chrono::milliseconds deadline = defaultDeadline) const;
  testing::AssertionResult waitForText(const std::string& text,
                                       std::chrono::milliseconds deadline = defaultDeadline) const;

private:
  CommandResult tmux(std::vector<std::string> arguments) const;

  std::string scratch_;
  std::string socket_;
  bool started_ = false;
  std::string startError_;
};

} // namespace e2e
