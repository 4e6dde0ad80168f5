// Chart pictures as Windows bitmap files: 24 bits per pixel, rows bottom-up and
// padded to 4 bytes, behind the 14-byte file header and the 40-byte info header.
#pragma once

#include <optional>
#include <string>

#include "platform/canvas/surface.h"

namespace plotvane {

// The row length in bytes of a 24-bit bitmap `width` pixels wide.
int BitmapRowStride(int width);

// The whole file's bytes for the surface; empty for an empty surface.
std::string EncodeBitmap24(const platform::canvas::Surface& surface);

// Saves the bytes as the file (SaveFileBytes): nothing when they are saved,
// otherwise the reason, with the old file untouched and no temporary file left.
std::optional<std::string> WriteBitmapFile(const std::string& fileName, const std::string& bytes);

}  // namespace plotvane
