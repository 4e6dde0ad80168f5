// A marker on a chart panel: the buy, sell, exit, exit-long, exit-short and
// signal pictures, or a picture from a bitmap file. It sits at a record and
// value, is drawn transparently over the chart, shows its text in a hover box,
// reports the mouse through the control's item events and, when selectable, can
// be selected and dragged to another record and value.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "chartcontrol/objects/chart_object.h"
#include "chartcontrol/objects/info_box.h"
#include "chartcontrol/objects/marker_images.h"
#include "chartcontrol/paint/drag_outline.h"

namespace plotvane {

// The object type that every marker reports in the item events.
inline constexpr std::int32_t kSymbolObjectType = 505;

// One row of the marker kinds: the symbol type the host names, its type name and
// picture, and the object type that follows from the type name.
struct SymbolKind {
  std::int32_t symbolType;
  const char* typeName;
  int resourceId;
  std::int32_t objectType;
};

// The kind of a symbol type; null for a type outside the table.
const SymbolKind* FindSymbolKind(std::int32_t symbolType);
// 1, 2, 3, 5, 6 or 7 for the six built-in type names, 505 for any other name.
std::int32_t ObjectTypeOfName(const std::string& typeName);
// How far a picture's top edge lies above the anchor, and where a dropped marker
// lands, by resource number and picture height.
int PlacementOffset(int resourceId, int imageHeight);
int DropOffset(int resourceId, int imageHeight);

inline constexpr char kCustomSymbolName[] = "Custom Symbol";

class SymbolObject final : public ChartObject, public DragOutline {
public:
  // A built-in marker.
  SymbolObject(double record, double value, int resourceId, std::string key, std::string text,
               std::string typeName, ChartPanel* panel);
  // A marker drawn from a bitmap file.
  SymbolObject(double record, double value, std::string fileName, std::string key, std::string text,
               std::string typeName, ChartPanel* panel);
  ~SymbolObject() override;

  void OnRightClick(int x, int y) override;
  void OnDoubleClick(int x, int y) override;
  void Layout() override;
  GestureAnswer OnLeftButtonDown(int x, int y) override;
  GestureAnswer OnLeftButtonUp(int x, int y) override;
  GestureAnswer OnMouseMove(int x, int y) override;
  void HideHover() override;
  // The picture's rectangle around the anchor; (-1, -1, -1, -1) while the marker
  // lies outside the drawing area.
  PixelRect GetBounds() override;
  void UpdatePixels() override;
  void Paint(platform::canvas::Canvas& dc) override;
  // A marker stands on the bar of its first record; its second (where a drop
  // leaves its right edge) is kept as it is.
  DrawingPoints Points() override { return {&m_record1, nullptr}; }

  // Reads the picture and its mask from the source (once).
  void PrepareImages();
  // Whether the picture could be read (a marker without one draws nothing).
  bool HasImages() const { return m_picture != nullptr; }
  // The marker's file holds a picture too large for a marker, which was refused.
  bool PictureTooLarge() const { return m_pictureTooLarge; }

  InfoBox m_hoverBox;
  bool m_dragging = false;
  int m_buttonState = 1;  // -1 after a press on the panel, 1 after the release
  bool m_hoverBoxUp = false;
  int m_imageHeight = 0;
  int m_imageWidth = 0;
  int m_dragStartX = 0;
  int m_dragStartY = 0;
  PixelRect m_dragFrame;
  PixelRect m_lastFeedbackFrame;

private:
  // The picture, the file's or the built-in one, looked for once; null when there
  // is none.
  const MarkerPicture* Picture();
  // The drag outline (DragOutline): the picture's frame, inverted with sides of
  // two pixels, where it was last shown and at m_dragFrame.
  bool OutlineShown() const override;
  void TraceOutline(platform::canvas::Canvas& dc, Step step) override;
  void ClipOutline(platform::canvas::Canvas&) override {}
  std::optional<PixelRect> OutlineBounds(Step step) const override {
    return step == Step::kShown ? m_lastFeedbackFrame : m_dragFrame;
  }

  std::shared_ptr<const MarkerPicture> m_picture;
  bool m_pictureTried = false;
  bool m_pictureTooLarge = false;
};

}  // namespace plotvane
