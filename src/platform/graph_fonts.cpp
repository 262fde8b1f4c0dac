/*
 * Reads and writes the KVF1 font files that fill the shared graphFonts table. readFontFile checks
 * each font's header and size as it goes into a local table. It copies fonts into graphFonts only
 * after the whole file has proved well formed, so a damaged file changes nothing. encodeFontFile
 * writes the same layout.
 */
#include "platform/graph_fonts.hpp"

#include "platform/typed_file.hpp"

namespace platform {

BitmapFont graphFonts[graphFontCount];

namespace {
constexpr char magic[] = "KVF1";
constexpr std::size_t headerSize = 5, fontHeaderSize = 3;
} // namespace

FontFileResult readFontFile(const std::string& path, std::string* problem) {
  std::string bytes, why;
  const bool opened = readTextFile(path, bytes, &why);
  if (problem != nullptr) *problem = why;
  // The reason text "not found" from readTextFile is what tells a missing file from an unreadable
  // one.
  if (!opened) return why == "not found" ? FontFileResult::notFound : FontFileResult::unreadable;
  if (bytes.size() < headerSize || bytes.compare(0, 4, magic) != 0) return FontFileResult::damaged;
  const auto byteAt = [&](std::size_t at) { return static_cast<uint8_t>(bytes[at]); };
  const int count = byteAt(4);
  std::size_t at = headerSize;
  BitmapFont read[graphFontCount];
  bool seen[graphFontCount] = {};
  for (int f = 0; f < count; ++f) {
    if (at + fontHeaderSize > bytes.size()) return FontFileResult::damaged;
    const int id = byteAt(at), width = byteAt(at + 1), height = byteAt(at + 2);
    at += fontHeaderSize;
    // A width above 16 cannot fit a glyph row's 16-bit word; the height is bounded by the row
    // array.
    if (id >= graphFontCount || width < 1 || width > 16 || height < 1 || height > glyphRowCapacity)
      return FontFileResult::damaged;
    // Two bytes per row for all 256 glyphs: a height of 8 takes 4096 bytes.
    const std::size_t glyphBytes = 256u * static_cast<std::size_t>(height) * 2;
    if (at + glyphBytes > bytes.size()) return FontFileResult::damaged;
    BitmapFont& font = read[id];
    font.width = width;
    font.height = height;
    for (int ch = 0; ch < 256; ++ch)
      for (int row = 0; row < height; ++row, at += 2)
        font.rows[ch][row] = static_cast<uint16_t>(byteAt(at) << 8 | byteAt(at + 1));
    font.loaded = true;
    seen[id] = true;
  }
  // Bytes left over after the last font make the file damaged too.
  if (at != bytes.size()) return FontFileResult::damaged;
  for (int id = 0; id < graphFontCount; ++id)
    if (seen[id]) graphFonts[id] = read[id];
  return FontFileResult::ok;
}

std::string encodeFontFile(const BitmapFont* const* fonts, const uint8_t* ids, int count) {
  std::string bytes(magic, 4);
  // The count, and each id, width and height below, are written as single bytes, as readFontFile
  // reads them.
  bytes += static_cast<char>(count);
  for (int f = 0; f < count; ++f) {
    const BitmapFont& font = *fonts[f];
    bytes += static_cast<char>(ids[f]);
    bytes += static_cast<char>(font.width);
    bytes += static_cast<char>(font.height);
    for (int ch = 0; ch < 256; ++ch)
      for (int row = 0; row < font.height; ++row) {
        bytes += static_cast<char>(font.rows[ch][row] >> 8);
        bytes += static_cast<char>(font.rows[ch][row] & 0xFF);
      }
  }
  return bytes;
}

} // namespace platform
