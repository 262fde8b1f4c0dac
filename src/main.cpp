#include <cstdio>

#include "platform/terminal.hpp"
#include "shell/command_line.hpp"
#include "shell/start_up.hpp"

int main(int argc, char* argv[]) {
  const shell::CommandLineOutcome outcome = shell::readCommandLine(argc, argv);
  if (outcome.stop) {
    std::fputs(outcome.text.c_str(), outcome.exitStatus == 0 ? stdout : stderr);
    return outcome.exitStatus;
  }
  if (!platform::startInTerminal()) return 1;
  shell::runProgram();
}
