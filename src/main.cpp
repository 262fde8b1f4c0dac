#include <cstdio>
#include <cstring>
#include <string>

#include "astro/ephemeris.hpp"
#include "fix/log_replay.hpp"
#include "fix/sight_log.hpp"
#include "platform/terminal.hpp"
#include "shell/start_up.hpp"

namespace {

constexpr char usage[] = "usage: korvanix [--classic] [--log FILE] [--replay FILE]\n"
                         "  --classic      compute with the classic almanac formulas instead of the precise ephemeris\n"
                         "  --log FILE     append every sight taken and every fix computed to FILE (CSV)\n"
                         "  --replay FILE  take up the last fix of a sight log at start\n";

} // namespace

int main(int argc, char** argv) {
  std::string logPath;
  for (int k = 1; k < argc; ++k) {
    const bool withFile = k + 1 < argc;
    if (std::strcmp(argv[k], "--classic") == 0) {
      astro::setEphemerisMode(astro::EphemerisMode::classic);
    } else if (std::strcmp(argv[k], "--log") == 0 && withFile) {
      logPath = argv[++k];
    } else if (std::strcmp(argv[k], "--replay") == 0 && withFile) {
      fix::replayLogPath = argv[++k];
    } else {
      std::fputs(usage, stderr);
      return 2;
    }
  }
  if (!logPath.empty()) {
    const std::string problem = fix::openSightLog(logPath);
    if (!problem.empty()) {
      std::fprintf(stderr, "korvanix: the sight log is refused: %s\n", problem.c_str());
      return 1;
    }
  }
  if (!platform::startInTerminal()) return 1;
  shell::runProgram();
}
