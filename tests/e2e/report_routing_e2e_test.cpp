// Sending a report to a report file or the printer, as the navigator does it: through a
// stand-in report service (report_probe) that writes a short report, offers file or
// printer, writes the report there and asks for another copy. The printer is a stand-in
// CUPS spooler on the program's PATH that records each job.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "data_writer.hpp"
#include "e2e/file_text.hpp"
#include "e2e/korvanix_run.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr char choicePrompt[] = " Press F for output to file or P for printer";
constexpr char anotherCopy[] = " Another copy ?";
constexpr char namePrompt[] = " Enter filename : ";
constexpr char appendQuestion[] = " Do you want output appended to current file ";

// The probe's report as a file or the printer gets it: UTF-8, trailing blanks and all.
const std::string report = std::string(35, ' ') + "Noon sight" + std::string(34, ' ') + "\n" +
                           "\n" +
                           "  Altitude of the Sun            52\u00B0 17.4'    index error \u00B1 0.3'\n" +
                           "  The Time" + std::string(29, ' ') + " is :     12:04:09 UT\n" +
                           "  The Date" + std::string(29, ' ') + " is : Wed 11/03/2026\n";
constexpr int reportRows = 5;

// What a report begins with on a page that earlier output has used: a line end, the
// banner with the (faked) clock, a form feed.
const std::regex pageHeading("\n[^\n]+ {16}09:0[5-9]:[0-5][0-9] {4}Wed  11/03/2026\n\f\n");

std::string trimmedRight(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::vector<std::string> filesIn(const std::string& directory) {
  std::vector<std::string> names;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory, error))
    names.push_back(entry.path().filename().string());
  return names;
}

// The screen shows the report's lines on its top rows, the same lines the file gets.
testing::AssertionResult reportOnScreen(const Screen& s) {
  std::istringstream lines(report);
  std::string line;
  for (int row = 1; row <= reportRows && std::getline(lines, line); ++row)
    if (s.row(row) != trimmedRight(line))
      return testing::AssertionFailure() << "row " << row << " is not the report's line \"" << line
                                         << "\"; the screen shows:\n" << s.text();
  return testing::AssertionSuccess();
}

// `text` is one page heading followed by the report.
testing::AssertionResult headingThenReport(const std::string& text) {
  if (text.size() < report.size() || text.compare(text.size() - report.size(), report.size(), report) != 0)
    return testing::AssertionFailure() << "does not end with the report:\n" << text;
  if (!std::regex_match(text.substr(0, text.size() - report.size()), pageHeading))
    return testing::AssertionFailure() << "no page heading (banner, clock, form feed) before the report:\n" << text;
  return testing::AssertionSuccess();
}

class TempDirectory {
public:
  TempDirectory() {
    std::string pattern = (fs::temp_directory_path() / "korvanix-e2e-spool-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDirectory() {
    std::error_code error;
    if (!path_.empty()) fs::remove_all(path_, error);
  }
  const std::string& path() const { return path_; }

private:
  std::string path_;
};

enum class Spooler { ready, disabled, noDestination };

// Stand-in lpstat and lp in bin/ of a directory of their own: lpstat answers as CUPS
// does for one destination "chartroom"; lp keeps job N in spool/jobN and its arguments
// in spool/argsN.
class StandInSpooler {
public:
  explicit StandInSpooler(Spooler state) {
    const std::string bin = scratch_.path() + "/bin";
    fs::create_directories(bin);
    fs::create_directories(spool());
    const std::string destination = state == Spooler::noDestination
                                        ? "  -d) echo 'no system default destination' ;;\n"
                                        : "  -d) echo 'system default destination: chartroom' ;;\n";
    const std::string lpstat =
        "#!/bin/sh\n"
        "case \"$1\" in\n" +
        destination + "  -p) echo 'printer chartroom is idle.  " + (state == Spooler::disabled ? "disabled" : "enabled") +
        " since Wed 11 Mar 2026 08:00:00'; [ \"$2\" = chartroom ] ;;\n"
        "  -a) echo 'chartroom accepting requests since Wed 11 Mar 2026 08:00:00'; [ \"$2\" = chartroom ] ;;\n"
        "  *) exit 1 ;;\n"
        "esac\n";
    const std::string lp = "#!/bin/sh\n"
                           "n=1\n"
                           "while [ -e '" + spool() + "/job'$n ]; do n=$((n + 1)); done\n"
                           "echo \"$*\" > '" + spool() + "/args'$n\n"
                           "cat > '" + spool() + "/job'$n\n";
    datawriter::writeText(bin + "/lpstat", lpstat);
    datawriter::writeText(bin + "/lp", lp);
    ::chmod((bin + "/lpstat").c_str(), 0755);
    ::chmod((bin + "/lp").c_str(), 0755);
    const char* path = std::getenv("PATH");
    path_ = bin + ":" + (path != nullptr ? path : "/usr/bin:/bin");
  }

  const std::string& path() const { return path_; } // PATH for the program: these first
  std::string spool() const { return scratch_.path() + "/spool"; }
  std::string job(int n) const { return spool() + "/job" + std::to_string(n); }
  std::string arguments(int n) const { return spool() + "/args" + std::to_string(n); }

private:
  TempDirectory scratch_;
  std::string path_;
};

// One run of the probe in an empty directory, and the navigator's moves on it.
class ProbeRun {
public:
  // `path` is the probe's PATH (empty: the test's own). Waits for the first choice.
  testing::AssertionResult start(const std::string& path = {}) {
    Launch launch;
    launch.program = REPORT_PROBE_BINARY;
    launch.dataPlace = DataPlace::besideProgram;
    if (!path.empty()) launch.environment.push_back("PATH=" + path);
    testing::AssertionResult started = run_.start(launch);
    if (!started) return started;
    return waitForChoice();
  }

  const TerminalSession& terminal() const { return run_.terminal(); }
  Screen screen() const { return run_.terminal().screen(); }
  std::string file(const std::string& name) const { return run_.workingDirectory() + "/" + name; }
  std::vector<std::string> filesMade() const { return filesIn(run_.workingDirectory()); }

  // A fresh copy of the report is on the screen and the probe waits for F, P or another key.
  testing::AssertionResult waitForChoice() const {
    return terminal().waitUntil(
        [](const Screen& s) { return s.row(reportRows + 2) == choicePrompt && !s.contains(anotherCopy); },
        "the report and the question where it goes");
  }

  // The copy has been dealt with and the probe asks for another.
  testing::AssertionResult waitForAnotherCopy() const { return terminal().waitForText(anotherCopy); }

  // Y to the question for another copy; then waits for its choice.
  testing::AssertionResult anotherCopyYes() const {
    terminal().type("y");
    return waitForChoice();
  }

  // Enter to the question for another copy ends the probe.
  testing::AssertionResult end() const {
    terminal().keys({"Enter"});
    testing::AssertionResult ended = run_.waitForExit();
    if (!ended) return ended;
    if (run_.exitStatus() != 0) return testing::AssertionFailure() << "exit status " << run_.exitStatus();
    return run_.terminalRestored();
  }

  // F, then the file name typed at its prompt and Enter.
  testing::AssertionResult toFileNamed(const std::string& name) const {
    terminal().type("F");
    testing::AssertionResult asked = terminal().waitForText(trimmedRight(namePrompt));
    if (!asked) return asked;
    terminal().type(name);
    terminal().keys({"Enter"});
    return testing::AssertionSuccess();
  }

  // Waits for the question about the remembered file and answers it with `key`.
  testing::AssertionResult answerAppend(const std::string& key) const {
    testing::AssertionResult asked = terminal().waitForText(appendQuestion + std::string("Yes"));
    if (!asked) return asked;
    terminal().keys({key});
    return testing::AssertionSuccess();
  }

private:
  KorvanixRun run_;
};

TEST(ReportRouting, ReportFileIsWrittenThenAppendedToWhileRemembered) {
  ProbeRun probe;
  ASSERT_TRUE(probe.start());
  Screen s = probe.screen();
  EXPECT_TRUE(reportOnScreen(s));
  EXPECT_EQ(s.row(reportRows + 1), "") << "the choice comes after an empty line\n" << s.text();

  ASSERT_TRUE(probe.toFileNamed("noon.txt"));
  ASSERT_TRUE(probe.waitForAnotherCopy());
  s = probe.screen();
  EXPECT_EQ(s.row(reportRows + 2), std::string(choicePrompt) + "  File") << s.text();
  EXPECT_EQ(s.row(reportRows + 3), std::string(namePrompt) + "noon.txt") << s.text();
  EXPECT_FALSE(s.contains("Overwrite")) << "a new file\n" << s.text();
  EXPECT_EQ(contentsOf(probe.file("noon.txt")), report) << "UTF-8 signs, no heading on a fresh page";

  // F again: the remembered file is offered, Enter keeps Yes and appends without a name.
  // The page already holds the first copy, so the second starts on a new one.
  ASSERT_TRUE(probe.anotherCopyYes());
  probe.terminal().type("F");
  ASSERT_TRUE(probe.answerAppend("Enter"));
  ASSERT_TRUE(probe.waitForAnotherCopy());
  s = probe.screen();
  EXPECT_FALSE(s.contains(trimmedRight(namePrompt))) << s.text();
  const std::string appended = contentsOf(probe.file("noon.txt"));
  ASSERT_EQ(appended.rfind(report, 0), 0u) << "the first copy stays\n" << appended;
  EXPECT_TRUE(headingThenReport(appended.substr(report.size())));

  // Answering No asks for a name, and that file is remembered from then on. The page
  // count runs on across files, so this copy starts with a heading too.
  ASSERT_TRUE(probe.anotherCopyYes());
  probe.terminal().type("f");
  ASSERT_TRUE(probe.answerAppend("n"));
  ASSERT_TRUE(probe.terminal().waitForText(std::string(appendQuestion) + "No"));
  ASSERT_TRUE(probe.terminal().waitForText(trimmedRight(namePrompt)));
  probe.terminal().type("evening.txt");
  probe.terminal().keys({"Enter"});
  ASSERT_TRUE(probe.waitForAnotherCopy());
  EXPECT_EQ(contentsOf(probe.file("noon.txt")), appended) << "the earlier file is left alone";
  EXPECT_TRUE(headingThenReport(contentsOf(probe.file("evening.txt"))));

  ASSERT_TRUE(probe.anotherCopyYes());
  probe.terminal().type("F");
  ASSERT_TRUE(probe.answerAppend("Enter"));
  ASSERT_TRUE(probe.waitForAnotherCopy());
  const std::string evening = contentsOf(probe.file("evening.txt"));
  std::size_t copies = 0;
  for (std::size_t at = evening.find(report); at != std::string::npos; at = evening.find(report, at + 1)) ++copies;
  EXPECT_EQ(copies, 2u) << "appended to the file named last\n" << evening;
  EXPECT_EQ(contentsOf(probe.file("noon.txt")), appended);

  EXPECT_TRUE(probe.end());
}

TEST(ReportRouting, ExistingFileIsAppendedToUnlessOverwriteIsChosen) {
  const std::string earlier = "an earlier report\n";
  const struct {
    const char* answer; // to " Overwrite existing data ? "
    const char* shown;
    bool appended;
  } cases[] = {
      {"Enter", "No", true},
      {"y", "Yes", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    ProbeRun probe;
    ASSERT_TRUE(probe.start());
    datawriter::writeText(probe.file("log.txt"), earlier);
    ASSERT_TRUE(probe.toFileNamed("log.txt"));
    ASSERT_TRUE(probe.terminal().waitForText(" Overwrite existing data ? No"));
    probe.terminal().keys({c.answer});
    ASSERT_TRUE(probe.waitForAnotherCopy());
    const Screen s = probe.screen();
    EXPECT_EQ(s.row(reportRows + 3), std::string(namePrompt) + "log.txt") << s.text();
    EXPECT_EQ(s.row(reportRows + 4), std::string(" Overwrite existing data ? ") + c.shown) << s.text();
    if (c.appended) {
      EXPECT_EQ(s.row(reportRows + 5), "  Data appended") << s.text();
      EXPECT_EQ(contentsOf(probe.file("log.txt")), earlier + report);
    } else {
      EXPECT_FALSE(s.contains("Data appended")) << s.text();
      EXPECT_EQ(contentsOf(probe.file("log.txt")), report);
    }
    EXPECT_TRUE(probe.end());
  }
}

TEST(ReportRouting, TwoNamesThatCannotBeCreatedAreRefusedAndNotRemembered) {
  ProbeRun probe;
  ASSERT_TRUE(probe.start());
  ASSERT_TRUE(probe.toFileNamed("noon.txt"));
  ASSERT_TRUE(probe.waitForAnotherCopy());
  const std::string noon = contentsOf(probe.file("noon.txt"));
  ASSERT_EQ(noon, report);

  // Not the remembered file: a name is asked. The second name is read on the next row,
  // without a new prompt; a directory is no report file either.
  ASSERT_TRUE(probe.anotherCopyYes());
  probe.terminal().type("F");
  ASSERT_TRUE(probe.answerAppend("n"));
  ASSERT_TRUE(probe.terminal().waitForText(trimmedRight(namePrompt)));
  probe.terminal().type("no/such/dir/noon.txt");
  probe.terminal().keys({"Enter"});
  probe.terminal().type(".");
  probe.terminal().keys({"Enter"});
  ASSERT_TRUE(probe.waitForAnotherCopy());
  Screen s = probe.screen();
  EXPECT_EQ(s.row(reportRows + 4), std::string(namePrompt) + "no/such/dir/noon.txt") << s.text();
  EXPECT_EQ(s.row(reportRows + 5), " File names invalid") << "each name refused says so\n" << s.text();
  EXPECT_EQ(s.row(reportRows + 6), ".") << s.text();
  EXPECT_EQ(s.row(reportRows + 7), " File names invalid") << s.text();
  EXPECT_EQ(s.row(reportRows + 8).rfind(anotherCopy, 0), 0u) << "the program goes on\n" << s.text();
  EXPECT_EQ(probe.filesMade(), std::vector<std::string>{"noon.txt"}) << "no file, no directory made";
  EXPECT_EQ(contentsOf(probe.file("noon.txt")), noon) << "nor written to the file remembered before";

  // And no file is remembered any more: the next F asks for a name at once.
  ASSERT_TRUE(probe.anotherCopyYes());
  ASSERT_TRUE(probe.toFileNamed("evening.txt"));
  ASSERT_TRUE(probe.waitForAnotherCopy());
  s = probe.screen();
  EXPECT_EQ(s.row(reportRows + 3), std::string(namePrompt) + "evening.txt") << s.text();
  EXPECT_FALSE(s.contains("appended")) << s.text();
  EXPECT_TRUE(headingThenReport(contentsOf(probe.file("evening.txt"))));
  EXPECT_EQ(contentsOf(probe.file("noon.txt")), noon);
  EXPECT_TRUE(probe.end());
}

TEST(ReportRouting, PrinterGetsEachReportAsOneJobWhenTheOutputReturns) {
  const StandInSpooler spooler(Spooler::ready);
  ProbeRun probe;
  ASSERT_TRUE(probe.start(spooler.path()));
  probe.terminal().type("P");
  // The job is complete by the time the probe asks for another copy: sent when the
  // output came back to the screen, not left for the end of the program.
  ASSERT_TRUE(probe.waitForAnotherCopy());
  Screen s = probe.screen();
  EXPECT_TRUE(reportOnScreen(s));
  EXPECT_EQ(s.row(reportRows + 2), std::string(choicePrompt) + "  Printer") << s.text();
  EXPECT_EQ(s.row(reportRows + 3).rfind(anotherCopy, 0), 0u) << "\" Printer\" goes to the paper\n" << s.text();
  EXPECT_EQ(contentsOf(spooler.job(1)), " Printer\n" + report);
  EXPECT_EQ(contentsOf(spooler.arguments(1)), "-d chartroom -t Korvanix report\n");
  EXPECT_FALSE(fs::exists(spooler.job(2)));
  EXPECT_FALSE(probe.terminal().bellRang());

  // Another copy is a job of its own that continues the page count: a heading first.
  ASSERT_TRUE(probe.anotherCopyYes());
  probe.terminal().type("p");
  ASSERT_TRUE(probe.waitForAnotherCopy());
  const std::string second = contentsOf(spooler.job(2));
  ASSERT_EQ(second.rfind(" Printer\n", 0), 0u) << second;
  EXPECT_TRUE(headingThenReport(second.substr(9)));
  EXPECT_EQ(contentsOf(spooler.job(1)), " Printer\n" + report) << "the first job is not sent again";
  EXPECT_FALSE(fs::exists(spooler.job(3)));
  EXPECT_TRUE(probe.end());
}

TEST(ReportRouting, PrinterNotAttachedRingsTheBellAndKeepsTheScreen) {
  const TempDirectory noSpooler; // PATH must name a directory: an empty one
  const struct {
    const char* what;
    bool spoolerInstalled;
    Spooler state;
  } cases[] = {
      {"no spooler commands on PATH", false, Spooler::ready},
      {"spooler without a default destination", true, Spooler::noDestination},
      {"destination disabled", true, Spooler::disabled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const StandInSpooler spooler(c.state);
    ProbeRun probe;
    ASSERT_TRUE(probe.start(c.spoolerInstalled ? spooler.path() : noSpooler.path()));
    probe.terminal().type("P");
    ASSERT_TRUE(probe.waitForAnotherCopy());
    const Screen s = probe.screen();
    EXPECT_EQ(s.row(reportRows + 2), std::string(choicePrompt) + "  Printer") << s.text();
    EXPECT_EQ(s.row(reportRows + 3), " Printer not attached") << s.text();
    EXPECT_EQ(s.row(reportRows + 4).rfind(anotherCopy, 0), 0u) << "the report is not written again\n" << s.text();
    EXPECT_TRUE(probe.terminal().waitUntil([&](const Screen&) { return probe.terminal().bellRang(); }, "the bell"));
    EXPECT_FALSE(fs::exists(spooler.job(1)));
    EXPECT_TRUE(probe.end());
  }
}

TEST(ReportRouting, AnyOtherKeyKeepsTheReportOnTheScreenOnly) {
  // A ready printer waits on PATH: nothing may reach it, nor any file. Down reaches the
  // program as a zero byte and scan code 80, the code of "P": a cursor key all the same.
  const StandInSpooler spooler(Spooler::ready);
  ProbeRun probe;
  ASSERT_TRUE(probe.start(spooler.path()));
  for (const char* key : {"x", "Enter", "Down", "Escape"}) {
    SCOPED_TRACE(key);
    probe.terminal().keys({key});
    ASSERT_TRUE(probe.waitForAnotherCopy());
    const Screen s = probe.screen();
    EXPECT_TRUE(reportOnScreen(s));
    EXPECT_EQ(s.row(reportRows + 2), choicePrompt) << s.text();
    EXPECT_EQ(s.row(reportRows + 3).rfind(anotherCopy, 0), 0u) << s.text();
    ASSERT_TRUE(probe.anotherCopyYes());
  }
  EXPECT_TRUE(filesIn(spooler.spool()).empty());
  EXPECT_TRUE(probe.filesMade().empty());
  probe.terminal().type("x");
  ASSERT_TRUE(probe.waitForAnotherCopy());
  EXPECT_TRUE(probe.end());
}

} // namespace
} // namespace e2e
