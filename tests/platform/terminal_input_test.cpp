#include "platform/terminal_input.hpp"

#include "platform/keyboard.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Folds a whole terminal input into PC keyboard bytes, as the keyboard buffer holds them.
std::vector<int> fold(const std::string& input, bool moreMayFollow = false) {
  std::vector<int> out;
  const auto* bytes = reinterpret_cast<const uint8_t*>(input.data());
  std::size_t at = 0;
  while (at < input.size()) {
    const platform::DecodedKey key = platform::decodeTerminalKey(bytes + at, input.size() - at, moreMayFollow);
    if (key.consumed == 0) break;
    for (int i = 0; i < key.count; ++i) out.push_back(key.bytes[i]);
    at += key.consumed;
  }
  return out;
}

struct FoldCase {
  const char* name;
  std::string input;
  std::vector<int> bytes;
};

TEST(TerminalInput, SequencesFoldIntoPcKeys) {
  const FoldCase cases[] = {
      {"letter", "a", {'a'}},
      {"enter", "\r", {13}},
      {"ctrl-c", "\x03", {3}},
      {"backspace as DEL", "\x7f", {8}},
      {"backspace as ctrl-h", "\x08", {8}},
      {"esc alone", "\x1b", {27}},
      {"up", "\x1b[A", {0, 72}},
      {"down", "\x1b[B", {0, 80}},
      {"right", "\x1b[C", {0, 77}},
      {"left", "\x1b[D", {0, 75}},
      {"up, application mode", "\x1bOA", {0, 72}},
      {"home", "\x1b[H", {0, 71}},
      {"home, vt", "\x1b[1~", {0, 71}},
      {"home, rxvt", "\x1b[7~", {0, 71}},
      {"end", "\x1b[F", {0, 79}},
      {"end, vt", "\x1b[4~", {0, 79}},
      {"insert", "\x1b[2~", {0, 82}},
      {"delete", "\x1b[3~", {0, 83}},
      {"page up", "\x1b[5~", {0, 73}},
      {"page down", "\x1b[6~", {0, 81}},
      {"f1", "\x1bOP", {0, 59}},
      {"f1, vt", "\x1b[11~", {0, 59}},
      {"f1, linux console", "\x1b[[A", {0, 59}},
      {"f4", "\x1bOS", {0, 62}},
      {"f5", "\x1b[15~", {0, 63}},
      {"f6", "\x1b[17~", {0, 64}},
      {"f10", "\x1b[21~", {0, 68}},
      {"f11", "\x1b[23~", {0, 133}},
      {"ctrl-right drops the modifier", "\x1b[1;5C", {0, 77}},
      {"unknown sequence is dropped", "\x1b[99~x", {'x'}},
      {"esc then a letter", "\x1bx", {27, 'x'}},
      {"degree sign typed as UTF-8", "\xc2\xb0", {248}},
      {"character outside the code page", "\xe2\x82\xac", {}},
      {"keys in one read", "1\x1b[Ax", {'1', 0, 72, 'x'}},
      // Terminal reports and other sequences that are no keys leave nothing behind.
      {"device attributes report", "\x1b[?62;22c" "a", {'a'}},
      {"cell size report", "\x1b[6;16;8t" "a", {'a'}},
      {"mouse report", "\x1b[<0;10;5M" "a", {'a'}},
      {"intermediate byte", "\x1b[2 q" "a", {'a'}},
      {"terminal version report", "\x1bP>|xterm(380)\x1b\\" "a", {'a'}},
      {"graphics reply", "\x1b_Gi=31;OK\x1b\\" "a", {'a'}},
      {"colour report ended by BEL", "\x1b]11;rgb:0000/0000/0000\x07" "a", {'a'}},
      {"control key breaks a sequence off", "\x1b[12\x03", {3}},
      {"esc breaks a string off", "\x1b_Gi\x1bx", {27, 'x'}},
  };
  for (const FoldCase& c : cases) EXPECT_EQ(fold(c.input), c.bytes) << c.name;
}

TEST(TerminalInput, IncompleteSequenceWaitsForMore) {
  const auto* esc = reinterpret_cast<const uint8_t*>("\x1b[1");
  EXPECT_EQ(platform::decodeTerminalKey(esc, 1, true).consumed, 0u) << "Esc may start a sequence";
  EXPECT_EQ(platform::decodeTerminalKey(esc, 3, true).consumed, 0u);
  const platform::DecodedKey alone = platform::decodeTerminalKey(esc, 1, false);
  EXPECT_EQ(alone.consumed, 1u);
  EXPECT_EQ(alone.count, 1);
  EXPECT_EQ(alone.bytes[0], 27);
}

// A sequence longer than the keyboard holds at once (a paste, a long report) is dropped
// to its end, whether it comes in one burst or in pieces; the keys after it are kept.
TEST(TerminalInput, OverLongSequenceIsDroppedWhole) {
  const std::string digits(63, '7');
  const struct {
    const char* what;
    std::string input;
  } cases[] = {
      {"ESC [ and 63 digits", "\x1b[" + digits + "~"},
      {"ESC [ and 630 digits", "\x1b[" + std::string(630, '1') + "m"},
      {"a long report string", "\x1b_G" + std::string(300, 'A') + "\x1b\\"},
      {"a long string ended by BEL", "\x1b]" + std::string(300, ';') + "\x07"},
  };
  for (const auto& c : cases) {
    for (std::size_t piece : {c.input.size(), std::size_t{7}, std::size_t{1}}) {
      SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
      platform::useScriptedKeys();
      platform::clearKeyBuffer();
      const std::string all = c.input + "x";
      for (std::size_t at = 0; at < all.size(); at += piece) {
        const std::string part = all.substr(at, piece);
        platform::feedTerminalBytes(reinterpret_cast<const uint8_t*>(part.data()), part.size());
      }
      ASSERT_EQ(platform::keysWaiting(), 1u);
      EXPECT_EQ(platform::readKeyByte(), 'x');
    }
  }
  platform::clearKeyBuffer();
}

TEST(TerminalInput, SkippingATailStopsAtItsEnd) {
  platform::SequenceTail tail = platform::SequenceTail::control;
  const auto* bytes = reinterpret_cast<const uint8_t*>("12;3Hab");
  EXPECT_EQ(platform::skipSequenceTail(tail, bytes, 7), 5u);
  EXPECT_EQ(tail, platform::SequenceTail::none);

  tail = platform::SequenceTail::control;
  EXPECT_EQ(platform::skipSequenceTail(tail, reinterpret_cast<const uint8_t*>("12\r"), 3), 2u)
      << "Enter is no part of a sequence: it stays a key";
  EXPECT_EQ(tail, platform::SequenceTail::none);

  tail = platform::SequenceTail::string;
  EXPECT_EQ(platform::skipSequenceTail(tail, reinterpret_cast<const uint8_t*>("abc\x1b"), 4), 3u)
      << "ESC may begin the string's end";
  EXPECT_EQ(tail, platform::SequenceTail::string);
  EXPECT_EQ(platform::skipSequenceTail(tail, reinterpret_cast<const uint8_t*>("\x1b\\z"), 3), 2u);
  EXPECT_EQ(tail, platform::SequenceTail::none);
}

} // namespace
