#include "shell/command_line.hpp"

#include <algorithm>
#include <array>

#include "astro/ephemeris.hpp"
#include "fix/log_replay.hpp"
#include "platform/data_search.hpp"

namespace shell {

namespace {

void showHelp(std::string_view, CommandLineOutcome& outcome) {
  outcome.stop = true;
  outcome.text = helpText();
}

void showVersion(std::string_view, CommandLineOutcome& outcome) {
  outcome.stop = true;
  outcome.text = std::string("korvanix ") + programVersion + "\n";
}

void useClassicFormulas(std::string_view, CommandLineOutcome&) {
  astro::setEphemerisMode(astro::EphemerisMode::classic);
}

void logSights(std::string_view path, CommandLineOutcome& outcome) { outcome.sightLogPath = path; }

void replaySightLog(std::string_view path, CommandLineOutcome&) { fix::replayLogPath = path; }

constexpr std::array options{
    CommandLineOption{"--help", "", "show this help and exit", showHelp},
    CommandLineOption{"--version", "", "show the version and exit", showVersion},
    CommandLineOption{"--classic", "", "the classic almanac formulas instead of the precise ephemeris",
                      useClassicFormulas},
    CommandLineOption{"--log", "FILE", "append every sight taken and every fix computed to FILE (CSV)", logSights},
    CommandLineOption{"--replay", "FILE", "take up the last fix of a sight log at start", replaySightLog},
};

struct EnvironmentEntry {
  const char* name;
  const char* meaning;
};

constexpr EnvironmentEntry environment[] = {
    {"KORVANIX_GRAPHICS", "charts in: auto (default), window, terminal or none"},
    {"DISPLAY", "the X display for the chart window (or WAYLAND_DISPLAY)"},
    {"COLORTERM", "truecolor or 24bit: the terminal takes 24-bit colours"},
    {"LPDEST, PRINTER", "the printer for reports (else the spooler's default)"},
    {"TZ", "the menu clock's time zone; the dates and times asked are UT"},
    {"PATH", "its directories are searched for the data files"},
};

CommandLineOutcome usageFault(const std::string& fault) {
  CommandLineOutcome outcome;
  outcome.stop = true;
  outcome.exitStatus = 2;
  outcome.text = "korvanix: " + fault + "\n" + usageText() + "Try 'korvanix --help' for more.\n";
  return outcome;
}

} // namespace

std::span<const CommandLineOption> commandLineOptions() { return options; }

std::string usageText() {
  std::string text = "Usage: korvanix";
  for (const CommandLineOption& option : options) {
    text += " [" + std::string(option.name);
    if (!option.valueName.empty()) text += " " + std::string(option.valueName);
    text += "]";
  }
  return text + "\n";
}

std::string helpText() {
  std::string text = usageText() +
                     "Celestial navigation and almanac: sight reduction and fixes, twilight, the bodies in\n"
                     "view, passage planning, a sky chart and a world map, in an 80x25 terminal.\n\nOptions:\n";
  std::size_t width = 0;
  for (const CommandLineOption& option : options)
    width = std::max(width, option.name.size() + (option.valueName.empty() ? 0 : option.valueName.size() + 1));
  for (const CommandLineOption& option : options) {
    std::string left(option.name);
    if (!option.valueName.empty()) left += " " + std::string(option.valueName);
    text += "  " + left + std::string(width - left.size() + 2, ' ') + std::string(option.help) + "\n";
  }
  text += "\nData files (ALMANAC.BIN, STAR.BIN, GASH.BIN, the fonts GRAPH.FNT and SMALL.FNT, ...)\n"
          "are looked for in " +
          platform::dataSearchDescription() + ".\n\nEnvironment:\n";
  for (const EnvironmentEntry& entry : environment)
    text += "  " + std::string(entry.name) + std::string(19 - std::string_view(entry.name).size(), ' ') +
            entry.meaning + "\n";
  return text;
}

CommandLineOutcome readCommandLine(int argc, const char* const argv[]) {
  CommandLineOutcome outcome;
  for (int i = 1; i < argc && !outcome.stop; ++i) {
    const std::string_view argument = argv[i];
    const std::string_view name = argument.substr(0, argument.find('='));
    const auto option = std::find_if(options.begin(), options.end(),
                                     [&](const CommandLineOption& o) { return o.name == name; });
    if (option == options.end()) return usageFault("unknown argument '" + std::string(argument) + "'");
    std::string_view value;
    if (option->valueName.empty()) {
      if (name.size() != argument.size()) return usageFault(std::string(name) + " takes no value");
    } else if (name.size() != argument.size()) {
      value = argument.substr(name.size() + 1);
    } else if (i + 1 < argc) {
      value = argv[++i];
    } else {
      return usageFault(std::string(name) + " needs " + std::string(option->valueName));
    }
    option->apply(value, outcome);
  }
  return outcome;
}

} // namespace shell
