// Text on the chart surface: the 8 x 8 default font at sizes 1 and up, the small font
// at size 4 or at a user size, justified about the point given.
#pragma once
#include <string_view>

namespace platform {

enum TextFont { defaultFont = 0, smallFont = 2 };
enum TextDirection { horizontalDirection = 0 };
constexpr int userCharSize = 0;
enum HorizontalJustify { leftText = 0, centreText = 1, rightText = 2 };
enum VerticalJustify { bottomText = 0, middleText = 1, topText = 2 };

// Selecting the small font reads it from the font directory the first time; when it
// cannot be read, the graphics result says why and the default font stays.
void setTextStyle(int font, int direction, int size);
void setUserCharSize(int multiplyX, int divideX, int multiplyY, int divideY);
void setTextJustify(int horizontal, int vertical);
int textWidth(std::string_view text);
int textHeight(std::string_view text);
// Code-page-437 text at the current position; left-justified text moves the position
// on past it.
void outText(std::string_view text);
void outTextXY(int x, int y, std::string_view text);

// The default font, horizontal, size 1, left and top justified.
void resetTextSettings();
// Where the small font is looked for.
void setFontDirectory(std::string_view directory);

} // namespace platform
