// The bitmap fonts of the charts, read from the font files found with the data files:
// GRAPH.FNT holds the 8 x 8 chart font and the 8 x 16 font the text screen is drawn
// with in a chart window; SMALL.FNT the small font of the chart labels.
//
// A font file: the four bytes "KVF1", the number of fonts, then for each font its id,
// cell width and cell height (bytes) and 256 glyphs in code-page-437 order, each
// `height` rows of two bytes, most significant byte first, the leftmost pixel in the
// top bit.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

enum GraphFontId : uint8_t { chartFontId = 0, screenFontId = 1, smallFontId = 2, graphFontCount = 3 };

constexpr int glyphRowCapacity = 16;

struct BitmapFont {
  bool loaded = false;
  int width = 0, height = 0;
  uint16_t rows[256][glyphRowCapacity] = {};
  bool pixel(uint8_t ch, int column, int row) const { return (rows[ch][row] >> (15 - column)) & 1; }
};

extern BitmapFont graphFonts[graphFontCount];

constexpr char graphFontFile[] = "GRAPH.FNT";
constexpr char smallFontFile[] = "SMALL.FNT";

enum class FontFileResult { ok, notFound, damaged, unreadable };

// Reads every font of the file into graphFonts. A file that cannot be read (a directory,
// no permission) is `unreadable`, with `problem` saying why as the data files do.
FontFileResult readFontFile(const std::string& path, std::string* problem = nullptr);

// The bytes of a font file holding `fonts` (for the tool that makes them and for tests).
std::string encodeFontFile(const BitmapFont* const* fonts, const uint8_t* ids, int count);

} // namespace platform
