#include "platform/window_presenter.hpp"

#include <SDL2/SDL.h>

#include <cstring>

#include "platform/cp437.hpp"
#include "platform/graph_fonts.hpp"
#include "platform/graphics_surface.hpp"
#include "platform/keyboard.hpp"
#include "platform/pc_palette.hpp"
#include "platform/text_screen.hpp"

namespace platform {

namespace {

bool videoReady = false;
SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
uint32_t frame[surfaceHeight][surfaceWidth];

constexpr int textTop = (surfaceHeight - screenRows * 16) / 2; // the 80 x 25 screen, 8 x 16 cells

uint32_t argb(int colour) { return 0xFF000000u | pcPaletteRgb[colour & 0x0F]; }

void showFrame() {
  if (renderer == nullptr) return;
  SDL_UpdateTexture(texture, nullptr, frame, surfaceWidth * sizeof(uint32_t));
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
}

// The largest whole factor by which the surface fits the usable part of the display.
int windowScale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  const int scale = std::min(usable.w / surfaceWidth, usable.h / surfaceHeight);
  return scale < 1 ? 1 : scale;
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

void pushText(const char* utf8) {
  // Decode the UTF-8 the window system gives for typed characters.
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
    if (ch >= 32) pushKeyByte(ch);
  }
}

} // namespace

bool windowSystemReady(std::string& reason) {
  if (videoReady) return true;
  // The program keeps its own signal handlers: they restore the terminal.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    reason = SDL_GetError();
    return false;
  }
  videoReady = true;
  return true;
}

bool openChartWindow(std::string& reason) {
  if (window != nullptr) return true;
  if (!windowSystemReady(reason)) return false;
  const int scale = windowScale();
  window = SDL_CreateWindow("Korvanix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, surfaceWidth * scale,
                            surfaceHeight * scale, SDL_WINDOW_RESIZABLE);
  if (window == nullptr) {
    reason = SDL_GetError();
    return false;
  }
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer != nullptr) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_RenderSetLogicalSize(renderer, surfaceWidth, surfaceHeight);
    SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, surfaceWidth,
                                surfaceHeight);
  }
  if (renderer == nullptr || texture == nullptr) {
    reason = SDL_GetError();
    closeChartWindow();
    return false;
  }
  SDL_StartTextInput();
  SDL_RaiseWindow(window);
  return true;
}

void closeChartWindow() {
  if (texture != nullptr) SDL_DestroyTexture(texture);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (window != nullptr) {
    SDL_StopTextInput();
    SDL_DestroyWindow(window);
  }
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
  if (videoReady) SDL_PumpEvents(); // lets the window system take the window away now
}

bool chartWindowIsOpen() { return window != nullptr; }

void drawSurfaceInWindow(const GraphSurface& surface) {
  for (int y = 0; y < surfaceHeight; ++y)
    for (int x = 0; x < surfaceWidth; ++x) frame[y][x] = argb(surface.pixels[y][x]);
  showFrame();
}

void drawTextScreenInWindow(const TextScreen& screen) {
  const BitmapFont& font = graphFonts[screenFontId];
  for (auto& row : frame)
    for (uint32_t& pixel : row) pixel = argb(0);
  if (!font.loaded) return;
  for (int r = 0; r < screenRows; ++r)
    for (int c = 0; c < screenColumns; ++c) {
      const Cell& cell = screen.cells[r][c];
      const uint32_t fg = argb(cell.attr & 0x0F), bg = argb((cell.attr >> 4) & 0x07);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
          const bool set = y < font.height && x < font.width && font.pixel(cell.ch, x, y);
          frame[textTop + r * 16 + y][c * 8 + x] = set ? fg : bg;
        }
    }
  // The cursor: a bar under the cell, as on the PC.
  const int cr = screen.row - 1, cc = screen.column - 1;
  if (cr >= 0 && cr < screenRows && cc >= 0 && cc < screenColumns)
    for (int y = 13; y < 15; ++y)
      for (int x = 0; x < 8; ++x) frame[textTop + cr * 16 + y][cc * 8 + x] = argb(screen.cells[cr][cc].attr & 0x0F);
  showFrame();
}

bool handleWindowEvents() {
  if (!videoReady) return false;
  bool redraw = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) pushKeyByte(27);
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        redraw = true;
      break;
    case SDL_KEYDOWN:
      if (window != nullptr && event.key.windowID == SDL_GetWindowID(window)) {
        const int code = pcCodeOfKey(event.key.keysym);
        if (code != 0) pushKeyCode(code);
      }
      break;
    case SDL_TEXTINPUT:
      if (window != nullptr && event.text.windowID == SDL_GetWindowID(window) && !(SDL_GetModState() & KMOD_CTRL))
        pushText(event.text.text);
      break;
    default: break;
    }
  }
  return redraw;
}

void shutDownWindowSystem() {
  closeChartWindow();
  if (videoReady) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoReady = false;
}

} // namespace platform
