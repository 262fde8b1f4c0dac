#include "platform/window_presenter.hpp"

#include <SDL2/SDL.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/cp437.hpp"
#include "platform/graph_fonts.hpp"
#include "platform/graphics_surface.hpp"
#include "platform/keyboard.hpp"
#include "platform/pc_palette.hpp"
#include "platform/text_screen.hpp"

namespace platform {

namespace {

// The messages between the program and its window process: a kind byte, then the kind's
// fixed payload (a reason: its length in two bytes, then its text).
enum Message : uint8_t {
  // to the window process
  openWindow = 'O',
  closeWindow = 'C',
  surfaceFrame = 'S', // the surface's colour numbers, row by row
  textFrame = 'T',    // the text screen's cells (character, attribute), then cursor column and row
  // from it
  videoReady = 'R',
  videoFailed = 'F', // + reason
  windowOpened = 'o',
  windowFailed = 'f', // + reason
  keyCode = 'K',      // + two bytes, a PC key code as pushKeyCode takes it
  keyByte = 'B',      // + one byte
  redrawWanted = 'E',
};

constexpr std::size_t surfaceBytes = static_cast<std::size_t>(surfaceWidth) * surfaceHeight;
constexpr std::size_t textBytes = static_cast<std::size_t>(screenRows) * screenColumns * 2 + 2;

// How long the program waits on its window process before it takes it for lost.
constexpr int startWaitMs = 10000, openWaitMs = 10000, sendWaitMs = 5000;

bool sendAll(int fd, const void* data, std::size_t length) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (length > 0) {
    const ssize_t n = ::send(fd, p, length, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    length -= static_cast<std::size_t>(n);
  }
  return true;
}

bool sendReason(int fd, uint8_t kind, const std::string& reason) {
  const std::size_t length = std::min<std::size_t>(reason.size(), 1000);
  const uint8_t head[3] = {kind, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length & 0xFF)};
  return sendAll(fd, head, 3) && sendAll(fd, reason.data(), length);
}

// ---------------------------------------------------------------- the window process

uint32_t argb(int colour) { return 0xFF000000u | pcPaletteRgb[colour & 0x0F]; }

constexpr int textTop = (surfaceHeight - screenRows * 16) / 2; // the 80 x 25 screen, 8 x 16 cells

struct WindowProcess {
  int channel = -1;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  uint32_t frame[surfaceHeight][surfaceWidth];
  uint8_t payload[surfaceBytes];
};

void showFrame(WindowProcess& w) {
  if (w.renderer == nullptr) return;
  SDL_UpdateTexture(w.texture, nullptr, w.frame, surfaceWidth * sizeof(uint32_t));
  SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
  SDL_RenderClear(w.renderer);
  SDL_RenderCopy(w.renderer, w.texture, nullptr, nullptr);
  SDL_RenderPresent(w.renderer);
}

// The largest whole factor by which the surface fits the usable part of the display.
int windowScale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  const int scale = std::min(usable.w / surfaceWidth, usable.h / surfaceHeight);
  return scale < 1 ? 1 : scale;
}

void destroyWindow(WindowProcess& w) {
  if (w.texture != nullptr) SDL_DestroyTexture(w.texture);
  if (w.renderer != nullptr) SDL_DestroyRenderer(w.renderer);
  if (w.window != nullptr) {
    SDL_StopTextInput();
    SDL_DestroyWindow(w.window);
  }
  w.texture = nullptr;
  w.renderer = nullptr;
  w.window = nullptr;
  SDL_PumpEvents(); // lets the window system take the window away now
}

bool createWindow(WindowProcess& w, std::string& reason) {
  if (w.window != nullptr) return true;
  const int scale = windowScale();
  w.window = SDL_CreateWindow("Korvanix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, surfaceWidth * scale,
                              surfaceHeight * scale, SDL_WINDOW_RESIZABLE);
  if (w.window == nullptr) {
    reason = SDL_GetError();
    return false;
  }
  w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
  if (w.renderer != nullptr) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_RenderSetLogicalSize(w.renderer, surfaceWidth, surfaceHeight);
    SDL_RenderSetIntegerScale(w.renderer, SDL_TRUE);
    w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, surfaceWidth,
                                  surfaceHeight);
  }
  if (w.renderer == nullptr || w.texture == nullptr) {
    reason = SDL_GetError();
    destroyWindow(w);
    return false;
  }
  SDL_StartTextInput();
  SDL_RaiseWindow(w.window);
  return true;
}

void drawSurface(WindowProcess& w) {
  for (int y = 0; y < surfaceHeight; ++y)
    for (int x = 0; x < surfaceWidth; ++x) w.frame[y][x] = argb(w.payload[y * surfaceWidth + x]);
  showFrame(w);
}

void drawTextScreen(WindowProcess& w) {
  const BitmapFont& font = graphFonts[screenFontId];
  for (auto& row : w.frame)
    for (uint32_t& pixel : row) pixel = argb(0);
  if (!font.loaded) return;
  const auto cellAt = [&](int r, int c) { return w.payload + (r * screenColumns + c) * 2; };
  for (int r = 0; r < screenRows; ++r)
    for (int c = 0; c < screenColumns; ++c) {
      const uint8_t ch = cellAt(r, c)[0], attr = cellAt(r, c)[1];
      const uint32_t fg = argb(attr & 0x0F), bg = argb((attr >> 4) & 0x07);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
          const bool set = y < font.height && x < font.width && font.pixel(ch, x, y);
          w.frame[textTop + r * 16 + y][c * 8 + x] = set ? fg : bg;
        }
    }
  // The cursor: a bar under the cell, as on the PC.
  const int cc = w.payload[textBytes - 2] - 1, cr = w.payload[textBytes - 1] - 1;
  if (cr >= 0 && cr < screenRows && cc >= 0 && cc < screenColumns)
    for (int y = 13; y < 15; ++y)
      for (int x = 0; x < 8; ++x) w.frame[textTop + cr * 16 + y][cc * 8 + x] = argb(cellAt(cr, cc)[1] & 0x0F);
  showFrame(w);
}

int pcCodeOfKey(const SDL_Keysym& key) {
  switch (key.sym) {
  case SDLK_ESCAPE: return 27;
  case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
  case SDLK_BACKSPACE: return 8;
  case SDLK_TAB: return 9;
  case SDLK_UP: return 200;
  case SDLK_DOWN: return 208;
  case SDLK_LEFT: return 203;
  case SDLK_RIGHT: return 205;
  case SDLK_HOME: return 199;
  case SDLK_END: return 207;
  case SDLK_PAGEUP: return 201;
  case SDLK_PAGEDOWN: return 209;
  case SDLK_INSERT: return 210;
  case SDLK_DELETE: return 211;
  case SDLK_F11: return 133;
  case SDLK_F12: return 134;
  default: break;
  }
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F10) return 187 + (key.sym - SDLK_F1);
  // Control letters do not arrive as text: Ctrl-C must still reach the program.
  if ((key.mod & KMOD_CTRL) && key.sym >= SDLK_a && key.sym <= SDLK_z) return key.sym - SDLK_a + 1;
  return 0;
}

bool sendKeyCode(int fd, int code) {
  const uint8_t message[3] = {keyCode, static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code & 0xFF)};
  return sendAll(fd, message, 3);
}

// The UTF-8 the window system gives for typed characters, as code-page-437 key bytes.
bool sendText(int fd, const char* utf8) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p != 0) {
    char32_t code = 0;
    int extra = 0;
    if (*p < 0x80) code = *p;
    else if ((*p & 0xE0) == 0xC0) code = *p & 0x1F, extra = 1;
    else if ((*p & 0xF0) == 0xE0) code = *p & 0x0F, extra = 2;
    else code = *p & 0x07, extra = 3;
    ++p;
    for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p) code = code << 6 | (*p & 0x3F);
    const uint8_t ch = code < 0x80 ? static_cast<uint8_t>(code) : unicodeToCp437(code);
    const uint8_t message[2] = {keyByte, ch};
    if (ch >= 32 && !sendAll(fd, message, 2)) return false;
  }
  return true;
}

// Passes the window's events on; false once the program is gone.
bool passEvents(WindowProcess& w) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    const uint32_t id = w.window != nullptr ? SDL_GetWindowID(w.window) : 0;
    bool sent = true;
    switch (event.type) {
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) sent = sendKeyCode(w.channel, 27);
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        const uint8_t message = redrawWanted;
        sent = sendAll(w.channel, &message, 1);
      }
      break;
    case SDL_KEYDOWN:
      if (w.window != nullptr && event.key.windowID == id) {
        const int code = pcCodeOfKey(event.key.keysym);
        if (code != 0) sent = sendKeyCode(w.channel, code);
      }
      break;
    case SDL_TEXTINPUT:
      if (w.window != nullptr && event.text.windowID == id && !(SDL_GetModState() & KMOD_CTRL))
        sent = sendText(w.channel, event.text.text);
      break;
    default: break;
    }
    if (!sent) return false;
  }
  return true;
}

bool receiveAll(int fd, void* data, std::size_t length) {
  auto* p = static_cast<uint8_t*>(data);
  while (length > 0) {
    const ssize_t n = ::recv(fd, p, length, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    length -= static_cast<std::size_t>(n);
  }
  return true;
}

// Carries out one message from the program; false once the program is gone.
bool obey(WindowProcess& w) {
  uint8_t kind = 0;
  if (!receiveAll(w.channel, &kind, 1)) return false;
  switch (kind) {
  case openWindow: {
    std::string reason;
    if (createWindow(w, reason)) {
      const uint8_t message = windowOpened;
      return sendAll(w.channel, &message, 1);
    }
    return sendReason(w.channel, windowFailed, reason);
  }
  case closeWindow: destroyWindow(w); return true;
  case surfaceFrame:
    if (!receiveAll(w.channel, w.payload, surfaceBytes)) return false;
    drawSurface(w);
    return true;
  case textFrame:
    if (!receiveAll(w.channel, w.payload, textBytes)) return false;
    drawTextScreen(w);
    return true;
  default: return false;
  }
}

[[noreturn]] void runWindowProcess(int channel) {
  // The terminal stays the program's: this process neither reads nor writes it, and the
  // window system's complaints as it ends (a display gone, a window destroyed) must not
  // be written over the program's screen.
  const int nothing = ::open("/dev/null", O_RDWR);
  if (nothing >= 0)
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(nothing, fd);
  for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH, SIGPIPE}) std::signal(sig, SIG_DFL);
  static WindowProcess w;
  w.channel = channel;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    sendReason(channel, videoFailed, SDL_GetError());
    ::_exit(0);
  }
  const uint8_t ready = videoReady;
  bool going = sendAll(channel, &ready, 1);
  while (going) {
    pollfd wait{channel, POLLIN, 0};
    const int n = ::poll(&wait, 1, 10);
    if (n > 0) going = obey(w);
    if (going) going = passEvents(w);
  }
  destroyWindow(w);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  ::_exit(0);
}

// ---------------------------------------------------------------- the program's side

pid_t windowProcess = -1;
int channel = -1;
bool windowOpen = false;
bool windowLost = false;      // the process ended while its window was open
std::string lossReason;       // why no window can be had any more
bool lossTold = false;

// What came from the window process and is not yet whole.
uint8_t inbox[4096];
std::size_t inboxLength = 0;

// The window process is gone (or does not answer): it is ended for certain and never
// asked again.
void loseWindowProcess(const std::string& reason) {
  if (channel >= 0) ::close(channel);
  channel = -1;
  if (windowProcess > 0) {
    int status = 0;
    pid_t ended = 0;
    for (int waited = 0; (ended = ::waitpid(windowProcess, &status, WNOHANG)) == 0 && waited < 500; waited += 10)
      ::usleep(10000);
    if (ended == 0) {
      ::kill(windowProcess, SIGKILL);
      ::waitpid(windowProcess, &status, 0);
    }
  }
  windowProcess = -1;
  if (windowOpen) windowLost = true;
  windowOpen = false;
  if (lossReason.empty()) lossReason = reason;
  inboxLength = 0;
}

// Takes in what the window process has sent, waiting up to timeoutMs for something.
// False when it has gone.
bool receive(int timeoutMs) {
  if (channel < 0) return false;
  pollfd wait{channel, POLLIN, 0};
  const int ready = ::poll(&wait, 1, timeoutMs);
  if (ready < 0) return errno == EINTR;
  if (ready == 0) return true;
  const ssize_t n = ::recv(channel, inbox + inboxLength, sizeof inbox - inboxLength, MSG_DONTWAIT);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (n <= 0) return false;
  inboxLength += static_cast<std::size_t>(n);
  return true;
}

struct Taken {
  bool redraw = false;
  int answer = 0; // an answer to a question: videoReady, videoFailed, windowOpened, windowFailed
  std::string reason;
};

// Acts on the whole messages in the inbox: keys join the key buffer.
void takeMessages(Taken& taken) {
  std::size_t at = 0;
  while (at < inboxLength) {
    const uint8_t kind = inbox[at];
    const std::size_t left = inboxLength - at;
    std::size_t size = 1;
    if (kind == keyCode) size = 3;
    else if (kind == keyByte) size = 2;
    else if (kind == videoFailed || kind == windowFailed)
      size = left < 3 ? 3 : 3 + (static_cast<std::size_t>(inbox[at + 1]) << 8 | inbox[at + 2]);
    if (size > sizeof inbox) { // no such message: the process is not ours to trust
      inboxLength = 0;
      return;
    }
    if (left < size) break;
    const uint8_t* m = inbox + at;
    switch (kind) {
    case keyCode: pushKeyCode(m[1] << 8 | m[2]); break;
    case keyByte: pushKeyByte(m[1]); break;
    case redrawWanted: taken.redraw = true; break;
    case videoFailed:
    case windowFailed: taken.reason.assign(reinterpret_cast<const char*>(m + 3), size - 3); [[fallthrough]];
    default: taken.answer = kind; break;
    }
    at += size;
  }
  std::memmove(inbox, inbox + at, inboxLength - at);
  inboxLength -= at;
}

// Waits up to timeoutMs for the answer to a question; keys that come meanwhile are kept.
Taken awaitAnswer(int timeoutMs) {
  Taken taken;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (taken.answer == 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !receive(static_cast<int>(left.count()))) break;
    takeMessages(taken);
  }
  return taken;
}

constexpr char windowGone[] = "it was destroyed, or its display went away";

bool sendToWindow(const void* data, std::size_t length) {
  if (channel >= 0 && sendAll(channel, data, length)) return true;
  loseWindowProcess(windowGone);
  return false;
}

} // namespace

bool windowSystemReady(std::string& reason) {
  if (channel >= 0) return true;
  if (!lossReason.empty()) {
    reason = lossReason;
    return false;
  }
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    reason = std::string("no channel to a window: ") + std::strerror(errno);
    return false;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    reason = std::string("no process for a window: ") + std::strerror(errno);
    ::close(ends[0]);
    ::close(ends[1]);
    return false;
  }
  if (pid == 0) {
    ::close(ends[0]);
    runWindowProcess(ends[1]);
  }
  ::close(ends[1]);
  windowProcess = pid;
  channel = ends[0];
  // A window process that stops answering must not hold the program up for ever.
  timeval limit{sendWaitMs / 1000, 0};
  ::setsockopt(channel, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  const Taken answer = awaitAnswer(startWaitMs);
  if (answer.answer == videoReady) return true;
  reason = answer.answer == videoFailed ? answer.reason : "the window process did not start";
  loseWindowProcess(reason);
  lossReason.clear(); // a window system that never started is no loss: it may be asked again
  return false;
}

bool openChartWindow(std::string& reason) {
  if (windowOpen) return true;
  if (!windowSystemReady(reason)) return false;
  const uint8_t message = openWindow;
  if (!sendToWindow(&message, 1)) {
    reason = lossReason;
    return false;
  }
  const Taken answer = awaitAnswer(openWaitMs);
  if (answer.answer == windowOpened) {
    windowOpen = true;
    return true;
  }
  if (answer.answer == windowFailed) {
    reason = answer.reason;
    return false;
  }
  loseWindowProcess("the window process did not answer");
  reason = lossReason;
  return false;
}

void closeChartWindow() {
  if (!windowOpen) return;
  windowOpen = false;
  const uint8_t message = closeWindow;
  sendToWindow(&message, 1);
}

bool chartWindowIsOpen() { return windowOpen; }

void drawSurfaceInWindow(const GraphSurface& surface) {
  const uint8_t message = surfaceFrame;
  if (sendToWindow(&message, 1)) sendToWindow(surface.pixels, surfaceBytes);
}

void drawTextScreenInWindow(const TextScreen& screen) {
  static uint8_t message[1 + textBytes];
  message[0] = textFrame;
  uint8_t* p = message + 1;
  for (const auto& row : screen.cells)
    for (const Cell& cell : row) {
      *p++ = cell.ch;
      *p++ = cell.attr;
    }
  *p++ = static_cast<uint8_t>(screen.column);
  *p = static_cast<uint8_t>(screen.row);
  sendToWindow(message, sizeof message);
}

bool handleWindowEvents() {
  if (channel < 0) return false;
  Taken taken;
  if (!receive(0)) loseWindowProcess(windowGone);
  takeMessages(taken);
  return taken.redraw;
}

bool takeWindowLoss(std::string& reason) {
  if (!windowLost || lossTold) return false;
  lossTold = true;
  reason = lossReason;
  return true;
}

void shutDownWindowSystem() {
  // The window process ends as its channel closes, and its window with it.
  if (channel >= 0) ::close(channel);
  channel = -1;
  windowOpen = false;
}

} // namespace platform
