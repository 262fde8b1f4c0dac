// Code page 437, the character set of the PC text screen, and its Unicode forms.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

constexpr uint8_t cp437Degree = 248;
constexpr uint8_t cp437PlusMinus = 241;

char32_t cp437ToUnicode(uint8_t ch);
// The code-page-437 character for a Unicode code point, or 0 when it has none.
uint8_t unicodeToCp437(char32_t codePoint);
void appendUtf8(std::string& out, char32_t codePoint);
// Whole text converted for a UTF-8 reader; control characters other than tab,
// form feed and line ends keep their own codes.
std::string cp437TextToUtf8(std::string_view text);
// Text read from a UTF-8 file, for the screen: each well-formed multi-byte sequence of a
// character that code page 437 has becomes that character; every other byte stays.
std::string utf8SequencesToCp437(std::string_view text);

} // namespace platform
