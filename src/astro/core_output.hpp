// Where the astronomical core writes its warnings and report lines, and how it stops on
// an internal fault. The program points these at its report output; the core itself
// has no screen.
#pragma once
#include <string_view>

namespace astro {

struct CoreOutput {
  void (*line)(std::string_view text) = nullptr;  // one line of the report output
  void (*fault)(std::string_view message) = nullptr; // expected not to return
  bool (*outputIsScreen)() = nullptr;
  void (*pause)() = nullptr; // wait for a key between screenfuls
};

void setCoreOutput(const CoreOutput& output);
const CoreOutput& coreOutput();
bool coreWritesLines();
void writeCoreLine(std::string_view text);
[[noreturn]] void stopOnFault(std::string_view message);
void pauseOnScreen();

// While it lives, the core's report lines (the working lines of Check Ephemeris, a
// planet's light time) go nowhere; its faults and pauses are untouched.
class QuietCoreLines {
public:
  QuietCoreLines() : saved_(coreOutput()) {
    CoreOutput quiet = saved_;
    quiet.line = nullptr;
    setCoreOutput(quiet);
  }
  ~QuietCoreLines() { setCoreOutput(saved_); }
  QuietCoreLines(const QuietCoreLines&) = delete;
  QuietCoreLines& operator=(const QuietCoreLines&) = delete;

private:
  CoreOutput saved_;
};

} // namespace astro
