#include "platform/terminal.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <pthread.h>
#include <string_view>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/cp437.hpp"
#include "platform/keyboard.hpp"
#include "platform/pc_palette.hpp"
#include "platform/text_screen.hpp"

namespace platform {

namespace {

bool isOpen = false;
bool trueColour = false;
bool bellWanted = false;
bool tooSmall = false;
termios savedModes{};
termios rawModes{};
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t continued = 0; // back from a stop: modes set again, all to redraw
volatile sig_atomic_t continuations = 0; // SIGCONTs taken: tells a stop that happened

ScreenPresenter substitutePresenter = nullptr;

Cell shown[screenRows][screenColumns];
bool shownValid = false;

// Leaves the alternate screen with the cursor visible and the colours reset.
// A signal can come in the middle of a long write (a chart picture): CAN first ends any
// escape sequence or sixel string left open, so the rest is not swallowed by it.
constexpr char restoreSequence[] = "\x18\x1b[0m\x1b[?25h\x1b[?1049l";

void writeAll(const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

void writeAll(std::string_view text) { writeAll(text.data(), text.size()); }

// Async-signal-safe: only write() and tcsetattr().
void restoreNow() {
  if (!isOpen) return;
  isOpen = false;
  writeAll(restoreSequence, sizeof restoreSequence - 1);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedModes);
}

void onFatalSignal(int sig) {
  restoreNow();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void onResize(int) { resized = 1; }

// Raw mode and the alternate screen again, and the whole screen redrawn at the next
// chance (the wait for keys wakes up: no SA_RESTART).
void takeTerminalBack() {
  if (!isOpen) return;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &rawModes);
  constexpr char enter[] = "\x1b[?1049h";
  writeAll(enter, sizeof enter - 1);
  continued = 1;
}

// A stop (kill -TSTP, a job-control stop): the shell gets its terminal back as it was,
// then the process stops for real. A process group with no shell to continue it (one
// started straight in a terminal window) is not stopped by the system: the signal is
// dropped, and the program takes its terminal back at once instead of going on in the
// shell's modes.
void onStop(int sig) {
  const int savedErrno = errno;
  if (isOpen) {
    writeAll(restoreSequence, sizeof restoreSequence - 1);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedModes);
  }
  std::signal(sig, SIG_DFL);
  sigset_t stopSet;
  sigemptyset(&stopSet);
  sigaddset(&stopSet, sig);
  const sig_atomic_t before = continuations;
  sigprocmask(SIG_UNBLOCK, &stopSet, nullptr);
  std::raise(sig); // stops here until SIGCONT
  if (continuations == before) takeTerminalBack();
  struct sigaction again{};
  sigemptyset(&again.sa_mask);
  again.sa_handler = onStop;
  sigaction(sig, &again, nullptr);
  errno = savedErrno;
}

void onContinue(int) {
  const int savedErrno = errno;
  continuations = continuations + 1;
  takeTerminalBack();
  errno = savedErrno;
}

// Every signal whose default action ends the process restores the terminal first. A
// broken pipe (the print spooler gone) is an error of that write, not an end.
void installHandlers() {
  struct sigaction action{};
  sigemptyset(&action.sa_mask);
  action.sa_handler = onFatalSignal;
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGUSR1, SIGUSR2,
                  SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGSYS, SIGTRAP, SIGIO, SIGPWR, SIGSTKFLT})
    sigaction(sig, &action, nullptr);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaction(sig, &action, nullptr);
  action.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &action, nullptr);
  action.sa_handler = onResize; // no SA_RESTART: the wait for keys wakes up to redraw
  sigaction(SIGWINCH, &action, nullptr);
  action.sa_handler = onStop;
  sigaction(SIGTSTP, &action, nullptr);
  action.sa_handler = onContinue;
  sigaction(SIGCONT, &action, nullptr);
}

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) to ANSI order.
constexpr int ansiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void appendNumber(std::string& out, unsigned value) {
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (n > 0) out += digits[--n];
}

void appendRgb(std::string& out, unsigned rgb) {
  appendNumber(out, (rgb >> 16) & 0xFF);
  out += ';';
  appendNumber(out, (rgb >> 8) & 0xFF);
  out += ';';
  appendNumber(out, rgb & 0xFF);
}

// Foreground and background, each one of the 16 colours; a background of 8..15 is a
// bright one (the text screen's attributes never ask for it).
void appendColours(std::string& out, int fg, int bg) {
  if (trueColour) {
    out += ";38;2;";
    appendRgb(out, pcPaletteRgb[fg]);
    out += ";48;2;";
    appendRgb(out, pcPaletteRgb[bg]);
  } else {
    out += ';';
    appendNumber(out, static_cast<unsigned>(fg < 8 ? 30 + ansiOfPc[fg] : 90 + ansiOfPc[fg - 8]));
    out += ';';
    appendNumber(out, static_cast<unsigned>(bg < 8 ? 40 + ansiOfPc[bg] : 100 + ansiOfPc[bg - 8]));
  }
}

void appendAttribute(std::string& out, uint8_t attr) {
  out += "\x1b[0";
  if (attr & blinkBit) out += ";5";
  appendColours(out, attr & 0x0F, (attr >> 4) & 0x07);
  out += 'm';
}

void appendCursorMove(std::string& out, int column, int row) {
  out += "\x1b[";
  appendNumber(out, static_cast<unsigned>(row));
  out += ';';
  appendNumber(out, static_cast<unsigned>(column));
  out += 'H';
}

bool querySize(int& columns, int& rows) {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) {
    columns = screenColumns;
    rows = screenRows;
    return false;
  }
  columns = size.ws_col;
  rows = size.ws_row;
  return true;
}

void showTooSmallNotice(int columns, int rows) {
  std::string out = "\x1b[0m\x1b[2J\x1b[H";
  out += "Korvanix needs a terminal of at least 80 columns by 25 rows.\r\n";
  out += "This one is ";
  appendNumber(out, static_cast<unsigned>(columns));
  out += " by ";
  appendNumber(out, static_cast<unsigned>(rows));
  out += ": please enlarge it.";
  writeAll(out);
}

void checkSize() {
  int columns = 0, rows = 0;
  querySize(columns, rows);
  const bool small = columns < screenColumns || rows < screenRows;
  if (small) showTooSmallNotice(columns, rows);
  if (small || tooSmall) shownValid = false;
  tooSmall = small;
}

} // namespace

bool openTerminal(std::string& error) {
  if (isOpen) return true;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "Korvanix is an interactive program: run it in a terminal.";
    return false;
  }
  if (tcgetattr(STDIN_FILENO, &savedModes) != 0) {
    error = std::string("Cannot read the terminal's modes: ") + std::strerror(errno);
    return false;
  }
  termios raw = savedModes;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN); // Ctrl-C is a key
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  rawModes = raw;
  if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) {
    error = std::string("Cannot set the terminal's modes: ") + std::strerror(errno);
    return false;
  }
  const char* colourTerm = std::getenv("COLORTERM");
  trueColour = colourTerm && (std::strcmp(colourTerm, "truecolor") == 0 || std::strcmp(colourTerm, "24bit") == 0);
  isOpen = true;
  installHandlers();
  std::atexit(closeTerminal);
  writeAll("\x1b[?1049h\x1b[H\x1b[2J");
  shownValid = false;
  checkSize();
  return true;
}

bool startInTerminal() {
  std::string error;
  if (!openTerminal(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  useTerminalKeys();
  resetTextScreen();
  return true;
}

void closeTerminal() { restoreNow(); }

bool terminalIsOpen() { return isOpen; }

bool terminalTooSmall() { return tooSmall; }

void ringBell() { bellWanted = true; }

void setScreenPresenter(ScreenPresenter presenter) { substitutePresenter = presenter; }

bool catchUpWithTerminal() {
  if (!isOpen || !(resized || continued)) return false;
  if (continued) shownValid = false;
  resized = 0;
  continued = 0;
  checkSize();
  return true;
}

void presentScreen() {
  if (!isOpen) {
    if (substitutePresenter != nullptr) substitutePresenter();
    return;
  }
  catchUpWithTerminal();
  if (tooSmall) return;
  const TextScreen& screen = textScreen();
  std::string out;
  out += "\x1b[?25l";
  if (!shownValid) out += "\x1b[0m\x1b[2J";
  int lastAttr = -1;
  int nextColumn = -1, nextRow = -1;
  for (int r = 0; r < screenRows; ++r) {
    for (int c = 0; c < screenColumns; ++c) {
      const Cell& cell = screen.cells[r][c];
      if (shownValid && cell.ch == shown[r][c].ch && cell.attr == shown[r][c].attr) continue;
      if (c != nextColumn || r != nextRow) appendCursorMove(out, c + 1, r + 1);
      if (cell.attr != lastAttr) {
        appendAttribute(out, cell.attr);
        lastAttr = cell.attr;
      }
      appendUtf8(out, cp437ToUnicode(cell.ch));
      shown[r][c] = cell;
      nextColumn = c + 1;
      nextRow = r;
    }
  }
  shownValid = true;
  appendCursorMove(out, screen.column, screen.row);
  out += "\x1b[?25h";
  if (bellWanted) {
    out += '\a';
    bellWanted = false;
  }
  writeAll(out);
}

void writeToTerminal(std::string_view bytes) {
  if (isOpen) writeAll(bytes);
}

void invalidateTerminalScreen() { shownValid = false; }

std::string textAt(int column, int row, int foreground, int background, std::string_view utf8) {
  std::string out;
  appendCursorMove(out, column, row);
  out += "\x1b[0";
  appendColours(out, foreground & 0x0F, background & 0x0F);
  out += 'm';
  out += utf8;
  return out;
}

void terminalSize(int& columns, int& rows) { querySize(columns, rows); }

bool terminalPixelSize(int& width, int& height) {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_xpixel == 0 || size.ws_ypixel == 0) return false;
  width = size.ws_xpixel;
  height = size.ws_ypixel;
  return true;
}

int readTerminalBytes(uint8_t* buffer, int capacity, int timeoutMs) {
  if (!isOpen) return -1;
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  // A resize or a continue that came while the screen was being drawn has already rung:
  // waiting now would leave it unseen until the next key. The check and the wait are one
  // step with those signals held back, and a pending one makes the wait none.
  sigset_t wakers, held;
  sigemptyset(&wakers);
  sigaddset(&wakers, SIGWINCH);
  sigaddset(&wakers, SIGCONT);
  pthread_sigmask(SIG_BLOCK, &wakers, &held);
  const int waitMs = resized || continued ? 0 : timeoutMs;
  timespec wait{waitMs / 1000, static_cast<long>(waitMs % 1000) * 1000000L};
  const int ready = ppoll(&fd, 1, waitMs < 0 ? nullptr : &wait, &held);
  const int pollErrno = errno;
  pthread_sigmask(SIG_SETMASK, &held, nullptr);
  errno = pollErrno;
  if (ready < 0) {
    // A resize or a continue: the caller presents what is shown now (the text screen or
    // a chart) before it waits again.
    return errno == EINTR ? 0 : -1;
  }
  if (ready == 0) return 0;
  if (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) {
    if (!(fd.revents & POLLIN)) return -1;
  }
  const ssize_t n = ::read(STDIN_FILENO, buffer, static_cast<std::size_t>(capacity));
  if (n < 0) return errno == EINTR || errno == EAGAIN ? 0 : -1;
  if (n == 0) return -1;
  return static_cast<int>(n);
}

} // namespace platform
