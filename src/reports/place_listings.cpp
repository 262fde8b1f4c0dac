#include "reports/place_listings.hpp"

#include <string>

#include "astro/angles.hpp"
#include "astro/catalogue_records.hpp"
#include "charts/geographic_data.hpp"
#include "console/angle_text.hpp"
#include "console/keyboard.hpp"
#include "console/output_stream.hpp"
#include "console/text_builders.hpp"
#include "platform/text_screen.hpp"

namespace reports {

namespace {

constexpr int constellationCount = 88;
constexpr int rowsBeforePause = 23; // the first screenful of the three-column list
constexpr int tablePage = 22;
constexpr int placePage = 22;

std::string padded(std::string text, std::size_t length) {
  if (text.size() < length) text.append(length - text.size(), ' ');
  return text;
}

void constellationTitle() { console::putLine(console::centreText("The Constellations")); }

void constellationTableHeading() {
  constellationTitle();
  console::putLine(std::string(29, ' ') + "RA     Dec");
}

const char* placeHeading(charts::PlaceKind kind) {
  switch (kind) {
  case charts::PlaceKind::ports: return "   Lat       Long       Port";
  case charts::PlaceKind::ocean: return "   Lat       Long       Ocean feature";
  case charts::PlaceKind::cities: return "   Lat       Long       City";
  case charts::PlaceKind::countries: return "   Lat       Long       Country";
  }
  return "";
}

// An empty name sorts below every letter.
unsigned char firstCharacter(const std::string& name) {
  return name.empty() ? 0 : static_cast<unsigned char>(name[0]);
}

} // namespace

void constellationsMenu() {
  console::putLine(" Y for    Straight");
  console::putLine(" else with English");
  console::put(" ....");
  if (console::askNo())
    constellationTable();
  else
    constellationColumns();
}

void constellationColumns() {
  constellationTitle();
  for (int c = 0; c < constellationCount; ++c) {
    const astro::ConstelRecord& r = astro::constellations[c];
    console::put(" " + r.abbrev + " " + padded(r.name, 21));
    if (c % 3 == 2) console::putLine();
    if (c == 3 * rowsBeforePause - 1) console::readKeyAtPause();
  }
  console::readKeyAtPause();
}

void constellationTable() {
  constellationTableHeading();
  for (int c = 0; c < constellationCount; ++c) {
    const astro::ConstelRecord& r = astro::constellations[c];
    console::putLine("  " + r.abbrev + " " + padded(r.name, 21) + console::fixedText(r.ra * 12 / astro::pi, 3, 0) +
                     "hr   " + console::anglestr(r.dec, 23) + "  " + r.description);
    if (c % tablePage == tablePage - 1) {
      console::readKeyAtPause();
      if (c != constellationCount - 1) constellationTableHeading();
    }
  }
}

void placesMenu() {
  platform::clearScreen();
  console::putLine();
  if (charts::portsLoaded) console::putLine(" P for    Ports");
  if (charts::oceanLoaded) console::putLine(" O for    Ocean details");
  if (charts::placesLoaded) {
    console::putLine(" C for    Countries");
    console::putLine(" T for    Towns and Cities");
  }
  console::put("  Enter the letter ");
  const uint8_t key = console::readKey();
  console::putLine();

  charts::PlaceKind kind = charts::PlaceKind::ports;
  bool loaded = false;
  switch (key) {
  case 'P': case 'p': kind = charts::PlaceKind::ports; loaded = charts::portsLoaded; break;
  case 'O': case 'o': kind = charts::PlaceKind::ocean; loaded = charts::oceanLoaded; break;
  case 'C': case 'c': kind = charts::PlaceKind::countries; loaded = charts::placesLoaded; break;
  case 'T': case 't': kind = charts::PlaceKind::cities; loaded = charts::placesLoaded; break;
  default: break;
  }
  if (!loaded) return;

  console::put(" Enter start letter : ");
  const uint8_t typed = console::readKey();
  console::putLine();
  char letter = 'A';
  if (typed >= 'A' && typed <= 'Z') letter = static_cast<char>(typed);
  if (typed >= 'a' && typed <= 'z') letter = static_cast<char>(typed - 32);
  placeList(kind, letter);
}

void placeList(charts::PlaceKind kind, char letter) {
  const int count = charts::placeCount(kind);
  console::putLine(placeHeading(kind));
  int start = 0;
  while (start < count && firstCharacter(charts::placeRecord(kind, start).placeName) < static_cast<unsigned char>(letter))
    ++start;
  if (start == count && count > 0) start = count - 1; // no name that late: the last record alone

  for (int j = start; j < count; ++j) {
    const charts::PlaceRecord r = charts::placeRecord(kind, j);
    console::putLine("  " + console::anglestr(r.latHund / 100.0, 14) + "  " + console::anglestr(r.longHund / 100.0, 15) +
                     "  " + r.placeName);
    if ((j - start) % placePage == placePage - 2) {
      console::putLine(" Press Esc to end ");
      if (console::readKey() == console::keyEscape) return;
      console::putLine();
      console::putLine(placeHeading(kind));
    }
  }
  console::readKeyAtPause();
}

} // namespace reports
