#include "console/output_stream.hpp"

#include <cerrno>
#include <cstring>

#include "platform/cp437.hpp"
#include "platform/text_screen.hpp"

namespace console {

bool outputIsScreen = true;

namespace {
std::FILE* reportStream = nullptr;
bool toPrinter = false;
std::string printerText;
int reportErrno = 0; // the first failure of the report file's writes and close

void noteFailure() {
  if (reportErrno == 0) reportErrno = errno != 0 ? errno : EIO;
}

std::string forPaper(std::string_view text) {
  std::string clean;
  for (char c : text)
    if (c != '\a') clean += c;
  return platform::cp437TextToUtf8(clean);
}

bool mayHoldUtf8(std::string_view text) {
  for (char c : text)
    if (static_cast<uint8_t>(c) >= 0xC2) return true;
  return false;
}
} // namespace

void put(std::string_view text) {
  // Names read from files (a log, a place list) come in UTF-8; the screen and the paper
  // are fed code page 437.
  std::string converted;
  if (mayHoldUtf8(text)) {
    converted = platform::utf8SequencesToCp437(text);
    text = converted;
  }
  if (outputIsScreen) {
    platform::writeText(text);
  } else if (toPrinter) {
    printerText += forPaper(text);
  } else if (reportStream != nullptr) {
    const std::string paper = forPaper(text);
    errno = 0;
    if (std::fwrite(paper.data(), 1, paper.size(), reportStream) != paper.size()) noteFailure();
  }
}

void putLine(std::string_view text) {
  put(text);
  put("\n");
}

void outputToFile(std::FILE* file) {
  outputToScreen();
  reportErrno = 0;
  reportStream = file;
  outputIsScreen = false;
}

void outputToPrinter() {
  outputToScreen();
  printerText.clear();
  toPrinter = true;
  outputIsScreen = false;
}

void outputToScreen() {
  if (reportStream != nullptr) {
    errno = 0;
    if (std::fflush(reportStream) != 0 || std::ferror(reportStream)) noteFailure();
    errno = 0;
    if (std::fclose(reportStream) != 0) noteFailure();
  }
  reportStream = nullptr;
  toPrinter = false;
  outputIsScreen = true;
}

std::string takeReportFileError() {
  if (reportErrno == 0) return {};
  std::string reason = std::strerror(reportErrno);
  if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z') reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
  reportErrno = 0;
  return reason;
}

std::string takePrinterText() {
  std::string text;
  text.swap(printerText);
  return text;
}

} // namespace console
