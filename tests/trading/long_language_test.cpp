// The trading windows and the dialogs of the session in a language whose every
// text is eight characters longer than the English one: each label, button,
// option and frame shows its whole text, inside its window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "platform/files/file_util.h"
#include "simulator/files/language_table.h"
#include "simulator/replay/frm_end_of_day.h"
#include "simulator/trading/frm_order_delete.h"
#include "simulator/trading/frm_order_types.h"
#include "simulator/trading/frm_quote.h"
#include "simulator/trading/frm_setup.h"
#include "simulator/trading/frm_stats.h"
#include "simulator/trading/frm_trade_log.h"
#include "tests/trading/futures_account.h"

namespace kesto {
namespace {

// Eight more characters, as wide as a language's longer words.
constexpr const char* kLonger = " Langere";

class LongLanguageTest : public testing::FuturesAccountWindowTest {
protected:
  void SetUp() override {
    FuturesAccountWindowTest::SetUp();
    if (HasFatalFailure()) return;
    testing::setEsQuote(program());
    const std::string language = platform::readFileBytes(folder() / "LANGUAGE.DAT").value();
    // Every quoted text of the language, eight characters longer.
    const std::string longer = std::regex_replace(
        language, std::regex("^(S[0-9]+=\")([^\"\\r\\n]*)\"", std::regex::multiline),
        std::string("$1$2") + kLonger + "\"");
    ASSERT_NE(longer, language);
    platform::writeFileAtomically(folder() / "LANGUAGE.DAT", longer);
    UnloadLanguageTable();
    ASSERT_EQ(Lexo_RTString(730), "CLOSE" + std::string(kLonger));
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

}  // namespace
}  // namespace kesto
