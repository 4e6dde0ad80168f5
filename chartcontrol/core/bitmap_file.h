// Chart pictures as Windows bitmap files: 24 bits per pixel, rows bottom-up and
// padded to 4 bytes, behind the 14-byte file header and the 40-byte info header.
#pragma once

#include <string>

#include "platform/canvas/surface.h"

namespace plotvane {

// The row length in bytes of a 24-bit bitmap `width` pixels wide.
int BitmapRowStride(int width);

// The whole file's bytes for the surface; empty for an empty surface.
std::string EncodeBitmap24(const platform::canvas::Surface& surface);

// Writes the bytes to the file through a temporary file in the same folder that
// is renamed over the target. Checks first that the name is not empty, the folder
// exists and the target is neither a folder nor read-only; false, with the old
// file untouched and no temporary file left, when anything fails.
bool WriteBitmapFile(const std::string& fileName, const std::string& bytes);

}  // namespace plotvane
