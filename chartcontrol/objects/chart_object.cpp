/*
 * Draws chart objects and gives the derived kinds empty default handlers to override. Show paints
 * into the back buffer, copies the object's rectangle to the window and keeps it in m_lastDrawn,
 * from which Erase knows what to copy again. PaintInPanel paints as part of a whole panel and
 * leaves the copying to its caller. Without the control set by Attach, none of them draws.
 */
#include "chartcontrol/objects/chart_object.h"

#include <QUuid>

#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/paint/chart_surface.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/surface.h"

namespace plotvane {

std::string NewObjectKey() {
  const QUuid id = QUuid::createUuid();
  if (id.isNull()) return "-987654321";
  return id.toString(QUuid::WithBraces).toUpper().toStdString();
}

ChartObject::ChartObject() { Reset(); }

ChartObject::~ChartObject() = default;

// The key and texts, m_resourceId, m_objectType and the bar times keep their values.
void ChartObject::Reset() {
  m_attached = false;
  m_selectable = true;
  m_selected = false;
  m_color = 0xDCFDFF;
  m_attribute1 = 0;
  m_attribute2 = 1;
  m_attribute3 = 0;
  m_shown = false;
  m_zOrder = kZOrderFront;
  m_x1 = m_x2 = m_y1 = m_y2 = 0;
  m_record1 = m_record2 = 0.0;
  m_value1 = m_value2 = 0.0;
  m_panel = nullptr;
  m_lastDrawn = {};
  m_bounds = {};
  m_owner = nullptr;
}

void ChartObject::OnRightClick(int, int) {}
void ChartObject::OnDoubleClick(int, int) {}
void ChartObject::Layout() {}

void ChartObject::Attach(ChartView* control) {
  m_owner = control;
  // Attaching again replaces the id, so an id noted earlier no longer matches.
  m_internalId = NewObjectKey();
  m_attached = true;
}

GestureAnswer ChartObject::OnLeftButtonDown(int, int) { return {}; }
GestureAnswer ChartObject::OnLeftButtonUp(int, int) { return {}; }
void ChartObject::DrawSelection(platform::canvas::Canvas&) {}
GestureAnswer ChartObject::OnMouseMove(int, int) { return {}; }
PixelRect ChartObject::GetBounds() { return {}; }
void ChartObject::UpdatePixels() {}
void ChartObject::Paint(platform::canvas::Canvas&) {}

void ChartObject::Show() {
  // Set before the checks: the flag can be true although nothing was drawn, for example while the
  // object waits for its bar.
  m_shown = true;
  if (m_owner == nullptr || !m_owner->HasPanels() || Waiting()) return;
  platform::canvas::Canvas* back = m_owner->Surface().Buffers().backCanvas();
  if (back == nullptr) return;
  const PixelRect bounds = GetBounds();
  m_bounds = bounds;
  // Right and bottom both 0, or both -1 as in kNoRect, mean there is nothing to draw; m_lastDrawn
  // then keeps the earlier rectangle.
  if ((bounds.right == 0 && bounds.bottom == 0) || (bounds.right == -1 && bounds.bottom == -1)) {
    return;
  }
  Paint(*back);
  m_owner->Surface().BlitFromBuffer(bounds.left, bounds.top, bounds.right, bounds.bottom);
  m_lastDrawn = bounds;
}

void ChartObject::Erase() {
  m_shown = false;
  if (m_owner == nullptr) return;
  m_owner->Surface().BlitFromBuffer(m_lastDrawn.left, m_lastDrawn.top, m_lastDrawn.right,
                                    m_lastDrawn.bottom);
}

void ChartObject::Refresh(bool repaintOld) {
  m_shown = false;
  if (m_owner == nullptr) return;
  // Must come before Show, which replaces m_lastDrawn: the old place is copied from the buffer
  // while its rectangle is still known.
  Erase();
  if (repaintOld) {
    m_owner->Surface().BlitFromBuffer(m_lastDrawn.left, m_lastDrawn.top, m_lastDrawn.right,
                                      m_lastDrawn.bottom);
  }
  Show();
}

void ChartObject::PaintInPanel(platform::canvas::Canvas& dc) {
  m_shown = true;
  if (m_owner == nullptr) return;
  // The bounds depend on the pixels, so these are worked out first; Show relies on them being up
  // to date already.
  UpdatePixels();
  const PixelRect bounds = GetBounds();
  m_bounds = bounds;
  if ((bounds.right == 0 && bounds.bottom == 0) || (bounds.right == -1 && bounds.bottom == -1)) {
    return;
  }
  Paint(dc);
  m_lastDrawn = bounds;
}

}  // namespace plotvane
