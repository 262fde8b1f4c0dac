#include "tools/committed_land.hpp"

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

const geodata::Land& land50() {
  static const geodata::Land land = [] {
    geodata::Land l;
    std::string error;
    EXPECT_TRUE(geodata::readLand(std::string(KORVANIX_SOURCE_DIR) + "/data/src/land50.txt", l, error)) << error;
    return l;
  }();
  return land;
}

const geodata::EdgeSet& coast50() {
  static const geodata::EdgeSet coast = [] {
    geodata::EdgeSet c;
    for (const geodata::Polyline& ring : land50().rings) c.addRing(ring);
    return c;
  }();
  return coast;
}

} // namespace testsupport
