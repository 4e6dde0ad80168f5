/*
 * Draws the built-in marker pictures pixel by pixel and turns any picture, built-in or read from a
 * file, into an image and mask pair. Built-in pictures are made on first use and kept in function
 * statics, so their references and pointers stay usable. File pictures are held only weakly by
 * MarkerPictureFiles, so the caller must keep the returned pointer for the picture to stay shared.
 */
#include "chartcontrol/objects/marker_images.h"

#include <cstdlib>
#include <map>

#include "chartcontrol/objects/file_bitmap.h"

namespace plotvane {

namespace {

// The alpha byte is FF because pixel() reports it so for a 32-bit RGB image; the comparison with
// kWhite in exitCross relies on that.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kDarkGreen = 0xFF008000;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kDarkRed = 0xFF800000;
constexpr QRgb kMagenta = 0xFFFF00FF;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kCyan = 0xFF00FFFF;

QImage blank(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(kWhite);
  return image;
}

// 12 x 14: a head widening row by row to the full width, then a shaft 4 pixels
// wide; each row's leftmost pixel in the darker shade.
QImage arrow(bool up, QRgb fill, QRgb edge) {
  QImage image = blank(12, 14);
  for (int row = 0; row < 14; ++row) {
    // Row 0 covers columns 5 to 6, row 5 covers 0 to 11, and the shaft rows cover 4 to 7. A down
    // arrow uses the same rows, counted from the bottom.
    const int left = row < 6 ? 5 - row : 4;
    const int right = row < 6 ? 6 + row : 7;
    const int y = up ? row : 13 - row;
    for (int x = left; x <= right; ++x) image.setPixel(x, y, x == left ? edge : fill);
  }
  return image;
}

// 11 x 12: two crossing strokes two pixels wide, shaded on their right.
QImage exitCross() {
  QImage image = blank(11, 12);
  for (int y = 1; y < 11; ++y) {
    // Integer steps take a from 1 to 9 and b from 9 to 1 over rows 1 to 10; both are 5 at row 6,
    // where the strokes cross.
    const int a = 1 + (y - 1) * 8 / 9;
    const int b = 9 - (y - 1) * 8 / 9;
    for (int x : {a, b}) {
      image.setPixel(x, y, kMagenta);
      image.setPixel(x - 1 >= 0 ? x - 1 : x, y, kMagenta);
      // Shading goes on white pixels only, so it does not cover the magenta of the other stroke.
      if (x + 1 < 11 && image.pixel(x + 1, y) == kWhite) image.setPixel(x + 1, y, kDarkRed);
    }
  }
  return image;
}

// 13 x 11: a bar 7 x 3 in the middle.
QImage bar(QRgb color) {
  QImage image = blank(13, 11);
  for (int y = 4; y < 7; ++y) {
    for (int x = 3; x < 10; ++x) image.setPixel(x, y, color);
  }
  return image;
}

// 9 x 9: a diamond with a black outline.
QImage diamond() {
  QImage image = blank(9, 9);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      // The distance is counted in rows plus columns: (4, 0) gives 4 and is outline, (4, 4) gives
      // 0 and is filled, and the corner (0, 0) gives 8 and stays white.
      const int d = std::abs(x - 4) + std::abs(y - 4);
      if (d == 4) image.setPixel(x, y, kBlack);
      if (d < 4) image.setPixel(x, y, kCyan);
    }
  }
  return image;
}

std::map<int, QImage> makeImages() {
  return {
      {kBuyMarkerResource, arrow(true, kGreen, kDarkGreen)},
      {kSellMarkerResource, arrow(false, kRed, kDarkRed)},
      {kExitMarkerResource, exitCross()},
      {kSignalMarkerResource, diamond()},
      {kExitShortMarkerResource, bar(kBlue)},
      {kExitLongMarkerResource, bar(kRed)},
  };
}

}  // namespace

const QImage& MarkerImage(int resourceId) {
  static const std::map<int, QImage> images = makeImages();
  static const QImage none;
  const auto found = images.find(resourceId);
  return found != images.end() ? found->second : none;
}

std::shared_ptr<const MarkerPicture> PrepareMarkerPicture(const QImage& source) {
  if (source.isNull()) return nullptr;
  auto picture = std::make_shared<MarkerPicture>();
  picture->image = source.convertToFormat(QImage::Format_RGB32);
  QImage& image = picture->image;
  QImage& mask = picture->mask;
  mask = QImage(image.size(), QImage::Format_RGB32);
  // Read before the loop, because the first step of the loop turns this very pixel black.
  const QRgb transparent = image.pixel(0, 0);
  for (int y = 0; y < image.height(); ++y) {
    // The converted image may still share its pixels with the source. A non-const scanLine()
    // detaches it first, so the source keeps its colours.
    auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
    auto* masks = reinterpret_cast<QRgb*>(mask.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (pixels[x] == transparent) {
        masks[x] = kWhite;
        pixels[x] = kBlack;
      } else {
        // The mask tells a black pixel that belongs to the picture from one blackened because it
        // is transparent.
        masks[x] = kBlack;
      }
    }
  }
  return picture;
}

std::shared_ptr<const MarkerPicture> BuiltInMarkerPicture(int resourceId) {
  static const std::map<int, std::shared_ptr<const MarkerPicture>> pictures = [] {
    std::map<int, std::shared_ptr<const MarkerPicture>> made;
    for (const int id : {kBuyMarkerResource, kSellMarkerResource, kExitMarkerResource,
                         kSignalMarkerResource, kExitShortMarkerResource, kExitLongMarkerResource}) {
      made[id] = PrepareMarkerPicture(MarkerImage(id));
    }
    return made;
  }();
  const auto found = pictures.find(resourceId);
  return found != pictures.end() ? found->second : nullptr;
}

// While someone holds the picture of a path, that picture is returned without looking at the file
// again. A failed load is not remembered, so the next call tries the file anew.
std::shared_ptr<const MarkerPicture> MarkerPictureFiles::Picture(const std::string& path,
                                                                 Outcome* outcome) {
  if (outcome != nullptr) *outcome = Outcome::Read;
  const auto found = m_pictures.find(path);
  if (found != m_pictures.end()) {
    if (std::shared_ptr<const MarkerPicture> shared = found->second.lock()) return shared;
  }
  FileBitmap bitmap;
  if (!bitmap.LoadFromFile(path)) {
    if (outcome != nullptr) *outcome = bitmap.TooLarge() ? Outcome::TooLarge : Outcome::Unreadable;
    return nullptr;
  }
  std::shared_ptr<const MarkerPicture> picture = PrepareMarkerPicture(bitmap.Image());
  // Pictures no marker holds any more are let go as new ones come.
  std::erase_if(m_pictures, [](const auto& entry) { return entry.second.expired(); });
  m_pictures[path] = picture;
  return picture;
}

}  // namespace plotvane
