// The sight log: every sight taken and every fix computed, appended to a CSV file as the
// session goes on (korvanix --log FILE), and the last fix of such a file taken up again
// at start (korvanix --replay FILE).
//
// One header line, then one record a line: "sight" records carry the sight's figures and
// its observing conditions, "fix" records the fix. Numbers are written to 12 significant
// digits, angles in degrees, times as HH:MM:SS.sss UT, dates as YYYY-MM-DD. Each record is
// flushed to the disk as it is written, so a crash or a power loss loses at most the one
// being written.
#pragma once
#include <string>
#include <vector>

#include "fix/fix_state.hpp"

namespace fix {

extern const char* const sightLogHeader;

// The lines of the records (without the line end).
std::string sightLogRecord(const Sight& sight, const ObsCorrections& conditions);
std::string fixLogRecord(const FixData& fix, int iterations);

// A fix and its sights as a log holds them.
struct LoggedFix {
  FixData fix;
  int iterations = 0;
  ObsCorrections conditions;
  std::vector<Sight> sights;
};

// The last fix of a log's text with the sights logged since the fix before it. Returns ""
// or what is wrong: "line N: field NAME ..." for the first bad line; nothing past it is read.
std::string readSightLog(const std::string& text, LoggedFix& last);

// Opens FILE for appending (writing the header into a new or empty file); "" or why not.
std::string openSightLog(const std::string& path);
bool sightLogOpen();
void logSight(const Sight& sight, const ObsCorrections& conditions);
void logFix(const FixData& fix, int iterations);
// A fix just computed: its sights as reduced for it, then the fix.
void logComputedFix(int iterations);

// Puts a logged fix into the fix state as if it had just been taken.
void takeUpLoggedFix(const LoggedFix& logged);

} // namespace fix
