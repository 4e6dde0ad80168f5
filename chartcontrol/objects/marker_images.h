// The control's built-in marker pictures, by resource number: buy (221), sell
// (222), exit (227), signal (232), exit short (233) and exit long (234). Each is
// drawn once on a white background; the white of its top-left pixel is the colour
// that markers treat as transparent.
#pragma once

#include <QImage>

namespace plotvane {

inline constexpr int kBuyMarkerResource = 221;
inline constexpr int kSellMarkerResource = 222;
inline constexpr int kExitMarkerResource = 227;
inline constexpr int kSignalMarkerResource = 232;
inline constexpr int kExitShortMarkerResource = 233;
inline constexpr int kExitLongMarkerResource = 234;

// The picture of a resource number; a null image for any other number.
const QImage& MarkerImage(int resourceId);

}  // namespace plotvane
