#include "e2e/chart_session.hpp"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

namespace e2e {

testing::AssertionResult savedPicture(const std::string& path, RgbPicture& picture) {
  namespace fs = std::filesystem;
  const auto end = std::chrono::steady_clock::now() + defaultDeadline;
  while (!fs::exists(path) || fs::file_size(path) == 0) {
    if (std::chrono::steady_clock::now() > end) return testing::AssertionFailure() << path << " was not written";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  if (!readPng(path, picture)) return testing::AssertionFailure() << path << " is not a PNG";
  return testing::AssertionSuccess();
}

bool chartInTerminal(const Screen& screen) {
  for (const std::string& row : screen.rows)
    for (const char* block : {"▀", "▄", "█", "▌", "▐", "▔", "▁", "▏", "▕", "▘", "▝", "▖", "▗"})
      if (row.find(block) != std::string::npos) return true;
  return false;
}

testing::AssertionResult openSkyViewFromMenu(const TerminalSession& t, bool allStars) {
  return openSkyViewFromMenu(t, allStars, SkyQuery{});
}

testing::AssertionResult startWithSkyViewInTerminal(KorvanixRun& run, const Launch& launch, bool allStars,
                                                    const SkyQuery& query) {
  if (auto r = run.start(launch); !r) return r;
  if (auto r = run.reachMenu(); !r) return r;
  if (auto r = openSkyViewFromMenu(run.terminal(), allStars, query); !r) return r;
  return run.terminal().waitUntil(chartInTerminal, "the sky view drawn in the terminal", std::chrono::seconds(20));
}

namespace {
// An angle as the position question takes it: degrees, minutes, hemisphere letter.
std::string angleKeys(double value, char positive, char negative) {
  const double size = std::abs(value);
  int degrees = static_cast<int>(size);
  int minutes = static_cast<int>(std::lround((size - degrees) * 60));
  if (minutes == 60) ++degrees, minutes = 0;
  return std::to_string(degrees) + "\r" + std::to_string(minutes) + "\r" + (value < 0 ? negative : positive);
}
} // namespace

testing::AssertionResult openSkyViewFromMenu(const TerminalSession& t, bool allStars, const SkyQuery& q) {
  t.type("3");
  const std::string date = std::to_string(q.day) + "\r" + std::to_string(q.month) + "\r" + std::to_string(q.year) + "\r";
  const std::string time = std::to_string(q.hour) + "\r" + std::to_string(q.minute) + "\r0\r";
  const std::pair<std::string, std::string> answers[] = {
      {"  Enter the Latitude", angleKeys(q.latitude, 'N', 'S')},
      {"  Enter the Longitude", angleKeys(q.longitude, 'E', 'W')},
      {"  Enter the Date", date},
      {"  Enter the Time", time},
      {"  All stars  ", allStars ? "y" : "n"},
      {"  Do you want the graphics  ", "\r"},
  };
  for (const auto& [prompt, keys] : answers) {
    testing::AssertionResult shown = t.waitForText(prompt);
    if (!shown) return shown;
    t.type(keys);
  }
  return testing::AssertionSuccess();
}

bool projectSky(const View& v, double altitude, double azimuth, double& x, double& y) {
  constexpr double pi = 3.14159265358979323846;
  constexpr double zenithX = 319; // chart width div 2
  const double zenithY = (v.topAltitude - 90) * skyChartHeight / v.altitudeRange;
  const double theta = (azimuth - v.viewAzimuth) * pi / 180;
  const double rho = skyChartHeight * (90 - altitude) / v.altitudeRange;
  y = zenithY + rho * std::cos(theta);
  x = zenithX + rho * std::sin(theta);
  if (!(x > 0 && x < 639 && y > 0 && y < skyChartHeight)) return false;
  y += skyChartTop;
  return true;
}

} // namespace e2e
