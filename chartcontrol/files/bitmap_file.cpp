/*
 * Builds a 24-bit bitmap in memory and saves it as a separate step. EncodeBitmap24 writes the
 * headers through the little-endian helpers, then appends the pixel rows; WriteBitmapFile hands
 * the finished bytes to SaveFileBytes.
 */
#include "chartcontrol/files/bitmap_file.h"

#include <cstdint>

#include "chartcontrol/files/file_saving.h"

namespace plotvane {

namespace {

constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40;

// Lowest byte first whatever the host's byte order: 0x4D42 goes out as 0x42, 0x4D.
void put16(std::string& out, std::uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void put32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

}  // namespace

// Rounds the row's bits up to whole 32-bit words: width 3 gives 72 bits, 103 / 32 = 3 words, 12
// bytes.
int BitmapRowStride(int width) { return (24 * width + 31) / 32 * 4; }

std::string EncodeBitmap24(const platform::canvas::Surface& surface) {
  if (surface.isNull()) return {};
  const int width = surface.width();
  const int height = surface.height();
  const int stride = BitmapRowStride(width);
  const auto imageBytes = static_cast<std::uint32_t>(stride) * static_cast<std::uint32_t>(height);
  constexpr std::uint32_t offBits = kFileHeaderBytes + kInfoHeaderBytes;

  std::string out;
  out.reserve(offBits + imageBytes);
  put16(out, 0x4D42);  // "BM"
  put32(out, offBits + imageBytes);
  put16(out, 0);
  put16(out, 0);
  put32(out, offBits);
  put32(out, kInfoHeaderBytes);
  put32(out, static_cast<std::uint32_t>(width));
  put32(out, static_cast<std::uint32_t>(height));  // positive: bottom row first
  put16(out, 1);                                   // planes
  put16(out, 24);                                  // bits per pixel
  put32(out, 0);                                   // no compression
  put32(out, imageBytes);
  put32(out, 0);  // pixels per metre, x
  put32(out, 0);  // pixels per metre, y
  put32(out, 0);  // colours used
  put32(out, 0);  // colours important

  // Between 0 and 3 bytes: at width 3, 12 - 9 = 3.
  const int padding = stride - 3 * width;
  // The last surface row goes first to match the positive height; the other order would show the
  // picture upside down.
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const platform::canvas::Color bgr = surface.pixel(x, y);  // 0x00BBGGRR
      out.push_back(static_cast<char>((bgr >> 16) & 0xFF));     // blue
      out.push_back(static_cast<char>((bgr >> 8) & 0xFF));      // green
      out.push_back(static_cast<char>(bgr & 0xFF));             // red
    }
    out.append(static_cast<std::size_t>(padding), '\0');
  }
  return out;
}

std::optional<std::string> WriteBitmapFile(const std::string& fileName, const std::string& bytes) {
  // Without this check an empty result could replace an existing picture with an empty file.
  if (bytes.empty()) return "no picture";
  return SaveFileBytes(fileName, bytes);
}

}  // namespace plotvane
