// The committed Natural Earth 1:50m land of data/src and its coast, read once for the
// tests that check places against them.
#pragma once
#include "geo_geometry.hpp"

namespace testsupport {

const geodata::Land& land50();
const geodata::EdgeSet& coast50();

} // namespace testsupport
