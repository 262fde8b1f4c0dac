#include "astro/core_output.hpp"

#include "platform/process.hpp"

namespace astro {

namespace {
CoreOutput current;
} // namespace

void setCoreOutput(const CoreOutput& output) { current = output; }

bool coreWritesLines() { return current.line != nullptr; }
const CoreOutput& coreOutput() { return current; }

void writeCoreLine(std::string_view text) {
  if (current.line != nullptr) current.line(text);
}

void stopOnFault(std::string_view message) {
  if (current.fault != nullptr) current.fault(message);
  platform::endProgram(2, message);
}

void pauseOnScreen() {
  if (current.pause != nullptr && (current.outputIsScreen == nullptr || current.outputIsScreen())) current.pause();
}

} // namespace astro
