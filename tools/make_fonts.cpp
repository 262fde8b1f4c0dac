// Writes the chart fonts GRAPH.FNT and SMALL.FNT from the public-domain X11 misc-fixed
// bitmap fonts (BDF form): the 8 x 8 chart font from 5x8, the 8 x 16 font of the text
// screen in a chart window from 8x13, and the small label font from 5x7. Characters
// are taken in code-page-437 order through their Unicode forms.
//
// usage: make_fonts 5x8.bdf 8x13.bdf 5x7.bdf output-directory
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.hpp"
#include "platform/graph_fonts.hpp"

namespace {

struct BdfGlyph {
  int width = 0, height = 0, xOffset = 0, yOffset = 0;
  std::vector<unsigned> rows; // leftmost pixel in bit 31
};

struct BdfFont {
  int ascent = 0, descent = 0;
  std::map<long, BdfGlyph> glyphs;
};

bool readBdf(const std::string& path, BdfFont& font) {
  std::ifstream file(path);
  if (!file) return false;
  std::string line;
  long encoding = -1;
  BdfGlyph glyph;
  bool inBitmap = false;
  while (std::getline(file, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (inBitmap) {
      if (key == "ENDCHAR") {
        inBitmap = false;
        if (encoding >= 0) font.glyphs[encoding] = glyph;
        continue;
      }
      const unsigned value = static_cast<unsigned>(std::stoul(key, nullptr, 16));
      const int bits = static_cast<int>(key.size()) * 4;
      glyph.rows.push_back(value << (32 - bits));
      continue;
    }
    if (key == "FONT_ASCENT") words >> font.ascent;
    else if (key == "FONT_DESCENT") words >> font.descent;
    else if (key == "STARTCHAR") glyph = BdfGlyph{}, encoding = -1;
    else if (key == "ENCODING") words >> encoding;
    else if (key == "BBX") words >> glyph.width >> glyph.height >> glyph.xOffset >> glyph.yOffset;
    else if (key == "BITMAP") inBitmap = true;
  }
  return !font.glyphs.empty();
}

// One cell of the font: the glyph set on its baseline `ascent` rows from the cell's top
// row `top`, `left` pixels in.
void placeGlyph(const BdfFont& source, const BdfGlyph& glyph, int left, int top, platform::BitmapFont& font,
                uint8_t ch) {
  for (int r = 0; r < glyph.height; ++r) {
    const int row = top + source.ascent - (glyph.yOffset + glyph.height) + r;
    if (row < 0 || row >= font.height) continue;
    for (int c = 0; c < glyph.width; ++c) {
      const int column = left + glyph.xOffset + c;
      if (column < 0 || column >= font.width) continue;
      if ((glyph.rows[static_cast<std::size_t>(r)] >> (31 - c)) & 1)
        font.rows[ch][row] = static_cast<uint16_t>(font.rows[ch][row] | (0x8000u >> column));
    }
  }
}

int makeFont(const BdfFont& source, int width, int height, int left, int top, platform::BitmapFont& font) {
  font = platform::BitmapFont{};
  font.width = width;
  font.height = height;
  font.loaded = true;
  int missing = 0;
  for (int ch = 0; ch < 256; ++ch) {
    const char32_t code = ch == 0 ? U' ' : platform::cp437ToUnicode(static_cast<uint8_t>(ch));
    auto found = source.glyphs.find(static_cast<long>(code));
    if (found == source.glyphs.end()) {
      if (ch >= 32) ++missing;
      found = source.glyphs.find('?');
      if (ch < 32 || found == source.glyphs.end()) continue;
    }
    placeGlyph(source, found->second, left, top, font, static_cast<uint8_t>(ch));
  }
  return missing;
}

// Box-drawing, shade and block characters reach the top and bottom of their cell so
// that lines and blocks join across rows: the glyph's edge rows are carried outward.
void extendJoiningGlyphs(platform::BitmapFont& font, int top, int glyphHeight) {
  for (int ch = 0xB0; ch <= 0xDF; ++ch) {
    for (int row = 0; row < top; ++row) font.rows[ch][row] = font.rows[ch][top];
    for (int row = top + glyphHeight; row < font.height; ++row) font.rows[ch][row] = font.rows[ch][top + glyphHeight - 1];
  }
}

bool writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: make_fonts 5x8.bdf 8x13.bdf 5x7.bdf output-directory\n");
    return 2;
  }
  BdfFont chartSource, screenSource, smallSource;
  if (!readBdf(argv[1], chartSource) || !readBdf(argv[2], screenSource) || !readBdf(argv[3], smallSource)) {
    std::fprintf(stderr, "make_fonts: cannot read the BDF fonts\n");
    return 1;
  }
  static platform::BitmapFont chart, screen, small;
  int missing = makeFont(chartSource, 8, 8, 1, 0, chart);
  missing += makeFont(screenSource, 8, 16, 0, 1, screen);
  extendJoiningGlyphs(screen, 1, 13);
  missing += makeFont(smallSource, 5, 7, 0, 0, small);
  const platform::BitmapFont* graph[] = {&chart, &screen};
  const uint8_t graphIds[] = {platform::chartFontId, platform::screenFontId};
  const platform::BitmapFont* smallOnly[] = {&small};
  const uint8_t smallIds[] = {platform::smallFontId};
  const std::string directory = argv[4];
  if (!writeFile(directory + "/" + platform::graphFontFile, platform::encodeFontFile(graph, graphIds, 2)) ||
      !writeFile(directory + "/" + platform::smallFontFile, platform::encodeFontFile(smallOnly, smallIds, 1))) {
    std::fprintf(stderr, "make_fonts: cannot write into %s\n", argv[4]);
    return 1;
  }
  std::printf("fonts written: %s, %s (%d characters drawn as '?')\n", platform::graphFontFile, platform::smallFontFile,
              missing);
  return 0;
}
