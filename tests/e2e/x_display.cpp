#include "e2e/x_display.hpp"

#include <X11/Xlib.h>
#include <png.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "e2e/terminal_session.hpp"

namespace e2e {

bool readPng(const std::string& path, RgbPicture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb.assign(PNG_IMAGE_SIZE(image), 0);
  return png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
}

namespace {
// One X server of these tests at a time, across the test processes ctest runs side by
// side: a server that starts while another is ending can take the display number whose
// socket the other still holds ("server already running"), and clients then hang.
constexpr std::chrono::seconds displayLockDeadline{240};

int takeDisplayLock() {
  const int fd = ::open((std::filesystem::temp_directory_path() / "korvanix-e2e-xdisplay.lock").c_str(),
                        O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  const auto end = std::chrono::steady_clock::now() + displayLockDeadline;
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (std::chrono::steady_clock::now() > end) {
      ::close(fd);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return fd;
}
} // namespace

XDisplay::XDisplay() {
  displayLock_ = takeDisplayLock();
  if (displayLock_ < 0) {
    ADD_FAILURE() << "another test's X server held the display lock for "
                  << std::chrono::duration_cast<std::chrono::seconds>(displayLockDeadline).count() << " s";
    return;
  }
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return;
  server_ = ::fork();
  if (server_ == 0) {
    ::close(pipeEnds[0]);
    const std::string fd = std::to_string(pipeEnds[1]);
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  if (server_ < 0) {
    ::close(pipeEnds[0]);
    return;
  }
  watchProcess(server_);
  // The server writes its display number once it accepts clients; one that never does
  // is given up.
  std::string number;
  const auto end = std::chrono::steady_clock::now() + serverStartDeadline;
  char c = 0;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    pollfd ready{pipeEnds[0], POLLIN, 0};
    if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
    if (::read(pipeEnds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  ::close(pipeEnds[0]);
  if (c == '\n' && !number.empty()) {
    name_ = ":" + number;
    return;
  }
  ADD_FAILURE() << "Xvfb did not start within "
                << std::chrono::duration_cast<std::chrono::seconds>(serverStartDeadline).count() << " s";
  stopProcess(server_);
  server_ = 0;
}

XDisplay::~XDisplay() {
  stopProcess(server_);
  if (displayLock_ >= 0) ::close(displayLock_); // the lock goes with it
}

namespace {
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }
} // namespace

std::string XDisplay::waitForWindow(const std::string& text, std::chrono::milliseconds deadline, bool byClass) const {
  const auto end = std::chrono::steady_clock::now() + deadline;
  do {
    const CommandResult found =
        runCommand({"env", "DISPLAY=" + name_, "xdotool", "search", "--onlyvisible", byClass ? "--class" : "--name", text});
    if (found.status == 0 && !found.output.empty()) return firstLine(found.output);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < end);
  return {};
}

bool XDisplay::windowGone(const std::string& window, std::chrono::milliseconds deadline) const {
  const auto end = std::chrono::steady_clock::now() + deadline;
  do {
    const CommandResult shown = runCommand({"env", "DISPLAY=" + name_, "xdotool", "getwindowname", window});
    if (shown.status != 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

void XDisplay::keys(const std::string& window, const std::vector<std::string>& names) const {
  std::vector<std::string> command = {"env", "DISPLAY=" + name_, "xdotool", "windowfocus", "--sync", window, "key", "--delay", "60"};
  command.insert(command.end(), names.begin(), names.end());
  runCommand(command);
}

void XDisplay::type(const std::string& window, const std::string& text) const {
  // As key names, which every keyboard map of a fresh server knows.
  std::vector<std::string> names;
  for (char c : text) {
    switch (c) {
    case '\r': names.push_back("Return"); break;
    case ' ': names.push_back("space"); break;
    case '.': names.push_back("period"); break;
    case '/': names.push_back("slash"); break;
    case '?': names.push_back("question"); break;
    case ':': names.push_back("colon"); break;
    case '-': names.push_back("minus"); break;
    default: names.push_back(std::string(1, c)); break;
    }
  }
  keys(window, names);
}

void XDisplay::closeWindow(const std::string& window) const {
  Display* display = XOpenDisplay(name_.c_str());
  if (display == nullptr) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = static_cast<Window>(std::stoul(window));
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  XCloseDisplay(display);
}

void XDisplay::destroyWindow(const std::string& window) const {
  Display* display = XOpenDisplay(name_.c_str());
  if (display == nullptr) return;
  XDestroyWindow(display, static_cast<Window>(std::stoul(window)));
  XSync(display, False);
  XCloseDisplay(display);
}

void XDisplay::killServer() {
  if (server_ <= 0) return;
  ::kill(server_, SIGKILL);
  int status = 0;
  ::waitpid(server_, &status, 0);
  server_ = 0;
}

bool XDisplay::capture(const std::string& window, RgbPicture& picture) const {
  char pattern[] = "/tmp/korvanix-capture-XXXXXX.png";
  const int fd = ::mkstemps(pattern, 4);
  if (fd < 0) return false;
  ::close(fd);
  const CommandResult taken = runCommand({"env", "DISPLAY=" + name_, "import", "-window", window, pattern});
  const bool read = taken.status == 0 && readPng(pattern, picture);
  if (std::getenv("KORVANIX_KEEP_CAPTURES") == nullptr) std::filesystem::remove(pattern);
  else std::fprintf(stderr, "capture kept: %s\n", pattern);
  return read;
}

} // namespace e2e
