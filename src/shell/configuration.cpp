#include "shell/configuration.hpp"

#include <cerrno>
#include <cstdlib>

#include "astro/catalogue_blocks.hpp"
#include "astro/catalogue_checks.hpp"

namespace shell {

Configuration config;

namespace {

// Julian dates the epochs may hold: the years 1800 to 2200.
constexpr double earliestEpoch = 2378496.5, latestEpoch = 2524593.5;

std::string numberText(double value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

// Reads items as a text file of numbers is read: blanks, tabs and line ends are skipped
// before each number; after a group the rest of its line is skipped.
struct ItemReader {
  std::string_view text;
  std::size_t at = 0;
  int line = 1;
  ConfigResult fault;

  bool failed() const { return fault.status != ConfigStatus::ok; }

  void skipSpace() {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) {
      if (text[at] == '\n') ++line;
      ++at;
    }
  }

  void skipLine() {
    while (at < text.size() && text[at] != '\n') ++at;
    if (at < text.size()) {
      ++at;
      ++line;
    }
  }

  void badNumber(const char* what, const char* kind) {
    if (failed()) return;
    fault.status = ConfigStatus::badNumber;
    fault.message = std::string("GASH.BIN error : line ") + std::to_string(line) + ": " + kind + " expected for " + what;
    if (at < text.size()) {
      std::size_t end = at;
      while (end < text.size() && text[end] != '\n' && text[end] != '\r' && end - at < 20) ++end;
      fault.message += ", found \"" + std::string(text.substr(at, end - at)) + "\"";
    } else {
      fault.message += ", found the end of the file";
    }
  }

  void outOfRange(const char* what, const std::string& found, const std::string& low, const std::string& high) {
    if (failed()) return;
    fault.status = ConfigStatus::badNumber;
    fault.message = "GASH.BIN error : line " + std::to_string(line) + ": " + what + " " + found + " is not within " +
                    low + " to " + high;
  }

  long integer(const char* what, long low, long high) {
    if (failed()) return 0;
    skipSpace();
    std::size_t end = at;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
    const std::size_t digitsStart = end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    const bool delimited = end >= text.size() || text[end] == ' ' || text[end] == '\t' || text[end] == '\r' ||
                           text[end] == '\n';
    if (end == digitsStart || end - at > 12 || !delimited) {
      badNumber(what, "a whole number");
      return 0;
    }
    const long value = std::strtol(std::string(text.substr(at, end - at)).c_str(), nullptr, 10);
    if (value < low || value > high) {
      outOfRange(what, std::string(text.substr(at, end - at)), std::to_string(low), std::to_string(high));
      return 0;
    }
    at = end;
    return value;
  }

  int16_t int16(const char* what, long low = -32768, long high = 32767) {
    return static_cast<int16_t>(integer(what, low, high));
  }
  // An 8-bit item keeps the low 8 bits of the number read.
  uint8_t byte(const char* what, long low = -32768, long high = 32767) {
    return static_cast<uint8_t>(integer(what, low, high) & 0xFF);
  }

  double real(const char* what, double low, double high) {
    if (failed()) return 0;
    skipSpace();
    std::size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r' && text[end] != '\n')
      ++end;
    const std::string item(text.substr(at, end - at));
    char* stop = nullptr;
    errno = 0;
    const double value = std::strtod(item.c_str(), &stop);
    const bool plain = !item.empty() && item.find_first_of("xXnN") == std::string::npos; // no hex, inf or nan
    if (!plain || stop != item.c_str() + item.size() || errno == ERANGE) {
      badNumber(what, "a number");
      return 0;
    }
    if (!(value >= low && value <= high)) {
      outOfRange(what, item, numberText(low), numberText(high));
      return 0;
    }
    at = end;
    return value;
  }

  // One character as it stands, without skipping anything.
  char character() {
    if (at >= text.size()) return '\0';
    const char c = text[at++];
    if (c == '\n') ++line;
    return c;
  }
};

} // namespace

ConfigResult parseConfiguration(std::string_view text, Configuration& c) {
  ItemReader in;
  in.text = text;

  c.almanacEpoch = in.real("almanacEpoch", earliestEpoch, latestEpoch);
  c.almanacRate = in.real("almanacRate", -360, 360);
  c.almanacOffset = in.real("almanacOffset", -360, 360);
  in.skipLine();

  for (int i = 1; i <= 57; ++i) c.almanacStars[i] = in.byte("almanacStars", 1, 57);
  c.planetCount = in.byte("planetCount", astro::lowestPlanetCount, astro::highestPlanetCount);
  in.skipLine();

  c.startLat = in.real("the starting latitude", -90, 90);
  c.startLong = in.real("the starting longitude", -180, 180);
  in.skipLine();
  if (in.failed()) return in.fault;

  const char height = in.character();
  const char length = in.character();
  const char temperature = in.character();
  in.skipLine();
  ConfigResult unitFault;
  unitFault.status = ConfigStatus::unitLetter;
  if (height == 'M' || height == 'F') {
    c.htunit = height == 'F' ? 1 : 0;
  } else {
    unitFault.message = "GASH.BIN error : htunit";
    return unitFault;
  }
  if (length == 'N' || length == 'K' || length == 'M') {
    c.ltunit = length == 'N' ? 0 : length == 'K' ? 1 : 2;
  } else {
    unitFault.message = "GASH.BIN error : ltunit";
    return unitFault;
  }
  if (temperature == 'C' || temperature == 'F') {
    c.tmpunit = temperature == 'F' ? 1 : 0;
  } else {
    unitFault.message = "GASH.BIN error : tmpunit";
    return unitFault;
  }

  c.starCount = in.int16("starCount", 0, 32767);
  c.catalogueEpoch = in.real("catalogueEpoch", earliestEpoch, latestEpoch);
  in.skipLine();

  for (int i = 0; i < 8; ++i) c.starLimits[i] = in.int16("starLimits", 0, astro::starCapacity);
  in.skipLine();

  c.notepadCount = in.byte("notepadCount", 0, 255);
  c.noteCount = in.byte("noteCount", 0, 255);
  in.skipLine();

  c.meteorCount = in.byte("meteorCount", 0, 255);
  in.skipLine();

  c.starLineShort = in.int16("starLineShort", 0, astro::starLineCapacity);
  c.starLineCount = in.int16("starLineCount", 0, 32767);
  in.skipLine();

  c.portCount = in.int16("portCount", 0, 32767);
  c.countryCount = in.byte("countryCount", 0, 255);
  c.cityCount = in.int16("cityCount", 0, 32767);
  c.oceanCount = in.int16("oceanCount", 0, 32767);
  c.coast1Count = in.int16("coast1Count", 0, 32767);
  c.coast2Count = in.int16("coast2Count", 0, 32767);
  in.skipLine();

  return in.fault;
}

astro::AlmanacConstants almanacConstantsOf(const Configuration& c) {
  astro::AlmanacConstants k;
  k.almanacEpoch = c.almanacEpoch;
  k.almanacRate = c.almanacRate;
  k.almanacOffset = c.almanacOffset;
  k.catalogueEpoch = c.catalogueEpoch;
  k.starCount = c.starCount;
  k.planetCount = c.planetCount;
  k.meteorCount = c.meteorCount;
  for (int i = 0; i < 8; ++i) k.starLimits[i] = c.starLimits[i];
  k.starLineShort = c.starLineShort;
  k.starLineCount = c.starLineCount;
  return k;
}

} // namespace shell
