// Broken data files: each stops the program at start with a message that names the file
// and what is wrong with it, a non-zero status and the terminal given back, before any
// broken record can show as junk or fail a computation later.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "data_writer.hpp"
#include "e2e/chart_session.hpp"
#include "e2e/file_text.hpp"
#include "e2e/korvanix_run.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The file's bytes replaced by as many random ones, from a fixed seed.
void randomBytes(const std::string& path, std::size_t count) {
  std::mt19937 random(10);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void replaceText(const std::string& path, const std::string& from, const std::string& to) {
  std::string text = contentsOf(path);
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from << " in\n" << text;
  text.replace(at, from.size(), to);
  ASSERT_TRUE(datawriter::writeText(path, text));
}

// One record of STAR.BIN with its declination (a six-byte real at offset 13) set to 100.
void starDeclinationOf100(const std::string& path, int record) {
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  const unsigned char hundred[6] = {129 + 6, 0, 0, 0, 0, 0x48}; // 1.5625 x 2^6
  file.seekp((record - 1) * 49 + 13);
  file.write(reinterpret_cast<const char*>(hundred), 6);
}

void inPlaceOf(const std::string& path, const char* kind) {
  fs::remove(path);
  if (std::string(kind) == "directory") fs::create_directory(path);
  else ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
}

struct DataFault {
  const char* what;
  int starCount; // catalogue stars in the data set
  void (*spoil)(const KorvanixRun& run);
  std::vector<std::string> shown; // the message holds all of these
};

const char position[] = "50.8 -1.1   starting position";
const char planetLine[] = " 8   navigational stars";

TEST(DataFaults, BrokenDataFilesStopAtStartWithAMessageNamingTheFile) {
  const DataFault faults[] = {
      {"PLANET.BIN of random bytes", 0,
       [](const KorvanixRun& r) { randomBytes(r.dataFile("PLANET.BIN"), 16 * 74); },
       {"PLANET.BIN", "element records", "planetCount 8"}},
      {"ALMANAC.BIN of random bytes: the planets' names match no elements", 0,
       [](const KorvanixRun& r) { randomBytes(r.dataFile("ALMANAC.BIN"), 81 * 82); }, {"PLANET.BIN", "(body 3)"}},
      {"planetCount 0", 0, [](const KorvanixRun& r) { replaceText(r.dataFile("GASH.BIN"), planetLine, " 0   x"); },
       {"GASH.BIN error : line 7", "planetCount"}},
      {"planetCount 19", 0, [](const KorvanixRun& r) { replaceText(r.dataFile("GASH.BIN"), planetLine, " 19   x"); },
       {"GASH.BIN error : line 7", "planetCount"}},
      {"STAR.BIN of random bytes", 2,
       [](const KorvanixRun& r) { randomBytes(r.dataFile("STAR.BIN"), 12 * 49); }, {"STAR.BIN record 1:"}},
      {"a catalogue star at declination 100", 2,
       [](const KorvanixRun& r) { starDeclinationOf100(r.dataFile("STAR.BIN"), 12); },
       {"STAR.BIN record 12: declination"}},
      {"CONSTEL.BIN of random bytes", 0,
       [](const KorvanixRun& r) { randomBytes(r.dataFile("CONSTEL.BIN"), 94 * 90); }, {"CONSTEL.BIN record 0:"}},
      {"start latitude 95", 0, [](const KorvanixRun& r) { replaceText(r.dataFile("GASH.BIN"), position, "95 -1.1 x"); },
       {"GASH.BIN error : line 8", "starting latitude", "-90 to 90"}},
      {"start latitude 1e308", 0,
       [](const KorvanixRun& r) { replaceText(r.dataFile("GASH.BIN"), position, "1e308 -1.1 x"); },
       {"GASH.BIN error : line 8", "starting latitude"}},
      {"start longitude -1e308", 0,
       [](const KorvanixRun& r) { replaceText(r.dataFile("GASH.BIN"), position, "50 -1e308 x"); },
       {"GASH.BIN error : line 8", "starting longitude"}},
      {"STAR.BIN is a directory", 0, [](const KorvanixRun& r) { inPlaceOf(r.dataFile("STAR.BIN"), "directory"); },
       {"STAR.BIN is a directory"}},
      {"GASH.BIN is a directory", 0, [](const KorvanixRun& r) { inPlaceOf(r.dataFile("GASH.BIN"), "directory"); },
       {"GASH.BIN is a directory"}},
      {"STAR.BIN is a FIFO", 0, [](const KorvanixRun& r) { inPlaceOf(r.dataFile("STAR.BIN"), "fifo"); },
       {"STAR.BIN is not a regular file"}},
      {"GASH.BIN is a FIFO", 0, [](const KorvanixRun& r) { inPlaceOf(r.dataFile("GASH.BIN"), "fifo"); },
       {"GASH.BIN is not a regular file"}},
      {"ALMANAC.BIN cannot be read", 0,
       [](const KorvanixRun& r) { fs::permissions(r.dataFile("ALMANAC.BIN"), fs::perms::none); },
       {"ALMANAC.BIN cannot be read: permission denied"}},
      {"EPHEM.BIN missing", 0, [](const KorvanixRun& r) { fs::remove(r.dataFile("EPHEM.BIN")); },
       {"Cannot open EPHEM.BIN: not found in"}},
      {"EPHEM.BIN of random bytes", 0,
       [](const KorvanixRun& r) { randomBytes(r.dataFile("EPHEM.BIN"), 4096); },
       {"EPHEM.BIN is not an ephemeris file"}},
      {"EPHEM.BIN with one byte changed", 0,
       [](const KorvanixRun& r) {
         std::fstream file(r.dataFile("EPHEM.BIN"), std::ios::binary | std::ios::in | std::ios::out);
         file.seekp(100000);
         file.put('\x5A');
       },
       {"EPHEM.BIN is damaged (its checksum does not match)"}},
      {"EPHEM.BIN is a directory", 0, [](const KorvanixRun& r) { inPlaceOf(r.dataFile("EPHEM.BIN"), "directory"); },
       {"EPHEM.BIN is a directory"}},
  };
  for (const DataFault& f : faults) {
    SCOPED_TRACE(f.what);
    if (std::string(f.what).find("cannot be read") != std::string::npos && ::geteuid() == 0) {
      std::printf("skipped \"%s\": the superuser reads every file\n", f.what);
      continue;
    }
    shell::Configuration config = datawriter::placeholderConfiguration();
    config.starCount = static_cast<int16_t>(f.starCount);
    KorvanixRun run(config);
    f.spoil(run);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.waitForExit());
    EXPECT_EQ(run.exitStatus(), 1) << "a data fault";
    EXPECT_TRUE(run.terminalRestored());
    const Screen s = run.terminal().screen();
    EXPECT_FALSE(s.contains("Enter your choice")) << s.text();
    for (const std::string& text : f.shown) EXPECT_TRUE(s.contains(text)) << text << "\n" << s.text();
  }
}

// The data directory beside the program is searched last; what stands there in place of a
// data file is named as it is, not taken for a file that is missing.
TEST(DataFaults, ADataFileBesideTheProgramThatIsNoRegularFileIsNamedAsItIs) {
  const struct {
    const char* what;
    void (*spoil)(const std::string& path);
    const char* shown;
  } faults[] = {
      {"a directory", [](const std::string& path) { inPlaceOf(path, "directory"); }, "STAR.BIN is a directory"},
      {"a FIFO", [](const std::string& path) { inPlaceOf(path, "fifo"); }, "STAR.BIN is not a regular file"},
      {"a link to /dev/zero",
       [](const std::string& path) {
         fs::remove(path);
         fs::create_symlink("/dev/zero", path);
       },
       "STAR.BIN is not a regular file"},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.what);
    KorvanixRun run;
    f.spoil(run.dataFile("STAR.BIN"));
    Launch launch;
    launch.dataPlace = DataPlace::besideProgram;
    ASSERT_TRUE(run.start(launch));
    ASSERT_TRUE(run.waitForExit());
    EXPECT_EQ(run.exitStatus(), 1);
    const Screen s = run.terminal().screen();
    EXPECT_TRUE(s.contains(f.shown)) << s.text();
    EXPECT_FALSE(s.contains("not found")) << s.text();
  }
}

// A font file that cannot be read is refused like the data files, on a line of its own
// after the start-up progress, and the program goes on. Without GRAPH.FNT there are no
// charts, and menu 0 says so before it asks anything; without SMALL.FNT the chart
// labels come in the 8 x 8 font.
TEST(DataFaults, AFontFileThatIsADirectoryIsRefusedAndTheProgramGoesOn) {
  struct FontFault {
    const char* file;
    const char* message;
    bool chartsAvailable;
  };
  const FontFault faults[] = {
      {"GRAPH.FNT", "Graphics font file GRAPH.FNT is a directory", false},
      {"SMALL.FNT", "Small font file SMALL.FNT is a directory", true},
  };
  for (const FontFault& f : faults) {
    SCOPED_TRACE(f.file);
    KorvanixRun run;
    inPlaceOf(run.dataFile(f.file), "directory");
    Launch launch;
    launch.environment = {"KORVANIX_GRAPHICS=terminal"};
    ASSERT_TRUE(run.start(launch));
    const TerminalSession& t = run.terminal();
    ASSERT_TRUE(run.answerQuestions("nnnn"));
    ASSERT_TRUE(t.waitForText(f.message));
    for (const std::string& row : t.screen().rows) {
      if (row.find(f.message) == std::string::npos) continue;
      EXPECT_EQ(row.find("resolution"), std::string::npos) << "the message starts its own line: " << row;
    }
    if (f.chartsAvailable) t.type(" "); // the start-up waits for a key after that message
    ASSERT_TRUE(run.waitForMenu());

    t.type("0");
    if (f.chartsAvailable) {
      ASSERT_TRUE(t.waitForText("  Enter the Latitude"));
      t.type("50\r0\rN0\r0\rE");
      ASSERT_TRUE(t.waitUntil(chartInTerminal, "the world map"));
      t.keys({"Escape"});
    } else {
      ASSERT_TRUE(t.waitForText("The charts are unavailable: Graphics font file GRAPH.FNT is a directory"));
      EXPECT_FALSE(t.screen().contains("Enter the Latitude")) << t.screen().text();
      t.type(" ");
    }
    ASSERT_TRUE(run.waitForMenu());
    t.type("X");
    ASSERT_TRUE(run.waitForExit());
    EXPECT_EQ(run.exitStatus(), 0);
  }
}

// The classic mode computes from the catalogues alone: it starts without EPHEM.BIN and
// says which ephemeris it uses; the precise mode says so too.
TEST(EphemerisMode, ClassicStartsWithoutTheEphemerisFileAndTheTitleSaysWhichMode) {
  const struct {
    std::vector<std::string> arguments;
    bool removeFile;
    const char* title;
  } cases[] = {{{"--classic"}, true, "Classic ephemeris"}, {{}, false, "Precise ephemeris"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    KorvanixRun run;
    if (c.removeFile) fs::remove(run.dataFile("EPHEM.BIN"));
    Launch launch;
    launch.arguments = c.arguments;
    ASSERT_TRUE(run.start(launch));
    ASSERT_TRUE(run.terminal().waitForText(c.title));
    ASSERT_TRUE(run.reachMenu());
  }
}

TEST(EphemerisMode, AnUnknownOptionPrintsTheUsageAndEndsWithStatusTwo) {
  KorvanixRun run;
  Launch launch;
  launch.arguments = {"--precise-please"};
  ASSERT_TRUE(run.start(launch));
  ASSERT_TRUE(run.waitForExit());
  EXPECT_EQ(run.exitStatus(), 2);
  EXPECT_TRUE(run.terminal().screen().contains("Usage: korvanix")) << run.terminal().screen().text();
  EXPECT_TRUE(run.terminalRestored());
}

} // namespace
} // namespace e2e
