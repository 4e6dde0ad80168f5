// A bitmap picture read from a file, for markers the host draws itself. Only a
// regular file on a local path is read, and only a small one: a marker is a few
// dozen pixels, so a large file or picture is refused before it is decoded.
#pragma once

#include <QImage>
#include <string>

namespace plotvane {

class FileBitmap {
public:
  static constexpr long long kMaxFileBytes = 4 * 1024 * 1024;
  static constexpr int kMaxSide = 1024;

  // On success the picture held before is replaced and the result is true; on
  // failure nothing changes and the result is false.
  bool LoadFromFile(const std::string& path);

  bool HasBitmap() const { return !m_image.isNull(); }
  const QImage& Image() const { return m_image; }

private:
  QImage m_image;
};

}  // namespace plotvane
