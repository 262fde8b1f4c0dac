#include <cstdio>
#include <string>

#include "fix/sight_log.hpp"
#include "platform/terminal.hpp"
#include "shell/command_line.hpp"
#include "shell/start_up.hpp"

int main(int argc, char* argv[]) {
  const shell::CommandLineOutcome outcome = shell::readCommandLine(argc, argv);
  if (outcome.stop) {
    std::fputs(outcome.text.c_str(), outcome.exitStatus == 0 ? stdout : stderr);
    return outcome.exitStatus;
  }
  if (!outcome.sightLogPath.empty()) {
    const std::string problem = fix::openSightLog(outcome.sightLogPath);
    if (!problem.empty()) {
      std::fprintf(stderr, "korvanix: the sight log is refused: %s\n", problem.c_str());
      return 1;
    }
  }
  if (!platform::startInTerminal()) return 1;
  shell::runProgram();
}
