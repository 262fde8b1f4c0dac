// Taking up the last fix of a sight log at start (korvanix --replay FILE).
#pragma once
#include <string>

namespace fix {

// The log to take up at start; empty for none.
extern std::string replayLogPath;

// Reads the log into the fix state and works the fix out again from its sights; shows the
// figures read beside those worked out where they differ by more than 0.1', and why a log
// is refused (the session then starts with no fix), each on a screen of its own that waits
// for a key and says so.
void replayLogAtStart();

// What the main menu says of the log taken up ("Fix of ... taken up from FILE (N sights)"),
// once; empty when there is nothing to say.
std::string takeReplayNotice();

} // namespace fix
