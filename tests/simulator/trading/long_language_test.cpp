// The trading windows and the dialogs of the session in a language whose every
// text is eight characters longer than the English one: each label, button,
// option and frame shows its whole text, inside its window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "simulator/files/language_table.h"
#include "simulator/replay/frm_end_of_day.h"
#include "simulator/replay/frm_rewind_ff.h"
#include "simulator/trading/frm_order_delete.h"
#include "simulator/trading/frm_order_types.h"
#include "simulator/trading/frm_quote.h"
#include "simulator/trading/frm_setup.h"
#include "simulator/trading/frm_stats.h"
#include "simulator/trading/frm_trade_log.h"
#include "simulator/trading/order_engine.h"
#include "tests/simulator/trading/futures_account.h"
#include "tests/support/history_market.h"
#include "tests/support/recording_chart_calls.h"

namespace kesto {
namespace {

// Eight more characters, as wide as a language's longer words.
constexpr const char* kLonger = " Langere";
// Wider than any text a box shows.
constexpr int kWideBox = 2000;

class LongLanguageTest : public testing::FuturesAccountWindowTest {
protected:
  void SetUp() override {
    FuturesAccountWindowTest::SetUp();
    if (HasFatalFailure()) return;
    testing::setEsQuote(program());
    lengthenLanguageTexts(kLonger);
    ASSERT_EQ(Lexo_RTString(730), "CLOSE" + std::string(kLonger));
  }

  // The columns of `box` in which its text leaves ink on its paper (its commonest
  // colour), as it paints itself: its frame and the two columns and rows at its
  // edges left out.
  static int inkedColumns(QLineEdit& box) {
    const QImage image = box.grab().toImage();
    std::map<QRgb, int> colours;
    for (int x = 0; x < image.width(); ++x) {
      for (int y = 0; y < image.height(); ++y) ++colours[image.pixel(x, y)];
    }
    const QColor paper(std::max_element(colours.begin(), colours.end(), [](auto& a, auto& b) {
                         return a.second < b.second;
                       })->first);
    int inked = 0;
    for (int x = 2; x < image.width() - 2; ++x) {
      for (int y = 2; y < image.height() - 2; ++y) {
        const QColor ink = image.pixelColor(x, y);
        if (std::abs(ink.red() - paper.red()) + std::abs(ink.green() - paper.green()) +
                std::abs(ink.blue() - paper.blue()) >
            96) {
          ++inked;
          break;
        }
      }
    }
    return inked;
  }

  // Every shown control of `window` with a text: the text fits the control and the
  // control lies inside the window.
  static void expectWholeTexts(QWidget& window) {
    SCOPED_TRACE(window.objectName().toStdString());
    // A window laid out by a layout places its controls as it is shown.
    if (window.layout() != nullptr) window.layout()->activate();
    int checked = 0;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
      if (!control->isVisibleTo(&window)) continue;
      const std::string name = control->objectName().toStdString();
      const QFontMetrics metrics = control->fontMetrics();
      int room = 0;
      int needed = 0;
      if (const auto* label = qobject_cast<const QLabel*>(control)) {
        if (label->text().isEmpty()) continue;
        if (label->wordWrap()) {
          EXPECT_LE(label->heightForWidth(label->width()), label->height()) << name;
          needed = room = 0;
        } else {
          room = label->contentsRect().width();
          needed = metrics.horizontalAdvance(label->text());
        }
      } else if (const auto* line = qobject_cast<const QLineEdit*>(control)) {
        if (!line->isReadOnly() || line->text().isEmpty()) continue;
        // Shown whole, the text inks as many columns as in a box wide enough for any text.
        auto* box = const_cast<QLineEdit*>(line);
        const int width = box->width();
        room = inkedColumns(*box);
        box->resize(kWideBox, box->height());
        needed = inkedColumns(*box);
        box->resize(width, box->height());
      } else if (const auto* box = qobject_cast<const QGroupBox*>(control)) {
        if (box->title().isEmpty()) continue;
        room = box->width();
        needed = metrics.horizontalAdvance(box->title());
      } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        if (button->text().isEmpty()) continue;
        QString shown = button->text();
        shown.remove('&');
        room = button->width();
        // A push button's text keeps clear of its frame; an option's or a check box's
        // stands beside its mark.
        needed = qobject_cast<const QPushButton*>(control) ? metrics.horizontalAdvance(shown) + 4
                                                           : button->sizeHint().width();
      } else {
        continue;
      }
      ++checked;
      EXPECT_LE(needed, room) << name << ": " << control->property("text").toString().toStdString();
      EXPECT_LE(control->mapTo(&window, QPoint(control->width(), 0)).x(), window.width()) << name;
    }
    EXPECT_GT(checked, 0);
  }

  // Runs `open`, which shows a modal dialog of the program, and checks the dialog.
  void expectDialog(const std::function<void()>& open,
                    const std::function<void(QWidget&)>& alsoCheck = {}) {
    bool shown = false;
    m_services.onModalDialog([&](platform::ModalDialog& dialog) {
      auto& window = dynamic_cast<QWidget&>(dialog);
      shown = true;
      expectWholeTexts(window);
      if (alsoCheck) alsoCheck(window);
    });
    m_services.scriptNextDialog({{}, {}, platform::kAnswerCancel});
    open();
    m_services.onModalDialog({});
    EXPECT_TRUE(shown);
  }
};

TEST_F(LongLanguageTest, TheSessionWindowsShowTheirWholeTexts) {
  auto* stats = new frm_stats;
  stats->Load(*m_area);
  auto* quote = new frm_quote;
  quote->Load(*m_area);
  auto* activity = new frm_Trade_Log;
  activity->Load(*m_area);
  for (QWidget* window : std::vector<QWidget*>{stats, quote, activity}) {
    expectWholeTexts(*window);
  }
}

TEST_F(LongLanguageTest, TheDialogsShowTheirWholeTexts) {
  auto* stats = new frm_stats;
  stats->Load(*m_area);
  auto* quote = new frm_quote;
  quote->Load(*m_area);

  // The order ticket, single and one-cancels-other.
  expectDialog([&] { quote->findChild<QPushButton*>("CommandLmt")->click(); },
               [](QWidget& ticket) {
                 ticket.findChild<QRadioButton*>("OptionOCO")->click();
                 expectWholeTexts(ticket);
               });

  frm_Setup setup(nullptr, quote, stats);
  expectWholeTexts(setup);

  frm_Order_Delete erase([] { return nullptr; }, [] {});
  expectWholeTexts(erase);

  expectDialog([&] { AskEndOfDayQuestions(program(), [] {}); });
}

// The rewind dialog shows its read-only "Current Time" whole, with the current
// date and time beside it.
TEST_F(LongLanguageTest, TheRewindDialogShowsItsWholeTexts) {
  Program& p = program();
  p.Market = testing::historyMarket();
  p.Startup.SessionStartDate = testing::kHistoryDays[1];
  p.Setup.SessionStartHour = 9;
  p.Setup.SessionStartMinute = 30;
  p.Setup.SessionEndHour = 23;
  p.Session.SessionFirstIndex = testing::historyRecord(2, 570);
  p.Session.SessionLastIndex = p.Market.MinuteCount;
  p.Session.CurrentTickTime = testing::historyStamp(2, 617);  // 10:17
  testing::RecordingCharts charts;
  OrderEngine engine(p, charts.set());
  expectDialog([&] { AskRewFF(p, engine); },
               [](QWidget& dialog) {
                 const auto* time = dialog.findChild<QLineEdit*>("Text2");
                 const auto* now = dialog.findChild<QLineEdit*>("TextCurrentDate");
                 ASSERT_NE(time, nullptr);
                 ASSERT_NE(now, nullptr);
                 EXPECT_EQ(time->text().toStdString(), "Current Time" + std::string(kLonger));
                 EXPECT_EQ(now->text().toStdString(), "3/5/2012 10:17");
                 EXPECT_GE(now->x(), time->x() + time->width());
               });
}

}  // namespace
}  // namespace kesto
