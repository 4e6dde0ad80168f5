// Markers on a chart panel: their place around the anchor, their transparent
// drawing, the hover box and item events, selection and dragging, and pictures
// read from bitmap files.
#include "chartcontrol/objects/symbol_object.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <fstream>
#include <string>
#include <vector>

#include "chartcontrol/objects/file_bitmap.h"
#include "chartcontrol/objects/marker_images.h"
#include "chartcontrol/paint/panel_painter.h"
#include "tests/chartcontrol/control/chart_paint_fixture.h"

namespace plotvane::charttest {
namespace {

// Gives the marker tests a 400 x 300 chart with one panel, number 0, and a line series of five
// values between 0 and 100. The chart is updated and painted once before a test starts. The
// helpers send mouse input straight to the panel, not through window events, so a test must pass
// pixel positions on that panel.
class MarkerTest : public ChartPaintTest {
public:
  void SetUp() override {
    ChartPaintTest::SetUp();
    resizeControl(400, 300);
    useFixedFont();
    addPanel();
    addSeries("ES.close", typelib::stLineChart, 0);
    appendValues("ES.close", {0, 50, 100, 50, 0});
    update();
    paint();
  }

  // Adds a marker through the automation member, as a host would. The member takes the value
  // before the record, the other way round from this helper. The result is the last symbol in the
  // panel's list, so the helper fits only where the member really adds one. The panel keeps the
  // marker, and the reference dies when the marker is removed.
  SymbolObject& addMarker(std::int32_t type, std::int32_t record, double value,
                          const std::string& key, const std::string& text, int panelIndex = 0) {
    call(dispid::AddSymbolObject, {Variant(std::int32_t{panelIndex}), Variant(value),
                                   Variant(record), Variant(type), Variant(key), Variant(text)});
    ChartPanel& target = panel(panelIndex);
    return *static_cast<SymbolObject*>(target.SymbolAt(target.SymbolCount() - 1));
  }
  // Puts the marker's anchor at a pixel, as UpdatePixels would.
  static void anchorAt(SymbolObject& marker, int x, int y) {
    // The far corner is worked out from the picture's size, so the marker must already know its
    // size. The stored m_bounds is not touched here; tests that use this helper ask GetBounds
    // instead.
    marker.m_x1 = x;
    marker.m_y1 = y;
    marker.m_x2 = x + marker.m_imageWidth;
    marker.m_y2 = y + marker.m_imageHeight;
  }
  // The mouse as the control's handlers pass it on: stored, then told to the panel.
  void moveMouse(int x, int y) {
    // The position is stored before the panel is told, so code that reads it from the control
    // during the call finds the new position, not the last one.
    control->m_interaction.mouseX = x;
    control->m_interaction.mouseY = y;
    panel(0).OnMouseMove(x, y);
  }
  // Goes to panel 0 whatever panel a marker was added to. It sends no move first, so a test that
  // needs hover or drag steps calls moveMouse itself.
  void press(int x, int y) {
    control->m_interaction.mouseX = x;
    control->m_interaction.mouseY = y;
    panel(0).OnLeftButtonDown(x, y);
  }
  void release(int x, int y) {
    control->m_interaction.mouseX = x;
    control->m_interaction.mouseY = y;
    panel(0).OnLeftButtonUp(x, y);
  }
  // Copies out the events of one kind in the order they came and leaves the record as it was.
  // Counts therefore add up over a test: a later check that still finds 1 means nothing new was
  // raised.
  std::vector<Heard> heardOf(automation::DispId event) const {
    std::vector<Heard> found;
    for (const Heard& h : heard) {
      if (h.event == event) found.push_back(h);
    }
    return found;
  }
};

TEST_F(MarkerTest, EachKindSitsAroundItsAnchorByItsOffset) {
  struct Case {
    std::int32_t type;
    const char* typeName;
    std::int32_t objectType;
    int width, height;
    PixelRect bounds;  // anchored at (100, 50)
  };
  // The left edge is the anchor less half the width, rounded down: 100 - 12 / 2 = 94 for the buy
  // marker and 100 - 11 / 2 = 95 for the exit marker. The top has an offset for the type: the buy
  // marker starts 2 below the anchor (52), the sell marker ends 2 above it (48), and the exit
  // marker spans it from 42 to 54.
  const Case cases[] = {
      {1, "Buy Symbol", 1, 12, 14, {94, 52, 106, 66}},
      {2, "Sell Symbol", 2, 12, 14, {94, 34, 106, 48}},
      {3, "Exit Symbol", 3, 11, 12, {95, 42, 106, 54}},
      {5, "Exit Long Symbol", 5, 13, 11, {94, 48, 107, 59}},
      {6, "Exit Short Symbol", 6, 13, 11, {94, 48, 107, 59}},
      {7, "Signal Symbol", 7, 9, 9, {96, 48, 105, 57}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typeName);
    SymbolObject& marker = addMarker(c.type, 2, 50.0, "k", "txt");
    EXPECT_EQ(marker.m_typeName, c.typeName);
    EXPECT_EQ(marker.m_objectType, c.objectType);
    EXPECT_EQ(marker.m_imageWidth, c.width);
    EXPECT_EQ(marker.m_imageHeight, c.height);
    EXPECT_FALSE(marker.m_internalId.empty());
    anchorAt(marker, 100, 50);
    EXPECT_EQ(marker.GetBounds(), c.bounds);
  }

  // A type outside the table has no picture, no type name and reports 505.
  SymbolObject& unknown = addMarker(4, 2, 50.0, "u", "");
  EXPECT_EQ(unknown.m_typeName, "");
  EXPECT_EQ(unknown.m_objectType, kSymbolObjectType);
  EXPECT_EQ(unknown.m_imageWidth, 0);
  // The pictures are asked for first, so the false that follows means that this type has none, not
  // that nobody had prepared them yet.
  unknown.PrepareImages();
  EXPECT_FALSE(unknown.HasImages());
}

TEST_F(MarkerTest, TheMemberPlacesTheAnchorAtTheRecordAndValue) {
  SymbolObject& marker = addMarker(1, 2, 50.0, "k", "txt");
  const int x = static_cast<int>(panel(0).RecordToPixel(2, false));
  const int y = static_cast<int>(panel(0).ValueToPixel(50.0));
  EXPECT_EQ(marker.m_record1, 2.0);
  EXPECT_EQ(marker.m_value1, 50.0);
  // No update or paint comes between adding the marker and this check, so the member itself must
  // have placed it. The numbers are the buy marker's: half of 12 to either side, then 2 and 2 + 14
  // = 16 below the anchor.
  EXPECT_EQ(marker.m_bounds, (PixelRect{x - 6, y + 2, x + 6, y + 16}));
  EXPECT_TRUE(marker.m_shown);
  EXPECT_EQ(control->Changed, 1);
}

TEST_F(MarkerTest, AMarkerOutsideTheDrawingAreaIsHidden) {
  SymbolObject& marker = addMarker(1, 3, 50.0, "k", "txt");

  // A record before the first visible one.
  control->m_firstVisible = 4;
  // The pixel position is worked out from the record and the first visible record, so the new
  // first record 4 counts for the marker at record 3 only after this call.
  marker.UpdatePixels();
  EXPECT_EQ(marker.m_x1, -1);
  EXPECT_EQ(marker.GetBounds(), kNoRect);
  control->m_firstVisible = 0;

  // Into the right drawing space.
  const int rightEdge =
      control->m_plotWidth - control->m_scaleWidth - control->RightDrawingSpacePixels;
  // The buy marker's left edge lies 6 pixels left of its anchor, so this puts it exactly on the
  // limit, where it still shows. One pixel further, at + 7, the whole marker is hidden rather than
  // cut off.
  anchorAt(marker, rightEdge + 6, 50);
  EXPECT_EQ(marker.GetBounds().left, rightEdge);
  anchorAt(marker, rightEdge + 7, 50);
  EXPECT_EQ(marker.GetBounds(), kNoRect);

  // With the value scale on the left, over the scale.
  control->m_props.scaleAlignment = 1;
  // The same 6 pixels apply on this side: an anchor at leftEdge + 6 puts the picture's left edge
  // on the limit and keeps it, while + 5 puts it one pixel over the limit and hides it.
  const int leftEdge = control->m_scaleWidth + 5;
  anchorAt(marker, leftEdge + 6, 50);
  EXPECT_EQ(marker.GetBounds().left, leftEdge);
  anchorAt(marker, leftEdge + 5, 50);
  EXPECT_EQ(marker.GetBounds(), kNoRect);
}

// A host may place a marker at any record and value: far off the scale or past
// the last record, its rectangle keeps the picture's size and stays ordered.
TEST_F(MarkerTest, AMarkerFarOffTheChartKeepsAnOrderedRectangle) {
  struct Case {
    std::int32_t record;
    double value;
  };
  // Values such as 1e300 lead to pixel positions that no int can hold, and 2147483647 is the
  // largest 32-bit record, where adding even 1 would overflow. The last case joins both extremes.
  for (const Case c : {Case{3, -1e300}, Case{3, 1e300}, Case{3, -1e12}, Case{2147483647, 50.0},
                       Case{2147483647, -1e300}}) {
    // Three placements, as the offsets differ: type 1 hangs below its anchor, type 2 stands above
    // it and type 3 spans it.
    for (const std::int32_t type : {1, 2, 3}) {
      SymbolObject& marker = addMarker(type, c.record, c.value, "far", "txt");
      // The size must hold whether or not the marker shows. The edges are compared only for a
      // marker that shows, since kNoRect is the proper answer for a hidden one.
      const auto expectOrdered = [&](const char* when) {
        EXPECT_EQ(marker.Width(), marker.m_imageWidth) << when << " " << c.record << " " << c.value;
        EXPECT_EQ(marker.Height(), marker.m_imageHeight) << when << " " << c.value;
        const PixelRect b = marker.GetBounds();
        if (b == kNoRect) return;
        EXPECT_LT(b.left, b.right) << when << " " << c.value;
        EXPECT_LT(b.top, b.bottom) << when << " " << c.value;
      };
      expectOrdered("added");
      update();
      paint();
      expectOrdered("updated");
      // Runs the hit test against the far-off rectangle. No result is checked; the step has only
      // to get through it.
      moveMouse(100, 100);
      // Takes the marker away before the next turn, so the following one is added to an empty
      // list. The reference above must not be used after this.
      call(dispid::RemoveSymbolObject, {Variant("far")});
    }
  }
}

TEST_F(MarkerTest, AfterAnUpdateOnlyThePicturesOwnPixelsAreDrawn) {
  for (std::int32_t type : {1, 2, 7}) {
    SCOPED_TRACE(type);
    call(dispid::ClearDrawings);
    paint();
    // A deep copy, taken while the panel holds no marker. It has to be separate from the front
    // image, which the next paint changes.
    const QImage before = front().image().copy();
    SymbolObject& marker = addMarker(type, 3, 50.0, "k", "txt");
    update();
    paint();
    const PixelRect b = marker.m_bounds;
    const QImage& picture = MarkerImage(marker.m_resourceId);
    // The loop below matches picture and window pixel for pixel, so it makes sense only if both
    // sizes agree; hence the test stops here if they differ.
    ASSERT_EQ(b.right - b.left, picture.width());
    ASSERT_EQ(b.bottom - b.top, picture.height());
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        // Setting the top byte makes both sides opaque, so only the colours are compared and the
        // alpha bits don't matter.
        const QRgb shown = front().image().pixel(b.left + x, b.top + y) | 0xFF000000u;
        if (picture.pixel(x, y) == picture.pixel(0, 0)) {
          EXPECT_EQ(shown, before.pixel(b.left + x, b.top + y) | 0xFF000000u) << x << "," << y;
        } else {
          EXPECT_EQ(shown, picture.pixel(x, y) | 0xFF000000u) << x << "," << y;
          ++drawn;
        }
      }
    }
    // Keeps the test from passing on nothing: if the whole picture counted as transparent, the
    // comparisons above would hold for a marker that was never drawn.
    EXPECT_GT(drawn, 20);
  }
}

TEST_F(MarkerTest, AMarkerAtTheBackGoesUnderTheSeriesAndAnUnknownZOrderIsNotDrawn) {
  SymbolObject& marker = addMarker(1, 3, 50.0, "k", "txt");
  // The series' line is the last one drawn; the picture's pixels come before it
  // at the back and after it at the front.
  const auto order = [](const canvas::RecordingCanvas& dc) {
    const std::vector<canvas::CanvasCall>& calls = dc.calls();
    // The size of the list stands for "no picture drawn". At the back such a result fails by
    // itself, because it can't be less than the last line's index.
    std::size_t firstPixel = calls.size();
    std::size_t lastLine = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].name == "DrawMaskedImage" && firstPixel == calls.size()) firstPixel = i;
      if (calls[i].name == "LineTo") lastLine = i;
    }
    return std::pair{firstPixel, lastLine};
  };
  marker.m_zOrder = kZOrderBack;
  canvas::RecordingCanvas back(400, 300);
  // The z-order is changed directly in the field, so the test marks the panel dirty itself before
  // it paints again.
  panel(0).SetDirty();
  control->PaintPanel(panel(0), back);
  EXPECT_LT(order(back).first, order(back).second);

  marker.m_zOrder = kZOrderFront;
  canvas::RecordingCanvas front(400, 300);
  panel(0).SetDirty();
  control->PaintPanel(panel(0), front);
  EXPECT_GT(order(front).first, order(front).second);
  // Needed besides the check above: with no picture drawn, the first index would be the size of
  // the list, which also lies beyond the last line.
  EXPECT_LT(order(front).first, front.calls().size());

  marker.m_zOrder = 0;
  canvas::RecordingCanvas none(400, 300);
  panel(0).SetDirty();
  control->PaintPanel(panel(0), none);
  EXPECT_TRUE(none.callsNamed("SetPixel").empty());
  EXPECT_FALSE(none.callsNamed("LineTo").empty());
}

TEST_F(MarkerTest, HoverReportsTheItemAndShowsTheTextInAHoverBox) {
  control->m_working.displayInfoText = true;
  SymbolObject& marker = addMarker(1, 3, 50.0, "k", "Bought 1");
  const PixelRect b = marker.m_bounds;
  const int x = b.left + 3;
  const int y = b.top + 3;
  moveMouse(x, y);
  const std::vector<Heard> moves = heardOf(eventid::ItemMouseMove);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].args[0].longValue(), 505);
  EXPECT_EQ(moves[0].args[1].stringValue(), "k");
  EXPECT_EQ(moves[0].args[2].longValue(), x);
  EXPECT_EQ(moves[0].args[3].longValue(), y);
  EXPECT_TRUE(marker.m_hoverBox.m_shown);
  EXPECT_TRUE(marker.m_hoverBoxUp);
  EXPECT_EQ(control->m_interaction.hoverBoxShown, 1);
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kHeldByDrawing);
  // The box is placed from the marker's top-left corner, not from the mouse: the mouse rests at +
  // 3, + 3, yet the box stands at + 10, + 21. The last drawn position agrees without a separate
  // paint, so the move itself drew the box.
  EXPECT_EQ(marker.m_hoverBox.m_x1, b.left + 10);
  EXPECT_EQ(marker.m_hoverBox.m_y1, b.top + 21);
  EXPECT_EQ(marker.m_hoverBox.m_lastDrawn.left, b.left + 10);

  // Off the marker: no event, the box goes.
  moveMouse(b.right + 20, b.bottom + 20);
  EXPECT_EQ(heardOf(eventid::ItemMouseMove).size(), 1u);
  EXPECT_FALSE(marker.m_hoverBox.m_shown);
  EXPECT_EQ(control->m_interaction.hoverBoxShown, 0);
}

TEST_F(MarkerTest, WithoutTextTheHoverReportsButShowsNoBoxAndKeepsTheCursor) {
  SymbolObject& marker = addMarker(1, 3, 50.0, "quiet", "");
  // Cursor and mouse mode get known values first, so the checks at the end show that the hover
  // left them alone.
  control->m_interaction.cursorId = 0;
  control->m_interaction.mouseMode = MouseMode::kFree;
  moveMouse(marker.m_bounds.left + 3, marker.m_bounds.top + 3);
  EXPECT_EQ(heardOf(eventid::ItemMouseMove).size(), 1u);
  EXPECT_FALSE(marker.m_hoverBox.m_shown);
  EXPECT_EQ(control->m_interaction.cursorId, 0);
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kFree);
}

TEST_F(MarkerTest, OfTwoOverlappingMarkersOnlyTheFirstShowsItsBox) {
  SymbolObject& first = addMarker(1, 3, 50.0, "a", "first");
  SymbolObject& second = addMarker(1, 3, 50.0, "b", "second");
  // The second pass checks that the box stays with the first marker when the mouse moves again
  // while it is up. Both markers report each move, box or not, which gives 2 x 2 = 4 events.
  for (int move = 0; move < 2; ++move) {
    moveMouse(first.m_bounds.left + 3, first.m_bounds.top + 3);
    EXPECT_TRUE(first.m_hoverBoxUp);
    EXPECT_FALSE(second.m_hoverBoxUp);
  }
  EXPECT_EQ(heardOf(eventid::ItemMouseMove).size(), 4u);
}

TEST_F(MarkerTest, AReleaseSelectsAndAPressAndReleaseElsewhereDragsByTheDropRule) {
  SymbolObject& marker = addMarker(1, 2, 50.0, "k", "txt");
  const PixelRect b = marker.m_bounds;
  const int cx = b.left + 4;
  const int cy = b.top + 4;
  press(cx, cy);
  EXPECT_EQ(control->m_interaction.symbolPressed, 1);
  // Selection comes with the release, not the press: the press only notes that a symbol was hit.
  release(cx, cy);
  ASSERT_EQ(heardOf(eventid::ItemLeftClick).size(), 1u);
  EXPECT_EQ(heardOf(eventid::ItemLeftClick)[0].args[1].stringValue(), "k");
  EXPECT_TRUE(marker.m_selected);
  EXPECT_EQ(control->m_interaction.objectEditing, 1);
  EXPECT_EQ(control->CountSelected(), 1);

  // A press anywhere on the panel starts the drag of the selected marker.
  const int step = static_cast<int>(panel(0).RecordToPixel(3, false)) -
                   static_cast<int>(panel(0).RecordToPixel(2, false));
  const int startX = b.right + 30;
  const int startY = b.bottom + 30;
  press(startX, startY);
  EXPECT_TRUE(marker.m_dragging);
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kDragging);
  EXPECT_EQ(control->m_interaction.cursorId, 216);

  // Released inside the old bounds: still selected and dragging.
  moveMouse(cx, cy);
  // A release inside the marker's old rectangle counts as another click and doesn't end the drag.
  // Only the later release outside drops the marker.
  release(cx, cy);
  EXPECT_TRUE(marker.m_selected);
  EXPECT_TRUE(marker.m_dragging);

  // Moved one record to the right and 30 pixels down, then dropped outside.
  moveMouse(startX + step, startY + 30);
  // The frame is shifted by the distance from the point of the press, not from the last mouse
  // position. The detour to the marker's corner in between therefore adds nothing: the shift is
  // one step to the right and 30 down.
  EXPECT_EQ(marker.m_dragFrame,
            (PixelRect{b.left + step, b.top + 30, b.right + step, b.bottom + 30}));
  release(startX + step, startY + 30);
  EXPECT_FALSE(marker.m_selected);
  EXPECT_FALSE(marker.m_dragging);
  EXPECT_EQ(control->m_interaction.objectEditing, 0);
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kFree);
  EXPECT_EQ(marker.m_record1, 3.0);
  // The buy marker's drop offset is -2: the new value is read 30 pixels lower
  // than the picture's old top edge.
  EXPECT_DOUBLE_EQ(marker.m_value1, panel(0).PixelToValue(b.top + 30));
  // The drop leaves an empty frame behind, so no outline from this drag is remembered for a later
  // one.
  EXPECT_EQ(marker.m_lastFeedbackFrame, PixelRect{});
  EXPECT_EQ(heardOf(eventid::ItemLeftClick).size(), 2u);  // the release inside
}

TEST_F(MarkerTest, AnUnselectableMarkerReportsClicksButIsNeverSelected) {
  SymbolObject& marker = addMarker(2, 3, 50.0, "k", "txt");
  // Only selecting and dragging depend on this flag. The click is still reported to the host, but
  // the press isn't noted and the marker stays unselected.
  marker.m_selectable = false;
  const int x = marker.m_bounds.left + 4;
  const int y = marker.m_bounds.top + 4;
  press(x, y);
  EXPECT_EQ(control->m_interaction.symbolPressed, 0);
  release(x, y);
  EXPECT_EQ(heardOf(eventid::ItemLeftClick).size(), 1u);
  EXPECT_FALSE(marker.m_selected);
  // For a selected marker a press out here would begin a drag, so this shows that the click before
  // it selected nothing.
  press(x + 40, y + 40);
  EXPECT_FALSE(marker.m_dragging);
}

TEST_F(MarkerTest, RightClicksAlwaysReportAndDoubleClicksOnlyWhenSelected) {
  SymbolObject& marker = addMarker(1, 3, 50.0, "k", "txt");
  const int x = marker.m_bounds.left + 4;
  const int y = marker.m_bounds.top + 4;
  panel(0).OnRightButtonUp(x, y);
  panel(0).OnDoubleClick(x, y);
  EXPECT_EQ(heardOf(eventid::ItemRightClick).size(), 1u);
  EXPECT_EQ(heardOf(eventid::ItemDoubleClick).size(), 0u);
  marker.m_selected = true;
  panel(0).OnDoubleClick(x, y);
  // The right edge is one past the picture's last column. This click therefore misses, and the
  // count of right clicks below stays at 1.
  panel(0).OnRightButtonUp(marker.m_bounds.right, y);  // on the edge: outside
  EXPECT_EQ(heardOf(eventid::ItemDoubleClick).size(), 1u);
  EXPECT_EQ(heardOf(eventid::ItemRightClick).size(), 1u);
}

TEST_F(MarkerTest, AHostThatRemovesTheMarkerFromItsEventLeavesNothingDangling) {
  addMarker(1, 3, 50.0, "k", "txt");
  addMarker(1, 3, 50.0, "k2", "txt");
  // The rectangle is copied, because the marker it comes from is gone once the handler has run.
  const PixelRect b = panel(0).SymbolAt(0)->m_bounds;
  // Both markers lie under the mouse. The handler removes the one being reported and the one still
  // to be visited, so the panel's walk over its symbols must cope with losing either during the
  // event.
  handlers[eventid::ItemMouseMove] = [this](std::span<const Variant>) {
    call(dispid::RemoveSymbolObject, {Variant("k")});
    call(dispid::RemoveSymbolObject, {Variant("k2")});
  };
  moveMouse(b.left + 3, b.top + 3);
  EXPECT_EQ(panel(0).SymbolCount(), 0);
  // The move handler must not run in the second part, which tests a release and a larger removal.
  handlers.clear();
  handlers[eventid::ItemLeftClick] = [this](std::span<const Variant>) {
    // Goes further than removing a marker: the panel whose release is being handled disappears as
    // well, as the panel count of 0 at the end shows.
    call(dispid::RemoveAllSeries);
  };
  addPanel();
  addSeries("X.close", typelib::stLineChart, 0);
  appendValues("X.close", {1, 2, 3, 4, 5});
  update();
  paint();
  SymbolObject& again = addMarker(1, 2, 2.0, "k", "txt");
  // The rectangle is read before the call. After it neither the marker nor its panel exists, so
  // the last check asks the control alone.
  release(again.m_bounds.left + 3, again.m_bounds.top + 3);
  EXPECT_EQ(call(dispid::PanelCount).longValue(), 0);
}

// ---------------------------------------------------------------------------
// Pictures from files

class MarkerFileTest : public MarkerTest {
public:
  std::string write(const QImage& image, const char* name) {
    const QString path = folder.filePath(name);
    EXPECT_TRUE(image.save(path, "BMP"));
    return path.toStdString();
  }
  // Like addMarker, this returns the last symbol of the panel, so it suits only files the member
  // accepts, including one it can't find. A refused picture adds nothing, and there would be no
  // marker to return.
  SymbolObject& addFromFile(const std::string& path, const std::string& key) {
    call(dispid::AddSymbolObjectFromFile,
         {Variant(std::int32_t{0}), Variant(50.0), Variant(std::int32_t{3}), Variant(path),
          Variant(key), Variant("from file")});
    return *static_cast<SymbolObject*>(panel(0).SymbolAt(panel(0).SymbolCount() - 1));
  }
  // Deleted with everything in it when the fixture goes, and since a fixture is made anew for each
  // test, files with the same name in two tests never meet.
  QTemporaryDir folder;
};

TEST_F(MarkerFileTest, TheTopLeftColourIsTransparentWhereverItOccurs) {
  QImage picture(10, 8, QImage::Format_RGB32);
  picture.fill(qRgb(0, 0, 255));
  for (int y = 1; y < 7; ++y) {
    for (int x = 1; x < 9; ++x) picture.setPixel(x, y, qRgb(255, 128, 0));
  }
  // This pixel has the border's colour but doesn't touch the border. It tells apart transparency
  // by colour, which is wanted here, from clearing only the area joined to the corner.
  picture.setPixel(5, 4, qRgb(0, 0, 255));  // a hole in the middle
  const std::string path = write(picture, "custom.bmp");

  paint();
  const QImage before = front().image().copy();
  SymbolObject& marker = addFromFile(path, "c");
  EXPECT_EQ(marker.m_typeName, "Custom Symbol");
  EXPECT_EQ(marker.m_objectType, 505);
  EXPECT_EQ(marker.m_resourceId, -1);
  EXPECT_EQ(marker.m_imageWidth, 10);
  EXPECT_EQ(marker.m_imageHeight, 8);
  update();
  paint();
  const PixelRect b = marker.m_bounds;
  // A custom picture's top edge lies half its height above the anchor.
  EXPECT_EQ(b.top, marker.m_y1 - 4);
  const auto shown = [&](int x, int y) {
    return front().image().pixel(b.left + x, b.top + y) | 0xFF000000u;
  };
  // Reads the copy made before the marker was added, at the same window position, so a transparent
  // pixel must show just what the chart had there.
  const auto under = [&](int x, int y) {
    return before.pixel(b.left + x, b.top + y) | 0xFF000000u;
  };
  EXPECT_EQ(shown(0, 0), under(0, 0));
  EXPECT_EQ(shown(5, 4), under(5, 4));
  EXPECT_EQ(shown(2, 2), qRgb(255, 128, 0));
}

TEST_F(MarkerFileTest, OnlyASmallRegularLocalBitmapIsRead) {
  QImage small(6, 6, QImage::Format_RGB32);
  small.fill(qRgb(255, 255, 255));
  small.setPixel(3, 3, qRgb(0, 0, 0));
  const std::string good = write(small, "good.bmp");
  // One pixel too wide and otherwise a valid bitmap, so only the limit on its side can be the
  // reason for turning it down.
  QImage wide(FileBitmap::kMaxSide + 1, 2, QImage::Format_RGB32);
  wide.fill(qRgb(1, 2, 3));
  const std::string tooWide = write(wide, "wide.bmp");
  const std::string notBitmap = folder.filePath("text.bmp").toStdString();
  // The unnamed stream closes at the end of this statement, so the text is on disk before the file
  // is read.
  std::ofstream(notBitmap) << "not a picture at all";

  struct Case {
    const char* what;
    std::string path;
    bool loads;
  };
  const Case cases[] = {
      {"a small bitmap", good, true},
      {"a folder", folder.path().toStdString(), false},
      {"a missing file", folder.filePath("missing.bmp").toStdString(), false},
      {"a picture wider than a marker can be", tooWide, false},
      {"a file that is no bitmap", notBitmap, false},
      {"an empty name", "", false},
      {"a network path", "//server/share/marker.bmp", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new object for each case, so that HasBitmap can't answer for a picture loaded in an
    // earlier one.
    FileBitmap bitmap;
    EXPECT_EQ(bitmap.LoadFromFile(c.path), c.loads);
    EXPECT_EQ(bitmap.HasBitmap(), c.loads);
  }

  // A failed load keeps the picture held before.
  FileBitmap bitmap;
  ASSERT_TRUE(bitmap.LoadFromFile(good));
  EXPECT_FALSE(bitmap.LoadFromFile(tooWide));
  EXPECT_EQ(bitmap.Image().width(), 6);

  // A marker whose file cannot be read has no size, draws nothing and still
  // answers to its key.
  SymbolObject& marker = addFromFile(folder.filePath("missing.bmp").toStdString(), "m");
  EXPECT_EQ(marker.m_imageWidth, 0);
  update();
  paint();
  EXPECT_FALSE(marker.HasImages());
  EXPECT_EQ(call(dispid::ObjectText, {Variant(std::int32_t{505}), Variant("m")}).stringValue(),
            "from file");
}

// Markers naming one file share one picture, read once: a marker added after the
// file is gone still has it while the others live. Each is drawn as one masked
// picture, not pixel by pixel.
TEST_F(MarkerFileTest, MarkersOfOneFileShareOnePictureDrawnAsOneMaskedImage) {
  QImage picture(10, 8, QImage::Format_RGB32);
  picture.fill(qRgb(255, 255, 255));
  picture.setPixel(4, 4, qRgb(200, 0, 0));
  const std::string path = write(picture, "shared.bmp");
  addFromFile(path, "a");
  addFromFile(path, "b");
  // Must succeed for the test to mean anything: with the file still there, the third marker could
  // read it again and would have the right size without sharing.
  ASSERT_TRUE(QFile::remove(QString::fromStdString(path)));
  SymbolObject& third = addFromFile(path, "c");
  EXPECT_EQ(third.m_imageWidth, 10);
  EXPECT_EQ(third.m_imageHeight, 8);
  update();
  paint();
  EXPECT_TRUE(third.HasImages());

  canvas::RecordingCanvas dc{400, 300};
  // Paints just this marker on a canvas of its own, so the counts below are not mixed with calls
  // from the chart or the other two.
  third.Paint(dc);
  EXPECT_EQ(dc.callsNamed("SetPixel").size(), 0u);
  EXPECT_EQ(dc.callsNamed("DrawMaskedImage").size(), 1u);
}

// A picture larger than 256 x 256 is no marker: the member refuses it, naming the
// file, and adds nothing.
TEST_F(MarkerFileTest, APictureLargerThanAMarkerIsRefusedWithTheFilesName) {
  // Too wide only, too high only, and both. The small other side, 4, shows that the limit applies
  // to each side and not to the area.
  for (const QSize size : {QSize(257, 4), QSize(4, 257), QSize(1024, 1024)}) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    const std::string path = write(picture, "large.bmp");
    // Uses invoke because the refusal is the expected result: the returned code and the
    // exception's details are what the test looks at.
    EXPECT_EQ(invoke(dispid::AddSymbolObjectFromFile, automation::kInvokeMethod,
                     {Variant(std::int32_t{0}), Variant(50.0), Variant(std::int32_t{3}),
                      Variant(path), Variant("big"), Variant("")}),
              automation::kException);
    EXPECT_EQ(static_cast<std::uint32_t>(exception.scode), 0x800A03F2u);
    EXPECT_EQ(exception.description, "Marker picture larger than 256 x 256 pixels: " + path);
    EXPECT_EQ(panel(0).SymbolCount(), 0);
  }
  // Exactly 256 on both sides is still accepted, so the limit is inclusive.
  QImage largest(256, 256, QImage::Format_RGB32);
  largest.fill(qRgb(1, 2, 3));
  EXPECT_EQ(addFromFile(write(largest, "largest.bmp"), "ok").m_imageWidth, 256);
}

}  // namespace
}  // namespace plotvane::charttest
