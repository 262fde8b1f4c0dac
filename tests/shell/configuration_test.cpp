/*
 * Tests parseConfiguration, which reads GASH.BIN text into a Configuration and returns a
 * ConfigResult holding a status and a message. The texts come from datawriter::configurationText,
 * and replaceLine swaps one numbered line so a test can plant a single fault. The tests cover
 * group order, numbers spread over lines, unit letters, comments after numbers, range limits,
 * truncated input and CRLF line ends. When a group fails, parsing stops there, so fields of later
 * groups keep the values they held before the call.
 */
#include "shell/configuration.hpp"

#include <gtest/gtest.h>

#include "data_writer.hpp"

namespace {

using shell::ConfigStatus;
using shell::Configuration;

// Rebuilds the text piece by piece, putting replacement in place of line lineNumber, counted from
// 1. The loop runs while start <= size, so a last line with no newline is still copied, and a text
// ending in '\n' keeps that ending. Example: "a\nb" with lineNumber 2 and "x" gives "a\nx". A
// replacement that contains '\n' adds lines, and a lineNumber past the end changes nothing.
std::string replaceLine(const std::string& text, int lineNumber, const std::string& replacement) {
  std::string out;
  int line = 1;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out += line == lineNumber ? replacement : text.substr(start, end - start);
    if (end < text.size()) out += '\n';
    start = end + 1;
    ++line;
  }
  return out;
}

// Gives every field a value different from the placeholder, so a value read into the wrong field
// fails a check.
Configuration sample() {
  Configuration c = datawriter::placeholderConfiguration();
  c.almanacEpoch = 2447892.5;
  c.almanacRate = 0.9856;
  c.almanacOffset = -12.25;
  // Fills slots 1 to 57 in reverse, so slot 1 gets 57 and slot 57 gets 1; a shifted or reversed
  // read then fails the comparison.
  for (int i = 1; i <= 57; ++i) c.almanacStars[i] = static_cast<uint8_t>(58 - i);
  c.planetCount = 10;
  c.startLat = -33.86;
  c.startLong = 151.2;
  c.htunit = 1;
  c.ltunit = 2;
  c.tmpunit = 1;
  c.starCount = 640;
  c.catalogueEpoch = 2461041.5;
  // This gives 20, 40, ..., 160; the test checks the last slot, 160.
  for (int i = 0; i < 8; ++i) c.starLimits[i] = static_cast<int16_t>(20 * (i + 1));
  c.notepadCount = 12;
  c.noteCount = 30;
  c.meteorCount = 15;
  c.starLineShort = 200;
  c.starLineCount = 540;
  c.portCount = 1800;
  c.countryCount = 200;
  c.cityCount = 450;
  c.oceanCount = 750;
  c.coast1Count = 3900;
  c.coast2Count = 2400;
  return c;
}

// GASH.BIN as the data tools write it: ten star numbers to a line, comments after the numbers.
TEST(Configuration, ReadsEveryGroupInFileOrder) {
  const Configuration written = sample();
  Configuration read;
  const shell::ConfigResult result = shell::parseConfiguration(datawriter::configurationText(written), read);
  ASSERT_EQ(result.status, ConfigStatus::ok) << result.message;
  EXPECT_DOUBLE_EQ(read.almanacEpoch, 2447892.5);
  EXPECT_DOUBLE_EQ(read.almanacRate, 0.9856);
  EXPECT_DOUBLE_EQ(read.almanacOffset, -12.25);
  for (int i = 1; i <= 57; ++i) EXPECT_EQ(read.almanacStars[i], 58 - i);
  EXPECT_EQ(read.planetCount, 10);
  EXPECT_DOUBLE_EQ(read.startLat, -33.86);
  EXPECT_DOUBLE_EQ(read.startLong, 151.2);
  EXPECT_EQ(read.htunit, 1);
  EXPECT_EQ(read.ltunit, 2);
  EXPECT_EQ(read.tmpunit, 1);
  EXPECT_EQ(read.starCount, 640);
  EXPECT_DOUBLE_EQ(read.catalogueEpoch, 2461041.5);
  EXPECT_EQ(read.starLimits[7], 160);
  EXPECT_EQ(read.notepadCount, 12);
  EXPECT_EQ(read.noteCount, 30);
  EXPECT_EQ(read.meteorCount, 15);
  EXPECT_EQ(read.starLineShort, 200);
  EXPECT_EQ(read.starLineCount, 540);
  EXPECT_EQ(read.portCount, 1800);
  EXPECT_EQ(read.countryCount, 200);
  EXPECT_EQ(read.cityCount, 450);
  EXPECT_EQ(read.oceanCount, 750);
  EXPECT_EQ(read.coast1Count, 3900);
  EXPECT_EQ(read.coast2Count, 2400);
}

TEST(Configuration, StarNumbersOnOneLineReadTheSame) {
  std::string text = datawriter::configurationText(sample());
  // Join lines 2..7 (the star numbers and the planet count) into one line.
  std::string joined;
  int line = 1;
  for (char c : text) {
    if (c == '\n') {
      ++line;
      joined += (line >= 3 && line <= 7) ? ' ' : '\n';
    } else {
      joined += c;
    }
  }
  Configuration a, b;
  ASSERT_EQ(shell::parseConfiguration(text, a).status, ConfigStatus::ok);
  ASSERT_EQ(shell::parseConfiguration(joined, b).status, ConfigStatus::ok);
  for (int i = 1; i <= 57; ++i) EXPECT_EQ(a.almanacStars[i], b.almanacStars[i]);
  EXPECT_EQ(b.planetCount, 10);
  EXPECT_EQ(b.starCount, 640);
}

// A negative unit value means the field must keep the 9 it was set to before parsing.
struct UnitCase {
  const char* letters;
  ConfigStatus status;
  const char* message;
  int htunit, ltunit, tmpunit;
};

TEST(Configuration, UnitLetters) {
  const UnitCase cases[] = {
      {"FKC", ConfigStatus::ok, "", 1, 1, 0},
      {"MNF", ConfigStatus::ok, "", 0, 0, 1},
      {"fkc", ConfigStatus::unitLetter, "GASH.BIN error : htunit", -1, -1, -1},
      {" FKC", ConfigStatus::unitLetter, "GASH.BIN error : htunit", -1, -1, -1},
      {"MXC", ConfigStatus::unitLetter, "GASH.BIN error : ltunit", 0, -1, -1},
      {"MNK", ConfigStatus::unitLetter, "GASH.BIN error : tmpunit", 0, 0, -1},
      {"MN", ConfigStatus::unitLetter, "GASH.BIN error : tmpunit", 0, 0, -1},
  };
  const std::string base = datawriter::configurationText(datawriter::placeholderConfiguration());
  for (const UnitCase& c : cases) {
    Configuration read;
    read.htunit = read.ltunit = read.tmpunit = 9; // what the file does not set stays
    const shell::ConfigResult result = shell::parseConfiguration(replaceLine(base, 9, c.letters), read);
    EXPECT_EQ(result.status, c.status) << c.letters;
    EXPECT_EQ(result.message, c.message) << c.letters;
    EXPECT_EQ(read.htunit, c.htunit < 0 ? 9 : c.htunit) << c.letters;
    EXPECT_EQ(read.ltunit, c.ltunit < 0 ? 9 : c.ltunit) << c.letters;
    EXPECT_EQ(read.tmpunit, c.tmpunit < 0 ? 9 : c.tmpunit) << c.letters;
    if (c.status != ConfigStatus::ok) {
      // read starts with starCount 0, so a 0 here shows the star group was never reached.
      EXPECT_EQ(read.starCount, 0) << "later groups are not read";
    }
  }
}

TEST(Configuration, CommentAfterTheLastNumberIsSkippedButALineOfCommentIsNot) {
  const std::string base = datawriter::configurationText(datawriter::placeholderConfiguration());
  Configuration read;
  EXPECT_EQ(shell::parseConfiguration(replaceLine(base, 12, "3 5 this line has a comment"), read).status,
            ConfigStatus::ok);
  EXPECT_EQ(read.notepadCount, 3);
  EXPECT_EQ(read.noteCount, 5);

  const shell::ConfigResult result =
      shell::parseConfiguration(replaceLine(base, 12, "notes:\n3 5"), read);
  EXPECT_EQ(result.status, ConfigStatus::badNumber);
  EXPECT_NE(result.message.find("notepadCount"), std::string::npos) << result.message;
  EXPECT_NE(result.message.find("line 12"), std::string::npos) << result.message;
}

// Every number has its range: a value outside it stops with the line and the item
// instead of being cut to 8 bits or carried into a computation.
TEST(Configuration, NumbersOutOfTheirRangeAreRefused) {
  const std::string base = datawriter::configurationText(datawriter::placeholderConfiguration());
  // Each case puts one out-of-range value on a line and expects badNumber with a message that
  // starts with that line number and names the item. 1e308 and -1e300 show that huge values are
  // refused rather than accepted. planetCount 0 and 19 are refused, a 0 among the almanac star
  // numbers is refused as almanacStars, and meteorCount 264 and -1 are refused.
  const struct {
    int line;
    const char* text;
    const char* item;
  } cases[] = {
      {8, "95 -1.1", "the starting latitude"},
      {8, "-90.5 -1.1", "the starting latitude"},
      {8, "1e308 -1.1", "the starting latitude"},
      {8, "50 -1e308", "the starting longitude"},
      {8, "50 180.01", "the starting longitude"},
      {1, "2451545.0 0 1000", "almanacOffset"},
      {1, "-1e300 0 0", "almanacEpoch"},
      {7, "51 52 53 54 55 56 57 0", "planetCount"},
      {7, "51 52 53 54 55 56 57 19", "planetCount"},
      {7, "51 52 53 54 55 56 0 8", "almanacStars"},
      {10, "-1 2451545.0", "starCount"},
      {10, "0 1e308", "catalogueEpoch"},
      {13, "264", "meteorCount"},
      {13, "-1", "meteorCount"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Configuration read;
    const shell::ConfigResult result = shell::parseConfiguration(replaceLine(base, c.line, c.text), read);
    EXPECT_EQ(result.status, ConfigStatus::badNumber);
    EXPECT_EQ(result.message.rfind("GASH.BIN error : line " + std::to_string(c.line) + ": ", 0), 0u) << result.message;
    EXPECT_NE(result.message.find(c.item), std::string::npos) << result.message;
  }
  Configuration read;
  // -90 and 180 lie exactly on the limits and are accepted, and so is a meteorCount of 255.
  EXPECT_EQ(shell::parseConfiguration(replaceLine(base, 8, "-90 180"), read).status, ConfigStatus::ok) << "the ends";
  EXPECT_EQ(read.startLat, -90);
  EXPECT_EQ(shell::parseConfiguration(replaceLine(base, 13, "255"), read).status, ConfigStatus::ok);
  EXPECT_EQ(read.meteorCount, 255);
}

TEST(Configuration, TruncatedOrMalformedFileNamesTheItem) {
  const std::string base = datawriter::configurationText(datawriter::placeholderConfiguration());
  Configuration read;
  // The cut ends the text just before the line that begins "0 0   highest", so the message must
  // name notepadCount and the end of the file.
  shell::ConfigResult result = shell::parseConfiguration(base.substr(0, base.find("0 0   highest")), read);
  EXPECT_EQ(result.status, ConfigStatus::badNumber);
  EXPECT_NE(result.message.find("notepadCount"), std::string::npos) << result.message;
  EXPECT_NE(result.message.find("end of the file"), std::string::npos) << result.message;

  result = shell::parseConfiguration(replaceLine(base, 8, "50.8 west"), read);
  EXPECT_EQ(result.status, ConfigStatus::badNumber);
  EXPECT_NE(result.message.find("longitude"), std::string::npos) << result.message;

  // 99999 reads as a number but is too large for starCount, so it is refused and named.
  result = shell::parseConfiguration(replaceLine(base, 10, "99999 2451545.0"), read);
  EXPECT_EQ(result.status, ConfigStatus::badNumber);
  EXPECT_NE(result.message.find("starCount"), std::string::npos) << result.message;
}

TEST(Configuration, WindowsLineEndsReadTheSame) {
  std::string text = datawriter::configurationText(sample());
  std::string crlf;
  // A '\r' before each '\n' turns every line end into CRLF; the unit letters and the last count
  // must still read the same.
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  Configuration read;
  ASSERT_EQ(shell::parseConfiguration(crlf, read).status, ConfigStatus::ok);
  EXPECT_EQ(read.ltunit, 2);
  EXPECT_EQ(read.coast2Count, 2400);
}

} // namespace
