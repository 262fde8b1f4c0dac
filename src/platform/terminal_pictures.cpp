#include "platform/terminal_pictures.hpp"

#include <chafa.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/chart_text_cells.hpp"
#include "platform/cp437.hpp"
#include "platform/graphics_surface.hpp"
#include "platform/keyboard.hpp"
#include "platform/pc_palette.hpp"
#include "platform/terminal.hpp"

namespace platform {

namespace {

// Kitty's graphics query, the terminal's version, its cell size, and the device
// attributes last: every terminal answers those, so their answer ends the wait.
constexpr char terminalQuery[] = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[>q\x1b[16t\x1b[c";

// Without a size from the terminal, a common cell of 10 x 20 pixels.
constexpr int defaultCellWidth = 10, defaultCellHeight = 20;

bool deviceAttributesComplete(const std::string& reply) {
  const std::size_t at = reply.find("\x1b[?");
  if (at == std::string::npos) return false;
  for (std::size_t i = at + 3; i < reply.size(); ++i) {
    const char c = reply[i];
    if (c == 'c') return true;
    if (!(c == ';' || (c >= '0' && c <= '9'))) return false;
  }
  return false;
}

std::vector<int> numbersBetween(const std::string& text, std::size_t from, char end) {
  std::vector<int> numbers;
  int value = 0;
  bool any = false;
  for (std::size_t i = from; i < text.size() && text[i] != end; ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      value = value * 10 + (text[i] - '0');
      any = true;
    } else if (text[i] == ';') {
      numbers.push_back(any ? value : 0);
      value = 0;
      any = false;
    } else {
      break;
    }
  }
  if (any) numbers.push_back(value);
  return numbers;
}

// Sixel or kitty pixels at `scale` whole pixels a surface pixel, in an image of whole
// cells (the rest black) so that no pixel is resampled.
std::vector<uint8_t> scaledPixels(const GraphSurface& surface, int scale, int width, int height) {
  std::vector<uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      p[3] = 255;
      const int sx = x / scale, sy = y / scale;
      if (sx >= surfaceWidth || sy >= surfaceHeight) continue;
      const uint32_t rgb = pcPaletteRgb[surface.pixels[sy][sx] & 0x0F];
      p[0] = static_cast<uint8_t>(rgb >> 16);
      p[1] = static_cast<uint8_t>(rgb >> 8);
      p[2] = static_cast<uint8_t>(rgb);
    }
  return rgba;
}

// A sixel picture of the surface, each pixel drawn as scale x scale, with the 16 chart
// colours as its palette: every colour keeps its own entry however few pixels it has.
std::string sixelPicture(const GraphSurface& surface, int scale) {
  const int width = surfaceWidth * scale, height = surfaceHeight * scale;
  std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
  for (int c = 0; c < 16; ++c) {
    const uint32_t rgb = pcPaletteRgb[c];
    auto percent = [](uint32_t v) { return std::to_string(((v & 0xFF) * 100 + 127) / 255); };
    out += "#" + std::to_string(c) + ";2;" + percent(rgb >> 16) + ";" + percent(rgb >> 8) + ";" + percent(rgb);
  }
  std::vector<uint8_t> bits(static_cast<std::size_t>(width) * 16);
  for (int top = 0; top < height; top += 6) {
    std::fill(bits.begin(), bits.end(), 0);
    bool used[16] = {};
    for (int row = 0; row < 6 && top + row < height; ++row) {
      const uint8_t* line = surface.pixels[(top + row) / scale];
      for (int x = 0; x < width; ++x) {
        const int c = line[x / scale] & 0x0F;
        bits[static_cast<std::size_t>(c) * width + x] |= static_cast<uint8_t>(1 << row);
        used[c] = true;
      }
    }
    bool first = true;
    for (int c = 0; c < 16; ++c) {
      if (!used[c]) continue;
      if (!first) out += '$';
      first = false;
      out += "#" + std::to_string(c);
      const uint8_t* colour = &bits[static_cast<std::size_t>(c) * width];
      for (int x = 0; x < width;) {
        int run = 1;
        while (x + run < width && colour[x + run] == colour[x]) ++run;
        const char sixel = static_cast<char>(63 + colour[x]);
        if (run > 3) out += "!" + std::to_string(run) + sixel;
        else out.append(static_cast<std::size_t>(run), sixel);
        x += run;
      }
    }
    out += '-';
  }
  out += "\x1b\\";
  return out;
}

// The library draws on the calling thread. Left to itself it shares the work out among
// pool threads that come and go; each takes a malloc arena of its own, which the trim at
// the end of a chart visit does not give back, and another arena (some 240 KB kept) is
// made whenever more of them live at once than before, which a busy machine brings
// about: memory would grow visit after visit. On this thread the picture's memory is the
// main heap's and goes back with the rest, and no other thread can take the terminal's
// signals. A chart of 160 x 50 symbols takes some 30 ms.
std::string printCanvas(ChafaCanvasConfig* config, const std::vector<uint8_t>& rgba, int width, int height) {
  chafa_set_n_threads(1);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), width, height, width * 4);
  ChafaTermDb* db = chafa_term_db_get_default();
  ChafaTermInfo* info = chafa_term_db_get_fallback_info(db);
  GString* printed = chafa_canvas_print(canvas, info);
  std::string text(printed->str, printed->len);
  g_string_free(printed, TRUE);
  chafa_term_info_unref(info);
  chafa_canvas_unref(canvas);
  return text;
}

// The bytes of a reply that are not answers to the query: keys typed meanwhile.
std::string keysAmong(const std::string& reply) {
  std::string keys;
  std::size_t i = 0;
  while (i < reply.size()) {
    if (reply[i] == '\x1b' && i + 1 < reply.size() && (reply[i + 1] == '_' || reply[i + 1] == 'P')) {
      const std::size_t end = reply.find("\x1b\\", i + 2);
      i = end == std::string::npos ? reply.size() : end + 2;
      continue;
    }
    if (reply[i] == '\x1b' && i + 2 < reply.size() && reply[i + 1] == '[' &&
        (reply[i + 2] == '?' || reply[i + 2] == '>' || reply.compare(i + 2, 2, "6;") == 0)) {
      std::size_t j = i + 3;
      while (j < reply.size() && (reply[j] == ';' || (reply[j] >= '0' && reply[j] <= '9'))) ++j;
      i = j < reply.size() ? j + 1 : j;
      continue;
    }
    keys += reply[i++];
  }
  return keys;
}

// The cells of a columns x rows picture that hold faint pixels and nothing else drawn
// (`plain` is the surface without its texts and faint pixels), each with the colour
// most of its faint pixels have.
std::vector<CellText> faintCells(const GraphSurface& surface, const GraphSurface& plain, int columns, int rows) {
  std::vector<CellText> cells;
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      const int left = column * surfaceWidth / columns, right = (column + 1) * surfaceWidth / columns;
      const int top = row * surfaceHeight / rows, bottom = (row + 1) * surfaceHeight / rows;
      int counts[16] = {};
      bool empty = true, faint = false;
      for (int y = top; y < bottom && empty; ++y)
        for (int x = left; x < right; ++x) {
          if (plain.pixels[y][x] != 0) {
            empty = false;
            break;
          }
          if (faintPixel(surface, x, y)) {
            faint = true;
            ++counts[surface.pixels[y][x] & 0x0F];
          }
        }
      if (!empty || !faint) continue;
      CellText cell;
      cell.column = column;
      cell.row = row;
      cell.colour = static_cast<uint8_t>(std::max_element(counts, counts + 16) - counts);
      cells.push_back(cell);
    }
  return cells;
}

} // namespace

TerminalAnswer parseTerminalAnswer(const std::string& reply) {
  TerminalAnswer answer;
  const std::size_t da = reply.find("\x1b[?");
  if (da != std::string::npos && deviceAttributesComplete(reply)) {
    answer.answered = true;
    for (int attribute : numbersBetween(reply, da + 3, 'c'))
      if (attribute == 4) answer.pixels = TerminalPixelKind::sixels;
  }
  const std::size_t version = reply.find("\x1bP>|");
  if (version != std::string::npos) {
    const std::string name = reply.substr(version + 4, reply.find('\x1b', version + 4) - version - 4);
    if (name.find("iTerm2") != std::string::npos) answer.pixels = TerminalPixelKind::iterm2;
  }
  if (reply.find("\x1b_Gi=31;OK") != std::string::npos) answer.pixels = TerminalPixelKind::kitty;
  const std::size_t cell = reply.find("\x1b[6;");
  if (cell != std::string::npos) {
    const std::vector<int> size = numbersBetween(reply, cell + 4, 't');
    if (size.size() == 2 && size[0] > 0 && size[1] > 0) {
      answer.cellHeight = size[0];
      answer.cellWidth = size[1];
    }
  }
  return answer;
}

TerminalAnswer askTerminal(int timeoutMs) {
  writeToTerminal(terminalQuery);
  std::string reply;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!deviceAttributesComplete(reply)) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    uint8_t bytes[256];
    const int n = readTerminalBytes(bytes, sizeof bytes, static_cast<int>(left));
    if (n < 0) break;
    reply.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
  }
  // Whatever the terminal printed for a query it did not know is drawn over.
  invalidateTerminalScreen();
  const std::string keys = keysAmong(reply);
  feedTerminalBytes(reinterpret_cast<const uint8_t*>(keys.data()), keys.size());
  return parseTerminalAnswer(reply);
}

std::string terminalPictureText(const GraphSurface& surface, const TerminalAnswer& terminal, int columns, int rows) {
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  const int usableRows = std::max(1, rows - 1); // the last row stays free: a picture there would scroll
  std::string out;
  std::string picture;
  if (terminal.pixels == TerminalPixelKind::none) {
    ChafaSymbolMap* symbols = chafa_symbol_map_new();
    chafa_symbol_map_add_by_tags(symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_QUAD | CHAFA_SYMBOL_TAG_HALF | CHAFA_SYMBOL_TAG_SOLID | CHAFA_SYMBOL_TAG_SPACE));
    chafa_canvas_config_set_symbol_map(config, symbols);
    chafa_symbol_map_unref(symbols);
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_INDEXED_16);
    chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
    const int cellWidth = terminal.cellWidth > 0 ? terminal.cellWidth : defaultCellWidth;
    const int cellHeight = terminal.cellHeight > 0 ? terminal.cellHeight : defaultCellHeight;
    gint width = columns, height = usableRows;
    chafa_calc_canvas_geometry(surfaceWidth, surfaceHeight, &width, &height,
                               static_cast<gfloat>(cellWidth) / static_cast<gfloat>(cellHeight), TRUE, FALSE);
    chafa_canvas_config_set_geometry(config, width, height);
    // The texts become characters; their glyphs leave the symbols. The copy has a
    // place of its own, the same on every drawing, so memory stays as it is.
    static GraphSurface plain;
    plain = surface;
    eraseRecordedTexts(plain);
    // Faint lines drawn as blocks would look like every other line; they become a dot
    // in the cells where nothing else is drawn.
    for (int y = 0; y < surfaceHeight; ++y)
      for (int x = 0; x < surfaceWidth; ++x)
        if (faintPixel(plain, x, y)) plain.pixels[y][x] = 0;
    picture = printCanvas(config, scaledPixels(plain, 1, surfaceWidth, surfaceHeight), surfaceWidth, surfaceHeight);
    // The terminal is in raw mode: a line feed alone does not return the carriage.
    std::string lines;
    for (char c : picture) {
      if (c == '\n') lines += '\r';
      lines += c;
    }
    picture = lines;
    for (const CellText& dot : faintCells(surface, plain, width, height))
      picture += textAt(dot.column + 1, dot.row + 1, dot.colour, 0, "\u00B7");
    for (const CellText& text : layOutChartTexts(surface, width, height, columns, rows))
      picture += textAt(text.column + 1, text.row + 1, text.colour, text.background, cp437TextToUtf8(text.text));
    out = "\x1b[?25l\x1b[0m\x1b[2J\x1b[H";
  } else {
    const int cellWidth = terminal.cellWidth > 0 ? terminal.cellWidth : defaultCellWidth;
    const int cellHeight = terminal.cellHeight > 0 ? terminal.cellHeight : defaultCellHeight;
    const int pixelsWide = columns * cellWidth, pixelsHigh = usableRows * cellHeight;
    const int scale = std::min(pixelsWide / surfaceWidth, pixelsHigh / surfaceHeight);
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa_canvas_config_set_pixel_mode(config, terminal.pixels == TerminalPixelKind::kitty    ? CHAFA_PIXEL_MODE_KITTY
                                               : terminal.pixels == TerminalPixelKind::iterm2 ? CHAFA_PIXEL_MODE_ITERM2
                                                                                              : CHAFA_PIXEL_MODE_SIXELS);
    chafa_canvas_config_set_cell_geometry(config, cellWidth, cellHeight);
    if (scale >= 1 && terminal.pixels == TerminalPixelKind::sixels) {
      // At a whole scale the sixels are written here, pixel for pixel in the chart's
      // own 16 colours; the library builds its palette from samples of the picture and
      // can merge a colour that only a label uses with its neighbour.
      picture = sixelPicture(surface, scale);
    } else if (scale >= 1) {
      const int cellsWide = (surfaceWidth * scale + cellWidth - 1) / cellWidth;
      const int cellsHigh = (surfaceHeight * scale + cellHeight - 1) / cellHeight;
      chafa_canvas_config_set_geometry(config, cellsWide, cellsHigh);
      const int width = cellsWide * cellWidth, height = cellsHigh * cellHeight;
      picture = printCanvas(config, scaledPixels(surface, scale, width, height), width, height);
    } else {
      gint width = columns, height = usableRows;
      chafa_calc_canvas_geometry(surfaceWidth, surfaceHeight, &width, &height,
                                 static_cast<gfloat>(cellWidth) / static_cast<gfloat>(cellHeight), TRUE, FALSE);
      chafa_canvas_config_set_geometry(config, width, height);
      picture = printCanvas(config, scaledPixels(surface, 1, surfaceWidth, surfaceHeight), surfaceWidth, surfaceHeight);
    }
    out = "\x1b[?25l\x1b[0m";
    if (terminal.pixels == TerminalPixelKind::kitty) out += "\x1b_Ga=d\x1b\\";
    out += "\x1b[H";
  }
  chafa_canvas_config_unref(config);
  out += picture;
  out += "\x1b[0m";
  return out;
}

void drawSurfaceInTerminal(const GraphSurface& surface, const TerminalAnswer& terminal) {
  int columns = 80, rows = 25;
  terminalSize(columns, rows);
  TerminalAnswer sized = terminal;
  int pixelsWide = 0, pixelsHigh = 0;
  if (sized.cellWidth == 0 && terminalPixelSize(pixelsWide, pixelsHigh) && columns > 0 && rows > 0) {
    sized.cellWidth = pixelsWide / columns;
    sized.cellHeight = pixelsHigh / rows;
  }
  writeToTerminal(terminalPictureText(surface, sized, columns, rows));
}

void clearTerminalPicture(const TerminalAnswer& terminal) {
  if (terminal.pixels == TerminalPixelKind::kitty) writeToTerminal("\x1b_Ga=d\x1b\\");
  writeToTerminal("\x1b[0m\x1b[2J");
  invalidateTerminalScreen();
}

} // namespace platform
