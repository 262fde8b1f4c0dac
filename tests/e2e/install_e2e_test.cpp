// `make install` into a staging directory, as a packager does: the installed program,
// started from another directory, finds every data file and font of its own; the README
// and its pictures are installed as documentation, and the manual page reads as a
// navigator's reference.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "e2e/chart_session.hpp"
#include "e2e/file_text.hpp"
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
  const std::string manualPage = destination + "/usr/local/share/man/man1/korvanix.1.gz";
  EXPECT_TRUE(fs::is_regular_file(manualPage));

  // The README as it is in the source, and every picture it shows where its link leads.
  const std::string docDirectory = destination + "/usr/local/share/doc/korvanix";
  const std::string readme = contentsOf(docDirectory + "/README.md");
  EXPECT_FALSE(readme.empty()) << "no README in " << docDirectory;
  EXPECT_TRUE(readme == contentsOf(std::string(KORVANIX_SOURCE_DIR) + "/README.md")) << "the README installed differs";
  const std::regex picture(R"(!\[[^\]]*\]\(([^)]+\.png)\))");
  int pictures = 0;
  for (auto it = std::sregex_iterator(readme.begin(), readme.end(), picture); it != std::sregex_iterator(); ++it) {
    ++pictures;
    const std::string link = (*it)[1].str();
    EXPECT_TRUE(fs::is_regular_file(docDirectory + "/" + link)) << link;
    EXPECT_TRUE(contentsOf(docDirectory + "/" + link) == contentsOf(std::string(KORVANIX_SOURCE_DIR) + "/" + link))
        << link << " differs";
  }
  EXPECT_GE(pictures, 1) << "pictures the README shows";

  // The manual page, as man shows it, without a formatter's warning: a section or a
  // subsection for each thing a navigator looks up, each menu choice under its own key.
  const CommandResult manual =
      runCommand({"env", "MANWIDTH=80", "MAN_KEEP_FORMATTING=", "man", "--warnings", "-P", "cat", "-l", manualPage});
  ASSERT_EQ(manual.status, 0) << manual.output;
  EXPECT_EQ(manual.output.find("warning"), std::string::npos) << manual.output;
  for (const char* heading :
       {"\nMAIN MENU\n", "\nTYPING A FIELD\n", "\nCHARTS\n", "\n   Plotting sheet\n", "\n   Sky view\n",
        "\n   World map\n", "\nFILES\n", "\n   Sight log\n", "\nENVIRONMENT\n", "\nREPORTING A FAULT\n"})
    EXPECT_NE(manual.output.find(heading), std::string::npos) << "no heading " << heading;
  for (const char* choice : {"1 Take a Fix", "2 Sun & Twilight", "3 Visible Bodies", "4 Time & Distance",
                             "5 Check Ephemeris", "6 Direction of Sun", "7 Show Fix", "8 Show Corrections",
                             "9 Show Sights", "0 Chart", "T Sight Planner", "S Navigational Stars",
                             "C Constellations", "P Places", "R Rework fix", "X Exit"})
    EXPECT_NE(manual.output.find("\n   " + std::string(choice) + "\n"), std::string::npos) << "no subsection " << choice;
  // What a navigator types most and gets wrong first.
  const std::string running = std::regex_replace(manual.output, std::regex(R"(\s+)"), " ");
  for (const char* rule : {"Off = +", "one Enter for each part", "full stop"})
    EXPECT_NE(running.find(rule), std::string::npos) << rule;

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
