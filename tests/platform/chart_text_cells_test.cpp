// The chart's texts as the terminal's symbol presenter writes them: recorded as drawn,
// forgotten when rubbed out, and laid on cells where close names stay readable.
#include "platform/chart_text_cells.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/graph_fonts.hpp"
#include "platform/graphics_surface.hpp"
#include "platform/graphics_text.hpp"
#include "platform/terminal_pictures.hpp"

namespace {

using namespace platform;

const std::string dataDirectory = std::string(KORVANIX_SOURCE_DIR) + "/data/";

// A picture of 64 x 24 cells in an 80 x 25 terminal, as a 640 x 480 chart gets with
// cells twice as high as wide: 10 x 20 pixels a cell.
constexpr int pictureColumns = 64, pictureRows = 24, columns = 80, rows = 25;

class ChartTextCells : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(readFontFile(dataDirectory + graphFontFile), FontFileResult::ok);
    setFontDirectory(dataDirectory);
    graphDefaults();
    clearDevice();
  }
  static std::vector<CellText> laid() {
    return layOutChartTexts(graphSurface(), pictureColumns, pictureRows, columns, rows);
  }
  static std::string recorded() {
    std::string all;
    for (int i = 0; i < graphSurface().textCount; ++i)
      all += std::string(graphSurface().texts[i].text, graphSurface().texts[i].length) + "|";
    return all;
  }
};

TEST_F(ChartTextCells, TextsAreRecordedAsDrawnAndForgottenWhenRubbedOut) {
  setColor(14);
  outTextXY(100, 100, "Sirius");
  ASSERT_EQ(graphSurface().textCount, 1);
  const SurfaceText& t = graphSurface().texts[0];
  EXPECT_EQ(std::string(t.text, t.length), "Sirius");
  EXPECT_EQ(t.colour, 14);
  EXPECT_EQ(t.left, 100);
  EXPECT_EQ(t.top, 100);
  EXPECT_EQ(t.right, 100 + 6 * 8 - 1);
  EXPECT_EQ(t.bottom, 107);

  outTextXY(100, 100, "Canopus"); // drawn at the same place: replaces
  EXPECT_EQ(recorded(), "Canopus|");
  outTextXY(300, 100, "Vega");
  setColor(0);
  outTextXY(300, 100, "Vega"); // black over it: rubbed out
  EXPECT_EQ(recorded(), "Canopus|");

  // Viewport-relative, cut to the clipping, forgotten when its area is cleared or filled.
  setColor(15);
  setViewPort(200, 300, 299, 399, true);
  outTextXY(-16, 10, "AbcdefghijklmnopQ"); // 17 characters from x 184: the first two and the last three fall outside
  outTextXY(10, 50, "Rigel");
  EXPECT_EQ(recorded(), "Canopus|cdefghijklmn|Rigel|");
  EXPECT_EQ(graphSurface().texts[1].left, 200);
  setFillStyle(solidFill, 1);
  bar(0, 40, 99, 70);
  EXPECT_EQ(recorded(), "Canopus|cdefghijklmn|");
  clearViewPort();
  EXPECT_EQ(recorded(), "Canopus|");
  graphDefaults();
  clearDevice();
  EXPECT_EQ(recorded(), "");
}

TEST_F(ChartTextCells, EachTextGoesToTheNearestCellInItsColour) {
  setColor(15);
  outTextXY(0, 3, "  Lat 50 N"); // leading blanks place the text, they are not written
  setColor(11);
  outTextXY(320, 240, "Vega");
  fillEllipse(600, 100, 30, 30); // white ground
  setColor(1);
  outTextXY(590, 96, "Deneb");
  const std::vector<CellText> cells = laid();
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0].text, "Lat 50 N");
  EXPECT_EQ(cells[0].column, 2);
  EXPECT_EQ(cells[0].row, 0);
  EXPECT_EQ(cells[1].text, "Vega");
  EXPECT_EQ(cells[1].column, 32);
  EXPECT_EQ(cells[1].row, 12);
  EXPECT_EQ(cells[1].colour, 11);
  EXPECT_EQ(cells[1].background, 0);
  EXPECT_EQ(cells[2].background, 15) << "the ground around the text";
}

TEST_F(ChartTextCells, CloseNamesDoNotHideEachOther) {
  // Four stars' names within a cell or two of each other: in pixels they barely touch, in
  // cells each needs more room than it has.
  setTextStyle(smallFont, horizontalDirection, 4);
  setColor(15);
  const char* names[] = {"Mizar", "Alcor", "Alioth", "Megrez"};
  for (int i = 0; i < 4; ++i) outTextXY(300 + 3 * i, 200 + 6 * i, names[i]);
  const std::vector<CellText> cells = laid();
  ASSERT_EQ(cells.size(), 4u);
  for (std::size_t a = 0; a < cells.size(); ++a) {
    EXPECT_EQ(cells[a].text, names[a]);
    EXPECT_LE(std::abs(cells[a].row - 10), 2) << names[a] << " stays near its star";
    for (std::size_t b = 0; b < a; ++b) {
      const bool sameRow = cells[a].row == cells[b].row;
      const int aEnd = cells[a].column + static_cast<int>(cells[a].text.size());
      const int bEnd = cells[b].column + static_cast<int>(cells[b].text.size());
      EXPECT_FALSE(sameRow && cells[a].column <= bEnd && cells[b].column <= aEnd)
          << names[a] << " and " << names[b] << " overlap or touch";
    }
  }
}

TEST_F(ChartTextCells, PiecesOfOneLineStayTogetherAndTextsStayOnTheScreen) {
  int x = 0;
  for (const auto& [text, colour] : {std::pair{" Azimuth : ", 7}, std::pair{" 90", 14}, std::pair{"  Rot : 20", 7}}) {
    setColor(colour);
    outTextXY(x, 443, text);
    x += textWidth(text);
  }
  setColor(15);
  outTextXY(0, 456, " A/S   L/R U/D Spc"); // the next status line, in the same cell row
  const std::vector<CellText> cells = laid();
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(cells[0].text + cells[1].text + cells[2].text, "Azimuth :  90  Rot : 20");
  EXPECT_EQ(cells[1].column, cells[0].column + 9);
  EXPECT_EQ(cells[1].colour, 14);
  EXPECT_EQ(cells[2].column, cells[1].column + 4);
  EXPECT_EQ(cells[0].row, cells[2].row);
  EXPECT_NE(cells[3].row, cells[0].row) << "the second line keeps its own row";
  EXPECT_EQ(cells[3].text, "A/S   L/R U/D Spc");

  // A picture as wide as the terminal: a name at its right edge is moved left, whole.
  clearDevice();
  setTextStyle(smallFont, horizontalDirection, 4);
  outTextXY(590, 200, "Alpheratz");
  const std::vector<CellText> edge = layOutChartTexts(graphSurface(), columns, pictureRows, columns, rows);
  ASSERT_EQ(edge.size(), 1u);
  EXPECT_EQ(edge[0].text, "Alpheratz");
  EXPECT_EQ(edge[0].column, columns - 9);
}

TEST_F(ChartTextCells, TheSymbolPictureWritesTheNamesAsCharacters) {
  setColor(14);
  outTextXY(320, 240, "Arcturus");
  TerminalAnswer noPixels;
  noPixels.answered = true;
  const std::string bytes = terminalPictureText(graphSurface(), noPixels, columns, rows);
  EXPECT_NE(bytes.find("\x1b[13;33H\x1b[0;93;40mArcturus"), std::string::npos);
}

} // namespace
