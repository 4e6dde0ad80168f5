// A bitmap picture read from a file, for markers the host draws itself. Only a
// regular file on a local path is read, and only a small one: a marker is a few
// dozen pixels (the largest built-in one 16), so a large file or a picture over
// 256 x 256 is refused before it is decoded.
#pragma once

#include <QImage>
#include <string>

namespace plotvane {

class FileBitmap {
public:
  // Room for the largest picture at 32 bits a pixel, its headers and a palette.
  static constexpr long long kMaxFileBytes = 1024 * 1024;
  static constexpr int kMaxSide = 256;

  // On success the picture held before is replaced and the result is true; on
  // failure nothing changes and the result is false.
  bool LoadFromFile(const std::string& path);

  bool HasBitmap() const { return !m_image.isNull(); }
  // The last load was refused because the picture is larger than kMaxSide.
  bool TooLarge() const { return m_tooLarge; }
  const QImage& Image() const { return m_image; }

private:
  QImage m_image;
  bool m_tooLarge = false;
};

}  // namespace plotvane
