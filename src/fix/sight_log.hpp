// The sight log: every sight taken and every fix computed, appended to a CSV file as the
// session goes on (korvanix --log FILE), and the last fix of such a file taken up again
// at start (korvanix --replay FILE).
//
// One header line, then one record a line: "sight" records carry the sight's figures and
// its observing conditions, "fix" records the fix; the sights a fix was computed from are
// logged again just before it with its fix_id. Each column name carries its unit (_deg
// degrees, _min minutes of arc, _nm nautical miles, _m metres, _c degrees Celsius, _mb
// millibars, _kn knots); a figure not yet known is left blank. Numbers are written to 12
// significant digits, times as HH:MM:SS.sss UT, dates as YYYY-MM-DD.
//
// Each record is built whole and written in one call, then synced to the disk: a crash or
// a power loss loses at most the record being written, and a write the disk does not take
// whole is cut back so that the file ends with its last whole record. Logs of the first
// form (no units in the names, the index error in degrees) are still read, and appended to
// in their own form.
#pragma once
#include <string>
#include <vector>

#include "fix/fix_state.hpp"

namespace fix {

extern const char* const sightLogHeader;       // the header written to a new log
extern const char* const firstSightLogHeader;  // the first form's header, still read

// The lines of the records (without the line end), in the current form. A sight with no
// fix_id (0) is one just taken: its Hc, Zn and intercept are not yet known.
std::string sightLogRecord(const Sight& sight, const ObsCorrections& conditions, int fixId = 0);
std::string fixLogRecord(const FixData& fix, int iterations, int fixId = 0);

// A fix and its sights as a log holds them.
struct LoggedFix {
  FixData fix;
  int iterations = 0;
  ObsCorrections conditions;
  std::vector<Sight> sights;
  std::vector<int> sightLines; // the line each sight was read from
  bool firstForm = false;      // the log's columns have no units in their names
};

// The last fix of a log's text with the sights logged since the fix before it. Returns ""
// or what is wrong: "line N: field NAME ..." for the first bad line; nothing past it is read.
// A last line without its line end (a record cut by a crash) is left out, and `leftOut`,
// when given, says so.
std::string readSightLog(const std::string& text, LoggedFix& last, std::string* leftOut = nullptr);

// Opens FILE for appending (writing the header into a new or empty file); "" or why not.
std::string openSightLog(const std::string& path);

// What became of a record: whether it is on the disk, and what to tell the navigator
// when the log has just stopped, or started again, taking records (empty otherwise).
struct LogOutcome {
  bool written = true;
  std::string notice;
};
LogOutcome logSight(const Sight& sight, const ObsCorrections& conditions);
// A fix just computed: its sights as reduced for it, then the fix, under one fix_id.
LogOutcome logComputedFix(int iterations);
// Shows the outcome's notice at the foot of the screen, if it has one, until a key.
void sayLogOutcome(const LogOutcome& outcome);

// Puts a logged fix into the fix state as if it had just been taken.
void takeUpLoggedFix(const LoggedFix& logged);

// A field read from a file as it may be shown: control characters escaped, cut at 40.
std::string shownField(const std::string& text);

} // namespace fix
