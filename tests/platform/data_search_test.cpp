#include "platform/data_search.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data_writer.hpp"
#include "support/scripted_console.hpp"

namespace {

using testsupport::TempDirectory;

struct Places {
  TempDirectory root;
  std::string current, dos, nav, installed;
  Places() {
    current = root.path() + "/cwd";
    dos = root.path() + "/dos";
    nav = root.path() + "/nav";
    installed = root.path() + "/share";
    for (const std::string& d : {current, dos, nav, installed}) std::filesystem::create_directory(d);
  }
  static void touch(const std::string& path) { datawriter::writeText(path, "x"); }
};

TEST(DataSearch, CurrentDirectoryFirst) {
  Places p;
  Places::touch(p.current + "/ALMANAC.BIN");
  Places::touch(p.nav + "/ALMANAC.BIN");
  EXPECT_EQ(platform::searchDataFile("ALMANAC.BIN", p.current, p.nav, p.installed), p.current + "/ALMANAC.BIN");
  Places::touch(p.nav + "/NOTE.BIN");
  std::filesystem::create_directory(p.current + "/NOTE.BIN");
  EXPECT_EQ(platform::searchDataFile("NOTE.BIN", p.current, p.nav, ""), p.nav + "/NOTE.BIN")
      << "a directory of that name is not the data file";
}

TEST(DataSearch, PathEntriesInOrderWithEverySeparator) {
  Places p;
  Places::touch(p.nav + "/STAR.BIN");
  for (const std::string& path : {p.dos + ";" + p.nav, p.dos + ":" + p.nav, p.dos + " " + p.nav,
                                  p.dos + "::" + p.nav + ":", p.dos + "/;" + p.nav + "/"}) {
    const std::string found = platform::searchDataFile("STAR.BIN", p.current, path, "");
    EXPECT_EQ(std::filesystem::path(found), std::filesystem::path(p.nav + "/STAR.BIN")) << path;
    EXPECT_EQ(found.find("//"), std::string::npos) << "an entry ending in / gets no second one: " << found;
  }
  Places::touch(p.dos + "/STAR.BIN");
  EXPECT_EQ(platform::searchDataFile("STAR.BIN", p.current, p.dos + ":" + p.nav, ""), p.dos + "/STAR.BIN");
}

TEST(DataSearch, InstalledDirectoryLastThenTheBareName) {
  Places p;
  Places::touch(p.installed + "/PLANET.BIN");
  EXPECT_EQ(platform::searchDataFile("PLANET.BIN", p.current, p.dos, p.installed), p.installed + "/PLANET.BIN");
  EXPECT_EQ(platform::searchDataFile("METEOR.BIN", p.current, p.dos, p.installed), "METEOR.BIN");
  EXPECT_EQ(platform::searchDataFile("METEOR.BIN", p.current, "", ""), "METEOR.BIN");
}

// Without a regular file anywhere, the first thing of that name is the answer, wherever it
// stands, so that opening it says what it is.
TEST(DataSearch, NoRegularFileAnywhereGivesTheFirstThingOfThatName) {
  Places p;
  std::filesystem::create_directory(p.installed + "/STAR.BIN");
  EXPECT_EQ(platform::searchDataFile("STAR.BIN", p.current, p.dos, p.installed), p.installed + "/STAR.BIN");
  std::filesystem::create_symlink("/dev/zero", p.nav + "/STAR.BIN");
  EXPECT_EQ(platform::searchDataFile("STAR.BIN", p.current, p.dos + ":" + p.nav, p.installed), p.nav + "/STAR.BIN");
  Places::touch(p.installed + "/PLANET.BIN");
  std::filesystem::create_directory(p.nav + "/PLANET.BIN");
  EXPECT_EQ(platform::searchDataFile("PLANET.BIN", p.current, p.nav, p.installed), p.installed + "/PLANET.BIN")
      << "a regular file later on still wins";
}

TEST(DataSearch, NameWithADirectoryIsTakenAsItIs) {
  EXPECT_EQ(platform::searchDataFile("maps/COAST1.BIN", "/somewhere", "/else", ""), "maps/COAST1.BIN");
}

TEST(DataSearch, EnvironmentValue) {
  ::setenv("KORVANIX_TEST_VALUE", "  /a:/b", 1);
  ::setenv("KORVANIX_TEST_VALUES", "wrong", 1);
  EXPECT_EQ(platform::envValue("KORVANIX_TEST_VALUE"), "/a:/b");
  ::unsetenv("KORVANIX_TEST_VALUE");
  EXPECT_EQ(platform::envValue("KORVANIX_TEST_VALUE"), "") << "a longer name is not taken for it";
  ::unsetenv("KORVANIX_TEST_VALUES");
}

} // namespace
