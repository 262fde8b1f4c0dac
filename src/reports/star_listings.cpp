#include "reports/star_listings.hpp"

#include "astro/almanac_constants.hpp"
#include "astro/angles.hpp"
#include "astro/catalogue_records.hpp"
#include "console/angle_text.hpp"
#include "console/field_input.hpp"
#include "console/keyboard.hpp"
#include "console/output_routing.hpp"
#include "console/output_stream.hpp"
#include "console/text_builders.hpp"
#include "shell/configuration.hpp"

namespace reports {

namespace {

std::string rightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

void catalogueHeading() { console::putLine(" Num            SHA     Dec    Mag     Name"); }

} // namespace

void navStarsMenu() {
  console::putLine();
  console::putLine(" A : Alphabetical Order");
  console::putLine(" N : Numerical    Order");
  console::putLine(" C : Complete listing");
  const char key = console::askChoice(" order ? ", "AaNnCc");
  console::startReport();
  if (key == 'A' || key == 'N') {
    navStarTable(key == 'A');
    console::readKeyAtPause();
  } else {
    starCatalogueList();
  }
}

std::string navStarCell(int place, bool alphabetical) {
  const int n = alphabetical ? shell::config.almanacStars[place] : place;
  const std::string& name = astro::almanac[(n + 10) < astro::almanacCapacity ? n + 10 : 0].name;
  if (name.size() > 15) console::putLine("Too Large star\a");
  std::string text = " " + console::integerText(n, 2) + " " + name;
  if (text.size() < 19) text.append(19 - text.size(), ' ');
  return text;
}

void navStarTable(bool alphabetical) {
  console::putLine();
  console::putLine(console::centreText("Navigational stars"));
  for (int row = 0; row < 14; ++row) {
    console::putLine();
    for (int cell = 1; cell <= 4; ++cell) console::put(navStarCell(row * 4 + cell, alphabetical));
  }
  console::putLine();
  console::put(navStarCell(57, alphabetical));
  console::putLine();
}

void starCatalogueList() {
  console::putLine();
  catalogueHeading();
  const int last = astro::constants.starCount + 10 < astro::starCapacity ? astro::constants.starCount + 10
                                                                         : astro::starCapacity;
  for (int i = 11; i <= last; ++i) {
    const astro::StarRecord& s = astro::stars[i - 1];
    const std::string abbrev = astro::constellations[s.constellation < astro::constelCapacity ? s.constellation : 0].abbrev;
    console::putLine(console::integerText(i, 4) + rightAligned(s.greek, 4) + rightAligned(abbrev, 4) +
                     rightAligned(console::anglestr(astro::mod360(360 - s.ra), 9), 8) + rightAligned(console::anglestr(s.dec, 7), 8) +
                     console::fixedText(s.magnitude / 100.0, 6, 2) + "  " + s.name);
    if (i % 22 == 10 || i == last) {
      console::putLine(" Press Esc to end ");
      const uint8_t key = console::readKey();
      if (key == console::keyEscape || i == last) return;
      console::putLine();
      catalogueHeading();
    }
  }
}

} // namespace reports
