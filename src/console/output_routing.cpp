/*
 * Routes report output away from the screen and back. chooseOutput switches the output stream to a
 * report file or the printer. backToScreen switches it back, shows any file write failure on the
 * bottom row and hands the collected printer text to the spooler as one job. reportFileName and
 * reportFileSet remember the last opened file, so a later report can append to it. printerInUse
 * carries the spooler destination from printerStatus to backToScreen. pageLines counts printed
 * lines, and countLines starts a new page with a heading once a page is full.
 */
#include "console/output_routing.hpp"

#include "console/angle_text.hpp"
#include "console/keyboard.hpp"
#include "console/output_stream.hpp"
#include "console/text_builders.hpp"
#include "platform/cp437.hpp"
#include "platform/printer_spooler.hpp"
#include "platform/report_file.hpp"
#include "platform/text_screen.hpp"
#include "shell/universal_time.hpp"

namespace console {

// Starts at 1, the value pageHeading resets it to, so startReport adds no heading to a report that
// begins on a fresh page.
int16_t pageLines = 1;
std::string reportFileName;
bool reportFileSet = false;

namespace {

constexpr int linesOnAPage = 51;
constexpr char bannerText[] = "Korvanix celestial navigation";
// Set by printerStatus, cleared when the printer is not ready or after the job is sent;
// backToScreen takes a non-empty value to mean output went to the printer.
std::string printerInUse;

// Names are typed in the screen's code page; the file system takes UTF-8.
std::string systemName(const std::string& name) { return platform::cp437TextToUtf8(name); }

bool openForReport(const std::string& name, bool append) {
  std::FILE* file = platform::openReportStream(systemName(name), append);
  if (file == nullptr) return false;
  outputToFile(file);
  return true;
}

// "Do you want output appended to current file": Y or Enter appends, N asks for a name.
// A name typed straight away must not be taken for Yes: a character that can begin a file
// name answers No and begins the new name. Any other key is refused.
bool appendWanted(std::string& typed) {
  put("Yes");
  platform::gotoXY(platform::whereX() - 3, platform::whereY());
  for (;;) {
    const uint8_t key = readKey();
    if (key == 'Y' || key == 'y' || key == keyEnter) {
      putLine();
      return true;
    }
    if (key == 'N' || key == 'n') {
      putLine("No ");
      return false;
    }
    // The test excludes space and control keys such as Escape: typing 'r' answers No, and "r"
    // becomes the start of the name that askFileName reads.
    if (key > ' ' && key < 127) {
      putLine("No ");
      typed.assign(1, static_cast<char>(key));
      return false;
    }
    beep();
  }
}

} // namespace

void chooseOutput() {
  putLine();
  put(" Press F for output to file or P for printer  ");
  const uint8_t key = readKey();
  if (key == 'F' || key == 'f') {
    putLine("File");
    if (reportFileSet) {
      put(" Do you want output appended to current file ");
      std::string typed;
      if (appendWanted(typed)) {
        appendToReportFile();
        return;
      }
      askFileName(typed);
      return;
    }
    askFileName();
  } else if (key == 'P' || key == 'p') {
    putLine("Printer");
    toPrinter();
  } else {
    putLine();
  }
}

void endOutput() {
  if (!outputIsScreen) backToScreen();
}

void toPrinter() {
  if (printerReady(1)) {
    outputToPrinter();
    putLine(" Printer");
  } else {
    putLine(" Printer not attached \a");
  }
}

void askFileName(std::string_view typed) {
  put(" Enter filename : ");
  std::string name;
  openReportFile(name, typed);
  // The stream is still the screen only when both attempts failed, so no name is kept; otherwise
  // the opened name is remembered for appending.
  if (outputIsScreen) {
    forgetReportFile();
  } else {
    reportFileName = name;
    reportFileSet = true;
  }
}

void openReportFile(std::string& name, std::string_view typed) {
  // Output already going to a file or the printer is left as it is.
  if (!outputIsScreen) return;
  // Two attempts, and the earlier typed start is offered only on the first.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    bool overwrite = true;
    name = readTextLine(255, attempt == 1 ? typed : std::string_view());
    if (fileExists(name)) {
      put(" Overwrite existing data ? ");
      // askNo is true when the answer stays No, that is, the navigator declined to overwrite, so
      // the file is opened for appending.
      if (askNo()) {
        overwrite = false;
        putLine("  Data appended");
      }
    }
    // Each name refused says so, the first of the two as well.
    if (fileCreatable(name) && openForReport(name, !overwrite)) return;
    putLine(" File names invalid ");
  }
}

void appendToReportFile() {
  if (!reportFileSet) {
    askFileName();
    return;
  }
  if (!openForReport(reportFileName, true)) {
    putLine(" File names invalid ");
    forgetReportFile();
  }
}

void backToScreen() {
  if (outputIsScreen) return;
  const bool wasPrinter = !printerInUse.empty();
  outputToScreen();
  const std::string failure = takeReportFileError();
  if (!failure.empty()) showOnBottomRow(" Report file could not be written: " + failure + " ");
  if (wasPrinter) {
    const std::string text = takePrinterText();
    if (!text.empty() && !platform::printJob(printerInUse, "Korvanix report", text))
      putLine(" Printer did not take the report \a");
    printerInUse.clear();
  }
}

void forgetReportFile() {
  reportFileName.clear();
  reportFileSet = false;
}

bool fileExists(const std::string& name) { return platform::reportFileExists(systemName(name)); }

bool fileCreatable(const std::string& name) { return platform::reportFileWritable(systemName(name)); }

uint8_t printerStatus(int port) {
  if (port < 1 || port > 3) return 2;
  constexpr uint8_t ready = 0x90;     // not busy, selected
  constexpr uint8_t notReady = 0x08;  // I/O error
  if (port != 1) return notReady;     // only the spooler's destination stands for a port
  printerInUse = platform::printerDestination();
  return platform::printerDestinationReady(printerInUse) ? ready : notReady;
}

bool printerReady(int port) {
  // The mask keeps only the status bits compared: 0x90 & 0xB9 gives 0x90 and counts as ready,
  // while 0x08 & 0xB9 gives 0x08 and does not.
  const bool ready = (printerStatus(port) & 0xB9) == 0x90;
  if (!ready) printerInUse.clear();
  return ready;
}

void pageHeading() {
  putLine();
  putLine(std::string(bannerText) + std::string(16, ' ') + shell::clockText() + "    " + shell::clockDateText());
  // The form feed comes after the banner line, and the blank line that follows is the first line
  // of the new page's count.
  put("\f");
  putLine();
  pageLines = 1;
}

void startReport() {
  if (outputIsScreen)
    platform::clearScreen();
  else if (pageLines != 1)
    pageHeading();
}

void countLines(int n) {
  if (outputIsScreen) return;
  pageLines = static_cast<int16_t>(pageLines + n);
  // The count is reset rather than carried over: with pageLines 50, countLines(3) gives 53, which
  // is over 51, so a heading is written and the count drops back to 1.
  if (pageLines > linesOnAPage) pageHeading();
}

void timeLine(double timeOfDay) { putLine(theIsText("Time") + "    " + timestr(timeOfDay, 0) + " UT"); }
void dateLine(const astro::CalDate& date) { putLine(theIsText("Date") + dateText(date)); }
void dayTimeLine(double dayNumber) { putLine(theIsText("Time") + "    " + dayTimeText(dayNumber, 0) + " UT"); }
void dayDateLine(double dayNumber) { putLine(theIsText("Date") + dayDateText(dayNumber)); }

} // namespace console
