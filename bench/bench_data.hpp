// The committed sky data read as start-up reads it, once per benchmark run.
#pragma once
#include "fix/fix_state.hpp"

namespace benchdata {

// GASH.BIN and the catalogue files: almanac, planets, stars, constellations, notes,
// meteors and figure lines; the catalogue constants set from the configuration.
void loadSkyData();

// The fix state of a dusk at 36 15 N 14 30 W on 11 March 2026, 19:40 UT, iterated, with
// no sights yet.
void startDuskFix();
// The star sight into the fix state when it stands 10 degrees or more above a ship 0.3
// degree north and 0.4 east of the DR, observed at the altitude there: a fix whose DR is
// some 30 miles out. False when it stands lower.
bool addSightAboveTenDegrees(fix::Sight sight);

} // namespace benchdata
