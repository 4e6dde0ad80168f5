/*
 * Loads a bitmap file as a 32-bit image, testing the path text first, then the file's kind and
 * size, then the picture's dimensions, and decoding the pixels last. Each failed test returns
 * before m_image is assigned, so an earlier picture survives. m_tooLarge is reset on entry and
 * describes the latest call only.
 */
#include "chartcontrol/objects/file_bitmap.h"

#include <QFileInfo>
#include <QImageReader>
#include <QString>
#include <filesystem>
#include <system_error>

namespace plotvane {

namespace {

// Network shares and URLs are not local paths.
bool isLocalPath(const std::string& path) {
  if (path.rfind("\\\\", 0) == 0 || path.rfind("//", 0) == 0) return false;
  return path.find("://") == std::string::npos;
}

}  // namespace

bool FileBitmap::LoadFromFile(const std::string& path) {
  m_tooLarge = false;
  if (path.empty() || !isLocalPath(path)) return false;
  std::error_code error;
  const std::filesystem::path file(path);
  if (!std::filesystem::is_regular_file(file, error) || error) return false;
  const auto bytes = std::filesystem::file_size(file, error);
  if (error || bytes == 0) return false;
  if (bytes > static_cast<std::uintmax_t>(kMaxFileBytes)) {
    m_tooLarge = true;
    return false;
  }

  QImageReader reader(QString::fromStdString(path), "bmp");
  reader.setDecideFormatFromContent(false);
  // The size is asked for before read() decodes any pixels, so a 300 x 10 picture is refused on
  // its width of 300 alone.
  const QSize size = reader.size();
  if (!size.isValid() || size.width() < 1 || size.height() < 1) return false;
  if (size.width() > kMaxSide || size.height() > kMaxSide) {
    m_tooLarge = true;
    return false;
  }
  QImage image = reader.read();
  if (image.isNull()) return false;
  m_image = image.convertToFormat(QImage::Format_RGB32);
  return true;
}

}  // namespace plotvane
