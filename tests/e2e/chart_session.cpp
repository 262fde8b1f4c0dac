#include "e2e/chart_session.hpp"

namespace e2e {

bool chartInTerminal(const Screen& screen) {
  for (const std::string& row : screen.rows)
    for (const char* block : {"▀", "▄", "█", "▌", "▐", "▔", "▁", "▏", "▕", "▘", "▝", "▖", "▗"})
      if (row.find(block) != std::string::npos) return true;
  return false;
}

testing::AssertionResult openSkyViewFromMenu(const TerminalSession& t, bool allStars) {
  t.type("3");
  const std::pair<const char*, const char*> answers[] = {
      {"  Enter the Latitude", "50\r0\rN"},       {"  Enter the Longitude", "0\r0\rE"},
      {"  Enter the Date", "21\r6\r2026\r"},      {"  Enter the Time", "23\r0\r0\r"},
      {"  All stars  ", allStars ? "y" : "n"},    {"  Do you want the graphics  ", "\r"},
  };
  for (const auto& [prompt, keys] : answers) {
    testing::AssertionResult shown = t.waitForText(prompt);
    if (!shown) return shown;
    t.type(keys);
  }
  return testing::AssertionSuccess();
}

} // namespace e2e
