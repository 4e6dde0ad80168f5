/*
 * Tests the program's message windows: start tips, notices, the loading banner, and the About, FAQ
 * and download boxes. Modal ones run through ShowModal without a user: a callback set with
 * onModalDialog acts on the open dialog, and a script queued with scriptNextDialog supplies the
 * answer, so both must be in place before the dialog is shown. The tests then look at the setup
 * file, the recorded dialogs and opened addresses, or the measured layout.
 */
#include "simulator/messages/message_windows.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <filesystem>

#include "platform/files/file_util.h"
#include "simulator/files/language_table.h"
#include "simulator/files/setup_file.h"
#include "simulator/seams/shell_hooks.h"
#include "simulator/shared/program.h"
#include "tests/support/shell_app.h"

namespace kesto {
namespace {

class MessageWindowsTest : public testing::ShellAppTest {};

TEST_F(MessageWindowsTest, EachTipStoresItsBoxInItsOwnFlagOnOk) {
  // The member pointer names the flag that belongs to the tip, so one loop can check three
  // different fields of the record.
  struct Case {
    StartTip tip;
    const char* formName;
    std::int32_t SetupRecord::*flag;
  };
  for (const Case& c :
       {Case{StartTip::Intro, "frm_Msg_ClickToStart", &SetupRecord::HideIntroMessage},
        Case{StartTip::GettingStarted, "frm_Msg_ClickToStart2", &SetupRecord::HideGettingStarted},
        Case{StartTip::NextStep, "frm_Msg_ClickToStart3", &SetupRecord::HideNextStep}}) {
    // A fresh record in each round keeps the flag stored by the previous tip out of the sum below.
    program().Setup = SetupRecord{};
    StartTipForm tip(c.tip, nullptr);
    EXPECT_EQ(tip.dialogName(), c.formName);
    m_services.scriptNextDialog({{{"CheckDontShowAgain", true}}, {}, platform::kAnswerOk});
    EXPECT_EQ(ShowModal(tip), platform::kAnswerOk);
    // Read back from the file rather than from program().Setup, which shows that OK also saved the
    // record.
    const SetupRecord onDisk =
        decodeSetupRecord(platform::readFileBytes(folder() / kSetupFileName).value());
    EXPECT_EQ(onDisk.*c.flag, 1) << c.formName;
    // The tip's own flag is 1, so a sum of 1 means the other two are still 0.
    EXPECT_EQ(onDisk.HideIntroMessage + onDisk.HideGettingStarted + onDisk.HideNextStep, 1)
        << c.formName;
  }
}

TEST_F(MessageWindowsTest, TipHelpLeavesTheTipOpenAndStoresNothing) {
  int helpTopic = 0;
  // Help needs an existing file, or the request would end in a message and the hook would not be
  // called.
  platform::writeFileAtomically(folder() / "ta.chm", "help");
  shellHooks().ShowHelp = [&](const std::filesystem::path&, int topic) { helpTopic = topic; };
  program().Setup.HideIntroMessage = 0;
  StartTipForm tip(StartTip::Intro, nullptr);
  // This runs before the scripted answer: the box is ticked and Help pressed while the tip stays
  // open. Ticking alone must not write the setup file.
  m_services.onModalDialog([&](platform::ModalDialog& dialog) {
    dialog.setCheckBox("CheckDontShowAgain", true);
    dialog.pressButton("CommandHelp");
    EXPECT_FALSE(dialog.isClosed());
    EXPECT_FALSE(std::filesystem::exists(folder() / kSetupFileName));
  });
  // The script unticks the box again and answers OK. What counts is the box's state at OK, so the
  // flag ends as 0.
  m_services.scriptNextDialog({{{"CheckDontShowAgain", false}}, {}, platform::kAnswerOk});
  ShowModal(tip);
  EXPECT_EQ(helpTopic, 5010);
  EXPECT_EQ(program().Setup.HideIntroMessage, 0);
}

TEST_F(MessageWindowsTest, ShowStartTipsShowsOnlyTipsWhoseFlagIsClear) {
  program().Setup.HideIntroMessage = 1;
  ShowStartTips(nullptr);
  // The remaining two tips appear in their fixed order, and a set flag skips its own tip without
  // ending the series.
  EXPECT_EQ(m_services.shownDialogs(),
            (std::vector<std::string>{"frm_Msg_ClickToStart2", "frm_Msg_ClickToStart3"}));
}

// The notice's text is wrapped by its box at the box's own width and read in full
// without scrolling, in the fonts the program ships with.
TEST_F(MessageWindowsTest, NoVolumeNoticeShowsItsWholeTextWithoutScrolling) {
  frm_Msg_NoVolume notice(nullptr);
  auto* text = notice.findChild<QPlainTextEdit*>("Text1");
  ASSERT_NE(text, nullptr);
  const QString shown = text->toPlainText();
  EXPECT_TRUE(
      shown.startsWith("Reliable Volume information is not transmitted in real time for "
                       "the instrument you have selected to trade."))
      << shown.toStdString();
  EXPECT_TRUE(shown.endsWith("Volume based studies & price styles will be unavailable."))
      << shown.toStdString();
  // There is no line break in the text itself, so the lines seen on screen come from the box's
  // wrapping alone.
  EXPECT_FALSE(shown.contains('\n'));
  // A pixel is 15 twips here: 6975 / 15 = 465 and 2895 / 15 = 193.
  EXPECT_EQ(notice.width(), 465);   // 6975 twips
  EXPECT_GE(notice.height(), 193);  // 2895 twips, taller only when the text needs it

  notice.show();
  // The scroll range and line positions are read only after the window is shown and its events are
  // processed, as the layout isn't final before that.
  QCoreApplication::processEvents();
  EXPECT_EQ(text->verticalScrollBar()->maximum(), 0);
  // Every wrapped line lies inside the box.
  const QRectF lastLine =
      text->document()->documentLayout()->blockBoundingRect(text->document()->lastBlock());
  EXPECT_LE(lastLine.bottom(), text->viewport()->height());
  // The OK button lies below the text, inside the window.
  const auto* ok = notice.findChild<QPushButton*>("CmdOK");
  ASSERT_NE(ok, nullptr);
  // Both positions are converted to the notice's coordinates, because positions relative to
  // different parents couldn't be compared.
  EXPECT_GE(ok->mapTo(&notice, QPoint(0, 0)).y(),
            text->mapTo(&notice, QPoint(0, text->height())).y());
  EXPECT_LE(ok->mapTo(&notice, QPoint(0, ok->height())).y(), notice.height());
}

TEST_F(MessageWindowsTest, LoadingBannerIsWhiteOnTheBannerColour) {
  program().Startup.BannerColor = 0x630000;
  frm_Msg_General2 banner;
  banner.SetCaption(kLoadingDataText);
  EXPECT_EQ(banner.Caption(), "Loading data, please wait...");
  const auto* label = banner.findChild<QLabel*>("Label1");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 255, 255));
  // The colour number holds blue in its highest byte: 0x630000 has 0x63 = 99 there, which gives
  // red 0, green 0, blue 99.
  EXPECT_EQ(banner.palette().color(QPalette::Window), QColor(0, 0, 99));
}

TEST_F(MessageWindowsTest, AScriptNamingAMissingControlIsATestMistake) {
  frm_Msg_General1 notice(nullptr);
  // This notice has no such check box. The script must then throw, so that a misspelt control name
  // in a test can't pass unnoticed.
  m_services.scriptNextDialog({{{"CheckDontShowAgain", true}}, {}, platform::kAnswerOk});
  EXPECT_THROW(ShowModal(notice), std::logic_error);
}

TEST_F(MessageWindowsTest, AboutShowsTheVersionAndClosesOnAClickOnAnyLabelOrPicture) {
  for (const char* name :
       {"Picture1", "Picture2", "lblVersion", "Label2", "Label3", "lblDisclaimer"}) {
    // Each press closes the box, so every name gets a new one.
    frm_Msg_About about(nullptr);
    const auto* version = about.findChild<QLabel*>("lblVersion");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text().toStdString(), "V " + ProgramVersionText().substr(0, 7));
    EXPECT_EQ(about.findChild<QLabel*>("Label2")->text().toStdString(), Lexo_RTString(1386));
    EXPECT_EQ(about.findChild<QLabel*>("Label3")->text().toStdString(), Lexo_RTString(620));
    EXPECT_EQ(about.findChild<QLabel*>("lblDisclaimer")->text().toStdString(), Lexo_RTString(624));
    // At 15 twips to a pixel, 7100 gives 473.3, cut to 473, and 4575 gives exactly 305.
    EXPECT_EQ(about.size(), QSize(473, 305));  // 7100 x 4575 twips
    m_services.onModalDialog([name](platform::ModalDialog& dialog) {
      auto& form = dynamic_cast<frm_Msg_About&>(dialog);
      auto* target = form.findChild<QWidget*>(name);
      ASSERT_NE(target, nullptr) << name;
      // The press goes straight to the label or picture, not to the form, so the form has to react
      // to clicks on its children.
      QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
      // sendEvent delivers at once and doesn't take ownership, so the event can be a local and the
      // dialog's state can be checked on the next line.
      QApplication::sendEvent(target, &press);
      EXPECT_TRUE(dialog.isClosed()) << name;
    });
    ShowModal(about);
  }
  EXPECT_EQ(ProgramVersionText().substr(0, 7), "1.0.0.0");
}

TEST_F(MessageWindowsTest, AboutShowsEachTextWholeWithoutOverlap) {
  frm_Msg_About about(nullptr);
  const auto label = [&](const char* name) { return about.findChild<QLabel*>(name); };
  // The space a label's text takes at the label's width.
  const auto textSize = [](const QLabel* l) {
    // Wrapped text is measured at the label's width, with 10000 as a height it won't reach; other
    // text is measured as it stands. Both give the space needed, which may be less than the label
    // has.
    const QFontMetrics metrics(l->font());
    return l->wordWrap()
               ? metrics.boundingRect(QRect(0, 0, l->width(), 10000), Qt::TextWordWrap, l->text())
                     .size()
               : metrics.size(0, l->text());
  };
  for (const char* name : {"lblVersion", "Label2", "Label3", "lblDisclaimer"}) {
    const QLabel* l = label(name);
    const QSize needed = textSize(l);
    EXPECT_LE(needed.width(), l->width()) << name;
    EXPECT_LE(needed.height(), l->height()) << name;
    // A label's geometry is relative to its parent, so the limit is the parent's width and not the
    // form's.
    EXPECT_LE(l->geometry().right(), l->parentWidget()->width()) << name;
  }
  // The tag line begins right of the name's text.
  EXPECT_GT(label("Label3")->x(), label("Label2")->x() + textSize(label("Label2")).width());
}

TEST_F(MessageWindowsTest, FaqBoxIsModelessNotTopmostAndOpensTheFaqAddress) {
  shellHooks().ShowFaq();
  frm_Msg_FAQ* faq = nullptr;
  // The hook returns no pointer to the box, so it is searched for among the application's
  // top-level windows.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* f = dynamic_cast<frm_Msg_FAQ*>(w)) faq = f;
  }
  ASSERT_NE(faq, nullptr);
  EXPECT_TRUE(faq->isVisible());
  EXPECT_FALSE(faq->isModal());
  EXPECT_FALSE(faq->windowFlags() & Qt::WindowStaysOnTopHint);
  // The list records dialogs shown modally, and the FAQ box must not be among them.
  EXPECT_TRUE(m_services.shownDialogs().empty());
  const std::string address = Lexo_RTString(1396);
  EXPECT_EQ(faq->faqLink1()->Text(), address);
  faq->faqLink1()->LabelMouseDown(Qt::LeftButton);
  EXPECT_EQ(m_services.openedUrls(), std::vector<std::string>{address});
  faq->findChild<QPushButton*>("cmdCancel")->click();
  // The box is still asked for its state after the click, so closing may hide it but not delete it
  // at once.
  EXPECT_FALSE(faq->isVisible());
}

TEST_F(MessageWindowsTest, DataDownloadBoxShowsAndOpensTheDownloadAddress) {
  // Set before the box is opened, since the link takes its text and address from here.
  program().Startup.DataDownloadUrl = "https://tarvento.example/files/";
  std::vector<std::string> changes;
  // The box exists only during ShowDataDownload, so its link is checked and pressed from inside
  // the callback.
  m_services.onModalDialog([&](platform::ModalDialog& dialog) {
    auto& box = dynamic_cast<frm_Msg_DataDownload&>(dialog);
    EXPECT_EQ(box.DataDownload1()->Text(), "https://tarvento.example/files/");
    EXPECT_EQ(box.DataDownload1()->URL(), "https://tarvento.example/files/");
    EXPECT_FALSE(box.windowFlags() & Qt::WindowStaysOnTopHint);
    box.DataDownload1()->LabelMouseDown(Qt::LeftButton);
  });
  // After the callback the script presses cmdCancel, which lets the modal call below return.
  m_services.scriptNextDialog({{}, {"cmdCancel"}, platform::kAnswerOk});
  shellHooks().ShowDataDownload();
  EXPECT_EQ(m_services.shownDialogs(), std::vector<std::string>{"frm_Msg_DataDownload"});
  EXPECT_EQ(m_services.openedUrls(), std::vector<std::string>{"https://tarvento.example/files/"});
}

}  // namespace
}  // namespace kesto
