// The control's built-in marker pictures, by resource number: buy (221), sell
// (222), exit (227), signal (232), exit short (233) and exit long (234). Each is
// drawn once on a white background; the white of its top-left pixel is the colour
// that markers treat as transparent.
#pragma once

#include <QImage>
#include <map>
#include <memory>
#include <string>

namespace plotvane {

inline constexpr int kBuyMarkerResource = 221;
inline constexpr int kSellMarkerResource = 222;
inline constexpr int kExitMarkerResource = 227;
inline constexpr int kSignalMarkerResource = 232;
inline constexpr int kExitShortMarkerResource = 233;
inline constexpr int kExitLongMarkerResource = 234;

// The picture of a resource number; a null image for any other number.
const QImage& MarkerImage(int resourceId);

// A marker's picture ready to draw: the colour of its top-left pixel is
// transparent wherever it occurs; the mask is white there and black elsewhere,
// and the picture black there.
struct MarkerPicture {
  QImage image;
  QImage mask;
};
// Null for a null source.
std::shared_ptr<const MarkerPicture> PrepareMarkerPicture(const QImage& source);
// The built-in picture of a resource number, prepared once; null for any other number.
std::shared_ptr<const MarkerPicture> BuiltInMarkerPicture(int resourceId);

// The pictures of marker files, each file decoded once and shared by every marker
// that names it for as long as any of them lives.
class MarkerPictureFiles {
public:
  enum class Outcome { Read, Unreadable, TooLarge };
  // Null when the file cannot be read or its picture is too large (`outcome` says which).
  std::shared_ptr<const MarkerPicture> Picture(const std::string& path, Outcome* outcome = nullptr);

private:
  std::map<std::string, std::weak_ptr<const MarkerPicture>> m_pictures;
};

}  // namespace plotvane
