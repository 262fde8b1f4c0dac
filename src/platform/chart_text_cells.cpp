#include "platform/chart_text_cells.hpp"

#include <algorithm>

#include "platform/graphics_surface.hpp"

namespace platform {

namespace {

// The colour most pixels of the text's box have, other than the text's own.
uint8_t groundUnder(const GraphSurface& surface, const SurfaceText& t) {
  int counts[16] = {};
  for (int y = std::max<int>(t.top, 0); y <= std::min<int>(t.bottom, surfaceHeight - 1); ++y)
    for (int x = std::max<int>(t.left, 0); x <= std::min<int>(t.right, surfaceWidth - 1); ++x) {
      const int c = surface.pixels[y][x] & 0x0F;
      if (c != t.colour) ++counts[c];
    }
  return static_cast<uint8_t>(std::max_element(counts, counts + 16) - counts);
}

struct Placed {
  int left, top, right; // the text's box on the surface, as drawn
  int row, startColumn, length; // where its first character (blank or not) went
  int trailing; // blanks at its end, not written unless a text joins on
};

class CellGrid {
public:
  CellGrid(int columns, int rows) : columns_(columns), rows_(rows), taken_(static_cast<std::size_t>(columns * rows)) {}

  // Free for the text, with a blank cell on either side unless that is a continuation.
  bool free(int column, int row, int length, bool joined) const {
    if (row < 0 || row >= rows_ || column < 0 || column + length > columns_) return false;
    for (int c = joined ? column : column - 1; c <= column + length; ++c)
      if (c >= 0 && c < columns_ && taken_[static_cast<std::size_t>(row * columns_ + c)]) return false;
    return true;
  }
  void take(int column, int row, int length) {
    for (int c = std::max(column, 0); c < std::min(column + length, columns_); ++c)
      taken_[static_cast<std::size_t>(row * columns_ + c)] = true;
  }

private:
  int columns_, rows_;
  std::vector<bool> taken_;
};

// Lines first (the title bar, the status lines: 20 characters or more written from the
// left edge, taken with the pieces they are written in), so that names give way to them;
// then the rest, each group in drawing order.
std::vector<int> placingOrder(const GraphSurface& surface) {
  const std::size_t count = static_cast<std::size_t>(surface.textCount);
  std::vector<std::size_t> head(count);
  std::vector<int> lineLength(count);
  for (std::size_t i = 0; i < count; ++i) {
    head[i] = i;
    for (std::size_t j = 0; j < i; ++j)
      if (surface.texts[j].top == surface.texts[i].top && surface.texts[j].right + 1 == surface.texts[i].left)
        head[i] = head[j];
    lineLength[head[i]] += surface.texts[i].length;
  }
  std::vector<int> order;
  for (bool lines : {true, false})
    for (std::size_t i = 0; i < count; ++i)
      if ((lineLength[head[i]] >= 20 && surface.texts[head[i]].left < 8) == lines) order.push_back(static_cast<int>(i));
  return order;
}

} // namespace

std::vector<CellText> layOutChartTexts(const GraphSurface& surface, int pictureColumns, int pictureRows, int columns,
                                       int rows) {
  std::vector<CellText> laid;
  if (pictureColumns <= 0 || pictureRows <= 0 || columns <= 0 || rows <= 0) return laid;
  CellGrid grid(columns, rows);
  std::vector<Placed> placed;
  for (int i : placingOrder(surface)) {
    const SurfaceText& t = surface.texts[i];
    const std::string text(t.text, t.length);
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    const std::size_t last = text.find_last_not_of(' ');
    const int trailing = static_cast<int>(text.size() - last - 1);
    int lead = static_cast<int>(first);
    std::string shown = text.substr(first, last - first + 1);

    // A text that goes on from where another ended (pieces of one status line) follows
    // it in the cells too, blanks between them written; any other starts at the cell
    // under its left edge.
    int startColumn = t.left * pictureColumns / surfaceWidth;
    int row = std::clamp(((t.top + t.bottom) / 2) * pictureRows / surfaceHeight, 0, rows - 1);
    bool joined = false;
    for (const Placed& p : placed)
      if (p.top == t.top && p.right + 1 == t.left) {
        startColumn = p.startColumn + p.length;
        row = p.row;
        joined = true;
        shown = std::string(static_cast<std::size_t>(p.trailing + lead), ' ') + shown;
        lead = -p.trailing;
      }
    // A text that would run off the screen's right edge is moved left to fit, unless it
    // continues another; the last cell of the last row is never written (it would scroll).
    const int lastRowLoss = row == rows - 1 ? 1 : 0;
    int length = std::min(static_cast<int>(shown.size()), columns - lastRowLoss);
    int column = startColumn + lead;
    if (!joined) column = std::max(0, std::min(column, columns - lastRowLoss - length));
    length = std::min(length, columns - lastRowLoss - column);
    if (length <= 0) continue;

    // Nearby rows first, then a step along the row; with no room anywhere near, the text
    // goes where it belongs over what is there, as later drawing covers earlier.
    int bestRow = row, bestColumn = column;
    bool found = false;
    for (int shift : {0, 2, -2, 4, -4}) {
      for (int rise : {0, 1, -1, 2, -2}) {
        const int c = column + shift, r = row + rise;
        const int roomThere = columns - c - (r == rows - 1 ? 1 : 0);
        if (roomThere >= length && grid.free(c, r, length, joined && shift == 0 && rise == 0)) {
          bestRow = r, bestColumn = c, found = true;
          break;
        }
      }
      if (found) break;
    }
    // Covering part of a name would leave a fragment that reads as another word: what
    // this text covers goes whole.
    if (!found)
      std::erase_if(laid, [&](const CellText& earlier) {
        return earlier.row == bestRow && earlier.column < bestColumn + length &&
               bestColumn < earlier.column + static_cast<int>(earlier.text.size());
      });
    grid.take(bestColumn, bestRow, length);
    placed.push_back({t.left, t.top, t.right, bestRow, bestColumn - lead, static_cast<int>(text.size()), trailing});
    laid.push_back({bestColumn, bestRow, t.colour, groundUnder(surface, t), shown.substr(0, static_cast<std::size_t>(length))});
  }
  return laid;
}

void eraseRecordedTexts(GraphSurface& surface) {
  for (int i = 0; i < surface.textCount; ++i) {
    const SurfaceText& t = surface.texts[i];
    const uint8_t ground = groundUnder(surface, t);
    for (int y = std::max<int>(t.top, 0); y <= std::min<int>(t.bottom, surfaceHeight - 1); ++y)
      for (int x = std::max<int>(t.left, 0); x <= std::min<int>(t.right, surfaceWidth - 1); ++x)
        if (surface.pixels[y][x] == t.colour) surface.pixels[y][x] = ground;
  }
}

} // namespace platform
