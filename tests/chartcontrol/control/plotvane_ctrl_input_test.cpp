#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QWheelEvent>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/chartcontrol/control/chart_paint_fixture.h"
#include "tests/support/image_difference.h"

namespace plotvane::charttest {
namespace {

class RightButtonAndWheelTest : public ChartPaintTest {
protected:
  void SetUp() override {
    ChartPaintTest::SetUp();
    addSeries("Line", typelib::stLineChart, addPanel());
    for (int i = 0; i < 40; ++i) append("Line", 2456000.5 + i, 10.0 + i % 7);
    update();
  }
  // The events heard since the last call, by id.
  std::vector<automation::DispId> events() {
    std::vector<automation::DispId> ids;
    for (const Heard& h : heard) ids.push_back(h.event);
    heard.clear();
    return ids;
  }
  // A window away from both ends of the records.
  void showRecords(int first, int last) {
    control->m_firstVisible = first;
    control->m_lastVisible = last;
  }
  int middleY() { return static_cast<int>((panel(0).m_top + panel(0).m_bottom) / 2); }
};

TEST_F(RightButtonAndWheelTest, RightClickEventsFollowTheMouseModeAndDialog) {
  using Ids = std::vector<automation::DispId>;
  heard.clear();
  control->OnRButtonDown(50, middleY());
  EXPECT_EQ(events(), (Ids{eventid::Click, eventid::OnRButtonDown}));
  control->OnRButtonUp(50, middleY());
  EXPECT_EQ(events(), (Ids{eventid::OnRButtonUp, eventid::Click}));

  control->m_interaction.m_itemRightClicked = 1;  // as an item's right click leaves it
  control->OnRButtonDown(50, middleY());
  EXPECT_EQ(events(), (Ids{eventid::Click}));
  control->OnRButtonUp(50, middleY());
  events();
  control->OnRButtonDown(50, middleY());
  EXPECT_EQ(events(), (Ids{eventid::Click, eventid::OnRButtonDown}));
  control->OnRButtonUp(50, middleY());
  events();

  control->m_interaction.mouseMode = MouseMode::kHeldByDrawing;  // a trend line armed
  control->OnRButtonDown(50, middleY());
  EXPECT_EQ(events(), (Ids{eventid::Click}));
  control->OnRButtonUp(50, middleY());
  EXPECT_EQ(events(), (Ids{eventid::OnRButtonUp}));

  control->m_interaction.mouseMode = MouseMode::kFree;
  control->m_paramDialogOpen = 1;
  control->OnRButtonDown(50, middleY());
  EXPECT_EQ(events(), Ids{});
  control->OnRButtonUp(50, middleY());
  EXPECT_EQ(events(), (Ids{eventid::OnRButtonUp}));
  const int first = control->m_firstVisible;
  EXPECT_EQ(control->OnMouseWheel(120), 0);
  EXPECT_EQ(control->m_firstVisible, first);
}

TEST_F(RightButtonAndWheelTest, EachWheelMessageMovesOneRecord) {
  showRecords(10, 30);
  const int first = control->m_firstVisible;
  const int last = control->m_lastVisible;
  ASSERT_GT(first, 1);
  ASSERT_LT(last, 40);
  struct Case {
    int delta, shift;
  };
  int expected = 0;
  for (const Case c : {Case{120, 1}, Case{240, 1}, Case{-120, -1}, Case{-960, -1}, Case{0, 0}}) {
    control->OnMouseWheel(c.delta);
    expected += c.shift;
    EXPECT_EQ(control->m_firstVisible, first + expected) << c.delta;
    EXPECT_EQ(control->m_lastVisible, last + expected) << c.delta;
  }
}

TEST_F(RightButtonAndWheelTest, AfterAnItemRightClickTheNextPressFiresClickOnly) {
  paint();
  // Record 5 of the window, on the line.
  const int x = xOf(5);
  const int y = yOf("Line", 10.0 + (control->m_firstVisible + 4) % 7);
  panel(0).OnLeftButtonUp(x, y);
  ASSERT_EQ(count(eventid::SelectSeries), 1);
  control->OnRButtonDown(x, y);
  control->OnRButtonUp(x, y);
  EXPECT_EQ(count(eventid::ItemRightClick), 1);
  events();
  control->OnRButtonDown(x, y);
  EXPECT_EQ(events(), std::vector<automation::DispId>{eventid::Click});
}

TEST_F(RightButtonAndWheelTest, WheelAtEitherEndLeavesTheWindowAsItIs) {
  struct Case {
    int first, last, delta;
  };
  for (const Case c : {Case{0, 20, -120}, Case{20, 40, 120}}) {
    showRecords(c.first, c.last);
    control->OnMouseWheel(c.delta);
    EXPECT_EQ(window(), std::make_pair(c.first, c.last)) << c.delta;
  }
}

TEST_F(RightButtonAndWheelTest, UpdateErrorsStayInsideTheHandlers) {
  showRecords(10, 30);
  addSeries("Short", typelib::stLineChart, addPanel());
  append("Short", 2456000.5, 1.0);  // the full update now fails with 1279
  const int first = control->m_firstVisible;
  EXPECT_NO_THROW(control->OnMouseWheel(120));
  EXPECT_EQ(control->m_firstVisible, first + 1);

  put(dispid::CrossHairs, {Variant::boolean(true)});
  heard.clear();
  EXPECT_NO_THROW(control->OnRButtonDown(50, middleY()));
  std::vector<automation::DispId> ids;
  for (const Heard& h : heard) ids.push_back(h.event);
  EXPECT_EQ(ids, (std::vector<automation::DispId>{eventid::Click, eventid::OnRButtonDown}));
  EXPECT_FALSE(control->m_props.crossHairs);
}

TEST_F(RightButtonAndWheelTest, RightPressErasesTheCrosshairAndTurnsItOff) {
  paint();
  put(dispid::CrossHairs, {Variant::boolean(true)});
  control->DrawCrossHair(200, 100);
  EXPECT_NE(front().image(), back().image());
  EXPECT_EQ(control->m_interaction.m_crossLines[1], 100);
  EXPECT_EQ(control->m_interaction.m_crossLines[4], 200);
  control->DrawCrossHair(220, 120);
  control->OnRButtonDown(220, 120);
  EXPECT_EQ(front().image(), back().image());
  EXPECT_EQ(get(dispid::CrossHairs), Variant::boolean(false));
  EXPECT_EQ(control->m_interaction.m_crossLines[0], -1);
}

TEST_F(RightButtonAndWheelTest, CrosshairLinesStayOffTheScaleAndBelowThePanels) {
  paint();
  put(dispid::ScaleAlignment, {Variant(std::int32_t{2})});
  const int scaleEdge = control->m_plotWidth - control->m_scaleWidth;
  control->DrawCrossHair(100, 50);
  control->DrawCrossHair(scaleEdge, 60);  // over the scale: only the horizontal line moves
  EXPECT_EQ(control->m_interaction.m_crossLines[1], 60);
  EXPECT_EQ(control->m_interaction.m_crossLines[2], scaleEdge);
  EXPECT_EQ(control->m_interaction.m_crossLines[4], 100);
  control->DrawCrossHair(150, control->m_plotHeight);  // below the panels: nothing moves
  EXPECT_EQ(control->m_interaction.m_crossLines[1], 60);
  EXPECT_EQ(control->m_interaction.m_crossLines[4], 100);
}

TEST_F(RightButtonAndWheelTest, WindowPassesRightButtonAndWheelToTheControl) {
  showRecords(10, 30);
  QWidget* window = control->window();
  QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(window, &wheel);
  EXPECT_EQ(control->m_firstVisible, 11);

  heard.clear();
  const QPointF at(50, middleY());
  QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::RightButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(window, &press);
  QCoreApplication::sendEvent(window, &release);
  EXPECT_EQ(events(), (std::vector<automation::DispId>{eventid::Click, eventid::OnRButtonDown,
                                                       eventid::OnRButtonUp, eventid::Click}));
}

// Every button's release over the window after a press the window took fires the
// stock `Click`; a release outside the window fires none. The left press fires its
// own `Click` as well.
TEST_F(RightButtonAndWheelTest, EveryButtonReleaseInTheWindowFiresClick) {
  using Ids = std::vector<automation::DispId>;
  struct Case {
    Qt::MouseButton button;
    bool releaseInside;
    Ids onPress, onRelease;
  };
  const Case cases[] = {
      {Qt::LeftButton, true, {eventid::OnLButtonDown, eventid::Click},
       {eventid::OnLButtonUp, eventid::Click}},
      {Qt::LeftButton, false, {eventid::OnLButtonDown, eventid::Click}, {eventid::OnLButtonUp}},
      {Qt::RightButton, true, {eventid::Click, eventid::OnRButtonDown},
       {eventid::OnRButtonUp, eventid::Click}},
      {Qt::RightButton, false, {eventid::Click, eventid::OnRButtonDown}, {eventid::OnRButtonUp}},
      {Qt::MiddleButton, true, {}, {eventid::Click}},
      {Qt::MiddleButton, false, {}, {}},
  };
  QWidget* window = control->window();
  const QPointF at(50, middleY());
  const QPointF outside(window->width() + 30, middleY());
  for (const Case& c : cases) {
    heard.clear();
    QMouseEvent press(QEvent::MouseButtonPress, at, at, c.button, c.button, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    EXPECT_TRUE(press.isAccepted()) << c.button;
    EXPECT_EQ(events(), c.onPress) << c.button << " " << c.releaseInside;
    const QPointF to = c.releaseInside ? at : outside;
    QMouseEvent release(QEvent::MouseButtonRelease, to, to, c.button, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(window, &release);
    EXPECT_TRUE(release.isAccepted()) << c.button;
    EXPECT_EQ(events(), c.onRelease) << c.button << " " << c.releaseInside;
  }
  // A release whose press the window never saw is no click.
  heard.clear();
  QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::MiddleButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(window, &release);
  EXPECT_EQ(events(), Ids{});
}

// ---------------------------------------------------------------------------
// The crosshair between the window's paints

// A line chart in a window of 400 x 300 shown on the screen, the crosshair on;
// the paints that the window is asked for run between the mouse's steps, as the
// event loop runs them.
class CrosshairRepaintTest : public ChartPaintTest {
protected:
  void SetUp() override {
    ChartPaintTest::SetUp();
    resizeControl(400, 300);
    addSeries("Line", typelib::stLineChart, addPanel());
    for (int i = 0; i < 40; ++i) append("Line", 2456000.5 + i, 10.0 + i % 7);
    update();
    settle();
    ASSERT_EQ(control->m_props.scaleAlignment, 2);
  }
  void settle() { QCoreApplication::processEvents(); }
  QImage frame() { return front().image().convertToFormat(QImage::Format_RGB32); }
  // What the window shows on the screen.
  QImage onScreen() {
    const QWidget* window = control->window();
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(host->winId()).toImage();
    return screen.copy(QRect(window->mapTo(host.get(), QPoint(0, 0)), window->size()))
        .convertToFormat(QImage::Format_RGB32);
  }
  // The chart with the crosshair at (x, y), worked out from the back buffer: row y
  // inverted from the left edge up to the value scale, column x from the top down
  // to the date axis, so that the point where they cross is inverted twice.
  QImage withCross(int x, int y) {
    QImage image = back().image().convertToFormat(QImage::Format_RGB32);
    const auto invert = [&image](int px, int py) {
      image.setPixel(px, py, (~image.pixel(px, py) & 0xFFFFFFu) | 0xFF000000u);
    };
    for (int px = 0; px < 400 - control->m_scaleWidth; ++px) invert(px, y);
    for (int py = 0; py < 280; ++py) invert(x, py);
    return image;
  }
  QImage chartAlone() { return back().image().convertToFormat(QImage::Format_RGB32); }
  static std::string difference(const QImage& shown, const QImage& expected) {
    return kesto::testing::FirstPixelDifference(shown, "shown", expected, "expected");
  }
};

// The window's picture comes back from the chart without the crosshair: by a
// paint that no update asked for, or a copy from the back buffer over part of
// the lines (a hover box or the information panel taking itself away). The
// crosshair stands on the window through it, and the next mouse move, or the
// right press that turns it off, leaves no line behind.
TEST_F(CrosshairRepaintTest, ARepaintWithoutAnUpdateLeavesNoLineBehindTheMouse) {
  struct Case {
    const char* name;
    std::function<void(CPlotvaneCtrl&)> repaint;
  };
  const Case cases[] = {
      {"a paint without an update", [](CPlotvaneCtrl& chart) { chart.RedrawChart(); }},
      {"a copy from the back buffer across both lines",
       [](CPlotvaneCtrl& chart) { chart.BlitFromBuffer(180, 80, 260, 160); }},
      {"a copy of the whole window", [](CPlotvaneCtrl& chart) { chart.RestoreWindow(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put(dispid::CrossHairs, {Variant::boolean(true)});
    control->OnMouseMove(200, 100);
    settle();
    ASSERT_EQ(difference(frame(), withCross(200, 100)), "");

    c.repaint(*control);
    settle();
    EXPECT_EQ(difference(frame(), withCross(200, 100)), "");
    control->OnMouseMove(300, 150);
    settle();
    EXPECT_EQ(difference(frame(), withCross(300, 150)), "");
    EXPECT_EQ(difference(onScreen(), withCross(300, 150)), "");

    c.repaint(*control);
    settle();
    control->OnRButtonDown(300, 150);
    control->OnRButtonUp(300, 150);
    EXPECT_FALSE(control->m_props.crossHairs);
    EXPECT_EQ(difference(frame(), chartAlone()), "");
    settle();
    EXPECT_EQ(difference(onScreen(), chartAlone()), "");
  }
}

// A container in design mode, where the control shows its logo.
class DesignModeSite final : public automation::ControlSite {
public:
  bool ambientUserMode() const override { return false; }
  const platform::TextLocale& ambientTextLocale() const override { return locale; }
  void setModifiedFlag(bool) override {}
  platform::TextLocale locale = platform::TextLocale::englishUnitedStates();
};

TEST_F(RightButtonAndWheelTest, DesignLogoShowsTheCrosshairAtTheLastMousePosition) {
  DesignModeSite design;
  control->setClientSite(&design);
  paint();
  const QImage logo = front().image();
  put(dispid::CrossHairs, {Variant::boolean(true)});
  control->m_interaction.mouseX = 20;
  control->m_interaction.mouseY = 8;
  for (int repaint = 0; repaint < 2; ++repaint) {
    paint();
    const QImage shown = front().image();
    struct Case {
      int x, y;
      bool onLine;
    };
    for (const Case c :
         {Case{200, 8, true}, Case{20, 150, true}, Case{21, 150, false}, Case{200, 9, false}}) {
      const QRgb under = logo.pixel(c.x, c.y) & 0xFFFFFF;
      EXPECT_EQ(shown.pixel(c.x, c.y) & 0xFFFFFF, c.onLine ? ~under & 0xFFFFFF : under)
          << "paint " << repaint << " at " << c.x << "," << c.y;
    }
  }
  control->setClientSite(&site);
}

// A line that remembers the double clicks its panel passes on.
class DoubleClickRecorder final : public ChartSeries {
public:
  DoubleClickRecorder(std::string name, ChartPanel* panel)
      : ChartSeries(std::move(name), typelib::stLineChart, 1, panel) {}
  void OnDoubleClick(int x, int y) override { clicks.push_back({x, y}); }
  std::vector<std::pair<int, int>> clicks;
};

class DoubleClickAndKeysTest : public RightButtonAndWheelTest {
protected:
  // A recorder at the end of a shown panel's list.
  DoubleClickRecorder& addRecorder(int index) {
    ChartPanel& target = panel(index);
    auto* recorder = static_cast<DoubleClickRecorder*>(
        target.AppendSeries(std::make_unique<DoubleClickRecorder>("Rec", &target)));
    recorder->Attach(control.get());
    return *recorder;
  }
};

TEST_F(DoubleClickAndKeysTest, DoubleClickGoesToThePanelUnderItThenFires) {
  DoubleClickRecorder& recorder = addRecorder(0);
  events();
  control->OnLButtonDblClk(60, middleY());
  EXPECT_EQ(control->m_interaction.m_dblClickX, 60);
  EXPECT_EQ(control->m_interaction.m_dblClickY, middleY());
  EXPECT_EQ(recorder.clicks, (std::vector<std::pair<int, int>>{{60, middleY()}}));
  EXPECT_EQ(events(), std::vector<automation::DispId>{eventid::DoubleClick});

  // On the panel's top edge (not strictly inside) the panel hears nothing.
  control->OnLButtonDblClk(70, static_cast<int>(panel(0).m_top));
  EXPECT_EQ(recorder.clicks.size(), 1u);
  EXPECT_EQ(events(), std::vector<automation::DispId>{eventid::DoubleClick});

  control->m_paramDialogOpen = 1;
  control->OnLButtonDblClk(80, middleY());
  EXPECT_EQ(control->m_interaction.m_dblClickX, 70);
  EXPECT_EQ(recorder.clicks.size(), 1u);
  EXPECT_TRUE(events().empty());
}

TEST_F(DoubleClickAndKeysTest, TypingFiresOnCharAndChangesNothingOnTheChart) {
  paint();
  const QImage before = front().image();
  heard.clear();
  control->OnChar('a', 1, 0x1E);
  control->OnKeyUp(0x41, 1, 0xC01E);  // the flags word of a release reads negative
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].event, eventid::OnChar);
  EXPECT_EQ(heard[0].args,
            (std::vector<Variant>{Variant(std::int16_t{'a'}), Variant(std::int16_t{1}),
                                  Variant(std::int16_t{0x1E})}));
  EXPECT_EQ(heard[1].event, eventid::OnKeyUp);
  EXPECT_EQ(heard[1].args,
            (std::vector<Variant>{Variant(std::int16_t{0x41}), Variant(std::int16_t{1}),
                                  Variant(static_cast<std::int16_t>(0xC01E))}));
  EXPECT_EQ(front().image(), before);
}

TEST_F(DoubleClickAndKeysTest, WindowPassesKeysDoubleClicksAndFocusLossToTheControl) {
  QWidget* window = control->window();
  struct Case {
    Qt::Key key;
    QString text;
    int character;  // -1: the key types nothing
    int keyCode;
  };
  const Case cases[] = {
      {Qt::Key_A, "a", 'a', 0x41},
      {Qt::Key_A, "A", 'A', 0x41},
      {Qt::Key_Backspace, "\b", 8, 0x08},
      {Qt::Key_Return, "\r", 13, 0x0D},
      {Qt::Key_F2, "", -1, 0x71},
      {Qt::Key_Left, "", -1, 0x25},
      {Qt::Key_E, QString(QChar(0xE9)), 0xE9, 0x45},     // a Windows-1252 letter
      {Qt::Key_unknown, QString(QChar(0x4E2D)), -1, 0},  // no 8-bit character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyCode);
    heard.clear();
    QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, c.text);
    QKeyEvent release(QEvent::KeyRelease, c.key, Qt::NoModifier, c.text);
    QCoreApplication::sendEvent(window, &press);
    QCoreApplication::sendEvent(window, &release);
    // Each event with its first value, the character or the key number.
    std::vector<std::pair<automation::DispId, int>> expected;
    if (c.character >= 0)
      expected.push_back({eventid::OnChar, static_cast<std::int16_t>(c.character)});
    expected.push_back({eventid::OnKeyUp, c.keyCode});
    std::vector<std::pair<automation::DispId, int>> got;
    for (const Heard& h : heard) {
      ASSERT_EQ(h.args.size(), 3u);
      ASSERT_EQ(h.args[0].kind(), automation::VariantKind::Short);
      got.push_back({h.event, h.args[0].shortValue()});
    }
    EXPECT_EQ(got, expected);
  }
  events();

  // A held key repeats its characters but is released once.
  heard.clear();
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b", true);
  QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, "b", true);
  QCoreApplication::sendEvent(window, &repeat);
  QCoreApplication::sendEvent(window, &repeatRelease);
  EXPECT_EQ(events(), std::vector<automation::DispId>{eventid::OnChar});

  const QPointF at(60, middleY());
  QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, at, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
  QCoreApplication::sendEvent(window, &doubleClick);
  EXPECT_EQ(events(), std::vector<automation::DispId>{eventid::DoubleClick});
  EXPECT_EQ(control->m_interaction.m_dblClickX, 60);

  control->m_windowClean = 1;
  QFocusEvent focusOut(QEvent::FocusOut);
  QCoreApplication::sendEvent(window, &focusOut);
  EXPECT_EQ(control->m_windowClean, 0);
}

// After the focus went, the next right press shows the back buffer again.
TEST_F(DoubleClickAndKeysTest, RightPressAfterFocusLossRestoresTheWindow) {
  paint();
  control->Buffers().frontCanvas()->FillSolidRect(canvas::Rect{10, 10, 30, 30}, 0x0000FF);
  control->OnKillFocus();
  control->OnRButtonDown(50, middleY());
  EXPECT_EQ(front().image(), back().image());
  EXPECT_EQ(control->m_windowClean, 1);
}

}  // namespace
}  // namespace plotvane::charttest
