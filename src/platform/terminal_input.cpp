#include "platform/terminal_input.hpp"

#include "platform/cp437.hpp"

namespace platform {

namespace {
// PC scan codes of the keys terminals send as escape sequences.
constexpr uint8_t scanHome = 71, scanUp = 72, scanPageUp = 73, scanLeft = 75, scanRight = 77,
                  scanEnd = 79, scanDown = 80, scanPageDown = 81, scanInsert = 82, scanDelete = 83,
                  scanF1 = 59, scanF11 = 133, scanF12 = 134;

DecodedKey extended(std::size_t consumed, uint8_t scan) {
  DecodedKey key;
  key.consumed = consumed;
  key.bytes[0] = 0;
  key.bytes[1] = scan;
  key.count = 2;
  return key;
}

DecodedKey ignored(std::size_t consumed) {
  DecodedKey key;
  key.consumed = consumed;
  return key;
}

uint8_t scanOfFinalLetter(uint8_t letter) {
  switch (letter) {
  case 'A': return scanUp;
  case 'B': return scanDown;
  case 'C': return scanRight;
  case 'D': return scanLeft;
  case 'H': return scanHome;
  case 'F': return scanEnd;
  case 'P': return scanF1;
  case 'Q': return scanF1 + 1;
  case 'R': return scanF1 + 2;
  case 'S': return scanF1 + 3;
  default: return 0;
  }
}

uint8_t scanOfTildeNumber(int number) {
  switch (number) {
  case 1: case 7: return scanHome;
  case 2: return scanInsert;
  case 3: return scanDelete;
  case 4: case 8: return scanEnd;
  case 5: return scanPageUp;
  case 6: return scanPageDown;
  case 11: case 12: case 13: case 14: case 15: return static_cast<uint8_t>(scanF1 + number - 11);
  case 17: case 18: case 19: case 20: case 21: return static_cast<uint8_t>(scanF1 + number - 12);
  case 23: return scanF11;
  case 24: return scanF12;
  default: return 0;
  }
}

DecodedKey unfinished(std::size_t length, bool moreMayFollow, SequenceTail tail) {
  if (moreMayFollow) return ignored(0);
  DecodedKey key = ignored(length);
  key.tail = tail;
  return key;
}

bool isParameterByte(uint8_t b) { return b >= 0x30 && b <= 0x3F; }
bool isIntermediateByte(uint8_t b) { return b >= 0x20 && b <= 0x2F; }
bool isFinalByte(uint8_t b) { return b >= 0x40 && b <= 0x7E; }

// ESC [ parameters, intermediates, one final byte. Only plain numeric parameters name a
// key (modifiers dropped); anything else, such as a terminal's report, is dropped whole.
DecodedKey decodeCsi(const uint8_t* in, std::size_t length, bool moreMayFollow) {
  std::size_t i = 2;
  // The Linux console sends ESC [ [ A .. E for F1 to F5.
  if (i < length && in[i] == '[') {
    if (i + 1 >= length) return unfinished(length, moreMayFollow, SequenceTail::control);
    const uint8_t letter = in[i + 1];
    if (letter >= 'A' && letter <= 'E') return extended(i + 2, static_cast<uint8_t>(scanF1 + letter - 'A'));
    return ignored(isFinalByte(letter) ? i + 2 : i + 1);
  }
  int firstNumber = -1;
  bool inFirst = true, plain = true;
  while (i < length && isParameterByte(in[i])) {
    const uint8_t b = in[i];
    if (b == ';') {
      inFirst = false;
    } else if (b < '0' || b > '9') {
      plain = false;
    } else if (inFirst) {
      firstNumber = (firstNumber < 0 ? 0 : firstNumber * 10) + (b - '0');
      if (firstNumber > 999) firstNumber = 999;
    }
    ++i;
  }
  while (i < length && isIntermediateByte(in[i])) {
    plain = false;
    ++i;
  }
  if (i >= length) return unfinished(length, moreMayFollow, SequenceTail::control);
  const uint8_t final = in[i];
  // A byte that cannot end the sequence breaks it off; that byte is read afresh.
  if (!isFinalByte(final)) return ignored(i);
  const std::size_t consumed = i + 1;
  if (!plain) return ignored(consumed);
  const uint8_t scan = final == '~' ? scanOfTildeNumber(firstNumber) : scanOfFinalLetter(final);
  return scan ? extended(consumed, scan) : ignored(consumed);
}

// ESC ] , ESC _ , ESC P , ESC ^ , ESC X: a string up to BEL or ESC \, never a key.
DecodedKey decodeString(const uint8_t* in, std::size_t length, bool moreMayFollow) {
  for (std::size_t i = 2; i < length; ++i) {
    if (in[i] == 0x07) return ignored(i + 1);
    if (in[i] == 0x1B) {
      if (i + 1 >= length) return unfinished(length, moreMayFollow, SequenceTail::string);
      return ignored(in[i + 1] == '\\' ? i + 2 : i);
    }
  }
  return unfinished(length, moreMayFollow, SequenceTail::string);
}

bool startsString(uint8_t b) { return b == ']' || b == '_' || b == 'P' || b == '^' || b == 'X'; }

// A UTF-8 character typed on the keyboard, as its code-page-437 code when it has one.
DecodedKey decodeUtf8(const uint8_t* in, std::size_t length, bool moreMayFollow) {
  const uint8_t lead = in[0];
  std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (need == 1) return ignored(1); // a stray continuation byte
  if (length < need) return moreMayFollow ? ignored(0) : ignored(length);
  char32_t cp = lead & (0x3F >> (need - 1));
  for (std::size_t k = 1; k < need; ++k) {
    if ((in[k] & 0xC0) != 0x80) return ignored(k);
    cp = (cp << 6) | (in[k] & 0x3F);
  }
  DecodedKey key;
  key.consumed = need;
  const uint8_t ch = unicodeToCp437(cp);
  if (ch != 0) {
    key.bytes[0] = ch;
    key.count = 1;
  }
  return key;
}
} // namespace

DecodedKey decodeTerminalKey(const uint8_t* in, std::size_t length, bool moreMayFollow) {
  if (length == 0) return ignored(0);
  const uint8_t first = in[0];
  if (first == 0x1B) {
    if (length == 1) {
      if (moreMayFollow) return ignored(0);
      DecodedKey esc;
      esc.consumed = 1;
      esc.bytes[0] = 27;
      esc.count = 1;
      return esc;
    }
    if (in[1] == '[') return decodeCsi(in, length, moreMayFollow);
    if (startsString(in[1])) return decodeString(in, length, moreMayFollow);
    if (in[1] == 'O') {
      if (length < 3) return moreMayFollow ? ignored(0) : ignored(length);
      const uint8_t scan = scanOfFinalLetter(in[2]);
      return scan ? extended(3, scan) : ignored(3);
    }
    // Esc followed by another key: the Esc key, then that key on the next call.
    DecodedKey esc;
    esc.consumed = 1;
    esc.bytes[0] = 27;
    esc.count = 1;
    return esc;
  }
  if (first >= 0x80) return decodeUtf8(in, length, moreMayFollow);
  DecodedKey key;
  key.consumed = 1;
  key.count = 1;
  // Terminals send DEL for the Backspace key; the PC sends 8.
  key.bytes[0] = first == 0x7F ? 8 : first;
  return key;
}

std::size_t skipSequenceTail(SequenceTail& tail, const uint8_t* in, std::size_t length) {
  std::size_t i = 0;
  while (i < length && tail != SequenceTail::none) {
    const uint8_t b = in[i];
    if (tail == SequenceTail::control) {
      if (isParameterByte(b) || isIntermediateByte(b)) {
        ++i;
      } else {
        if (isFinalByte(b)) ++i;
        tail = SequenceTail::none;
      }
    } else if (b == 0x07) {
      ++i;
      tail = SequenceTail::none;
    } else if (b == 0x1B) {
      if (i + 1 >= length) break; // ESC \ may be arriving in two pieces
      if (in[i + 1] == '\\') i += 2;
      tail = SequenceTail::none;
    } else {
      ++i;
    }
  }
  return i;
}

} // namespace platform
