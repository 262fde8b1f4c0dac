// Taking up the last fix of a sight log at start (korvanix --replay FILE).
#pragma once
#include <string>

namespace fix {

// The log to take up at start; empty for none.
extern std::string replayLogPath;

// Reads the log into the fix state and works the fix out again from its sights; shows the
// figures read beside those worked out where they differ by more than 0.1', and why a log
// is refused (the session then starts with no fix).
void replayLogAtStart();

// Works the fix out again from the sights in the fix state, as Rework does, without a word
// on the screen; the fix state keeps what it held.
void recomputedFix(double& latitude, double& longitude, double& standardError);

} // namespace fix
