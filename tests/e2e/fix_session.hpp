// A navigator at the keyboard of the real program with the real sky data: takes a fix
// prompt by prompt, pages through the sights and the fix, reworks it, and sends the
// reports to files to read them back.
//
// Every answer is typed only once its prompt stands on the line the cursor is on, since
// the program empties the keyboard buffer while it waits at a page.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "e2e/korvanix_run.hpp"
#include "e2e/sky_reference.hpp"

namespace e2e {

// The keys that fill one field entry with a value (Enter as "\r").
std::string latitudeKeys(double degrees);  // to 0.1'
std::string longitudeKeys(double degrees); // to whole minutes: the field has no tenths
std::string dateKeys(const sky::Instant& when);
std::string timeKeys(const sky::Instant& when);
std::string altitudeKeys(double degrees);  // a sextant altitude, to 0.1'
std::string hourAngleKeys(double degrees); // a GHA or SHA, to 0.1'
std::string indexErrorKeys(double minutes); // positive off the arc, to 0.1'

struct FixDetails {
  sky::Place dr;
  sky::Instant time;
  int course = 0; // degrees true
  int speed = 0;  // knots
};

struct Conditions {
  double indexError = 0; // minutes of arc, positive off the arc
  int eyeHeight = 0;     // metres
  int celsius = 10;
  int millibars = 1010;
};

struct SightKeys {
  char type = '6';  // the key of the type-of-sight menu: 1..4 Sun and Moon limbs, 5 planet, 6 star, 7 pole star
  std::string body; // star: its number; planet: the keys of the planet menus
  sky::Instant time;
  bool dateAsked = false; // more than 72 minutes from the time of the fix
  double sextant = 0;     // degrees
  // Each answer of the almanac entry in turn: the start of its prompt (or question) and
  // the keys. Empty: the program computes the body's place.
  std::vector<std::pair<std::string, std::string>> almanac;
};

// The figures of one sight as a report shows them.
struct SightFigures {
  int number = 0;
  std::string heading;
  double sextant = 0, observed = 0, calculated = 0; // degrees
  double gha = 0, dec = 0;                          // degrees
  double intercept = 0;                             // nautical miles, toward the body
  double azimuth = 0;                               // degrees
  bool hasCalculated = false;
};

// The figures of a fix report.
struct FixFigures {
  double drLat = 0, drLong = 0;
  std::optional<double> fixLat, fixLong;
  std::optional<double> standardError; // nautical miles
  std::optional<double> drLatError, fixLatError;
};

// What the sextant reads for a body seen so: its centre, lower limb (limb -1) or upper
// limb (+1), raised by the dip of the sea horizon for the height of eye (the almanac's
// 1.76' times the square root of the height in metres), less the index error.
double sextantReading(const sky::Seen& seen, const Conditions& conditions, int limb = 0);

// A three-star fix 2' north and east of a known place (36°15'N 14°30'W) on 11 March 2026
// near 19:40 UT, the ship lying still: what to type to take it.
struct KnownFix {
  FixDetails details;
  Conditions conditions;
  std::vector<SightKeys> sights;
};
KnownFix threeStarFixNearAKnownPlace();

std::vector<SightFigures> sightsFromReport(const std::string& text);
FixFigures fixFromReport(const std::string& text);
// Great-circle distance in nautical miles.
double milesBetween(double lat1, double long1, double lat2, double long2);

class FixSession {
public:
  // A run with the committed sky data; the clock starts at `clockStart` (UTC).
  explicit FixSession(const std::string& clockStart = "2026-03-11 12:00:00");

  testing::AssertionResult start();
  // The same with more settings for the program, the four geographic answers and the
  // program's command line.
  testing::AssertionResult start(const std::vector<std::string>& environment, const std::string& geographicAnswers,
                                 const std::vector<std::string>& arguments = {});
  pid_t programPid() const { return run_.programPid(); }
  const TerminalSession& terminal() const { return run_.terminal(); }
  std::string file(const std::string& name) const;

  // Waits until the cursor's line starts with `prompt`, then types `keys`.
  testing::AssertionResult answer(const std::string& prompt, const std::string& keys) const;
  testing::AssertionResult waitForMenu() const { return run_.waitForMenu(); }

  // Take a Fix from the menu up to the moment the fix is computed. With `fixAnyway`
  // set, the warning about the spread in azimuth is expected and answered.
  testing::AssertionResult takeFix(const FixDetails& details, const Conditions& conditions,
                                   const std::vector<SightKeys>& sights, std::optional<bool> fixAnyway = {}) const;
  testing::AssertionResult enterSight(const SightKeys& sight) const;
  // The sights and the fix shown page by page after a computation, then the next screen.
  testing::AssertionResult pageThroughResults(int sights) const;

  // A show choice of the menu (7, 8 or 9) to a report file of the working directory (the
  // plotting sheet that Show Fix offers afterwards declined);
  // gives the file's text.
  testing::AssertionResult reportToFile(char menuKey, const std::string& name, std::string& text);

  // R at the main menu.
  testing::AssertionResult reworkFix() const;
  // Rework: waits for its menu, types the choice; then the caller answers its prompts.
  testing::AssertionResult reworkChoice(char key) const;

private:
  KorvanixRun run_;
  std::string clockStart_;
  bool reportFileSet_ = false;
};

} // namespace e2e
