// The texts of a chart laid out on character cells, for a terminal that shows the chart
// with symbols: each text at the cell nearest to where it was drawn, moved a little
// when another text already holds those cells, so that close names stay readable.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct GraphSurface;

struct CellText {
  int column = 0, row = 0; // 0-based terminal cell of the first character
  uint8_t colour = 15, background = 0; // chart colours 0..15
  std::string text; // code page 437
};

// The picture covers pictureColumns x pictureRows cells from the top left of a terminal
// of columns x rows; texts may run on to the right of the picture, never off the screen.
std::vector<CellText> layOutChartTexts(const GraphSurface& surface, int pictureColumns, int pictureRows, int columns,
                                       int rows);

// The surface's pixels with the glyphs of its recorded texts painted over in the colour
// around them, so that the symbols do not draw the texts a second time as blots.
void eraseRecordedTexts(GraphSurface& surface);

} // namespace platform
