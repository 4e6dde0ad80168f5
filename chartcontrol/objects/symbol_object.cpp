/*
 * Shows a picture at a record and value of a panel and lets the user hover over it, select it and
 * drag it. UpdatePixels turns the record and value into the anchor pixel, Layout adds the
 * picture's size, and GetBounds shifts that rectangle so that it sits correctly around the anchor.
 * The mouse handlers test against m_bounds. A press and release on the marker selects it, the next
 * press starts a drag, and the release converts the dragged frame back to a record and value.
 */
#include "chartcontrol/objects/symbol_object.h"

#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/objects/marker_images.h"
#include "chartcontrol/paint/chart_surface.h"
#include "chartcontrol/paint/paint_util.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/image_canvas.h"

namespace plotvane {

namespace canvas = platform::canvas;

namespace {

// There is no row for symbol type 4, so FindSymbolKind returns null for it.
constexpr std::array kKinds = {
    SymbolKind{1, "Buy Symbol", kBuyMarkerResource, 1},
    SymbolKind{2, "Sell Symbol", kSellMarkerResource, 2},
    SymbolKind{3, "Exit Symbol", kExitMarkerResource, 3},
    SymbolKind{5, "Exit Long Symbol", kExitLongMarkerResource, 5},
    SymbolKind{6, "Exit Short Symbol", kExitShortMarkerResource, 6},
    SymbolKind{7, "Signal Symbol", kSignalMarkerResource, 7},
};

// Doubles become pixels by truncation; a position that is no number becomes 0.
// Pixels far off the window are held a long way inside the int range, so that
// the picture's size and offsets can be added to them without overflow.
int truncated(double v) {
  // This test must come first, because casting NaN or infinity to int is undefined. Infinity
  // therefore becomes 0 and is not held at kFarPixel.
  if (!std::isfinite(v)) return 0;
  if (v >= kFarPixel) return static_cast<int>(kFarPixel);
  if (v <= -kFarPixel) return static_cast<int>(-kFarPixel);
  return static_cast<int>(v);
}

bool isZeroRect(const PixelRect& r) { return r == PixelRect{}; }

// A frame with sides two pixels wide, each pixel inverted once.
void invertFrame(canvas::Canvas& dc, const PixelRect& r) {
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  if (width <= 0 || height <= 0) return;
  const int side = 2;
  dc.PatBlt(r.left, r.top, width, std::min(side, height), canvas::PATINVERT);
  if (height > side) dc.PatBlt(r.left, r.bottom - side, width, side, canvas::PATINVERT);
  // The side strips leave out the rows of the top and bottom strips, since inverting the corners
  // twice would cancel them. A frame of 20 by 16 gets two strips of 20 by 2 and two of 2 by 12.
  const int inner = height - 2 * side;
  if (inner > 0) {
    dc.PatBlt(r.left, r.top + side, std::min(side, width), inner, canvas::PATINVERT);
    if (width > side) dc.PatBlt(r.right - side, r.top + side, side, inner, canvas::PATINVERT);
  }
}

}  // namespace

const SymbolKind* FindSymbolKind(std::int32_t symbolType) {
  for (const SymbolKind& kind : kKinds) {
    if (kind.symbolType == symbolType) return &kind;
  }
  return nullptr;
}

std::int32_t ObjectTypeOfName(const std::string& typeName) {
  for (const SymbolKind& kind : kKinds) {
    if (typeName == kind.typeName) return kind.objectType;
  }
  return kSymbolObjectType;
}

// GetBounds subtracts the result from the anchor's y. For a picture 16 pixels high, the sell
// marker gives 18, so its bottom edge ends 2 pixels above the anchor; the buy marker gives -2, so
// its top edge starts 2 pixels below.
int PlacementOffset(int resourceId, int imageHeight) {
  switch (resourceId) {
    case kBuyMarkerResource: return -2;
    case kSellMarkerResource: return imageHeight + 2;
    case kExitMarkerResource: return imageHeight / 2 + 2;
    case kExitLongMarkerResource:
    case kExitShortMarkerResource:
    case kSignalMarkerResource: return 2;
    default: return imageHeight / 2;
  }
}

// Added to the dropped frame to get back to an anchor. It matches PlacementOffset except for
// exit-long and exit-short, which give -2 instead of 2, and the default, which is 2 larger.
int DropOffset(int resourceId, int imageHeight) {
  switch (resourceId) {
    case kBuyMarkerResource: return -2;
    case kSellMarkerResource: return imageHeight + 2;
    case kExitMarkerResource: return imageHeight / 2 + 2;
    case kExitLongMarkerResource:
    case kExitShortMarkerResource: return -2;
    case kSignalMarkerResource: return 2;
    default: return imageHeight / 2 + 2;
  }
}

SymbolObject::SymbolObject(double record, double value, int resourceId, std::string key,
                           std::string text, std::string typeName, ChartPanel* panel) {
  m_record1 = record;
  m_value1 = value;
  // The pixel fields hold the plain record and value numbers until UpdatePixels works out real
  // positions, which it does only for an attached marker with an owner and a panel.
  m_x1 = truncated(record);
  m_y1 = truncated(value);
  m_resourceId = resourceId;
  m_key = std::move(key);
  m_text = std::move(text);
  m_typeName = std::move(typeName);
  m_panel = panel;
  m_objectType = ObjectTypeOfName(m_typeName);
}

SymbolObject::SymbolObject(double record, double value, std::string fileName, std::string key,
                           std::string text, std::string typeName, ChartPanel* panel)
    : SymbolObject(record, value, -1, std::move(key), std::move(text), std::move(typeName), panel) {
  // The resource number is -1 for these markers; it is the non-empty file name that makes Picture
  // read a file.
  m_fileName = std::move(fileName);
}

SymbolObject::~SymbolObject() {
  // A hover box still on the window goes with its marker.
  if (m_hoverBoxUp && m_owner != nullptr) m_owner->Answer({.hoverText = false});
}

const MarkerPicture* SymbolObject::Picture() {
  if (!m_pictureTried) {
    // Set before the attempt, so a picture that cannot be read is not looked for again at each
    // paint.
    m_pictureTried = true;
    if (m_fileName.empty()) {
      m_picture = BuiltInMarkerPicture(m_resourceId);
    } else {
      // Markers of one control share the pictures of their files.
      MarkerPictureFiles alone;
      // Without an owner a temporary store does the reading; m_picture shares ownership, so the
      // picture outlives it.
      MarkerPictureFiles& files = m_owner != nullptr ? m_owner->MarkerPictures() : alone;
      MarkerPictureFiles::Outcome outcome = MarkerPictureFiles::Outcome::Read;
      m_picture = files.Picture(m_fileName, &outcome);
      m_pictureTooLarge = outcome == MarkerPictureFiles::Outcome::TooLarge;
    }
  }
  return m_picture.get();
}

void SymbolObject::Layout() {
  const MarkerPicture* picture = Picture();
  // Without a picture the size stays 0 and the marker has no extent.
  if (picture == nullptr) return;
  m_imageWidth = picture->image.width();
  m_imageHeight = picture->image.height();
  m_x2 = m_x1 + m_imageWidth;
  m_y2 = m_y1 + m_imageHeight;
}

void SymbolObject::UpdatePixels() {
  if (!m_attached || m_owner == nullptr || m_panel == nullptr) return;
  const std::int64_t n = (std::isfinite(m_record1) ? RecordPositionOf(m_record1) : 0) -
                         m_owner->State().m_firstVisible;
  // A record before the first visible one gets -1 instead of a computed pixel: with first visible
  // 50 and record position 47, n is -3. GetBounds reads a negative m_x1 as hidden when the scale
  // is not on the side of alignment 1.
  m_x1 = n < 0 ? -1 : truncated(m_panel->RecordToPixel(n, false));
  m_y1 = truncated(m_panel->ValueToPixel(m_value1));
  m_x2 = m_x1 + m_imageWidth;
  m_y2 = m_y1 + m_imageHeight;
}

PixelRect SymbolObject::GetBounds() {
  if (m_owner == nullptr) return kNoRect;
  m_hoverBox.Attach(m_owner);
  const ChartView& control = *m_owner;
  const int offset = PlacementOffset(m_resourceId, m_imageHeight);
  // Moving both edges by half the width centres the picture on its record.
  const int halfWidth = Width() / 2;
  const PixelRect bounds{m_x1 - halfWidth, m_y1 - offset, m_x2 - halfWidth, m_y2 - offset};
  bool hidden = false;
  if (control.State().m_props.scaleAlignment == 1) {
    // Only the left edge decides. With a scale width of 60 and a plot width of 800, it has to lie
    // from 65 to 800.
    hidden =
        bounds.left > control.State().m_plotWidth || bounds.left < control.State().m_scaleWidth + 5;
  } else {
    hidden = bounds.left > control.State().m_plotWidth - control.State().m_scaleWidth -
                               control.State().RightDrawingSpacePixels ||
             m_x1 < 0;
  }
  return hidden ? kNoRect : bounds;
}

void SymbolObject::PrepareImages() { Picture(); }

void SymbolObject::Paint(canvas::Canvas& dc) {
  const PixelRect bounds = GetBounds();
  const MarkerPicture* picture = Picture();
  if (picture == nullptr || bounds.left == -1 || bounds.right == -1) return;
  // The chart shows where the mask is white, the picture where it is black.
  dc.DrawMaskedImage(bounds.left, bounds.top, picture->image, picture->mask);
}

bool SymbolObject::OutlineShown() const { return !isZeroRect(m_lastFeedbackFrame); }

void SymbolObject::TraceOutline(canvas::Canvas& dc, Step step) {
  // PATINVERT combines the brush with the pixels by exclusive or. White flips every colour bit, so
  // tracing the same frame a second time restores what was there.
  dc.SelectBrush(canvas::Brush::solid(0xFFFFFF));
  invertFrame(dc, step == Step::kShown ? m_lastFeedbackFrame : m_dragFrame);
}

void SymbolObject::HideHover() {
  // Two states are undone here: what the control was told about hover text, and the box itself.
  if (m_hoverBoxUp && m_owner != nullptr) m_owner->Answer({.hoverText = false});
  m_hoverBoxUp = false;
  if (m_hoverBox.m_shown) m_hoverBox.Hide(true);
}

GestureAnswer SymbolObject::OnMouseMove(int x, int y) {
  // One answer, built where it is returned.
  GestureAnswer answer;
  if (m_owner == nullptr) return answer;
  ChartView& control = *m_owner;
  const bool inside = PointInRect(m_bounds, x, y);
  if (inside) {
    control.FireItemMouseMove(kSymbolObjectType, m_key);
    if (!InChart()) return answer;
  }
  if (m_hoverBoxUp) {
    // Each move first withdraws this marker's hover text; the branch below raises it again if the
    // pointer is still inside.
    answer.hoverText = false;
    m_hoverBoxUp = false;
  }
  if (m_dragging) {
    // Measured from m_bounds and the press point, neither of which changes during the drag, so
    // rounding or skipped moves cannot add up.
    m_dragFrame = {m_bounds.left + (x - m_dragStartX), m_bounds.top + (y - m_dragStartY),
                   m_bounds.right + (x - m_dragStartX), m_bounds.bottom + (y - m_dragStartY)};
    m_owner->Surface().ShowOutline(*this);
    m_lastFeedbackFrame = m_dragFrame;
  }
  if (m_selected && m_buttonState == -1 && m_selectable) {
    answer.intent = MouseIntent::kDrag;
    return answer;
  }
  m_hoverBox.m_text = m_text;
  if (inside && !m_selected) {
    // One hover box at a time: another marker's may be up (this one's has just
    // gone).
    const bool otherBox = !answer.hoverText && control.Interaction().hoverBoxShown;
    if (m_text.empty() || otherBox) return answer;
    answer.intent = MouseIntent::kHoverText;
    answer.hoverText = true;
    m_hoverBoxUp = true;
    m_hoverBox.Attach(&control);
    m_hoverBox.m_x1 = m_bounds.left + 10;
    m_hoverBox.m_y1 = m_bounds.top + 21;
    m_hoverBox.Show();
    return answer;
  }
  if (!m_text.empty() && m_hoverBox.m_shown) m_hoverBox.Hide(true);
  if (inside) {
    answer.intent = MouseIntent::kOverMarker;
  }
  return answer;
}

GestureAnswer SymbolObject::OnLeftButtonDown(int x, int y) {
  if (m_owner == nullptr) return {};
  m_buttonState = -1;
  if (!m_selected && PointInRect(m_bounds, x, y) && m_selectable) {
    m_dragFrame = m_bounds;
    m_owner->Surface().ShowOutline(*this);
    m_lastFeedbackFrame = m_bounds;
    return {.markerPressed = true};
  }
  // A selected marker starts its drag from a press anywhere; the position is not tested.
  if (m_selected) {
    m_dragging = true;
    m_dragStartX = x;
    m_dragStartY = y;
    return {.intent = MouseIntent::kDrag};
  }
  return {};
}

GestureAnswer SymbolObject::OnLeftButtonUp(int x, int y) {
  if (m_owner == nullptr) return {};
  ChartView& control = *m_owner;
  m_buttonState = 1;
  const bool inside = PointInRect(m_bounds, x, y);
  if (inside) {
    control.FireItemLeftClick(kSymbolObjectType, m_key);
    if (!InChart()) return {};
  }
  // For a selectable marker this returns before the drop code, so a drop needs a release outside
  // m_bounds.
  if (inside && m_selectable) {
    control.DeselectAll();
    m_selected = true;
    return {.editing = true};
  }
  if (!m_dragging || m_panel == nullptr) return {};
  // Turns the frame back into an anchor. A sell marker 16 pixels high whose frame top is at 200
  // gets an offset of 18, so m_y1 becomes 218 and the value is read at 220.
  const int d = DropOffset(m_resourceId, m_imageHeight);
  const PixelRect frame = m_dragFrame;
  m_x1 = frame.left;
  m_x2 = frame.right;
  m_y1 = frame.top + d;
  m_y2 = frame.bottom + d;
  const int first = control.State().m_firstVisible;
  // Taken at the middle of the frame, to match the centring in GetBounds. Panel records count from
  // the first visible one, so that is added.
  m_record1 = m_panel->PixelToRecord(frame.left + Width() / 2) + first + 1;
  m_record2 = m_panel->PixelToRecord(frame.right) + first + 1;
  m_value1 = m_panel->PixelToValue(frame.top + d + 2);
  m_value2 = m_panel->PixelToValue(frame.bottom + d);
  // Must follow the new record and value: it replaces the free drop position with the pixels that
  // belong to them.
  UpdatePixels();
  m_panel->SetDirty();
  control.RedrawChart();
  m_dragging = false;
  m_selected = false;
  // An all-zero frame makes OutlineShown false, so the next drag has no old outline to erase.
  m_lastFeedbackFrame = {};
  return {.intent = MouseIntent::kDropped, .editing = false};
}

void SymbolObject::OnRightClick(int x, int y) {
  if (m_owner != nullptr && PointInRect(m_bounds, x, y)) {
    m_owner->FireItemRightClick(kSymbolObjectType, m_key);
  }
}

void SymbolObject::OnDoubleClick(int x, int y) {
  // Unlike the right click, a double click is reported only while the marker is selected.
  if (m_owner != nullptr && m_selected && PointInRect(m_bounds, x, y)) {
    m_owner->FireItemDoubleClick(kSymbolObjectType, m_key);
  }
}

}  // namespace plotvane
