/*
 * Drives the end-of-day dialog through scripted services and checks what it shows, stores and
 * refuses. A test registers a handler with onModalDialog and may script an answer;
 * AskEndOfDayQuestions then brings up the form, and the handler inspects or operates it while it
 * is open. Handler and script therefore have to be in place before that call. Results are read
 * back from m_program.Session, from the setup file in the test's folder and from the state the
 * handler noted.
 */
#include "simulator/replay/frm_end_of_day.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QCoreApplication>
#include <QMouseEvent>
#include <map>
#include <string>

#include "simulator/files/daily_trade_log.h"
#include "simulator/files/language_table.h"
#include "simulator/files/setup_file.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_app.h"

namespace kesto {
namespace {

// Object names for findChild, in the order the rows stand from top to bottom, which the layout
// test relies on. Each name plus "Caption" names the label beside the box.
constexpr const char* kBoxes[] = {"CheckRewindYN", "CheckSaveChartConfig", "CheckCloseTrades",
                                  "CheckSaveTrades"};

struct BoxState {
  bool checked = false;
  bool enabled = false;
  // Needed by the map comparison, so one EXPECT_EQ covers ticks and greying of all the boxes.
  friend bool operator==(const BoxState&, const BoxState&) = default;
};

using Boxes = std::map<std::string, BoxState>;

class EndOfDayTest : public testing::ScriptedAppTest {
protected:
  void SetUp() override {
    ScriptedAppTest::SetUp();
    // Qt needs its application object before the first widget is constructed.
    testing::ensureQtApplication();
    useBundledLanguageFile();
    // The rewind test sets no presets of its own, so the ticks it expects come from these
    // defaults.
    SetDefaultSetup(m_program.Setup, folder().string());
  }

  static Boxes boxes(platform::ModalDialog& dialog) {
    Boxes state;
    // A cast to a reference throws std::bad_cast if some other dialog comes up, which fails the
    // test at once.
    auto& form = dynamic_cast<frm_EODQs&>(dialog);
    for (const char* name : kBoxes) {
      const auto* box = form.findChild<QCheckBox*>(name);
      state[name] = {box->isChecked(), box->isEnabled()};
    }
    return state;
  }

  // Asks the questions, notes the boxes as the dialog loaded and answers with
  // `script`.
  Boxes ask(platform::ScriptedServices::DialogScript script) {
    Boxes atLoad;
    m_services.onModalDialog([&](platform::ModalDialog& dialog) { atLoad = boxes(dialog); });
    m_services.scriptNextDialog(std::move(script));
    AskEndOfDayQuestions(m_program, [this] { ++m_resumed; });
    return atLoad;
  }

  Program m_program;
  // Counts calls of the callback that ask() passes; tests that pass an empty lambda leave it at 0.
  int m_resumed = 0;
};

TEST_F(EndOfDayTest, TheBoxesStartFromTheSavedPresetsWithCloseTicked) {
  struct Case {
    std::int32_t chartDefault;
    std::int32_t tradesDefault;
    bool stopRequested;
  };
  // Each preset is off in one case. The third, {1, 0, true}, expects the rewind box clear and
  // greyed, the chart box ticked and the trades box clear.
  for (const Case& c : {Case{1, 1, false}, Case{0, 1, false}, Case{1, 0, true}}) {
    m_program.Setup.EodSaveChartConfigDefault = c.chartDefault;
    m_program.Setup.EodSaveTradesDefault = c.tradesDefault;
    m_program.Session.StopRequested = c.stopRequested;
    const Boxes atLoad = ask({});
    // Trading the day again is not offered after a Stop.
    EXPECT_EQ(atLoad, (Boxes{{"CheckRewindYN", {false, !c.stopRequested}},
                             {"CheckSaveChartConfig", {c.chartDefault == 1, true}},
                             {"CheckCloseTrades", {true, true}},
                             {"CheckSaveTrades", {c.tradesDefault == 1, true}}}))
        << c.chartDefault << c.tradesDefault << c.stopRequested;
  }
  EXPECT_EQ(m_services.shownDialogs().back(), "frm_EODQs");
}

TEST_F(EndOfDayTest, OkStoresTheAnswersAndThePresetsAndResumesThePanel) {
  // Both flags start opposite to what is expected later, so the checks pass only if OK has written
  // them.
  m_program.Session.BarStepMode = true;
  m_program.Session.EodCloseTrades = false;
  // CheckRewindYN is left out of the script and so stays clear, which gives EodRewind false.
  ask({{{"CheckSaveChartConfig", false}, {"CheckCloseTrades", true}, {"CheckSaveTrades", true}},
       {"CommandOK"}});
  const SessionState& s = m_program.Session;
  EXPECT_FALSE(s.EodRewind);
  EXPECT_FALSE(s.EodSaveChartConfig);
  EXPECT_TRUE(s.EodCloseTrades);
  EXPECT_TRUE(s.EodSaveTrades);
  EXPECT_FALSE(s.BarStepMode);
  EXPECT_EQ(m_resumed, 1);
  SetupRecord onDisk;
  // Reading into a fresh record shows that the presets reached the file, not just m_program.Setup.
  ReadSetupFile(onDisk, folder().string());
  EXPECT_EQ(onDisk.EodSaveChartConfigDefault, 0);
  EXPECT_EQ(onDisk.EodSaveTradesDefault, 1);
}

TEST_F(EndOfDayTest, TickingRewindGreysTheOthersButTheirTicksAreStoredAsTheyStand) {
  Boxes afterRewind;
  m_services.onModalDialog([&](platform::ModalDialog& dialog) {
    // Cleared while still enabled, because the next tick greys it. This one false among the greyed
    // boxes shows that stored values follow the ticks and are not forced to true.
    dialog.setCheckBox("CheckSaveTrades", false);
    dialog.setCheckBox("CheckRewindYN", true);
    afterRewind = boxes(dialog);
    dialog.pressButton("CommandOK");
  });
  AskEndOfDayQuestions(m_program, [] {});
  EXPECT_EQ(afterRewind, (Boxes{{"CheckRewindYN", {true, true}},
                                {"CheckSaveChartConfig", {true, false}},
                                {"CheckCloseTrades", {true, false}},
                                {"CheckSaveTrades", {false, false}}}));
  EXPECT_TRUE(m_program.Session.EodRewind);
  EXPECT_TRUE(m_program.Session.EodSaveChartConfig);
  EXPECT_TRUE(m_program.Session.EodCloseTrades);
  EXPECT_FALSE(m_program.Session.EodSaveTrades);
}

// A left click in the middle of `widget`, as the mouse gives it.
void clickOn(QWidget* widget) {
  const QPointF middle = QRectF(widget->rect()).center();
  const QPointF global = widget->mapToGlobal(middle);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    // The last-but-one argument is the set of buttons held after the event, so it is empty on
    // release.
    QMouseEvent event(type, middle, global, Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    // Delivery is synchronous, so callers can check the box straight after the click.
    QCoreApplication::sendEvent(widget, &event);
  }
}

// Whether `inner` lies wholly inside `outer` and shows all its text.
void expectWhollyShown(const QWidget& outer, const QLabel& inner) {
  SCOPED_TRACE(inner.objectName().toStdString());
  // A label's own position is relative to its parent; mapTo turns it into coordinates of `outer`.
  const QRect place(inner.mapTo(&outer, QPoint(0, 0)), inner.size());
  EXPECT_TRUE(outer.rect().contains(place)) << place.right() << " " << place.bottom();
  EXPECT_LE(inner.heightForWidth(inner.contentsRect().width()), inner.contentsRect().height());
  // Word wrap does not split a word, so one wider than the label would be cut even when the height
  // fits. Only the first word is measured; text without a space is measured whole.
  EXPECT_LE(QFontMetrics(inner.font()).horizontalAdvance(inner.text().section(' ', 0, 0)),
            inner.contentsRect().width());
}

TEST_F(EndOfDayTest, EveryCaptionIsReadableWholeInsideTheDialog) {
  // An ASSERT inside the handler leaves only the handler, so this flag, set on its last line,
  // proves that it ran to the end.
  bool asked = false;
  m_services.onModalDialog([&](platform::ModalDialog& dialog) {
    auto& form = dynamic_cast<frm_EODQs&>(dialog);
    // Showing the form applies any pending layout, so the positions measured below are final.
    form.show();
    const QWidget* previous = nullptr;
    for (const char* name : kBoxes) {
      const auto* box = form.findChild<QCheckBox*>(name);
      const auto* caption = form.findChild<QLabel*>(QString(name) + "Caption");
      ASSERT_NE(caption, nullptr) << name;
      EXPECT_TRUE(caption->wordWrap());
      expectWhollyShown(form, *caption);
      // Beside its box, below the row before it.
      EXPECT_GE(caption->x(), box->geometry().right());
      if (previous != nullptr) {
        // QRect::bottom() is y + height - 1: a caption at y 10 and 20 high ends at 29, and a box
        // at 30 passes.
        EXPECT_GE(box->y(), previous->geometry().bottom());
      }
      // After the loop this is the last caption, which the log file label must stand below.
      previous = caption;
    }
    EXPECT_EQ(form.findChild<QLabel*>("CheckSaveTradesCaption")->text().toStdString(),
              Lexo_RTString(kTextEodSaveTrades));
    const auto* location = form.findChild<QLabel*>("LogFileSaveLocation");
    EXPECT_GE(location->y(), previous->geometry().bottom());
    expectWhollyShown(form, *location);
    const QWidget* ok = form.findChild<QWidget*>("CommandOK");
    EXPECT_GE(ok->y(), location->geometry().bottom());
    EXPECT_LE(ok->geometry().bottom(), form.rect().bottom());
    asked = true;
  });
  m_services.scriptNextDialog({});
  AskEndOfDayQuestions(m_program, [] {});
  EXPECT_TRUE(asked);
}

TEST_F(EndOfDayTest, ACaptionTicksItsBoxAndGreysOutWithIt) {
  m_services.onModalDialog([&](platform::ModalDialog& dialog) {
    auto& form = dynamic_cast<frm_EODQs&>(dialog);
    form.show();
    auto* close = form.findChild<QCheckBox*>("CheckCloseTrades");
    auto* caption = form.findChild<QLabel*>("CheckCloseTradesCaption");
    // The two clicks below are read as off, then on, which holds only from a ticked start.
    ASSERT_TRUE(close->isChecked());
    clickOn(caption);
    EXPECT_FALSE(close->isChecked());
    clickOn(caption);
    EXPECT_TRUE(close->isChecked());

    // setChecked emits toggled but not clicked, so the greying has to follow the box's state,
    // however it was changed.
    form.findChild<QCheckBox*>("CheckRewindYN")->setChecked(true);
    EXPECT_FALSE(caption->isEnabled());
    // A greyed caption must ignore the click, leaving the tick as it was.
    clickOn(caption);
    EXPECT_TRUE(close->isChecked());
    form.findChild<QCheckBox*>("CheckRewindYN")->setChecked(false);
    EXPECT_TRUE(caption->isEnabled());
  });
  m_services.scriptNextDialog({});
  AskEndOfDayQuestions(m_program, [] {});
}

TEST_F(EndOfDayTest, TheDialogNamesTheLogFileAndCannotBeLeftWithoutOk) {
  m_services.onModalDialog([&](platform::ModalDialog& dialog) {
    auto& form = dynamic_cast<frm_EODQs&>(dialog);
    EXPECT_EQ(form.findChild<QLabel*>("LogFileSaveLocation")->text().toStdString(),
              DailyTradeLogPath(folder()).string());
    EXPECT_EQ(form.windowTitle(), "Tarvento");
    form.reject();  // Escape or the frame's close
    EXPECT_FALSE(form.isClosed());
  });
  AskEndOfDayQuestions(m_program, [] {});
}

}  // namespace
}  // namespace kesto
