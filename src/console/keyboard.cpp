#include "console/keyboard.hpp"

#include "console/output_stream.hpp"
#include "platform/keyboard.hpp"
#include "platform/process.hpp"
#include "platform/text_screen.hpp"

namespace console {

uint8_t readKey() {
  uint8_t key = platform::readKeyByte();
  if (key == 0 && platform::keysWaiting() > 0) {
    key = platform::readKeyByte();
    if (key < 128) key = static_cast<uint8_t>(key + 128);
  }
  if (key == keyCtrlC) fatalStop("Program terminated by user");
  return key;
}

bool flushKeys() {
  bool any = false;
  while (platform::keyPressed()) {
    platform::readKeyByte();
    any = true;
  }
  return any;
}

void showOnBottomRow(std::string_view message) {
  const int column = platform::whereX(), row = platform::whereY();
  const platform::TextWindow window = platform::currentWindow();
  platform::setWindow(1, 1, platform::screenColumns, platform::screenRows);
  platform::gotoXY(1, platform::screenRows);
  platform::writeText(message.substr(0, platform::screenColumns - 1));
  platform::clearToEndOfLine();
  platform::setWindow(window.left, window.top, window.right, window.bottom);
  platform::gotoXY(column, row);
}

namespace {
// The note goes on the bottom row only when that row is free: a page that reaches it keeps
// its last line.
struct PauseNote {
  bool shown = false;
  PauseNote() {
    const std::string bottom = platform::rowText(platform::screenRows);
    if (bottom.find_first_not_of(' ') != std::string::npos) return;
    showOnBottomRow(pauseNote);
    shown = true;
  }
  ~PauseNote() {
    if (shown) showOnBottomRow("");
  }
};
} // namespace

uint8_t readKeyAtPause() {
  const PauseNote note;
  return readKey();
}

// Flushes as flushKeys does, but Ctrl-C among the keys still ends the program: a pause
// is a key read like any other to the navigator.
void waitKey() {
  const PauseNote note;
  for (;;) {
    bool any = false, ctrlC = false;
    while (platform::keyPressed()) {
      const uint8_t key = platform::readKeyByte();
      if (key == 0 && platform::keysWaiting() > 0) platform::readKeyByte(); // a scan code
      else if (key == keyCtrlC) ctrlC = true;
      any = true;
    }
    if (ctrlC) fatalStop("Program terminated by user");
    if (any) return;
    platform::waitMilliseconds(20);
  }
}

namespace {
uint8_t upper(uint8_t key) { return key >= 'a' && key <= 'z' ? static_cast<uint8_t>(key - 32) : key; }
} // namespace

bool askNo() {
  put("No");
  platform::gotoXY(platform::whereX() - 2, platform::whereY());
  const bool stays = upper(readKey()) != 'Y';
  if (!stays) put("Yes");
  putLine();
  return stays;
}

bool askYes() {
  put("Yes");
  platform::gotoXY(platform::whereX() - 3, platform::whereY());
  const bool stays = upper(readKey()) != 'N';
  if (!stays) put("No ");
  putLine();
  return stays;
}

void beep() { platform::beep(); }

void showError(std::string_view message) {
  const int column = platform::whereX();
  const int row = platform::whereY();
  platform::insertLine();
  platform::gotoXY(10, row);
  put(message);
  // Keys typed before the line appeared would take it away unseen: they are dropped, and
  // the line waits for a key typed after it (Ctrl-C among them still ends the program).
  bool ctrlC = false;
  while (platform::keyPressed()) {
    const uint8_t key = platform::readKeyByte();
    if (key == 0 && platform::keysWaiting() > 0) platform::readKeyByte(); // a scan code
    else if (key == keyCtrlC) ctrlC = true;
  }
  if (ctrlC) fatalStop("Program terminated by user");
  readKey();
  platform::gotoXY(1, row);
  platform::deleteLine();
  platform::gotoXY(column, row);
}

std::string readTextLine(std::size_t maxLength, std::string_view typed) {
  std::string line(typed.substr(0, maxLength));
  put(line);
  for (;;) {
    // Read raw: a cursor or function key (zero and a scan code) is no part of a name.
    const uint8_t key = platform::readKeyByte();
    if (key == 0) {
      if (platform::keysWaiting() > 0) platform::readKeyByte();
      continue;
    }
    if (key == keyCtrlC) fatalStop("Program terminated by user");
    if (key == keyEnter) break;
    if (key == keyBackspace) {
      if (!line.empty()) {
        line.pop_back();
        put("\b \b");
      }
    } else if (key == keyEscape) {
      for (std::size_t i = 0; i < line.size(); ++i) put("\b \b");
      line.clear();
    } else if (key >= 32 && key != 127 && line.size() < maxLength) {
      line += static_cast<char>(key);
      put(std::string(1, static_cast<char>(key)));
    }
  }
  putLine();
  return line;
}

void drawFinalMessage(std::string_view message) {
  platform::setWindow(1, 1, platform::screenColumns, platform::screenRows);
  platform::setTextColour(platform::white);
  platform::setTextBackground(platform::black);
  platform::lowVideo();
  platform::gotoXY(1, platform::screenRows);
  // The bottom row must not scroll: the message is cut at the last column.
  platform::writeText(message.substr(0, platform::screenColumns - 1));
  platform::clearToEndOfLine();
}

void fatalStop(std::string_view message) {
  drawFinalMessage(message);
  platform::endProgram(0, message);
}

void fatalFault(std::string_view message) {
  drawFinalMessage(message);
  platform::endProgram(1, message);
}

} // namespace console
