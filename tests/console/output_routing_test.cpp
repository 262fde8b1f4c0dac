#include "console/output_routing.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "console/output_stream.hpp"
#include "data_writer.hpp"
#include "support/screen_capture.hpp"
#include "support/scripted_console.hpp"

namespace {

using testsupport::TempDirectory;

std::string contentsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool screenShowed(const std::string& text) {
  for (const testsupport::ScreenSnapshot& shot : testsupport::capturedScreens())
    for (const std::string& r : shot.rows)
      if (r.find(text) != std::string::npos) return true;
  for (int r = 1; r <= 25; ++r)
    if (platform::rowText(r).find(text) != std::string::npos) return true;
  return false;
}

class OutputRoutingTest : public testsupport::ScriptedConsole {
protected:
  void SetUp() override {
    ScriptedConsole::SetUp();
    console::outputToScreen();
    console::forgetReportFile();
    console::pageLines = 1;
    savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::unsetenv("LPDEST");
    ::unsetenv("PRINTER");
    testsupport::startScreenCapture();
  }
  void TearDown() override {
    testsupport::stopScreenCapture();
    console::outputToScreen();
    console::forgetReportFile();
    ::setenv("PATH", savedPath.c_str(), 1);
    ScriptedConsole::TearDown();
  }

  // The report a service would write a second time after chooseOutput.
  static void sampleReport(const char* title) {
    console::startReport();
    console::putLine(title);
    console::putLine("  Altitude 45\xF8 30.0' \xF1 0.2'");
  }

  // Stand-in spooler commands: lpstat answers from the files beside them, lp records the job.
  void installSpooler(bool ready) {
    const std::string bin = dir.path() + "/bin";
    std::filesystem::create_directory(bin);
    const std::string spool = dir.path() + "/spool";
    std::filesystem::create_directory(spool);
    const std::string lpstat = "#!/bin/sh\n"
                               "case \"$1\" in\n"
                               "  -d) echo 'system default destination: chartroom' ;;\n"
                               "  -p) echo 'printer chartroom is idle.  " + std::string(ready ? "enabled" : "disabled") +
                               " since Sat 12 Dec 2026'; [ \"$2\" = chartroom ] ;;\n"
                               "  -a) echo 'chartroom accepting requests since Sat 12 Dec 2026'; [ \"$2\" = chartroom ] ;;\n"
                               "esac\n";
    const std::string lp = "#!/bin/sh\necho \"$@\" > " + spool + "/args\ncat > " + spool + "/job\n";
    datawriter::writeText(bin + "/lpstat", lpstat);
    datawriter::writeText(bin + "/lp", lp);
    ::chmod((bin + "/lpstat").c_str(), 0755);
    ::chmod((bin + "/lp").c_str(), 0755);
    ::setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
  }

  TempDirectory dir;
  std::string savedPath;
};

TEST_F(OutputRoutingTest, AnyOtherKeyKeepsTheReportOnTheScreen) {
  keys("x");
  console::chooseOutput();
  EXPECT_TRUE(console::outputIsScreen);
  EXPECT_TRUE(screenShowed(" Press F for output to file or P for printer  "));
  console::endOutput();
  EXPECT_TRUE(console::outputIsScreen);
}

TEST_F(OutputRoutingTest, FileCreatedThenAppendedWithoutAskingTheName) {
  const std::string name = dir.file("fix.txt");
  keys("f" + name + "\r");
  console::chooseOutput();
  ASSERT_FALSE(console::outputIsScreen);
  EXPECT_TRUE(screenShowed(" Press F for output to file or P for printer  File"));
  EXPECT_TRUE(screenShowed(" Enter filename : " + name));
  sampleReport("First report");
  console::endOutput();
  EXPECT_TRUE(console::outputIsScreen);
  EXPECT_TRUE(console::reportFileSet);
  EXPECT_EQ(console::reportFileName, name);
  EXPECT_EQ(contentsOf(name), "First report\n  Altitude 45\u00B0 30.0' \u00B1 0.2'\n") << "UTF-8, no page heading on a fresh page";

  keys("F\r");
  console::chooseOutput();
  EXPECT_TRUE(screenShowed(" Do you want output appended to current file Yes"));
  ASSERT_FALSE(console::outputIsScreen);
  console::putLine("Second report");
  console::endOutput();
  EXPECT_EQ(contentsOf(name), "First report\n  Altitude 45\u00B0 30.0' \u00B1 0.2'\nSecond report\n");
}

// The append question takes one key: only Y or Enter appends. A file name typed straight
// away answers No and is the new name, whole; keys that are neither are refused.
TEST_F(OutputRoutingTest, AppendQuestionTakesOnlyYNOrEnterAsAnAnswer) {
  const std::string current = dir.file("current.txt");
  const struct {
    const char* what;
    std::string keys;
    std::string target;
    const char* answer;
  } cases[] = {
      {"a name typed at once", dir.file("typed.txt") + "\r", dir.file("typed.txt"), "No "},
      {"a name after N", "n" + dir.file("named.txt") + "\r", dir.file("named.txt"), "No "},
      {"Esc, then Enter", "\x1b\r", current, "Yes"},
      {"a blank, then y", " y", current, "Yes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    datawriter::writeText(current, "old\n");
    console::reportFileName = current;
    console::reportFileSet = true;
    platform::resetTextScreen();
    testsupport::startScreenCapture();
    keys("F" + c.keys);
    console::chooseOutput();
    EXPECT_EQ(platform::keysWaiting(), 0u);
    ASSERT_FALSE(console::outputIsScreen);
    EXPECT_TRUE(screenShowed(std::string(" Do you want output appended to current file ") + c.answer));
    console::putLine("report");
    console::endOutput();
    EXPECT_EQ(console::reportFileName, c.target);
    if (c.target == current) {
      EXPECT_EQ(contentsOf(current), "old\nreport\n");
    } else {
      EXPECT_TRUE(screenShowed(" Enter filename : " + c.target));
      EXPECT_EQ(contentsOf(current), "old\n");
      EXPECT_EQ(contentsOf(c.target), "report\n");
    }
  }
}

TEST_F(OutputRoutingTest, ExistingFileIsAppendedToUnlessOverwriteIsChosen) {
  const std::string name = dir.file("log.txt");
  datawriter::writeText(name, "earlier\n");
  keys("F" + name + "\r\r");
  console::chooseOutput();
  EXPECT_TRUE(screenShowed(" Overwrite existing data ? No"));
  EXPECT_TRUE(screenShowed("  Data appended"));
  console::putLine("later");
  console::endOutput();
  EXPECT_EQ(contentsOf(name), "earlier\nlater\n");

  console::forgetReportFile();
  keys("F" + name + "\ry");
  console::chooseOutput();
  EXPECT_TRUE(screenShowed(" Overwrite existing data ? Yes"));
  console::putLine("fresh");
  console::endOutput();
  EXPECT_EQ(contentsOf(name), "fresh\n");
}

// Only a regular file (or a new one in an existing directory) takes a report: a device
// would swallow or garble it, a FIFO block the program.
TEST_F(OutputRoutingTest, ReportTargets) {
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string existing = dir.file("old.txt");
  {
    std::ofstream(existing) << "old\n";
  }
  const struct {
    const char* what;
    std::string name;
    bool taken;
  } targets[] = {
      {"a full device", "/dev/full", false},
      {"a character device", "/dev/null", false},
      {"a FIFO", fifo, false},
      {"a directory that does not exist", dir.path() + "/none/report.txt", false},
      {"a directory", dir.path(), false},
      {"a new file", dir.file("new.txt"), true},
      {"an existing file", existing, true},
  };
  for (const auto& t : targets) {
    SCOPED_TRACE(t.what);
    console::forgetReportFile();
    platform::resetTextScreen();
    const bool exists = t.name == existing;
    keys("F" + t.name + "\r" + (exists ? "y" : t.taken ? "" : t.name + "\r"));
    console::chooseOutput();
    EXPECT_EQ(platform::keysWaiting(), 0u);
    EXPECT_EQ(console::outputIsScreen, !t.taken);
    EXPECT_EQ(console::reportFileSet, t.taken);
    if (!t.taken) {
      EXPECT_TRUE(screenShowed(" File names invalid "));
    }
    console::putLine("report");
    console::endOutput();
    if (t.taken) {
      EXPECT_EQ(contentsOf(t.name), "report\n");
    }
  }
}

// A report the disk does not take whole is not lost silently: row 25 says why, and the
// program goes on with the screen.
TEST_F(OutputRoutingTest, ReportThatCannotBeWrittenIsReportedOnRow25) {
  std::FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  console::outputToFile(full);
  for (int i = 0; i < 2000; ++i) console::putLine("a line of the report that the disk cannot take");
  console::endOutput();
  EXPECT_TRUE(console::outputIsScreen);
  EXPECT_EQ(row(25), " Report file could not be written: no space left on device");

  // A report written whole says nothing.
  platform::resetTextScreen();
  std::FILE* good = std::fopen(dir.file("whole.txt").c_str(), "wb");
  console::outputToFile(good);
  console::putLine("whole");
  console::endOutput();
  EXPECT_EQ(row(25), "");
}

TEST_F(OutputRoutingTest, NamesThatCannotBeCreated) {
  const std::string bad = dir.path() + "/no/such/dir/report.txt";
  // One bad name, then a good one: asked again without a new prompt.
  keys("F" + bad + "\r" + dir.file("good.txt") + "\r");
  console::chooseOutput();
  EXPECT_TRUE(screenShowed(" File names invalid ")) << "the first name refused says so too";
  EXPECT_FALSE(console::outputIsScreen);
  EXPECT_EQ(console::reportFileName, dir.file("good.txt"));
  console::endOutput();

  console::forgetReportFile();
  keys("F" + bad + "\r" + dir.path() + "\r"); // a directory is no report file either
  console::chooseOutput();
  EXPECT_TRUE(console::outputIsScreen);
  EXPECT_TRUE(screenShowed(" File names invalid "));
  EXPECT_FALSE(console::reportFileSet);
  EXPECT_EQ(console::reportFileName, "");

  keys("F\r\r"); // two empty names
  console::chooseOutput();
  EXPECT_TRUE(console::outputIsScreen);
  EXPECT_FALSE(console::reportFileSet);
}

TEST_F(OutputRoutingTest, ReadOnlyFileIsRefused) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
  const std::string name = dir.file("locked.txt");
  datawriter::writeText(name, "keep\n");
  ::chmod(name.c_str(), 0444);
  keys("F" + name + "\ry" + name + "\ry");
  console::chooseOutput();
  EXPECT_TRUE(console::outputIsScreen);
  EXPECT_EQ(contentsOf(name), "keep\n");
}

TEST_F(OutputRoutingTest, TypedNameIsEditedWithBackspaceAndEscape) {
  keys("Fwrong");
  platform::pushKeyByte(27);
  keys("abx");
  key(8);
  key(200); // a cursor key is no part of the name
  keys("c\r");
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  console::chooseOutput();
  console::endOutput();
  std::filesystem::current_path(previous);
  EXPECT_EQ(console::reportFileName, "abc");
  EXPECT_TRUE(std::filesystem::exists(dir.file("abc")));
}

TEST_F(OutputRoutingTest, PrinterJobGoesToTheSpoolerWhenTheOutputReturns) {
  installSpooler(true);
  keys("p");
  console::chooseOutput();
  ASSERT_FALSE(console::outputIsScreen);
  sampleReport("Sights");
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/spool/job")) << "sent as one job at the end";
  console::endOutput();
  EXPECT_TRUE(console::outputIsScreen);
  EXPECT_EQ(contentsOf(dir.path() + "/spool/job"), " Printer\nSights\n  Altitude 45\u00B0 30.0' \u00B1 0.2'\n");
  EXPECT_EQ(contentsOf(dir.path() + "/spool/args"), "-d chartroom -t Korvanix report\n");
}

TEST_F(OutputRoutingTest, PrinterNotAttached) {
  installSpooler(false);
  keys("P");
  console::chooseOutput();
  EXPECT_TRUE(console::outputIsScreen);
  EXPECT_TRUE(screenShowed(" Printer not attached "));
  EXPECT_EQ(console::printerStatus(4), 2);
  ::setenv("PATH", dir.path().c_str(), 1); // no spooler at all
  EXPECT_FALSE(console::printerReady(1));
}

TEST_F(OutputRoutingTest, PagesOnPaperCloseWithTheBannerAndAFormFeed) {
  const std::string name = dir.file("pages.txt");
  keys("F" + name + "\r");
  console::chooseOutput();
  console::pageLines = 40;
  console::startReport(); // a used page: the report starts on a new one
  EXPECT_EQ(console::pageLines, 1);
  console::countLines(50);
  EXPECT_EQ(console::pageLines, 51);
  console::countLines(1);
  EXPECT_EQ(console::pageLines, 1) << "more than 51 lines make a page break";
  console::endOutput();
  const std::string text = contentsOf(name);
  std::size_t feeds = 0;
  for (char c : text) feeds += c == '\f';
  EXPECT_EQ(feeds, 2u);
  EXPECT_EQ(text.rfind("\nKorvanix celestial navigation                ", 0), 0u) << text;

  // On the screen the counting does nothing.
  console::pageLines = 7;
  console::countLines(100);
  EXPECT_EQ(console::pageLines, 7);
}

} // namespace
