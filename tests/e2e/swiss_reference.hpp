// Where the bodies stand by the Swiss Ephemeris (the DE431 files of swe-basic-data), a
// reference that shares no code with the program's precise ephemeris: its apparent places
// of date, seen from the place through the same horizon and air as sky_reference.
#pragma once
#include <string>

#include "e2e/sky_reference.hpp"

namespace e2e::swiss {

sky::Seen sun(const sky::Place& place, const sky::Instant& when, const sky::Atmosphere& air);
sky::Seen moon(const sky::Place& place, const sky::Instant& when, const sky::Atmosphere& air);
// A star by its name in the Swiss Ephemeris's star file.
sky::Seen star(const std::string& name, const sky::Place& place, const sky::Instant& when, const sky::Atmosphere& air);

} // namespace e2e::swiss
