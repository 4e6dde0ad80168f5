/*
 * Drives text objects on a chart through the control's dispatched calls and raw mouse and key
 * input, then checks the panel's objects, the interaction state, the events heard and the painted
 * pixels. A user text is armed by a call, created by a click in a panel, fed by characters and
 * placed when its typing ends, while a static text arrives already placed. The tests share the
 * fixture's control and its list of heard events, which is cleared before events are counted.
 * Painting has to run before positions or pixels are read, hence the calls to ready() between
 * steps.
 */
#include "chartcontrol/objects/text_object.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QImage>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/chartcontrol/objects/drawing_fixture.h"

namespace plotvane::charttest {
namespace {

// A chart of 30 records at 10 pixels per record.
class TextObjectTest : public DrawingTest {
protected:
  void SetUp() override {
    DrawingTest::SetUp();
    addLinePanel("L");
    ready();
    // Leaves 300 pixels for the 30 records, so 300 / 30 = 10 pixels each. The pixel and record
    // numbers in the tests depend on this: record r starts at pixel (r - 1) * 10.
    control->RightDrawingSpacePixels = control->m_plotWidth - control->m_scaleWidth - 300;
    ready();
    ASSERT_EQ(control->PixelsPerRecord(), 10.0);
  }
  void type(const std::string& keys) {
    // Where char is signed, a byte above 127 would otherwise reach OnChar as a negative code.
    for (const char c : keys) control->OnChar(static_cast<unsigned char>(c), 1, 0);
  }
  TextObject& text(int index = 0) { return *panel(0).TextAt(index); }
  void addStaticText(const std::string& body, const std::string& key, int x, int y,
                     bool selectable = true) {
    // The colour has only its middle byte set, so it reads the same with red first or blue first
    // and can be compared directly with image pixels.
    call(dispid::AddStaticText,
         {Variant(std::int32_t{0}), Variant(body), Variant(key), Variant(std::int32_t{0x00AA00}),
          Variant::boolean(selectable), Variant(std::int32_t{x}), Variant(std::int32_t{y})});
  }
};

TEST_F(TextObjectTest, TypingATextThenPlacingAndSelectingIt) {
  call(dispid::AddUserDefinedText, {Variant("t")});
  EXPECT_EQ(control->m_interaction.cursorId, 214);
  EXPECT_TRUE(control->m_interaction.objectEditing);
  EXPECT_TRUE(control->m_interaction.drawingArmed);
  EXPECT_TRUE(control->m_holdPaint);
  EXPECT_EQ(control->Changed, 1);
  click(103, 60);
  ASSERT_EQ(panel(0).TextCount(), 1);
  EXPECT_EQ(text().m_key, "t");
  EXPECT_TRUE(text().m_typing);
  EXPECT_TRUE(control->m_interaction.textTyping);
  EXPECT_TRUE(control->UserEditing());
  EXPECT_EQ(control->m_interaction.cursorId, 0);
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kFree);
  EXPECT_EQ(text().m_x1, 100);  // snapped to the record's pixel
  // Records count from 1, so pixel 100 is record 100 / 10 + 1 = 11.
  EXPECT_EQ(text().m_startRecord, 11.0);

  // Backspace on an empty text and a code above 127 change nothing.
  control->OnChar(8, 1, 0);
  control->OnChar(233, 1, 0);
  EXPECT_EQ(text().m_text, "");
  type("abc");
  EXPECT_EQ(text().m_text, "abc");
  EXPECT_GT(text().m_x2, text().m_x1);
  EXPECT_GT(count(eventid::OnChar), 0);

  click(300, 200);  // outside the text
  EXPECT_EQ(text().m_text, "abc");
  EXPECT_TRUE(text().m_placed);
  EXPECT_FALSE(text().m_typing);
  EXPECT_FALSE(control->m_interaction.textTyping);
  EXPECT_FALSE(control->CaretShown());
  EXPECT_EQ(control->CaretX(), -1);
  type("x");  // keys go nowhere once it is placed
  EXPECT_EQ(text().m_text, "abc");

  move(300, 200);  // the first move lets the chart paint again
  ready();
  // Copies, not references: the click below must be compared with where the text stood before it.
  const int x1 = text().m_x1;
  const int y1 = text().m_y1;
  const double startRecord = text().m_startRecord;
  heard.clear();
  move(x1 + 3, y1 + 3);
  EXPECT_EQ(heardOf(eventid::ItemMouseMove).size(), 1u);
  click(x1 + 3, y1 + 3);
  EXPECT_TRUE(text().m_selected);
  const std::vector<Heard> clicks = heardOf(eventid::ItemLeftClick);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].args[0].longValue(), 504);
  EXPECT_EQ(clicks[0].args[1].stringValue(), "t");
  // The dropped frame snaps back: no move of (-2, -2).
  EXPECT_EQ(text().m_startRecord, startRecord);
  EXPECT_EQ(text().m_x1, x1);
  EXPECT_NEAR(text().m_y1, y1, 1);
  EXPECT_EQ(call(dispid::SelectedType).longValue(), 504);
  // The single text is counted under both type numbers, 504 and 510.
  EXPECT_EQ(call(dispid::GetObjectCount, {Variant(504)}).longValue(), 1);
  EXPECT_EQ(call(dispid::GetObjectCount, {Variant(510)}).longValue(), 1);
}

// A text holding the degree sign as the single Windows-1252 byte 0xB0 is drawn
// and measured as the same text written in UTF-8: "21°", not "21" and a
// replacement mark.
TEST_F(TextObjectTest, TheSingleByteDegreeSignIsDrawnAsTheDegreeSign) {
  addStaticText("21\xB0", "ansi", 100, 40);
  addStaticText("21\xC2\xB0", "utf8", 100, 180);
  ready();
  const TextObject& ansi = text(0);
  const TextObject& utf8 = text(1);
  // Equal widths cover the measuring; the pixel comparison below covers the drawing.
  EXPECT_EQ(ansi.m_x2 - ansi.m_x1, utf8.m_x2 - utf8.m_x1);
  // The text's pixels, relative to its top-left corner.
  const auto glyphs = [this](const TextObject& t) {
    std::vector<std::pair<int, int>> lit;
    const QImage& chart = back().image();
    for (int y = t.m_y1; y < t.m_y1 + 20; ++y) {
      for (int x = t.m_x1; x < t.m_x1 + 40; ++x) {
        // The mask drops the alpha byte. Only pixels of exactly the text's colour count, and
        // storing them relative to the corner lets texts at different heights be compared.
        if ((chart.pixel(x, y) & 0xFFFFFF) == 0x00AA00u) lit.emplace_back(x - t.m_x1, y - t.m_y1);
      }
    }
    return lit;
  };
  const std::vector<std::pair<int, int>> expected = glyphs(utf8);
  // Without this, two texts that drew nothing would compare as equal and the test would pass.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(glyphs(ansi), expected);
}

TEST_F(TextObjectTest, AKeystrokeBeforeAnyPaintAndTheLongestText) {
  call(dispid::AddUserDefinedText, {Variant("t")});
  click(50, 50);
  // Puts the text by hand in the state it has before a paint has saved the background under it.
  text().m_backgroundSaved = false;
  text().m_savedBackground = QImage();
  type("a");  // nothing saved to copy back: no crash, the text takes the key
  EXPECT_EQ(text().m_text, "a");
  // With the "a" already there, 251 characters are offered and the text stops growing at
  // kLongestText. One more key is then ignored, while Backspace still removes one.
  type(std::string(250, 'z'));
  EXPECT_EQ(text().m_text.size(), kLongestText);
  type("q");
  EXPECT_EQ(text().m_text.size(), kLongestText);
  control->OnChar(8, 1, 0);
  EXPECT_EQ(text().m_text.size(), kLongestText - 1);
}

TEST_F(TextObjectTest, AddUserDefinedTextArmsOnlyWhileIdle) {
  call(dispid::AddUserTrendLine, {Variant("line")});
  // Cleared so that the 1 below can only come from the text call, which sets Changed even though
  // the trend line keeps its cursor, 212.
  control->Changed = 0;
  call(dispid::AddUserDefinedText, {Variant("t")});
  EXPECT_EQ(control->m_interaction.cursorId, 212);
  EXPECT_EQ(control->Changed, 1);
  // A release outside every panel leaves a text armed.
  update();
  call(dispid::AddUserDefinedText, {Variant("t")});
  click(100, control->m_plotHeight + 10);
  EXPECT_EQ(panel(0).TextCount(), 0);
  EXPECT_EQ(control->m_interaction.cursorId, 214);
}

TEST_F(TextObjectTest, ObjectMembersReachTextsByEitherType) {
  addStaticText("note", "n", 103, 80);
  ASSERT_EQ(panel(0).TextCount(), 1);
  EXPECT_TRUE(text().m_placed);
  EXPECT_TRUE(text().m_backgroundSaved);
  EXPECT_EQ(text().m_startRecord, 11.0);
  for (const std::int32_t type : {504, 510}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(get(dispid::ObjectText, {Variant(type), Variant("n")}).stringValue(), "note");
    EXPECT_EQ(get(dispid::ObjectColor, {Variant(type), Variant("n")}).longValue(), 0x00AA00);
  }
  // Each member is written under one type number and read back under the other or from the object
  // itself, so both numbers must lead to the same text.
  put(dispid::ObjectText, {Variant(510), Variant("n"), Variant("other")});
  EXPECT_EQ(text().m_text, "other");
  put(dispid::ObjectColor, {Variant(504), Variant("n"), Variant(std::int32_t{0xFF})});
  EXPECT_EQ(text().m_color, 0xFF);
  // This member takes the key before the type, and the key "N" finds the text added as "n".
  put(dispid::ObjectZOrder, {Variant("N"), Variant(510), Variant(std::int32_t{-1})});
  EXPECT_EQ(get(dispid::ObjectZOrder, {Variant("n"), Variant(504)}).longValue(), -1);
  put(dispid::ObjectSelectable, {Variant(504), Variant("n"), Variant::boolean(false)});
  EXPECT_FALSE(get(dispid::ObjectSelectable, {Variant(510), Variant("n")}).boolValue());
  call(dispid::SetObjectPosition, {Variant(504), Variant("n"), Variant(std::int32_t{5}),
                                   Variant(30.0), Variant(std::int32_t{9}), Variant(20.0)});
  EXPECT_EQ(call(dispid::GetObjectStartRecord, {Variant(510), Variant("n")}).longValue(), 5);
  // Record 5 starts at pixel (5 - 1) * 10 = 40.
  EXPECT_EQ(text().m_x1, 40);
  call(dispid::RemoveObject, {Variant(510), Variant("n")});
  EXPECT_EQ(panel(0).TextCount(), 0);
  // A removed text's key can be used again; this time the removal goes through the other type
  // number.
  addStaticText("again", "n", 10, 10);
  call(dispid::RemoveObject, {Variant(504), Variant("n")});
  EXPECT_EQ(panel(0).TextCount(), 0);
}

TEST_F(TextObjectTest, ANotSelectableTextIsHeardButNotTaken) {
  addStaticText("fixed", "f", 103, 80, false);
  ready();
  const int x = text().m_x1 + 3;
  const int y = text().m_y1 + 3;
  heard.clear();
  move(x, y);
  EXPECT_EQ(heardOf(eventid::ItemMouseMove).size(), 1u);
  // The pointer move over the text was reported, but the click neither selects it nor fires
  // ItemLeftClick.
  click(x, y);
  EXPECT_FALSE(text().m_selected);
  EXPECT_TRUE(heardOf(eventid::ItemLeftClick).empty());
}

TEST_F(TextObjectTest, ASelectedTextIsDraggedAndFiresItsEvents) {
  addStaticText("drag me", "d", 103, 80);
  ready();
  const int x = text().m_x1 + 3;
  const int y = text().m_y1 + 3;
  // The press alone starts the drag; no earlier click has selected the text.
  down(x, y);
  EXPECT_TRUE(text().m_dragging);
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kDragging);
  move(x + 50, y + 30);
  // During the drag the frame runs 50 pixels ahead of m_x1; the text's own position changes on
  // release.
  EXPECT_EQ(text().m_lastFrame.left, text().m_x1 + 50);
  up(x + 50, y + 30);
  // 50 pixels are 5 records, so the text goes from record 11 to 16.
  EXPECT_EQ(text().m_startRecord, 16.0);
  EXPECT_FALSE(text().m_dragging);
  heard.clear();
  control->OnRButtonUp(300, 200);
  control->OnLButtonDblClk(300, 200);
  // Both clicks land away from the dropped text, so it is the selection, not the pointer, that
  // decides whether the two events fire.
  EXPECT_EQ(heardOf(eventid::ItemRightClick).size() + heardOf(eventid::ItemDoubleClick).size(),
            text().m_selected ? 2u : 0u);
}

// Return ends a text's typing as a click in its panel does, and so do the focus
// leaving the chart and a release below the panels: the text is placed and no
// caret stays drawn, now or when the caret's timer would have fired.
TEST_F(TextObjectTest, ReturnTheFocusLeavingOrAReleaseBelowThePanelsEndTheTyping) {
  // One way of ending the typing, with the label that names it in a failure.
  struct Case {
    const char* how;
    std::function<void()> end;
  };
  const Case cases[] = {
      {"Return", [this] { type("\r"); }},
      {"focus gone",
       [this] {
         // sendEvent delivers the event before it returns and needs no real change of window
         // focus.
         QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
         QCoreApplication::sendEvent(control->window(), &out);
       }},
      {"release below the panels", [this] { click(150, 290); }},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Heights 40, 100 and 160 keep each click clear of the texts left by earlier rounds, which
    // stay in the panel and make the count index + 1.
    const int y = 40 + 60 * index;
    call(dispid::AddUserDefinedText, {Variant("t" + std::to_string(index))});
    click(103, y);
    ASSERT_EQ(panel(0).TextCount(), index + 1);
    TextObject& typed = text(index);
    ++index;
    ASSERT_TRUE(typed.m_typing);
    type("ab");
    // The caret appears only once events are processed, so the loop waits up to two seconds for
    // it. Ending the typing before then would not show that a drawn caret is taken away.
    QElapsedTimer clock;
    clock.start();
    while (!control->CaretShown() && clock.elapsed() < 2000) QCoreApplication::processEvents();
    ASSERT_TRUE(control->CaretShown());

    c.end();
    EXPECT_FALSE(typed.m_typing);
    EXPECT_TRUE(typed.m_placed);
    EXPECT_FALSE(control->m_interaction.textTyping);
    EXPECT_EQ(typed.m_text, "ab");
    EXPECT_FALSE(control->CaretShown());
    EXPECT_FALSE(control->TimerPending(1));
    // Events run for another 300 ms so that a timer left behind would get its chance to draw the
    // caret again.
    clock.restart();
    while (clock.elapsed() < 300) QCoreApplication::processEvents();
    EXPECT_FALSE(control->CaretShown());
    // A caret left on the window would make it differ from the front image. Both are converted to
    // one format so that only the colours are compared.
    EXPECT_EQ(control->window()->grab().toImage().convertToFormat(QImage::Format_RGB32),
              front().image().convertToFormat(QImage::Format_RGB32));
    // Keys reach no text now.
    type("x");
    EXPECT_EQ(typed.m_text, "ab");
  }
}

}  // namespace
}  // namespace plotvane::charttest
