// The program's command line: a table of options, read before the terminal is touched.
#pragma once
#include <span>
#include <string>
#include <string_view>

namespace shell {

inline constexpr char programVersion[] = "1.5";

// What the command line asks for. `stop`: the program ends at once with `exitStatus`,
// after writing `text` (to standard output for status 0, else to standard error).
struct CommandLineOutcome {
  bool stop = false;
  int exitStatus = 0;
  std::string text;
  std::string sightLogPath; // --log: opened before the terminal is taken
};

struct CommandLineOption {
  std::string_view name;      // "--version"
  std::string_view valueName; // "FILE" for an option that takes a value ("--x FILE" or "--x=FILE"); empty for none
  std::string_view help;      // its line in --help
  void (*apply)(std::string_view value, CommandLineOutcome& outcome);
};

std::span<const CommandLineOption> commandLineOptions();

CommandLineOutcome readCommandLine(int argc, const char* const argv[]);

std::string usageText();
// The usage, every option, where the data files are looked for and the environment.
std::string helpText();

} // namespace shell
