/*
 * Reads the command line, where only --classic is accepted (it switches the ephemeris to the
 * classic formulas), then starts the terminal and runs the program.
 */
#include <cstdio>
#include <cstring>

#include "astro/ephemeris.hpp"
#include "platform/terminal.hpp"
#include "shell/start_up.hpp"

namespace {

constexpr char usage[] = "usage: korvanix [--classic]\n"
                         "  --classic   compute with the classic almanac formulas instead of the precise ephemeris\n";

} // namespace

int main(int argc, char** argv) {
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--classic") == 0) {
      astro::setEphemerisMode(astro::EphemerisMode::classic);
    } else {
      // Any other argument prints the usage and ends with status 2.
      std::fputs(usage, stderr);
      return 2;
    }
  }
  if (!platform::startInTerminal()) return 1;
  shell::runProgram();
}
