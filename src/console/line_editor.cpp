/*
 * Builds key sets as 256-bit masks and runs editLine, the one-line field editor. editLine draws
 * the text at a fixed position, then reads keys until one whose upper-case form is a terminator.
 * The cursor index pos runs over the text: printable keys insert at it, while control and cursor
 * keys move it or delete. Each change redraws only the tail of the text from the edited index. The
 * first accepted printable key clears the offered text from the cursor on, so typing straight over
 * a shown value starts a new one.
 */
#include "console/line_editor.hpp"

#include "console/keyboard.hpp"
#include "console/output_stream.hpp"
#include "platform/text_screen.hpp"

namespace console {

KeySet keySetOf(std::string_view characters) {
  KeySet set;
  for (char c : characters) set.keys.set(static_cast<uint8_t>(c));
  return set;
}

KeySet keySetRange(uint8_t first, uint8_t last) {
  KeySet set;
  for (int k = first; k <= last; ++k) set.keys.set(static_cast<std::size_t>(k));
  return set;
}

KeySet operator|(const KeySet& a, const KeySet& b) {
  KeySet set;
  set.keys = a.keys | b.keys;
  return set;
}

namespace {

uint8_t upper(uint8_t key) { return key >= 'a' && key <= 'z' ? static_cast<uint8_t>(key - 32) : key; }

void putBlanks(std::size_t n) { put(std::string(n, ' ')); }

// The text from 0-based index `from`, at most maxLen characters.
void putTail(const std::string& text, std::size_t from, std::size_t maxLen) {
  if (from >= text.size()) return;
  put(std::string_view(text).substr(from, maxLen));
}

} // namespace

void editLine(std::string& text, uint8_t maxLen, uint8_t column, uint8_t row, KeySet allowed, KeySet terminators,
              uint8_t& lastKey, std::string_view refusal) {
  if (text.size() > 255) text.resize(255);
  bool firstKey = true;
  platform::gotoXY(column, row);
  put(text);
  std::size_t pos = 0;
  uint8_t key = 0;
  for (;;) {
    platform::gotoXY(static_cast<int>(column + pos), row);
    key = readKey();
    // Terminators are tested upper-cased and before any editing, so a set holding 'Q' also ends on
    // 'q', and a printable terminator never enters the text.
    if (terminators.contains(upper(key))) break;
    if (key >= 32 && key <= 126) {
      if (pos < maxLen && allowed.contains(key)) {
        if (firstKey) {
          putBlanks(maxLen);
          if (pos < text.size()) text.erase(pos, maxLen);
          platform::gotoXY(static_cast<int>(column + pos), row);
        }
        // A full field drops its last character so the insert keeps the length at maxLen: with
        // maxLen 5, "12345", pos 2 and key '9', the text becomes "1234" and then "12934".
        if (text.size() == maxLen) text.pop_back();
        text.insert(pos, 1, static_cast<char>(key));
        putTail(text, pos, maxLen);
        ++pos;
      } else {
        beep();
        if (!refusal.empty()) {
          showError(refusal);
          continue; // a refused key is no first key: the next one still replaces an offer
        }
      }
    } else {
      switch (key) {
      case keyCtrlA:
      case keyHome: pos = 0; break;
      case keyCtrlD:
      case keyRight:
        if (pos < text.size()) ++pos;
        break;
      case keyCtrlF:
      case keyEnd: pos = text.size(); break;
      case keyCtrlG:
      case keyDelete:
        if (pos < text.size()) {
          text.erase(pos, 1);
          putTail(text, pos, maxLen);
          put(" ");
        }
        break;
      case keyBackspace:
        if (pos > 0) {
          text.erase(pos - 1, 1);
          // The backspace moves the screen cursor onto the deleted character; the tail is redrawn
          // from there and the trailing blank covers the old last character.
          put("\b");
          putTail(text, pos - 1, maxLen);
          put(" ");
          --pos;
        }
        break;
      case keyCtrlS:
      case keyLeft:
        if (pos > 0) --pos;
        break;
      case keyCtrlY:
        putBlanks(maxLen);
        if (pos < text.size()) text.erase(pos, maxLen);
        break;
      default: break;
      }
    }
    // Any key that is not refused clears firstKey, cursor moves included, so moving first and then
    // typing inserts rather than replacing the offer.
    firstKey = false;
  }
  // Blanks after the final text wipe characters left on screen by deletions, and the cursor ends
  // just after the text.
  platform::gotoXY(static_cast<int>(column + text.size()), row);
  if (text.size() < maxLen) putBlanks(maxLen - text.size());
  lastKey = upper(key);
}

} // namespace console
