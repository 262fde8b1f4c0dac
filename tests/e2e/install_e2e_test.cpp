// `make install` into a staging directory, as a packager does: the installed program,
// started from another directory, finds every data file and font of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/chart_session.hpp"
#include "e2e/korvanix_run.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

CommandResult make(const std::string& goal, const std::string& destination) {
  const std::string buildDirectory = fs::path(KORVANIX_BINARY).parent_path().string();
  // The settings of a make that runs the tests are not this one's.
  return runCommand({"env", "-u", "MAKEFLAGS", "-u", "MFLAGS", "-u", "MAKELEVEL", "make", "--no-print-directory", "-C",
                     KORVANIX_SOURCE_DIR, goal, "DESTDIR=" + destination, "BUILD_DIR=" + buildDirectory},
                    120s);
}

std::vector<std::string> filesUnder(const std::string& directory) {
  std::vector<std::string> files;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory, error))
    if (!entry.is_directory()) files.push_back(entry.path().string());
  return files;
}

TEST(Install, TheInstalledProgramFindsItsDataFromAnyDirectoryAndUninstallRemovesIt) {
  char pattern[] = "/tmp/korvanix-install-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string destination = pattern;
  const CommandResult installed = make("install", destination);
  ASSERT_EQ(installed.status, 0) << installed.output;
  const std::string program = destination + "/usr/local/bin/korvanix";
  const std::string dataDirectory = destination + "/usr/local/share/korvanix";
  for (const char* file : {"ALMANAC.BIN", "STAR.BIN", "GASH.BIN", "CITY.BIN", "COAST2.BIN", "GRAPH.FNT", "SMALL.FNT"})
    EXPECT_TRUE(fs::is_regular_file(dataDirectory + "/" + file)) << file;
  EXPECT_TRUE(fs::is_regular_file(destination + "/usr/local/share/man/man1/korvanix.1.gz"));

  const CommandResult help = runCommand({program, "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("are looked for in the current directory, the PATH directories and " + dataDirectory),
            std::string::npos)
      << help.output;

  {
    KorvanixRun run;
    Launch launch;
    launch.program = program;
    launch.dataPlace = DataPlace::installed;
    ASSERT_TRUE(run.start(launch));
    // Yes to every geographic file, so each one is read.
    ASSERT_TRUE(run.answerQuestions("yyyy"));
    ASSERT_TRUE(run.waitForMenu());
    // The sky view in the terminal needs the catalogues and both fonts.
    ASSERT_TRUE(openSkyViewFromMenu(run.terminal(), false));
    EXPECT_TRUE(run.terminal().waitUntil(chartInTerminal, "the sky view in the terminal", 20s));
  }

  const CommandResult removed = make("uninstall", destination);
  EXPECT_EQ(removed.status, 0) << removed.output;
  const std::vector<std::string> left = filesUnder(destination);
  EXPECT_TRUE(left.empty()) << left.size() << " files left, the first " << left.front();
  EXPECT_FALSE(fs::exists(dataDirectory));
  std::error_code error;
  fs::remove_all(destination, error);
}

} // namespace
} // namespace e2e
