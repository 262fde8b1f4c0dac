/*
 * Saves the chart surface as a 4-bit palette PNG through libpng. writePng packs two pixels per
 * byte and writes the 16-colour palette. writeAndClose adds the flush and close, so an error there
 * is reported too. writeSurfacePng opens the file by path, and saveChartPicture by the first free
 * numbered name. Both delete a partly written file when writing fails.
 */
#include "platform/chart_picture.hpp"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/graphics_surface.hpp"
#include "platform/pc_palette.hpp"

namespace platform {

namespace {

constexpr int pictureNumberLimit = 100000;

// libpng reports its faults through longjmp; nothing with a destructor lives across it.
bool writePng(std::FILE* file, const GraphSurface& surface, std::string& error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) {
    error = "no memory for the picture";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // Static, so the packed image is kept off the stack.
  static png_byte rows[surfaceHeight][surfaceWidth / 2];
  // setjmp returns nonzero when libpng later jumps back here on an error, so this one branch both
  // handles a missing info struct and frees what was created.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "the picture could not be written";
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, surfaceWidth, surfaceHeight, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    // Each palette entry is 0xRRGGBB; the shift and byte cast pick one channel, so 0xAA5500 gives
    // 0xAA, 0x55 and 0x00.
    palette[i].red = static_cast<png_byte>(pcPaletteRgb[i] >> 16);
    palette[i].green = static_cast<png_byte>(pcPaletteRgb[i] >> 8);
    palette[i].blue = static_cast<png_byte>(pcPaletteRgb[i]);
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  png_bytep rowPointers[surfaceHeight];
  for (int y = 0; y < surfaceHeight; ++y) {
    // Two 4-bit indices go in each byte, the left pixel in the high nibble: pixels 3 and 12 give
    // 0x3C.
    for (int x = 0; x < surfaceWidth; x += 2)
      rows[y][x / 2] = static_cast<png_byte>((surface.pixels[y][x] & 0x0F) << 4 | (surface.pixels[y][x + 1] & 0x0F));
    rowPointers[y] = rows[y];
  }
  png_write_image(png, rowPointers);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool writeAndClose(std::FILE* file, const GraphSurface& surface, std::string& error) {
  const bool written = writePng(file, surface, error);
  const bool flushed = std::fflush(file) == 0;
  // errno is kept before fclose can overwrite it; a flush error is reported ahead of a close
  // error.
  const int flushError = errno;
  const bool closed = std::fclose(file) == 0;
  // When writePng itself failed, its own message stays.
  if (written && (!flushed || !closed)) {
    error = std::strerror(flushed ? errno : flushError);
    return false;
  }
  return written;
}

} // namespace

bool writeSurfacePng(const GraphSurface& surface, const std::string& path, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  if (writeAndClose(file, surface, error)) return true;
  // A failed write leaves no partial picture behind.
  std::remove(path.c_str());
  return false;
}

bool saveChartPicture(const GraphSurface& surface, std::string& fileName, std::string& error) {
  for (int n = 1; n < pictureNumberLimit; ++n) {
    const std::string name = "korvanix-chart-" + std::to_string(n) + ".png";
    // Created only if new: an existing picture is never written over.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      // A taken number moves on to the next; any other open error ends the search.
      if (errno == EEXIST) continue;
      error = std::strerror(errno);
      return false;
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
      error = std::strerror(errno);
      ::close(fd);
      ::unlink(name.c_str());
      return false;
    }
    if (!writeAndClose(file, surface, error)) {
      ::unlink(name.c_str());
      return false;
    }
    fileName = name;
    return true;
  }
  error = "no free picture number";
  return false;
}

} // namespace platform
