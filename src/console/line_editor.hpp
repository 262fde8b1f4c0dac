// The one-line field editor under every prompted entry.
#pragma once
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

namespace console {

struct KeySet {
  std::bitset<256> keys;
  bool contains(uint8_t key) const { return keys.test(key); }
};

KeySet keySetOf(std::string_view characters);
KeySet keySetRange(uint8_t first, uint8_t last);
KeySet operator|(const KeySet& a, const KeySet& b);

// Edits `text` in a field of maxLen characters at (column, row) until a key whose
// upper-case form is in `terminators`; that key, upper-cased, comes back in lastKey.
// A printable key the field refuses (not allowed, or the field is full) sounds the tone
// and, when `refusal` is given, shows it as the error line; the text stays as it was.
void editLine(std::string& text, uint8_t maxLen, uint8_t column, uint8_t row, KeySet allowed,
              KeySet terminators, uint8_t& lastKey, std::string_view refusal = {});

} // namespace console
