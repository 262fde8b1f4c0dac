/*
 * Builds the program's data files. configurationText renders a configuration as GASH.BIN text, and
 * writeDataSet writes that text with zero-filled record files sized from it. cp437Name converts
 * UTF-8 names to code page 437. placeFileBytes and coastFileBytes check and encode place and coast
 * tables into record bytes that a caller then passes to writeBytes. The remaining functions read
 * inputs back: GASH.BIN through the shell parser, comment-stripped source tables, and the sky
 * catalogue files, loaded with the record counts writeDataSet uses.
 */
#include "data_writer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "astro/almanac_constants.hpp"
#include "astro/catalogue_blocks.hpp"
#include "astro/catalogue_records.hpp"
#include "platform/typed_file.hpp"
#include "shell/data_loading.hpp"
#include "charts/geographic_data.hpp"
#include "charts/place_records.hpp"
#include "platform/cp437.hpp"
#include "platform/typed_file.hpp"

namespace datawriter {

namespace {

// Values print with up to ten significant digits. A result with neither '.' nor exponent gets ".0"
// so it reads as a real number: 0 gives "0.0", while -1.1 stays "-1.1".
std::string number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.10g", value);
  std::string s = text;
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

// Each row is indexed by a unit code reduced modulo its letter count: htunit 1 gives 'F', and
// ltunit 4 gives 4 % 3 = 1, so 'K'.
const char unitLetters[3][4] = {"MF", "NKM", "CF"};

} // namespace

std::string configurationText(const shell::Configuration& c) {
  std::string text;
  text += number(c.almanacEpoch) + " " + number(c.almanacRate) + " " + number(c.almanacOffset) +
          "   almanac angle: epoch (Julian date), rate (degrees a day), offset (degrees)\n";
  // A newline follows the 10th, 20th, 30th, 40th and 50th indices, so indices 51 to 57 share a
  // line with planetCount and its comment.
  for (int i = 1; i <= 57; ++i) {
    text += std::to_string(c.almanacStars[i]);
    text += (i % 10 == 0) ? "\n" : " ";
  }
  text += std::to_string(c.planetCount) + "   navigational stars in alphabetical order; bodies with elements\n";
  text += number(c.startLat) + " " + number(c.startLong) + "   starting position: latitude, longitude (east +)\n";
  text += unitLetters[0][c.htunit % 2];
  text += unitLetters[1][c.ltunit % 3];
  text += unitLetters[2][c.tmpunit % 2];
  text += "   units: height (M/F), distance (N/K/M), temperature (C/F)\n";
  text += std::to_string(c.starCount) + " " + number(c.catalogueEpoch) +
          "   catalogue stars, catalogue epoch (Julian date)\n";
  // Each limit is followed by a space, which the comment text after the loop relies on for
  // separation.
  for (int i = 0; i < 8; ++i) text += std::to_string(c.starLimits[i]) + " ";
  text += "  sky view star limits for magnitudes 1, 1.5, 2, 2.5, 3, 3.5, 4, 5\n";
  text += std::to_string(c.notepadCount) + " " + std::to_string(c.noteCount) +
          "   highest NOTEPAD.BIN and NOTE.BIN records\n";
  text += std::to_string(c.meteorCount) + "   meteor showers\n";
  text += std::to_string(c.starLineShort) + " " + std::to_string(c.starLineCount) +
          "   constellation figure lines: basic figures, all\n";
  text += std::to_string(c.portCount) + " " + std::to_string(c.countryCount) + " " + std::to_string(c.cityCount) +
          " " + std::to_string(c.oceanCount) + " " + std::to_string(c.coast1Count) + " " +
          std::to_string(c.coast2Count) + "   ports, countries, cities, ocean features, coast points (high, low)\n";
  return text;
}

bool writeBytes(const std::string& path, const uint8_t* bytes, std::size_t length) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  // fwrite is skipped for an empty buffer, so an empty file is still created.
  const bool ok = length == 0 || std::fwrite(bytes, 1, length, file) == length;
  // fclose is checked as well, since buffered data may only fail to reach the file when it is
  // closed.
  return std::fclose(file) == 0 && ok;
}

bool writeText(const std::string& path, const std::string& text) {
  return writeBytes(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

bool writeZeroRecords(const std::string& path, int recordSize, long count) {
  // A count of zero or less gives an empty file.
  const std::vector<uint8_t> zeros(static_cast<std::size_t>(recordSize) * static_cast<std::size_t>(count > 0 ? count : 0));
  return writeBytes(path, zeros.data(), zeros.size());
}

shell::Configuration placeholderConfiguration() {
  shell::Configuration c;
  c.almanacEpoch = 2451545.0;
  c.almanacRate = 0;
  c.almanacOffset = 0;
  for (int i = 1; i <= 57; ++i) c.almanacStars[i] = static_cast<uint8_t>(i);
  c.planetCount = 8;
  c.startLat = 50.8;
  c.startLong = -1.1;
  c.starCount = 0;
  c.catalogueEpoch = 2451545.0;
  return c;
}

bool writeDataSet(const std::string& dir, const shell::Configuration& c) {
  using namespace astro;
  // A slash is added unless the directory is empty (names then resolve against the working
  // directory) or already ends in one.
  const std::string d = dir.empty() || dir.back() == '/' ? dir : dir + "/";
  // The chain stops at the first failed write, leaving later files unwritten. The record counts
  // here must match those loadSkyData passes to loadRecords.
  return writeText(d + "GASH.BIN", configurationText(c)) &&
         writeZeroRecords(d + "ALMANAC.BIN", almanacRecordSize, almanacCapacity) &&
         writeZeroRecords(d + "PLANET.BIN", planetRecordSize, 2L * c.planetCount) &&
         writeZeroRecords(d + "CONSTEL.BIN", constelRecordSize, constelCapacity) &&
         writeZeroRecords(d + "STAR.BIN", starRecordSize, c.starCount + 10L) &&
         writeZeroRecords(d + "NOTEPAD.BIN", notepadRecordSize, c.notepadCount + 1L) &&
         writeZeroRecords(d + "NOTE.BIN", noteRecordSize, c.noteCount + 1L) &&
         writeZeroRecords(d + "METEOR.BIN", meteorRecordSize, c.meteorCount) &&
         writeZeroRecords(d + "STARLINE.BIN", starLineRecordSize, c.starLineCount) &&
         writeZeroRecords(d + "PORT.BIN", charts::placeRecordSize, c.portCount) &&
         writeZeroRecords(d + "OCEAN.BIN", charts::placeRecordSize, c.oceanCount) &&
         writeZeroRecords(d + "COUNTRY.BIN", charts::placeRecordSize, c.countryCount) &&
         writeZeroRecords(d + "CITY.BIN", charts::placeRecordSize, c.cityCount) &&
         writeZeroRecords(d + "COAST1.BIN", charts::coastRecordSize, c.coast1Count) &&
         writeZeroRecords(d + "COAST2.BIN", charts::coastRecordSize, c.coast2Count);
}

// ---------------------------------------------------------------- geographic files

namespace {

// The limit counts code page 437 bytes after conversion, so a spelled-out letter such as "Th"
// counts as two.
constexpr std::size_t nameLimit = 25;

// The unaccented letter of each code point from U+00C0 to U+024F and from U+1E00 to
// U+1EFF; '?' where there is none (the code page has some of those letters itself).
constexpr char latinBase[] =
    "AAAAAA?CEEEEIIIIDNOOOOO?OUUUUY??aaaaaa?ceeeeiiiidnooooo?ouuuuy?y"
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi??JjKkqLlLlLlLlLlNnNnNnnNnOoOoOo??RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs"
    "bB????O????????EE??????I????????Oo?????????????Uu????ZzZ?????????????????????AaIiOoUuUuUuUuUu?AaAa????GgKkOoOo??j???Gg??NnAa????"
    "AaAaEeEeIiIiOoOoRrRrUuUuSsTt??Hh??????AaEeOoOoOoOoYy????????????????????????????";
constexpr char latinExtendedBase[] =
    "AaBbBbBbCcDdDdDdDdDdEeEeEeEeEeFfGgHhHhHhHhHhIiIiKkKkKkLlLlLlLlMmMmMmNnNnNnNnOoOoOoOoPpPpRrRrRrRrSsSsSsSsSsTtTtTtTtUuUuUuUuUuVvVv"
    "WwWwWwWwWwXxXxYyZzZzZzhtwyas????AaAaAaAaAaAaAaAaAaAaAaAaEeEeEeEeEeEeEeEeIiIiOoOoOoOoOoOoOoOoOoOoOoOoUuUuUuUuUuUuUuYyYyYyYy??????";

struct Spelling {
  char32_t codePoint;
  const char* text;
};

// Letters without a single unaccented form, and the marks names are written with.
constexpr Spelling spellings[] = {
    {U'Þ', "Th"}, {U'þ', "th"}, {U'Œ', "OE"}, {U'œ', "oe"}, {U'Ĳ', "IJ"}, {U'ĳ', "ij"}, {U'Ł', "L"},
    {U'ł', "l"},  {U'Ø', "O"},  {U'ø', "o"},  {U'Đ', "D"},  {U'đ', "d"},  {U'Ð', "D"},  {U'ð', "d"},
    {U'Ħ', "H"},  {U'ħ', "h"},  {U'ı', "i"},  {U'Ə', "E"},  {U'ə', "e"},  {0x2018, "'"}, {0x2019, "'"},
    {0x02BB, "'"}, {0x02BC, "'"}, {0x00B4, "'"}, {0x201C, "\""}, {0x201D, "\""}, {0x2013, "-"}, {0x2014, "-"},
    {0x00A0, " "},
};

// Decodes one UTF-8 sequence at `i`; 0xFFFFFFFF for a malformed one.
char32_t nextCodePoint(const std::string& text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  // The lead byte decides the length: below 0x80 it is one byte, 110xxxxx takes one continuation
  // byte, 1110xxxx two, and 11110xxx three. Any other lead, such as a stray continuation byte, is
  // malformed.
  int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
  // A sequence that would run past the end of the text is malformed, and the scan moves on by one
  // byte.
  if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
    ++i;
    return 0xFFFFFFFF;
  }
  // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra
  // bytes. For C3 A9, (0xC3 & 0x1F) << 6 | (0xA9 & 0x3F) gives 0xE9.
  char32_t cp = extra == 0 ? lead : (lead & (0x3F >> extra));
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + static_cast<std::size_t>(k)) & 0xC0) != 0x80) {
      // On a bad continuation byte the position moves to that byte, so it is read again as a lead.
      i += static_cast<std::size_t>(k);
      return 0xFFFFFFFF;
    }
    cp = (cp << 6) | (byte(i + static_cast<std::size_t>(k)) & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

// The bounds are inclusive, so exactly 90 or 180 degrees passes.
bool inRange(double lat, double lon) { return std::fabs(lat) <= 90 && std::fabs(lon) <= 180; }

// Values are rounded half away from zero, so 50.8 becomes 5080. Within the range inRange allows,
// the result is at most 18000 in size, which fits int16_t.
int16_t hundredths(double degrees) { return static_cast<int16_t>(std::lround(degrees * 100)); }

// Comparing as unsigned sorts code page 437 bytes of 0x80 and above after ASCII, which a signed
// char would not.
bool bytesBefore(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

std::string positionText(double lat, double lon) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f, %.4f", lat, lon);
  return text;
}

} // namespace

bool cp437Name(const std::string& utf8, std::string& name, std::string& error) {
  name.clear();
  // Each code point is tried in order: a code page 437 character of its own, then a spelling, then
  // an unaccented base letter from the tables. Only when all three fail is the name rejected.
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t cp = nextCodePoint(utf8, i);
    if (cp == 0xFFFFFFFF) {
      error = "\"" + utf8 + "\" is not UTF-8";
      return false;
    }
    if (const uint8_t ch = platform::unicodeToCp437(cp); ch != 0) {
      name += static_cast<char>(ch);
      continue;
    }
    const char* spelled = nullptr;
    for (const Spelling& s : spellings)
      if (s.codePoint == cp) spelled = s.text;
    char base = '?';
    // A '?' in a table means no base letter, so the code point falls through to the error.
    if (cp >= 0xC0 && cp < 0x250) base = latinBase[cp - 0xC0];
    if (cp >= 0x1E00 && cp < 0x1F00) base = latinExtendedBase[cp - 0x1E00];
    if (spelled != nullptr) {
      name += spelled;
    } else if (base != '?') {
      name += base;
    } else {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
      error = "\"" + utf8 + "\" has a character (" + code + ") that code page 437 cannot show";
      return false;
    }
  }
  // `name` keeps whatever was converted before any failure, including this length check.
  if (name.size() > nameLimit) {
    error = "\"" + utf8 + "\" is longer than 25 characters";
    return false;
  }
  return true;
}

bool placeFileBytes(const std::string& fileName, std::vector<NamedPlace> places, int capacity,
                    std::vector<uint8_t>& bytes, std::string& error) {
  bytes.clear();
  // The capacity check runs before any name is converted.
  if (places.size() > static_cast<std::size_t>(capacity)) {
    error = fileName + ": " + std::to_string(places.size()) + " places, more than its capacity of " +
            std::to_string(capacity);
    return false;
  }
  for (std::size_t k = 0; k < places.size(); ++k) {
    NamedPlace& p = places[k];
    std::string reason;
    std::string name;
    // Record numbers in messages are 1-based and follow the input order, not the sorted order.
    if (!cp437Name(p.name, name, reason)) {
      error = fileName + " record " + std::to_string(k + 1) + ": " + reason;
      return false;
    }
    if (!inRange(p.lat, p.lon)) {
      error = fileName + " record " + std::to_string(k + 1) + " \"" + p.name + "\": position " +
              positionText(p.lat, p.lon) + " is beyond 90 degrees of latitude or 180 of longitude";
      return false;
    }
    // Since `places` is a copy, the converted name can replace the UTF-8 one without touching the
    // caller's data.
    p.name = name;
  }
  // Names sort by unsigned bytes, then by position. Being stable, the sort keeps input order for
  // entries that match in name and position.
  std::stable_sort(places.begin(), places.end(), [](const NamedPlace& a, const NamedPlace& b) {
    if (a.name != b.name) return bytesBefore(a.name, b.name);
    return std::make_pair(a.lat, a.lon) < std::make_pair(b.lat, b.lon);
  });
  bytes.assign(places.size() * charts::placeRecordSize, 0);
  for (std::size_t k = 0; k < places.size(); ++k) {
    charts::PlaceRecord r;
    r.latHund = hundredths(places[k].lat);
    r.longHund = hundredths(places[k].lon);
    r.placeName = places[k].name;
    charts::encodePlaceRecord(r, bytes.data() + k * charts::placeRecordSize);
  }
  return true;
}

bool coastFileBytes(const std::string& fileName, const std::vector<std::vector<CoastPosition>>& lines, int capacity,
                    std::vector<uint8_t>& bytes, std::string& error) {
  std::vector<std::pair<int16_t, int16_t>> records;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    // Breaks go only between lines, so the count matches coastRecords: points plus lines minus
    // one.
    if (l > 0) records.push_back({charts::coastBreak, 0});
    for (std::size_t k = 0; k < lines[l].size(); ++k) {
      const CoastPosition& p = lines[l][k];
      const std::string where = fileName + " line " + std::to_string(l + 1) + " point " + std::to_string(k + 1) + " (" +
                                positionText(p.lat, p.lon) + ")";
      // This test comes before the range test, so a latitude rounding to the break value reports
      // that cause even though it is also out of range.
      if (std::lround(p.lat * 100) == charts::coastBreak) {
        error = where + ": its latitude is the break value 20000";
        return false;
      }
      if (!inRange(p.lat, p.lon)) {
        error = where + ": beyond 90 degrees of latitude or 180 of longitude";
        return false;
      }
      records.push_back({hundredths(p.lat), hundredths(p.lon)});
    }
  }
  // The capacity is checked only after every record is built, so it counts the breaks too.
  if (records.size() > static_cast<std::size_t>(capacity)) {
    error = fileName + ": " + std::to_string(records.size()) + " records, more than its capacity of " +
            std::to_string(capacity);
    return false;
  }
  bytes.assign(records.size() * charts::coastRecordSize, 0);
  for (std::size_t k = 0; k < records.size(); ++k) {
    // Each record holds latitude at offset 0 and longitude at offset 2, as 16-bit values written
    // by platform::putInt16.
    platform::putInt16(bytes.data() + k * charts::coastRecordSize, records[k].first);
    platform::putInt16(bytes.data() + k * charts::coastRecordSize + 2, records[k].second);
  }
  return true;
}

bool readConfiguration(const std::string& path, shell::Configuration& config) {
  std::string text;
  // Success requires both the read and a parse status of ok.
  return platform::readTextFile(path, text) && shell::parseConfiguration(text, config).status == shell::ConfigStatus::ok;
}

} // namespace datawriter

namespace datawriter {

bool readSourceLines(const std::string& path, std::vector<std::string>& lines) {
  std::ifstream in(path);
  if (!in) return false;
  // `lines` is cleared only after the file opens, so a failed open leaves it as it was.
  lines.clear();
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return true;
}

std::vector<std::string> sourceLinesOrExit(const std::string& messagePrefix, const std::string& path) {
  std::vector<std::string> lines;
  if (!readSourceLines(path, lines)) {
    std::fprintf(stderr, "%scannot read %s\n", messagePrefix.c_str(), path.c_str());
    // The process exits here, so callers never see a failure return.
    std::exit(1);
  }
  return lines;
}

bool loadSkyData(const std::string& directory) {
  const std::string dir = directory.empty() || directory.back() == '/' ? directory : directory + "/";
  std::string text;
  if (!platform::readTextFile(dir + "GASH.BIN", text)) return false;
  // The constants and the record counts below all come from shell::config, so the file is parsed
  // into it first.
  shell::parseConfiguration(text, shell::config);
  const shell::Configuration& c = shell::config;
  astro::constants = shell::almanacConstantsOf(c);
  using shell::loadRecords;
  astro::CatalogueBlocks& b = astro::catalogue;
  // The expected record counts match those writeDataSet writes, so a freshly written data set
  // loads at its full sizes.
  loadRecords("ALMANAC.BIN", dir + "ALMANAC.BIN", astro::almanacRecordSize, astro::almanacCapacity,
              astro::almanacCapacity, "the body catalogue", b.almanac);
  loadRecords("PLANET.BIN", dir + "PLANET.BIN", astro::planetRecordSize, 2L * c.planetCount, astro::planetCapacity,
              "planetCount", b.planet);
  loadRecords("CONSTEL.BIN", dir + "CONSTEL.BIN", astro::constelRecordSize, astro::constelCapacity,
              astro::constelCapacity, "the constellation table", b.constel);
  loadRecords("STAR.BIN", dir + "STAR.BIN", astro::starRecordSize, c.starCount + 10L, astro::starCapacity, "starCount",
              b.star);
  loadRecords("NOTEPAD.BIN", dir + "NOTEPAD.BIN", astro::notepadRecordSize, c.notepadCount + 1L,
              astro::notepadCapacity, "notepadCount", b.notepad);
  loadRecords("NOTE.BIN", dir + "NOTE.BIN", astro::noteRecordSize, c.noteCount + 1L, astro::noteCapacity, "noteCount",
              b.note);
  loadRecords("METEOR.BIN", dir + "METEOR.BIN", astro::meteorRecordSize, c.meteorCount, astro::meteorCapacity,
              "meteorCount", b.meteor);
  loadRecords("STARLINE.BIN", dir + "STARLINE.BIN", astro::starLineRecordSize, c.starLineCount,
              astro::starLineCapacity, "starLineCount", b.starLine);
  // Decoding runs only after every block is loaded.
  astro::decodeCatalogues();
  return true;
}

} // namespace datawriter
