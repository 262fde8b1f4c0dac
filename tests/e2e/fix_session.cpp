#include "e2e/fix_session.hpp"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include "e2e/file_text.hpp"

namespace e2e {

namespace {

std::string twoDigits(long n) {
  char text[24];
  std::snprintf(text, sizeof text, "%02ld", n);
  return text;
}

// Degrees to whole tenths of a minute of arc.
long tenthsOfMinute(double degrees) { return std::lround(std::fabs(degrees) * 600); }

// The page's last line: a pause's note on the bottom row is not part of it.
std::string lastLine(const Screen& s) {
  for (auto row = s.rows.rbegin(); row != s.rows.rend(); ++row)
    if (!row->empty() && *row != " Press a key to continue") return *row;
  return {};
}

const std::string dashes(70, '-');

// The row number of the last row holding `text`, 0 when none.
int lastRowHolding(const Screen& s, const std::string& text) {
  for (int row = static_cast<int>(s.rows.size()); row >= 1; --row)
    if (s.row(row).find(text) != std::string::npos) return row;
  return 0;
}

// What follows " is : " on a report line.
std::string valueOf(const std::string& line) {
  const std::size_t at = line.find(" is : ");
  return at == std::string::npos ? std::string() : line.substr(at + 6);
}

// The first angle of a value text: "  36° 15.0' N", " - 2°  3.4'", "  352° 52.4'".
std::optional<double> angleIn(const std::string& text) {
  static const std::regex angle("(-)?\\s*(\\d+)\u00B0\\s*(\\d+\\.\\d)'(?: ([NSEW]))?");
  std::smatch m;
  if (!std::regex_search(text, m, angle)) return std::nullopt;
  double value = std::stod(m[2]) + std::stod(m[3]) / 60;
  if (m[1].matched || m[4] == "S" || m[4] == "W") value = -value;
  return value;
}

// The error figure of a value text: "... ±  1.5'".
std::optional<double> errorIn(const std::string& text) {
  static const std::regex error("\u00B1\\s*(\\d+\\.\\d)'");
  std::smatch m;
  if (!std::regex_search(text, m, error)) return std::nullopt;
  return std::stod(m[1]);
}

bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

} // namespace

std::string latitudeKeys(double degrees) {
  const long t = tenthsOfMinute(degrees);
  return std::to_string(t / 600) + "\r" + twoDigits(t % 600 / 10) + "." + std::to_string(t % 10) +
         (degrees < 0 ? "S" : "N");
}

std::string longitudeKeys(double degrees) {
  const long m = std::lround(std::fabs(degrees) * 60);
  return std::to_string(m / 60) + "\r" + twoDigits(m % 60) + "\r" + (degrees < 0 ? "W" : "E");
}

std::string dateKeys(const sky::Instant& when) {
  return twoDigits(when.day) + "\r" + twoDigits(when.month) + "\r" + std::to_string(when.year) + "\r";
}

std::string timeKeys(const sky::Instant& when) {
  return twoDigits(when.hour) + "\r" + twoDigits(when.minute) + "\r" + twoDigits(when.second) + "\r";
}

std::string altitudeKeys(double degrees) {
  const long t = tenthsOfMinute(degrees);
  return std::to_string(t / 600) + "\r" + twoDigits(t % 600 / 10) + "." + std::to_string(t % 10) + "\r";
}

std::string hourAngleKeys(double degrees) {
  const long t = tenthsOfMinute(degrees) % (360 * 600);
  return std::to_string(t / 600) + "\r" + twoDigits(t % 600 / 10) + "." + std::to_string(t % 10);
}

std::string indexErrorKeys(double minutes) {
  const long t = std::lround(std::fabs(minutes) * 10);
  if (t == 0) return "\r";
  const std::string sign = minutes < 0 ? "-" : "";
  // Below 10' the entry takes a digit, a full stop and tenths; from 10' two digits.
  if (t < 100) return sign + std::to_string(t / 10) + "." + std::to_string(t % 10);
  return sign + std::to_string((t + 5) / 10);
}

double sextantReading(const sky::Seen& seen, const Conditions& c, int limb) {
  const double dip = 1.76 * std::sqrt(static_cast<double>(c.eyeHeight)) / 60;
  return seen.altitude + limb * seen.semidiameter + dip - c.indexError / 60;
}

KnownFix threeStarFixNearAKnownPlace() {
  const sky::Place known{36.25, -14.5};
  KnownFix fix;
  fix.conditions = Conditions{0, 0, 10, 1010};
  const sky::Atmosphere air{static_cast<double>(fix.conditions.celsius), static_cast<double>(fix.conditions.millibars)};
  const std::pair<int, sky::Instant> stars[] = {
      {27, {2026, 3, 11, 19, 31, 10}}, {26, {2026, 3, 11, 19, 35, 42}}, {18, {2026, 3, 11, 19, 39, 5}}};
  for (const auto& [number, when] : stars) {
    SightKeys s;
    s.body = std::to_string(number);
    s.time = when;
    s.sextant = sextantReading(sky::navigationalStar(number, known, when, air), fix.conditions);
    fix.sights.push_back(s);
  }
  fix.details = FixDetails{{known.latitude + 2.0 / 60, known.longitude + 2.0 / 60}, {2026, 3, 11, 19, 40, 0}, 0, 0};
  return fix;
}

std::vector<SightFigures> sightsFromReport(const std::string& text) {
  static const std::regex heading("^\\s*(\\d+) : Observation of ");
  std::vector<SightFigures> sights;
  for (const std::string& line : linesOf(text)) {
    std::smatch m;
    if (std::regex_search(line, m, heading)) {
      sights.emplace_back();
      sights.back().number = std::stoi(m[1]);
      sights.back().heading = line;
      continue;
    }
    if (sights.empty()) continue;
    SightFigures& s = sights.back();
    const std::string value = valueOf(line);
    if (startsWith(line, "  The Sextant altitude")) s.sextant = angleIn(value).value_or(NAN);
    if (startsWith(line, "  The Observed altitude")) s.observed = angleIn(value).value_or(NAN);
    if (startsWith(line, "  The Calculated altitude")) {
      s.calculated = angleIn(value).value_or(NAN);
      s.hasCalculated = true;
    }
    if (startsWith(line, "  The GHA of")) s.gha = angleIn(value).value_or(NAN);
    if (startsWith(line, "  The Declination of") || startsWith(line, "  The Dec of"))
      s.dec = angleIn(value).value_or(NAN);
    if (startsWith(line, "  The Intercept")) s.intercept = std::stod(value);
    if (startsWith(line, "  The Azimuth")) s.azimuth = std::stod(value);
  }
  return sights;
}

FixFigures fixFromReport(const std::string& text) {
  FixFigures f;
  for (const std::string& line : linesOf(text)) {
    const std::string value = valueOf(line);
    if (startsWith(line, "  The DR Lat ")) {
      f.drLat = angleIn(value).value_or(NAN);
      f.drLatError = errorIn(value);
    }
    if (startsWith(line, "  The DR Long ")) f.drLong = angleIn(value).value_or(NAN);
    if (startsWith(line, "  The Fix Lat ")) {
      f.fixLat = angleIn(value);
      f.fixLatError = errorIn(value);
    }
    if (startsWith(line, "  The Fix Long ")) f.fixLong = angleIn(value);
    if (startsWith(line, "  The Standard error in position")) f.standardError = errorIn(value);
  }
  return f;
}

double milesBetween(double lat1, double long1, double lat2, double long2) {
  const double r = M_PI / 180;
  const double a = std::sin((lat2 - lat1) * r / 2), b = std::sin((long2 - long1) * r / 2);
  const double h = a * a + std::cos(lat1 * r) * std::cos(lat2 * r) * b * b;
  return 2 * std::asin(std::sqrt(h)) / r * 60;
}

FixSession::FixSession(const std::string& clockStart) : clockStart_(clockStart) {
  // The committed sky data in place of the placeholder set the run was given.
  if (auto copied = run_.useCommittedData(); !copied) ADD_FAILURE() << copied.message();
}

testing::AssertionResult FixSession::start() { return start({}, "nnnn"); }

testing::AssertionResult FixSession::start(const std::vector<std::string>& environment,
                                           const std::string& geographicAnswers,
                                           const std::vector<std::string>& arguments) {
  Launch launch;
  launch.clockStart = clockStart_;
  launch.environment = environment;
  launch.arguments = arguments;
  if (auto started = run_.start(launch); !started) return started;
  if (auto answered = run_.answerQuestions(geographicAnswers); !answered) return answered;
  return run_.waitForMenu();
}

std::string FixSession::file(const std::string& name) const { return run_.workingDirectory() + "/" + name; }

testing::AssertionResult FixSession::answer(const std::string& prompt, const std::string& keys) const {
  auto shown = terminal().waitUntil([&](const Screen& s) { return startsWith(lastLine(s), prompt); },
                                    "the prompt \"" + prompt + "\"");
  if (!shown) return shown;
  terminal().type(keys);
  return testing::AssertionSuccess();
}

testing::AssertionResult FixSession::enterSight(const SightKeys& sight) const {
  if (auto r = answer("  Enter the Type of sight", std::string(1, sight.type)); !r) return r;
  if (sight.type == '6')
    if (auto r = answer("  Enter the number of the star", sight.body + "\r"); !r) return r;
  if (sight.type == '5')
    for (char key : sight.body)
      if (auto r = answer("  Enter the planet", std::string(1, key)); !r) return r;
  if (auto r = answer("  Enter the Time (UT) of the observation", timeKeys(sight.time)); !r) return r;
  if (sight.dateAsked)
    if (auto r = answer("  Enter the Date", dateKeys(sight.time)); !r) return r;
  if (auto r = answer("  Enter the Sextant altitude", altitudeKeys(sight.sextant)); !r) return r;
  if (auto r = answer("  Do you want to enter the Almanac data", sight.almanac.empty() ? "n" : "y"); !r) return r;
  for (const auto& [prompt, keys] : sight.almanac)
    if (auto r = answer(prompt, keys); !r) return r;
  return answer("  Change details", "n");
}

testing::AssertionResult FixSession::takeFix(const FixDetails& d, const Conditions& c,
                                             const std::vector<SightKeys>& sights,
                                             std::optional<bool> fixAnyway) const {
  terminal().type("1");
  char course[8];
  std::snprintf(course, sizeof course, "%03d", d.course);
  const std::string temperature = (c.celsius < 0 ? "-" : "") + std::to_string(std::abs(c.celsius)) + "\rC";
  const std::pair<std::string, std::string> steps[] = {
      {"    any other key to continue", "x"},
      {"  Enter the Latitude", latitudeKeys(d.dr.latitude)},
      {"  Enter the Longitude", longitudeKeys(d.dr.longitude)},
      {"  Enter the Date", dateKeys(d.time)},
      {"  Enter the Time (GMT) for the fix", timeKeys(d.time)},
      {"  Enter the Course", std::string(course) + "\r"},
      {"  Enter the Speed", std::to_string(d.speed) + "\r\r"},
      {"  Change details", "n"},
      {"  Enter the Index Error (minutes)", indexErrorKeys(c.indexError)},
      {"  Enter the Height of eye", std::to_string(c.eyeHeight) + "\rM"},
      {"  Enter the Air temperature", temperature},
      {"  Enter the Atmospheric pressure", std::to_string(c.millibars) + "\r"},
      {"  Change details", "n"},
  };
  for (const auto& [prompt, keys] : steps)
    if (auto r = answer(prompt, keys); !r) return r;
  for (std::size_t i = 0; i < sights.size(); ++i) {
    if (auto r = enterSight(sights[i]); !r) return r;
    if (auto r = answer("  More sights", i + 1 < sights.size() ? "y" : "n"); !r) return r;
  }
  if (fixAnyway)
    if (auto r = answer("  Do you really want a fix calculated", *fixAnyway ? "y" : "n"); !r) return r;
  return testing::AssertionSuccess();
}

testing::AssertionResult FixSession::pageThroughResults(int sights) const {
  for (int k = 1; k <= sights; ++k) {
    auto shown = terminal().waitUntil(
        [&](const Screen& s) {
          const int heading = lastRowHolding(s, " : Observation of ");
          int number = 0;
          return lastLine(s) == dashes && heading > 0 && std::sscanf(s.row(heading).c_str(), "%d", &number) == 1 &&
                 number == k && lastRowHolding(s, "  The Azimuth") > heading;
        },
        "the page of sight " + std::to_string(k));
    if (!shown) return shown;
    terminal().type(" ");
  }
  auto shown = terminal().waitUntil(
      [&](const Screen& s) {
        const int heading = lastRowHolding(s, "Position at the Fix");
        return lastLine(s) == dashes && heading > lastRowHolding(s, " : Observation of ") &&
               lastRowHolding(s, "  The Speed") > heading;
      },
      "the page of the fix");
  if (!shown) return shown;
  terminal().type(" ");
  return testing::AssertionSuccess();
}

testing::AssertionResult FixSession::reportToFile(char menuKey, const std::string& name, std::string& text) {
  if (auto r = run_.waitForMenu(); !r) return r;
  terminal().type(std::string(1, menuKey));
  if (auto r = answer(" Press F for output to file or P for printer", "F"); !r) return r;
  if (reportFileSet_)
    if (auto r = answer(" Do you want output appended to current file", "n"); !r) return r;
  if (auto r = answer(" Enter filename :", name + "\r"); !r) return r;
  reportFileSet_ = true;
  // Show Fix offers the plotting sheet afterwards.
  if (menuKey == '7')
    if (auto r = answer("  Do you want the graphics", "n"); !r) return r;
  if (auto r = run_.waitForMenu(); !r) return r;
  text = contentsOf(file(name));
  if (text.find(dashes) == std::string::npos)
    return testing::AssertionFailure() << "the report file " << name << " holds no whole report:\n" << text;
  return testing::AssertionSuccess();
}

testing::AssertionResult FixSession::reworkFix() const {
  if (auto r = run_.waitForMenu(); !r) return r;
  terminal().type("R");
  return testing::AssertionSuccess();
}

testing::AssertionResult FixSession::reworkChoice(char key) const {
  return answer("   Enter your choice :", std::string(1, key));
}

} // namespace e2e
