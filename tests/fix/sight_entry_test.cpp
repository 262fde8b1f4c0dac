// Take a Fix from a key script: the escape at its first key, the date a sight takes, the
// choice of body by menu and number, the pole star by the DR latitude, the catalogue-star
// slots, and the show routines' output question.
#include "fix/sight_entry.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "astro/almanac_constants.hpp"
#include "astro/catalogue_records.hpp"
#include "console/keyboard.hpp"
#include "console/output_routing.hpp"
#include "console/output_stream.hpp"
#include "console/text_builders.hpp"
#include "fix/fix_state.hpp"
#include "shell/universal_time.hpp"
#include "support/core_lines.hpp"
#include "support/menu_screen_test.hpp"
#include "support/screen_capture.hpp"
#include "support/scripted_console.hpp"

namespace {

using fix::Sight;

constexpr int savedStars = 40;

std::string screenText() {
  std::string text;
  for (const std::string& r : testsupport::screenRowsNow()) text += r + "\n";
  return text;
}

using testsupport::everShown;

// The row that starts with `start` the first time the program waited with it on the screen.
std::string firstShownRow(const std::string& start) {
  for (const testsupport::ScreenSnapshot& shot : testsupport::capturedScreens())
    for (const std::string& r : shot.rows)
      if (r.rfind(start, 0) == 0) return r;
  return {};
}

std::string contentsOf(const std::string& path) {
  std::string text;
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return text;
  for (int c; (c = std::fgetc(in)) != EOF;) text += static_cast<char>(c);
  std::fclose(in);
  return text;
}

int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Keys of a sight after its choice of body: the time offered (the fix's) kept, a
// sextant altitude of 30 degrees, no almanac data, no change.
const char sightAtFixTime[] = "\r\r\r" "30\r00.0\r" "n" "n";

class SightEntryTest : public testsupport::MenuScreenTest {
protected:
  void SetUp() override {
    MenuScreenTest::SetUp();
    for (int k = 0; k < savedStars; ++k) savedStarRecords[k] = astro::stars[k];
    for (int k = 0; k < 10; ++k) savedSlots[k] = fix::catalogueSlotStar[k];
    for (int k = 0; k <= fix::maxSights; ++k) savedSights[k] = fix::Sights[k];
    savedFix = fix::fixData;
    savedConditions = fix::obsCorrections;
    savedCount = fix::sightCount;
    savedFlags[0] = fix::noFix;
    savedFlags[1] = fix::noCorrections;
    savedFlags[2] = fix::noSights;
    savedFlags[3] = fix::enteringFix;

    astro::constants.planetCount = 8;
    astro::constants.starCount = 0;
    astro::almanac[1].name = "Sun";
    astro::almanac[2].name = "Moon";
    const char* planetNames[] = {"Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"};
    for (int code = 3; code <= 10; ++code) astro::almanac[code].name = planetNames[code - 3];
    for (int code = 11; code <= 67; ++code) astro::almanac[code].name = "Nav star " + std::to_string(code - 10);
    astro::almanac[68].name = "Polaris";
    astro::almanac[69].name = "Sigma Octantis";
    for (int code = 70; code <= 80; ++code) astro::almanac[code].name = "Empty";
    for (int16_t& slot : fix::catalogueSlotStar) slot = 0;
    fix::CurLat = 0;
    fix::CurLong = 0;
  }
  void TearDown() override {
    for (int k = 0; k < savedStars; ++k) astro::stars[k] = savedStarRecords[k];
    for (int k = 0; k < 10; ++k) fix::catalogueSlotStar[k] = savedSlots[k];
    for (int k = 0; k <= fix::maxSights; ++k) fix::Sights[k] = savedSights[k];
    fix::fixData = savedFix;
    fix::obsCorrections = savedConditions;
    fix::sightCount = savedCount;
    fix::noFix = savedFlags[0];
    fix::noCorrections = savedFlags[1];
    fix::noSights = savedFlags[2];
    fix::enteringFix = savedFlags[3];
    MenuScreenTest::TearDown();
  }

  static void freshScreen() {
    platform::resetTextScreen();
    testsupport::startScreenCapture();
  }

  // A fix at noon UT on 11 March 2026 from 36 N 14 W.
  static fix::FixData noonFix() {
    fix::FixData f;
    f.fixDate = astro::calDateOf(2026, 3, 11);
    f.fixTime = 0.5;
    f.DRLat = f.FixLat = 36;
    f.DRLong = f.FixLong = -14;
    return f;
  }

  // Catalogue stars 11 .. 10 + count, with names long enough to be cut to 22 characters.
  static void catalogueOf(int count) {
    astro::constants.starCount = count;
    for (int m = 11; m <= 10 + count; ++m) {
      astro::StarRecord s;
      s.name = "Catalogue star number " + std::to_string(m);
      s.ra = 10 * (m - 10);
      s.dec = 20;
      astro::stars[m - 1] = s;
    }
  }

  // Chooses catalogue star m through the star menu: type 6, 0 for unlisted, a key to
  // leave the listing, then the number.
  static Sight chooseCatalogueStar(int m) {
    Sight s;
    keys("6" "0\r" " " + std::to_string(m) + "\r");
    fix::chooseBody(s);
    EXPECT_EQ(platform::keysWaiting(), 0u);
    return s;
  }

  astro::StarRecord savedStarRecords[savedStars];
  int16_t savedSlots[10] = {};
  Sight savedSights[fix::maxSights + 1];
  fix::FixData savedFix;
  fix::ObsCorrections savedConditions;
  int16_t savedCount = 0;
  bool savedFlags[4] = {};
};

// ---- Take a Fix ----

TEST_F(SightEntryTest, EscapeAtTheFirstKeyChangesNothing) {
  for (bool earlierFix : {false, true}) {
    SCOPED_TRACE(earlierFix ? "after an earlier fix" : "before any fix");
    freshScreen();
    fix::noFix = fix::noCorrections = fix::noSights = !earlierFix;
    fix::enteringFix = false;
    fix::fixData = noonFix();
    fix::fixData.FixLat = 36.2;
    fix::fixData.iterate = true;
    fix::fixData.posError = 0.8;
    fix::sightCount = earlierFix ? 3 : 0;
    fix::Sights[1].bodyCode = 20;
    key(console::keyEscape);
    fix::takeFix();
    EXPECT_EQ(platform::keysWaiting(), 0u);
    EXPECT_EQ(fix::noFix, !earlierFix);
    EXPECT_EQ(fix::noCorrections, !earlierFix);
    EXPECT_EQ(fix::noSights, !earlierFix);
    EXPECT_FALSE(fix::enteringFix);
    EXPECT_EQ(fix::sightCount, earlierFix ? 3 : 0);
    EXPECT_EQ(fix::Sights[1].bodyCode, 20) << "the sights are not cleared";
    EXPECT_DOUBLE_EQ(fix::fixData.FixLat, 36.2) << "the estimate is not reset";
    EXPECT_TRUE(fix::fixData.iterate);
    EXPECT_DOUBLE_EQ(fix::fixData.posError, 0.8);
    const std::vector<std::string> rows = testsupport::screenRowsNow();
    EXPECT_EQ(rows[1], "   Input of data to calculate a fix");
    EXPECT_EQ(rows[2], "   Press Esc to escape back to menu");
    EXPECT_EQ(rows[3], "    any other key to continue");
    EXPECT_EQ(rows[4], "") << "nothing follows the escape\n" << screenText();
  }
}

// ---- The date of a sight ----

struct SightDateCase {
  const char* name;
  const char* timeKeys;
  bool dateAsked;
  const char* dateKeys;
  int year, month, day;
};

TEST_F(SightEntryTest, SightTakesTheFixDateUnlessFarFromTheFixTime) {
  const SightDateCase cases[] = {
      {"71 minutes after", "13\r11\r00\r", false, "", 2026, 3, 11},
      {"72 minutes before", "10\r48\r00\r", false, "", 2026, 3, 11},
      {"72 minutes after", "13\r12\r00\r", false, "", 2026, 3, 11},
      {"73 minutes after", "13\r13\r00\r", true, "\r\r\r", 2026, 3, 11},
      {"2 hours after, another date typed", "14\r00\r00\r", true, "10\r03\r2026\r", 2026, 3, 10},
      {"2 hours before, the date offered kept", "10\r00\r00\r", true, "\r\r\r", 2026, 3, 11},
  };
  for (const SightDateCase& c : cases) {
    SCOPED_TRACE(c.name);
    freshScreen();
    Sight s;
    s.obsDate = astro::calDateOf(2000, 1, 1);
    keys(std::string("1") + c.timeKeys + c.dateKeys + "30\r00.0\r" "n" "n");
    fix::inputSight(noonFix(), fix::ObsCorrections{}, s);
    EXPECT_EQ(platform::keysWaiting(), 0u);
    const std::string datePrompt = firstShownRow("  Enter the Date");
    EXPECT_EQ(!datePrompt.empty(), c.dateAsked) << datePrompt;
    if (c.dateAsked) {
      EXPECT_NE(datePrompt.find("11/03/2026"), std::string::npos) << "the fix's date is offered: " << datePrompt;
    }
    EXPECT_EQ(astro::fullYear(s.obsDate), c.year);
    EXPECT_EQ(s.obsDate.month, c.month);
    EXPECT_EQ(s.obsDate.day, c.day);
    EXPECT_TRUE(s.included);
  }
}

// ---- The choice of body ----

struct BodyKeysCase {
  const char* name;
  int planetCount;
  const char* keys; // after the type of sight
  uint8_t code;
};

TEST_F(SightEntryTest, PlanetMenusAcceptOnlyTheirKeys) {
  astro::almanac[70].name = "Ceres";
  astro::almanac[71].name = "Pallas";
  astro::almanac[72].name = "Catalogue star in a slot";
  const BodyKeysCase cases[] = {
      {"eight planets: 5 and 9 are no choice", 8, "592", 5},
      {"the other planets: 0 and 9 are no choice", 8, "0" "098", 10},
      {"the other planets from Mercury", 8, "0" "1", 3},
      {"two more bodies: 5 lists them", 10, "5" "32", 71},
      {"two more bodies: 0 in the other planets lists them", 10, "0" "0" "1", 70},
  };
  for (const BodyKeysCase& c : cases) {
    SCOPED_TRACE(c.name);
    freshScreen();
    astro::constants.planetCount = c.planetCount;
    Sight s;
    keys(std::string("5") + c.keys);
    fix::chooseBody(s);
    EXPECT_EQ(platform::keysWaiting(), 0u);
    EXPECT_EQ(s.sightType, fix::planetSight);
    EXPECT_EQ(s.bodyCode, c.code);
    EXPECT_EQ(s.bodyNo, c.code);
    EXPECT_EQ(s.bodyName, astro::almanac[c.code].name);
    const bool more = c.planetCount > 8;
    EXPECT_EQ(everShown("  Enter 5 to access data on other orbiting bodies"), more);
    if (c.keys[0] == '0') {
      EXPECT_EQ(everShown("Enter 0 to access data on other orbiting bodies"), more);
    }
    if (c.code >= 70) {
      EXPECT_TRUE(everShown("  2 : Pallas"));
      EXPECT_FALSE(everShown("3 : Catalogue star")) << "a catalogue star's slot is no orbiting body";
    }
  }
}

TEST_F(SightEntryTest, StarNumbersToBodyCodes) {
  const struct {
    const char* keys;
    uint8_t code;
  } cases[] = {
      {"6" "1\r", 11},
      {"6" "57\r", 67},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    freshScreen();
    Sight s;
    keys(c.keys);
    fix::chooseBody(s);
    EXPECT_EQ(platform::keysWaiting(), 0u);
    EXPECT_EQ(s.sightType, fix::starSight);
    EXPECT_EQ(s.bodyCode, c.code);
    EXPECT_EQ(s.bodyNo, c.code);
    EXPECT_EQ(s.bodyName, astro::almanac[c.code].name);
  }
}

TEST_F(SightEntryTest, PoleStarFollowsTheDeadReckoningLatitude) {
  const struct {
    double drLat, curLat;
    uint8_t code;
  } cases[] = {
      {0, -5, 68},   // on the equator: the northern pole star, whatever the current position
      {36, 36, 68},
      {-0.1, 5, 69}, // just south
      {-40, -40, 69},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drLat);
    freshScreen();
    fix::CurLat = c.curLat;
    fix::FixData f = noonFix();
    f.DRLat = f.FixLat = c.drLat;
    Sight s;
    keys(std::string("7") + sightAtFixTime);
    fix::inputSight(f, fix::ObsCorrections{}, s);
    EXPECT_EQ(platform::keysWaiting(), 0u);
    EXPECT_EQ(s.sightType, fix::circumpolarSight);
    EXPECT_EQ(s.bodyCode, c.code);
    EXPECT_EQ(s.bodyNo, c.code);
    EXPECT_EQ(s.bodyName, astro::almanac[c.code].name);
    EXPECT_TRUE(everShown("Polar distance for " + astro::almanac[c.code].name)) << screenText();
  }
}

// ---- Catalogue-star slots ----

TEST_F(SightEntryTest, CatalogueStarTakesTheFirstEmptySlotAfterTheOrbitingBodies) {
  catalogueOf(12);
  astro::constants.planetCount = 10; // two more bodies with elements in 70 and 71
  astro::almanac[70].name = "Ceres";
  astro::almanac[71].name = "Pallas";
  astro::almanac[73].name = "Star already here";

  Sight first = chooseCatalogueStar(15);
  EXPECT_EQ(first.sightType, fix::catalogueStarSight);
  EXPECT_EQ(first.bodyCode, 72);
  EXPECT_EQ(first.bodyNo, 15) << "a catalogue star keeps its star number";
  EXPECT_EQ(first.bodyName, "Catalogue star number ") << "the first 22 characters";
  EXPECT_EQ(astro::almanac[72].name, first.bodyName) << "the slot is taken";
  EXPECT_TRUE(everShown("  Enter the Star Number"));

  Sight second = chooseCatalogueStar(16);
  EXPECT_EQ(second.bodyCode, 74) << "73 is taken";
  Sight again = chooseCatalogueStar(15);
  EXPECT_EQ(again.bodyCode, 75) << "while slots are free, a star seen again takes another";
  EXPECT_EQ(astro::almanac[70].name, "Ceres");
  EXPECT_EQ(astro::almanac[71].name, "Pallas");
}

TEST_F(SightEntryTest, WhenEverySlotIsTakenAStarAlreadyPlacedReusesItsSlot) {
  catalogueOf(12);
  astro::constants.planetCount = 10;
  astro::almanac[70].name = "Ceres";
  astro::almanac[71].name = "Pallas";
  for (int m = 11; m <= 18; ++m) EXPECT_EQ(chooseCatalogueStar(m).bodyCode, m + 61);
  Sight again = chooseCatalogueStar(13);
  EXPECT_EQ(again.bodyCode, 74);
  EXPECT_EQ(again.bodyNo, 13);

  // The orbiting bodies are still offered as they were, and only they.
  freshScreen();
  Sight ceres;
  keys("5" "5" "9" "1");
  fix::chooseBody(ceres);
  EXPECT_EQ(platform::keysWaiting(), 0u);
  EXPECT_EQ(ceres.bodyCode, 70);
  EXPECT_EQ(ceres.bodyName, "Ceres");

  // A ninth new star takes the slot used longest ago (star 11's; 13 was used again).
  fix::sightCount = 0;
  Sight ninth = chooseCatalogueStar(19);
  EXPECT_EQ(ninth.bodyCode, 72);
  EXPECT_EQ(astro::almanac[72].name, ninth.bodyName);
}

TEST_F(SightEntryTest, SlotsHeldBySightsOfTheFixAreNotReused) {
  catalogueOf(14);
  fix::sightCount = 0;
  // Ten stars fill slots 70..79; the fix's sights 1..9 hold slots 70..78.
  for (int m = 11; m <= 20; ++m) {
    const Sight s = chooseCatalogueStar(m);
    ASSERT_EQ(s.bodyCode, m + 59);
    if (m < 20) fix::Sights[++fix::sightCount] = s;
  }
  EXPECT_EQ(chooseCatalogueStar(21).bodyCode, 79) << "the one slot no sight holds";
  fix::Sights[++fix::sightCount] = fix::Sights[0];
  fix::Sights[fix::sightCount].sightType = fix::catalogueStarSight;
  fix::Sights[fix::sightCount].bodyCode = 79;

  // Every slot held: the new star is refused with a message and the number asked again;
  // a star of the fix is accepted in its own slot.
  freshScreen();
  Sight refused;
  keys("6" "0\r" " " "22\r");
  platform::pushKeyPause(); // the message waits for a key typed after it
  keys(" " " " "15\r");
  fix::chooseBody(refused);
  EXPECT_EQ(platform::keysWaiting(), 0u);
  EXPECT_TRUE(everShown("         All catalogue star places are held by this fix's sights"));
  EXPECT_EQ(refused.bodyCode, 74);
  EXPECT_EQ(refused.bodyNo, 15);

  // The sight being changed does not hold its own slot against the new star.
  freshScreen();
  keys("6" "0\r" " " "22\r");
  fix::chooseBody(fix::Sights[1]);
  EXPECT_EQ(fix::Sights[1].bodyCode, 70);
  EXPECT_EQ(fix::Sights[1].bodyNo, 22);
}

TEST_F(SightEntryTest, WithoutFurtherBodiesTheSlotsStartAtSeventy) {
  catalogueOf(3);
  EXPECT_EQ(chooseCatalogueStar(13).bodyCode, 70);
  EXPECT_EQ(chooseCatalogueStar(11).bodyCode, 71);
}

// ---- Show routines ----

// Three sights of different kinds, as a fix leaves them.
void threeSights() {
  fix::sightCount = 3;
  for (int k = 1; k <= 3; ++k) {
    Sight& s = fix::Sights[k];
    s = Sight{};
    s.obsNo = static_cast<int16_t>(k);
    s.obsDate = astro::calDateOf(2026, 3, 11);
    s.obsTime = 0.5 + k / 1440.0;
    s.Hs = 30 + k;
    s.Ho = 30 + k;
    s.included = true;
  }
  fix::Sights[1].sightType = fix::sunLowerLimb;
  fix::Sights[1].bodyCode = 1;
  fix::Sights[2].sightType = fix::starSight;
  fix::Sights[2].bodyCode = 20;
  fix::Sights[2].bodyName = astro::almanac[20].name;
  fix::Sights[3].sightType = fix::circumpolarSight;
  fix::Sights[3].bodyCode = 68;
  fix::Sights[3].bodyName = "Polaris";
}

TEST_F(SightEntryTest, ShowSightsToAFileWritesEveryReportWithoutWaiting) {
  testsupport::TempDirectory dir;
  const std::string file = dir.file("sights.txt");
  fix::enteringFix = false;
  threeSights();
  // Run apart: a wait for a key with none left would loop for ever, so an alarm ends
  // the child should one come. The z stays in the buffer unless something waits.
  auto showToFile = [&] {
    keys("F" + file + "\r" "z");
    ::alarm(10);
    fix::showSights();
    ::alarm(0);
    std::exit(platform::keysWaiting() == 1 && console::outputIsScreen ? 0 : 2);
  };
  EXPECT_EXIT(showToFile(), ::testing::ExitedWithCode(0), "") << "no wait between the sights of a file";
  const std::string text = contentsOf(file);
  EXPECT_NE(text.find(" 1 : Observation of Sun - Lower Limb"), std::string::npos) << text;
  EXPECT_NE(text.find(" 2 : Observation of star Nav star 10"), std::string::npos) << text;
  EXPECT_NE(text.find(" 3 : Observation of star Polaris"), std::string::npos) << text;
  EXPECT_EQ(occurrences(text, std::string(70, '-')), 3) << text;
  EXPECT_EQ(occurrences(text, "  The Calculated altitude"), 2) << "none for the pole star\n" << text;
}

TEST_F(SightEntryTest, ShowRoutinesAskForTheOutputOnlyFromTheMenu) {
  threeSights();
  fix::sightCount = 1; // one page: the screen waits once
  fix::fixData = noonFix();
  const struct {
    const char* name;
    void (*show)();
    const char* reportLine;
  } routines[] = {
      {"sights", fix::showSights, " 1 : Observation of Sun - Lower Limb"},
      {"corrections", fix::showCorrections, "Observation Corrections"},
      {"fix", fix::showFix, "Position at the Fix"},
  };
  for (const auto& r : routines) {
    for (bool entering : {true, false}) {
      SCOPED_TRACE(std::string(r.name) + (entering ? " during Take a Fix" : " from the menu"));
      freshScreen();
      fix::enteringFix = entering;
      keys("x "); // the output choice (a key for the screen), then the wait; or two keys for the wait
      r.show();
      EXPECT_EQ(platform::keysWaiting(), 0u) << "the report waits on the screen";
      EXPECT_EQ(everShown(" Press F for output to file or P for printer"), !entering);
      EXPECT_TRUE(everShown(r.reportLine));
    }
  }
}

} // namespace
