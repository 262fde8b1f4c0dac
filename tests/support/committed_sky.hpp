// Tests that compute with the committed sky data and the precise ephemeris: the data are
// read once for the suite, and the catalogues, constants and the ephemeris's state the
// other tests of the process work with are given back after it.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "astro/almanac_constants.hpp"
#include "astro/catalogue_blocks.hpp"
#include "shell/configuration.hpp"

namespace testsupport {

class CommittedSkyTest : public testing::Test {
protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

private:
  static inline astro::AlmanacConstants savedConstants;
  static inline shell::Configuration savedConfig;
  static inline std::unique_ptr<astro::CatalogueBlocks> savedBlocks;
};

} // namespace testsupport
