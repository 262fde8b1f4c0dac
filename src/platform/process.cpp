#include "platform/process.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/cp437.hpp"
#include "platform/terminal.hpp"

namespace platform {

void endProgram(int status, std::string_view message) {
  // The end is decided: a Ctrl-C typed once the terminal is given back (and makes it a
  // signal again) must not turn it into a death by that signal.
  std::signal(SIGINT, SIG_IGN);
  std::signal(SIGQUIT, SIG_IGN);
  presentScreen();
  closeTerminal();
  if (!message.empty()) {
    const std::string text = cp437TextToUtf8(message) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(status);
}

} // namespace platform
