// The navigational-star table and the star catalogue listing, with their pages.
#include "reports/star_listings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "astro/almanac_constants.hpp"
#include "astro/catalogue_records.hpp"
#include "console/keyboard.hpp"
#include "console/text_builders.hpp"
#include "shell/configuration.hpp"
#include "support/screen_capture.hpp"
#include "support/scripted_console.hpp"

namespace {

using testsupport::capturedScreens;
using testsupport::ScreenSnapshot;

class StarListingsTest : public testsupport::ScriptedConsole {
protected:
  void SetUp() override {
    ScriptedConsole::SetUp();
    platform::setWindow(1, 1, 80, 25);
    savedConfig = shell::config;
    savedConstants = astro::constants;
    savedAlmanac.assign(std::begin(astro::almanac), std::end(astro::almanac));
    savedStars.assign(std::begin(astro::stars), std::end(astro::stars));
    savedConstellations.assign(std::begin(astro::constellations), std::end(astro::constellations));
    // Star n is "Star n"; alphabetically the table runs backwards from 57.
    for (int n = 1; n <= 57; ++n) {
      astro::almanac[n + 10].name = "Star " + std::to_string(n);
      shell::config.almanacStars[n] = static_cast<uint8_t>(58 - n);
    }
    for (int c = 0; c < 88; ++c) astro::constellations[c].abbrev = "C" + std::to_string(c);
    testsupport::startScreenCapture();
  }
  void TearDown() override {
    testsupport::stopScreenCapture();
    shell::config = savedConfig;
    astro::constants = savedConstants;
    std::copy(savedAlmanac.begin(), savedAlmanac.end(), astro::almanac);
    std::copy(savedStars.begin(), savedStars.end(), astro::stars);
    std::copy(savedConstellations.begin(), savedConstellations.end(), astro::constellations);
    ScriptedConsole::TearDown();
  }

  static void catalogue(int count) {
    astro::constants.starCount = count;
    for (int i = 11; i <= count + 10; ++i) {
      astro::StarRecord& s = astro::stars[i - 1];
      s = astro::StarRecord{};
      s.name = "Cat " + std::to_string(i);
      s.greek = "alp";
      s.constellation = static_cast<uint8_t>(i % 88);
      s.ra = 101.25;
      s.dec = -16.7;
      s.magnitude = -146;
    }
  }

  static int rowHolding(const ScreenSnapshot& shot, const std::string& text) {
    for (int r = 1; r <= 25; ++r)
      if (shot.row(r).find(text) != std::string::npos) return r;
    return 0;
  }

  shell::Configuration savedConfig;
  astro::AlmanacConstants savedConstants;
  std::vector<astro::AlmanacRecord> savedAlmanac;
  std::vector<astro::StarRecord> savedStars;
  std::vector<astro::ConstelRecord> savedConstellations;
};

TEST_F(StarListingsTest, TableInFourColumnsThenTheLastStarAlone) {
  reports::navStarTable(false);
  EXPECT_EQ(row(2), console::centreText("Navigational stars").substr(0, row(2).size()));
  EXPECT_EQ(row(3), "");
  EXPECT_EQ(row(4), "  1 Star 1           2 Star 2           3 Star 3           4 Star 4");
  EXPECT_EQ(row(17), " 53 Star 53         54 Star 54         55 Star 55         56 Star 56");
  EXPECT_EQ(row(18), " 57 Star 57");

  platform::resetTextScreen();
  reports::navStarTable(true);
  EXPECT_EQ(row(4), " 57 Star 57         56 Star 56         55 Star 55         54 Star 54");
  EXPECT_EQ(row(18), "  1 Star 1");
}

TEST_F(StarListingsTest, LongNameIsReportedBeforeItsCell) {
  astro::almanac[12].name = "Sixteen chars ok"; // 16 characters: too large
  astro::almanac[13].name = "Fifteen chars o";  // 15 characters: fits
  reports::navStarTable(false);
  EXPECT_EQ(row(4), "  1 Star 1         Too Large star");
  EXPECT_EQ(row(5), "  2 Sixteen chars ok  3 Fifteen chars o  4 Star 4");
}

TEST_F(StarListingsTest, CataloguePagesOfTwentyTwoRecords) {
  catalogue(30); // records 11 to 40
  keys(" " "x");
  reports::starCatalogueList();
  EXPECT_EQ(platform::keysWaiting(), 0u);
  ASSERT_EQ(capturedScreens().size(), 2u);
  const ScreenSnapshot& first = capturedScreens()[0];
  const int heading = rowHolding(first, " Num            SHA     Dec    Mag     Name");
  ASSERT_GT(heading, 0);
  EXPECT_EQ(first.row(heading + 1), "  11 alp C11    259\xF8   17\xF8 S -1.46  Cat 11");
  EXPECT_NE(first.row(heading + 22).find("Cat 32"), std::string::npos);
  EXPECT_EQ(first.row(heading + 23), " Press Esc to end");
  const ScreenSnapshot& second = capturedScreens()[1];
  const int last = rowHolding(second, "Cat 40");
  EXPECT_EQ(second.row(last - 8), " Num            SHA     Dec    Mag     Name") << "the heading again";
  EXPECT_EQ(second.row(last + 1), " Press Esc to end");
}

TEST_F(StarListingsTest, EscEndsTheCatalogueAndAnRaOfZeroHasShaZero) {
  catalogue(100);
  astro::stars[10].ra = 0;
  keys("\x1b");
  reports::starCatalogueList();
  EXPECT_EQ(platform::keysWaiting(), 0u);
  ASSERT_EQ(capturedScreens().size(), 1u);
  const std::string row11 = capturedScreens()[0].row(rowHolding(capturedScreens()[0], "Cat 11"));
  EXPECT_EQ(row11.find("Angle"), std::string::npos) << row11;
  EXPECT_NE(row11.find("   0\xF8"), std::string::npos) << "SHA 360 - 0 is 0\n" << row11;

  testsupport::startScreenCapture();
  catalogue(0);
  reports::starCatalogueList();
  EXPECT_TRUE(capturedScreens().empty()) << "no catalogue stars: the heading alone, no wait";
}

TEST_F(StarListingsTest, MenuLetters) {
  keys("a" " ");
  reports::navStarsMenu();
  EXPECT_EQ(row(4), " 57 Star 57         56 Star 56         55 Star 55         54 Star 54");
  catalogue(3);
  keys("c" " ");
  reports::navStarsMenu();
  EXPECT_NE(capturedScreens().back().row(rowHolding(capturedScreens().back(), "Cat 13")).find("Cat 13"),
            std::string::npos);
  EXPECT_EQ(platform::keysWaiting(), 0u);
}

} // namespace
