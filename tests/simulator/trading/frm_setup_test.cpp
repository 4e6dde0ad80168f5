/*
 * Drives the trading setup dialog the way a user would and checks what reaches the setup file, the
 * Program in memory and the two open trading windows. A test may first store a setup record, then
 * opens the dialog, types into its controls by name and calls the OK or Cancel handler. OK checks
 * the boxes, writes the file and closes, and closing derives the session hours and refreshes the
 * quote and statistics windows; Cancel goes straight to closing. A refused OK leaves the dialog
 * open and the file as it was.
 */
#include "simulator/trading/frm_setup.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <memory>

#include "simulator/files/language_table.h"
#include "simulator/files/setup_file.h"
#include "simulator/seams/shell_hooks.h"
#include "simulator/shared/program.h"
#include "simulator/trading/frm_quote.h"
#include "simulator/trading/frm_stats.h"
#include "tests/support/shell_app.h"

namespace kesto {
namespace {

// Holds the dialog and the two windows it updates. The windows live in the area, while the dialog
// is owned separately and only points to them.
class TradingSetupTest : public testing::ShellAppTest {
protected:
  // The instrument is described before the windows and the dialog are made, since they take the
  // unit name, default quantity and description from it.
  void SetUp() override {
    ShellAppTest::SetUp();
    m_area = std::make_unique<QMdiArea>();
    Program& p = program();
    p.Instrument.UnitName = "contracts";
    p.Instrument.DefaultQuantity = 1;
    p.Instrument.HasVolume = true;
    p.Instrument.InstrumentDescription = "Tick size: 0.25, tick value per contract: $12.50";
    m_quote = new frm_quote;
    m_quote->Load(*m_area);
    m_stats = new frm_stats;
    m_stats->Load(*m_area);
  }

  // The order matters: the dialog holds pointers to windows that go with the area, and both are
  // widgets that must be gone before the base fixture cleans up.
  void TearDown() override {
    m_dialog.reset();
    m_area.reset();
    ShellAppTest::TearDown();
  }

  // A new setup file holding the defaults, changed by `change`.
  void storeSetup(const std::function<void(SetupRecord&)>& change) {
    // Starting from the defaults keeps every field that a test does not name at a value the dialog
    // accepts.
    SetupRecord setup;
    SetDefaultSetup(setup, "");
    change(setup);
    writeSetup(setup);
  }

  // Each call replaces the previous dialog, which drops its unsaved edits. References and control
  // pointers taken from the earlier one are dangling afterwards.
  frm_Setup& open() {
    m_dialog = std::make_unique<frm_Setup>(nullptr, m_quote, m_stats);
    return *m_dialog;
  }

  // Looks a control up by object name and type. A wrong name is recorded as a failure but still
  // returns null, so the caller must not count on the test stopping here.
  template <class T>
  T* control(const char* name) {
    auto* found = m_dialog->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Tries a line edit first and falls back to a combo box, so tests can name either kind without
  // knowing which it is.
  QString text(const char* name) {
    if (auto* box = m_dialog->findChild<QLineEdit*>(name)) return box->text();
    return control<QComboBox>(name)->currentText();
  }
  // Uses the edit text of a combo box instead of choosing an entry, which lets a test type values
  // that the list does not offer.
  void type(const char* name, const char* typed) {
    if (auto* box = m_dialog->findChild<QLineEdit*>(name)) {
      box->setText(typed);
    } else {
      control<QComboBox>(name)->setEditText(typed);
    }
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> texts;
    for (const auto& m : m_services.messages()) texts.push_back(m.text);
    return texts;
  }

  // Made once the test has its application; its windows go with it.
  std::unique_ptr<QMdiArea> m_area;
  frm_quote* m_quote = nullptr;
  frm_stats* m_stats = nullptr;
  std::unique_ptr<frm_Setup> m_dialog;
};

TEST_F(TradingSetupTest, ANewSetupFileShowsTheDefaults) {
  open();
  EXPECT_EQ(m_dialog->windowTitle().toStdString(), Lexo_RTString(854));
  // The doubled ampersand is how Qt writes a literal one; a single one would mark a keyboard
  // shortcut.
  EXPECT_EQ(control<QPushButton>("CommandOK")->text(), "Save && Continue");
  const std::pair<const char*, const char*> shown[] = {
      {"BoxPerTrade", "0"},   {"BoxPerContract", "0"}, {"BoxAccountBalance", "50000"},
      {"ComboStartHr", "9"},  {"ComboStartMin", "30"}, {"ComboEndHr", "16"},
      {"ComboEndMin", "1"},   {"Chart1_Combo", "3"},   {"Chart2_Combo", "5"},
      {"Chart3_Combo", "15"}, {"TextAUD", "1.0733"},   {"TextDKK", "0.17829"},
      {"TextJPY", "0.0122"},  {"TextUSD", "1"},        {"TextZAR", "0.1333"},
  };
  for (const auto& [name, value] : shown) EXPECT_EQ(text(name), value) << name;
  EXPECT_TRUE(control<QRadioButton>("OptionIntraDay")->isChecked());
  EXPECT_FALSE(control<QRadioButton>("OptionContinuous")->isChecked());
  EXPECT_FALSE(control<QWidget>("FrameEndTime")->isHidden());
  EXPECT_TRUE(control<QCheckBox>("CheckYScalePrecision")->isChecked());
  EXPECT_TRUE(control<QCheckBox>("CheckHideTimePeriodsWithNoActivity")->isChecked());
  EXPECT_FALSE(control<QCheckBox>("CheckStableLastPrice")->isChecked());
  EXPECT_FALSE(control<QCheckBox>("CheckLastSymbolOnly")->isChecked());
  EXPECT_FALSE(control<QCheckBox>("CheckDisableVolumePanel")->isChecked());
  EXPECT_TRUE(control<QLineEdit>("TextUSD")->isReadOnly());
  EXPECT_EQ(control<QLabel>("LabelPricingInformation")->text().toStdString(),
            program().Instrument.InstrumentDescription);
  // Opening the dialog already sets the mode, with -1 standing for yes.
  EXPECT_EQ(program().Hours.IntradayMode, -1);
}

TEST_F(TradingSetupTest, SaveStoresEveryEditAndClosingDerivesTheSessionHours) {
  // Values use both decimal signs and sit on limits: 1000 is the largest commission accepted,
  // since 1000.01 is refused in a later test.
  open();
  type("BoxPerTrade", "1,5");
  type("BoxPerContract", "1000");
  type("BoxAccountBalance", "1000000.5");
  type("TextEUR", "1,25");
  type("Chart1_Combo", "240");
  control<QCheckBox>("CheckDisableVolumePanel")->setChecked(true);
  control<QCheckBox>("CheckHideTimePeriodsWithNoActivity")->setChecked(false);
  m_dialog->CommandOK_Click();

  EXPECT_TRUE(messages().empty());
  EXPECT_TRUE(m_dialog->isClosed());
  // The file is read back separately from the Program below, because the two differ once closing
  // has adjusted the hours in memory.
  const SetupRecord stored = setupOnDisk();
  EXPECT_EQ(stored.CommissionPerTrade, 1.5);
  EXPECT_EQ(stored.CommissionPerContract, 1000);
  EXPECT_EQ(stored.StartingBalance, 1000000.5);  // accepted as 1000000 and stored as typed
  EXPECT_EQ(stored.ExchangeRates[kEur], 1.25);
  EXPECT_EQ(stored.ChartBarInterval[0], 240);
  EXPECT_EQ(stored.DisableVolumePanel, 1);
  EXPECT_EQ(stored.SessionEndHour, 16);  // written before the closing rounds it

  const Program& p = program();
  // The session is stretched to whole bars of the first chart. From 9:30 to 16:01 is 391 minutes,
  // which needs two bars of 240, so it ends 480 minutes after minute 570, at 1050. That is 17:30,
  // hence hour 17 and minute 30.
  EXPECT_EQ(p.Setup.SessionEndHour, 17);
  EXPECT_EQ(p.Hours.LastSessionMinute, 30);
  EXPECT_EQ(p.Hours.SessionWindowStart, 570);
  EXPECT_EQ(p.Hours.SessionWindowEnd, 1050);
  EXPECT_EQ(p.Hours.HideInactiveMode, 0);
  // Ticking the box that disables the volume panel also switches volume off for the instrument in
  // memory.
  EXPECT_FALSE(p.Instrument.HasVolume);
  EXPECT_EQ(m_stats->findChild<QLineEdit*>("AccountBalanceDisplay")->text(), "1000000.5");
}

TEST_F(TradingSetupTest, EndHourLessThanSixHoursAfterTheStartIsMovedAndNothingIsStored) {
  // Stored as continuous, so the click on the intraday option below is a real change.
  storeSetup([](SetupRecord& s) { s.IntradayOnly = 0; });
  open();
  m_dialog->OptionIntraDay_Click();
  type("ComboStartHr", "12");
  m_dialog->CommandOK_Click();
  // Start hour 12 requires an end hour of at least 18, and the stored end is 16. The dialog puts
  // 18 in the box but still refuses, so the user sees the new hour before saving it.
  EXPECT_EQ(messages(), std::vector<std::string>{Lexo_RTString(kTextEndHourTooEarly)});
  EXPECT_EQ(text("ComboEndHr"), "18");
  EXPECT_FALSE(m_dialog->isClosed());
  EXPECT_EQ(setupOnDisk().SessionStartHour, 9);
  // The trading style was taken before the rule refused.
  EXPECT_EQ(program().Setup.IntradayOnly, -1);
  EXPECT_EQ(program().Hours.IntradayMode, -1);

  // Only the hours count: 9:59 to 15:01 passes.
  type("ComboStartHr", "9");
  type("ComboStartMin", "59");
  type("ComboEndHr", "15");
  // 15 - 9 is exactly six hours although only 5 hours and 2 minutes lie between the two times.
  m_dialog->CommandOK_Click();
  EXPECT_TRUE(m_dialog->isClosed());
  EXPECT_EQ(setupOnDisk().SessionEndHour, 15);
}

TEST_F(TradingSetupTest, TheRuleAlsoHoldsForTheHiddenEndHourOfContinuousTrading) {
  open();
  m_dialog->OptionContinuous_Click();
  EXPECT_TRUE(control<QWidget>("FrameEndTime")->isHidden());
  // The end hour is out of sight, but 20 - 16 is only four hours, so it is moved to 16 + 6 = 22.
  type("ComboStartHr", "16");
  type("ComboEndHr", "20");
  m_dialog->CommandOK_Click();
  EXPECT_EQ(messages(), std::vector<std::string>{Lexo_RTString(kTextEndHourTooEarly)});
  EXPECT_EQ(text("ComboEndHr"), "22");
  // The same click now succeeds because the first one left the corrected hour in the hidden box.
  m_dialog->CommandOK_Click();
  EXPECT_TRUE(m_dialog->isClosed());
  EXPECT_EQ(setupOnDisk().IntradayOnly, 0);
  // Continuous trading ends its window at midnight, 24 * 60 minutes, whatever the end hour says.
  EXPECT_EQ(program().Hours.SessionWindowEnd, 1440);
}

// Each case changes a single box of a freshly opened dialog, so the one message expected can come
// only from that box. The list covers values beyond both ends of a range and combo box values that
// have no entry.
TEST_F(TradingSetupTest, BoxesOutOfRangeKeepTheDialogOpenAndStoreNothing) {
  struct Case {
    const char* box;
    const char* typed;
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases = {
      {"BoxAccountBalance", "1000001", {Lexo_RTString(kTextBalanceOutOfRange)}},
      {"BoxAccountBalance", "-1", {Lexo_RTString(kTextBalanceOutOfRange)}},
      // "50,000" would read as 50.
      {"BoxAccountBalance", "50,000", {Lexo_RTString(kTextBalanceWithComma)}},
      {"BoxPerTrade", "1000.01", {Lexo_RTString(kTextCommissionOutOfRange)}},
      {"BoxPerContract", "-0,5", {Lexo_RTString(kTextCommissionOutOfRange)}},
      {"TextGBP", "100001", {Lexo_RTString(kTextRateOutOfRange)}},
      {"Chart1_Combo", "90", {Lexo_RTString(kTextChooseFromList)}},
      {"Chart2_Combo", "0", {Lexo_RTString(kTextChooseFromList)}},
      {"ComboStartHr", "17", {Lexo_RTString(kTextChooseFromList)}},
      {"ComboEndMin", "61", {Lexo_RTString(kTextChooseFromList)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.typed);
    m_services.clearMessages();
    open();
    type(c.box, c.typed);
    m_dialog->CommandOK_Click();
    EXPECT_FALSE(m_dialog->isClosed());
    EXPECT_EQ(messages(), c.messages);
    // A balance and the chart intervals stand for the whole file: had the OK been carried out, the
    // typed value would show up in one of them for several of the cases. The Program in memory
    // must be unchanged too.
    EXPECT_EQ(setupOnDisk().StartingBalance, 50000);
    EXPECT_EQ(setupOnDisk().ChartBarInterval, (std::array<std::int32_t, 4>{3, 5, 15, 200}));
    EXPECT_EQ(program().Setup.ChartBarInterval[0], 3);
  }
}

// The program holds rates, commissions and the balance to eight decimals: a value
// typed with more is refused as a value out of range is, with a message saying
// how many decimals the box takes, and nothing is stored.
TEST_F(TradingSetupTest, AValueWithMoreDecimalsThanTheProgramHoldsIsRefused) {
  const std::vector<std::string> told = {
      "This box takes at most 8 decimals. Please type the value with no more than 8 digits "
      "after the decimal point."};
  // The decimals are counted by value, not by the characters typed: 1.3206e-9 looks short but
  // needs 13 decimals. Values at nine decimals are refused even when they lie well within the
  // range.
  const std::pair<const char*, const char*> refused[] = {
      {"TextBRL", "0.577712345"},     {"TextJPY", "0,000000001"},
      {"TextEUR", "1.3206e-9"},       {"BoxPerContract", "0.000000005"},
      {"BoxPerTrade", "1,123456789"}, {"BoxAccountBalance", "50000.000000001"},
  };
  for (const auto& [box, typed] : refused) {
    SCOPED_TRACE(std::string(box) + " " + typed);
    m_services.clearMessages();
    open();
    type(box, typed);
    m_dialog->CommandOK_Click();
    EXPECT_FALSE(m_dialog->isClosed());
    EXPECT_EQ(messages(), told);
    const SetupRecord stored = setupOnDisk();
    // The rate and amounts here are the defaults that were on disk before the refused value was
    // typed.
    EXPECT_EQ(stored.ExchangeRates[kBrl], 0.5777);
    EXPECT_EQ(stored.CommissionPerContract, 0);
    EXPECT_EQ(stored.StartingBalance, 50000);
  }

  // Eight decimals, however written, are taken as typed.
  m_services.clearMessages();
  open();
  // Trailing zeros and exponents are fine as long as the value fits: 13206123e-7 is 1.3206123, and
  // 5E-08 uses exactly eight decimals.
  type("TextBRL", "0.57771000");
  type("TextJPY", "0.01223456");
  type("TextEUR", "13206123e-7");
  type("BoxPerContract", "0,0000005");
  type("BoxPerTrade", "5E-08");
  type("BoxAccountBalance", "50000.12345678");
  m_dialog->CommandOK_Click();
  EXPECT_TRUE(m_dialog->isClosed());
  EXPECT_TRUE(messages().empty());
  const SetupRecord stored = setupOnDisk();
  EXPECT_EQ(stored.ExchangeRates[kBrl], 0.57771);
  EXPECT_EQ(stored.ExchangeRates[kJpy], 0.01223456);
  EXPECT_EQ(stored.ExchangeRates[kEur], 1.3206123);
  EXPECT_EQ(stored.CommissionPerContract, 0.0000005);
  EXPECT_EQ(stored.CommissionPerTrade, 0.00000005);
  EXPECT_EQ(stored.StartingBalance, 50000.12345678);
}

// A stored value with more decimals than the program holds (a file from elsewhere)
// is shown as the program holds it, and saved so.
TEST_F(TradingSetupTest, AStoredValueIsShownAsTheProgramHoldsIt) {
  // The rate must be rounded in one step: the digits after the eighth decimal are 49, so it goes
  // down to 0.57771234. Rounding to nine decimals first would leave a 5 there and could push it
  // up. The commission is less than half of the last place and becomes 0.
  storeSetup([](SetupRecord& s) {
    s.ExchangeRates[kBrl] = 0.5777123449;
    s.CommissionPerContract = 0.00000000049;
  });
  open();
  EXPECT_EQ(text("TextBRL"), "0.57771234");
  EXPECT_EQ(text("BoxPerContract"), "0");
  m_dialog->CommandOK_Click();
  EXPECT_TRUE(m_dialog->isClosed());
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(setupOnDisk().ExchangeRates[kBrl], 0.57771234);
}

// Calls the box check directly, without OK, so nothing is saved and the dialog stays open between
// the values.
TEST_F(TradingSetupTest, ValuesWithinTheLimitsAreAccepted) {
  open();
  for (const char* name : {"BoxAccountBalance", "BoxPerTrade", "TextEUR"}) {
    type(name, "abc");  // no number reads as 0
    EXPECT_TRUE(m_dialog->ValidateBox(control<QLineEdit>(name))) << name;
  }
  type("BoxAccountBalance", "1000000.5");
  EXPECT_TRUE(m_dialog->ValidateBox(control<QLineEdit>("BoxAccountBalance")));
  // Read with a decimal comma this is 1, not a thousand. Only the balance box has a message of its
  // own for a comma.
  type("BoxPerTrade", "1,000");
  EXPECT_TRUE(m_dialog->ValidateBox(control<QLineEdit>("BoxPerTrade")));
  EXPECT_TRUE(messages().empty());
}

// A combo box can show only values from its list, so a stored value outside it falls back to the
// default, and saving then replaces the stored one. 180 has an entry and passes through unchanged,
// which shows that the fallback works per field.
TEST_F(TradingSetupTest, AStoredIntervalWithoutAnEntryShowsTheDefaultAndIsSavedAsIt) {
  storeSetup([](SetupRecord& s) {
    s.ChartBarInterval[0] = 90;
    s.ChartBarInterval[1] = 180;
    s.SessionStartHour = 20;  // no entry either
  });
  open();
  EXPECT_EQ(text("Chart1_Combo"), "3");
  EXPECT_EQ(text("Chart2_Combo"), "180");
  EXPECT_EQ(text("ComboStartHr"), "9");
  m_dialog->CommandOK_Click();
  EXPECT_TRUE(m_dialog->isClosed());
  EXPECT_EQ(setupOnDisk().ChartBarInterval[0], 3);
  EXPECT_EQ(setupOnDisk().ChartBarInterval[1], 180);
  EXPECT_EQ(setupOnDisk().SessionStartHour, 9);
}

TEST_F(TradingSetupTest, WhilePlayingOnlyTheStartTimeOptionsAndRatesCanBeEdited) {
  // Set before opening, since the dialog decides which frames to disable from the state of the
  // session.
  program().Session.IsPlaying = true;
  open();
  // Frames are checked in place of their contents: in Qt a disabled parent disables the controls
  // inside it.
  for (const char* name : {"CommissionFrame", "TimeIntervalFrame1", "TimeIntervalFrame2",
                           "TimeIntervalFrame3", "FrameEndTime", "FrameTradingStyle"}) {
    EXPECT_FALSE(control<QWidget>(name)->isEnabled()) << name;
  }
  for (const char* name : {"Frame2", "FrameExchangeRates", "ComboStartHr", "ComboStartMin"}) {
    EXPECT_TRUE(control<QWidget>(name)->isEnabled()) << name;
  }
}

// The controls that refuse input during a session look it, like the greyed
// interval boxes beside them: grey text on a grey face.
TEST_F(TradingSetupTest, ControlsThatRefuseInputDuringASessionLookDisabled) {
  program().Session.IsPlaying = true;
  frm_Setup& dialog = open();
  dialog.show();
  // Lets Qt finish showing the dialog, so that palettes and sizes are the ones really used.
  QCoreApplication::processEvents();
  for (const char* name : {"BoxPerTrade", "BoxPerContract", "BoxAccountBalance", "OptionIntraDay",
                           "OptionContinuous", "Label17", "Label27"}) {
    auto* widget = control<QWidget>(name);
    ASSERT_FALSE(widget->isEnabled()) << name;
    const QPalette& palette = widget->palette();
    // Lightness runs from 0 to 255, so a gap of more than 50 means clearly greyed text and not a
    // slight difference in shade.
    EXPECT_GT(palette.color(QPalette::Disabled, QPalette::Text).lightness(),
              palette.color(QPalette::Active, QPalette::Text).lightness() + 50)
        << name;
    EXPECT_GT(palette.color(QPalette::Disabled, QPalette::WindowText).lightness(),
              palette.color(QPalette::Active, QPalette::WindowText).lightness() + 50)
        << name;
    EXPECT_NE(palette.color(QPalette::Disabled, QPalette::Base),
              palette.color(QPalette::Active, QPalette::Base))
        << name;
  }
  // Drawn, a disabled box differs from the same box enabled.
  auto* box = control<QLineEdit>("BoxAccountBalance");
  const QImage disabled = box->grab().toImage();
  // The box is disabled only through its frame, so enabling the frame is enough to draw the same
  // box, with the same text, in its enabled look.
  control<QWidget>("CommissionFrame")->setEnabled(true);
  EXPECT_NE(box->grab().toImage(), disabled);
}

// The banner across the top is a picture (the product name on the banner colour's
// gradient), and the "= USD" heading stands clear of the frame's caption and of the
// rates below it.
TEST_F(TradingSetupTest, TheBannerIsDrawnAndTheUsdHeadingOverlapsNothing) {
  // Must be set before the dialog is opened, because the banner picture is drawn from this colour.
  program().Startup.BannerColor = 0x630000;
  frm_Setup& dialog = open();
  dialog.show();
  QCoreApplication::processEvents();
  auto* banner = control<QLabel>("Picture3");
  const QImage picture = banner->pixmap().toImage();
  // Fatal, because the pixel checks below need a real picture.
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), banner->size());
  // Two pixels of the same row near opposite edges are compared, so the colour has to change from
  // left to right.
  EXPECT_NE(picture.pixel(1, 1), picture.pixel(picture.width() - 2, 1));  // a gradient

  auto* frame = control<QGroupBox>("FrameExchangeRates");
  auto* heading = control<QLabel>("LabelUSD");
  EXPECT_GE(heading->y(), frame->contentsRect().top());
  // Only direct children are compared: their positions are relative to the frame, as the heading's
  // is, while deeper ones would be measured from another parent.
  for (QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child == heading || !child->isVisible()) continue;
    EXPECT_FALSE(heading->geometry().intersects(child->geometry()))
        << child->objectName().toStdString();
  }
  // The lower label has to fit between the last rate box and the bottom of the frame, and the
  // frame in turn has to end above the OK button.
  auto* label23 = control<QLabel>("Label23");
  EXPECT_GT(label23->y(), control<QLineEdit>("TextZAR")->geometry().bottom());
  EXPECT_LE(label23->geometry().bottom(), frame->contentsRect().bottom());
  EXPECT_LT(frame->geometry().bottom(), control<QWidget>("CommandOK")->y());
}

// A stock trader's half cent a share is shown as it is stored and kept by Save &
// Continue unless its box is edited; an edited box stores what was typed.
TEST_F(TradingSetupTest, SubCentMoneyIsShownAsStoredAndKeptUnlessEdited) {
  // All three amounts have a part below one cent, so rounding to cents when showing or saving
  // would change each of them.
  storeSetup([](SetupRecord& s) {
    s.CommissionPerContract = 0.005;
    s.CommissionPerTrade = 0.125;
    s.StartingBalance = 50000.005;
  });
  open();
  EXPECT_EQ(text("BoxPerContract"), "0.005");
  EXPECT_EQ(text("BoxPerTrade"), "0.125");
  EXPECT_EQ(text("BoxAccountBalance"), "50000.005");
  m_dialog->CommandOK_Click();
  ASSERT_TRUE(m_dialog->isClosed());
  SetupRecord stored = setupOnDisk();
  EXPECT_EQ(stored.CommissionPerContract, 0.005);
  EXPECT_EQ(stored.CommissionPerTrade, 0.125);
  EXPECT_EQ(stored.StartingBalance, 50000.005);
  // The quote window's estimated commission of one contract.
  EXPECT_EQ(m_quote->findChild<QLineEdit*>("BoxCommission")->text(), "0.13");

  open();
  // Only one box is edited, so the commission per trade must come through the second save
  // untouched as well.
  type("BoxPerContract", "0,0075");
  m_dialog->CommandOK_Click();
  stored = setupOnDisk();
  EXPECT_EQ(stored.CommissionPerContract, 0.0075);
  EXPECT_EQ(stored.CommissionPerTrade, 0.125);
}

// A balance carried forward beyond what can be typed is kept by Save & Continue
// when its box is left alone; typed, it is refused as before.
TEST_F(TradingSetupTest, ACarriedBalanceBeyondTheTypedLimitIsKeptUnlessEdited) {
  // More than twice the 1000000 that may be typed, as a balance can become by trading.
  storeSetup([](SetupRecord& s) { s.StartingBalance = 2329680; });
  open();
  EXPECT_EQ(text("BoxAccountBalance"), "2329680");
  m_dialog->CommandOK_Click();
  EXPECT_TRUE(messages().empty());
  ASSERT_TRUE(m_dialog->isClosed());
  EXPECT_EQ(setupOnDisk().StartingBalance, 2329680);

  open();
  // One more than the stored amount is enough to count as an edit, and then the typed limit
  // applies again.
  type("BoxAccountBalance", "2329681");
  m_dialog->CommandOK_Click();
  EXPECT_EQ(messages(), std::vector<std::string>{Lexo_RTString(kTextBalanceOutOfRange)});
  EXPECT_FALSE(m_dialog->isClosed());
  EXPECT_EQ(setupOnDisk().StartingBalance, 2329680);
}

TEST_F(TradingSetupTest, ContinueWithoutSavingDiscardsTheEditsButStillDerivesTheHours) {
  storeSetup([](SetupRecord& s) {
    s.ChartBarInterval[0] = 60;
    s.HideInactivePeriods = 1;
  });
  // These values stand for leftovers in the open windows. Closing without saving must still reset
  // them to the default quantity and the stored balance.
  m_quote->findChild<QLineEdit*>("NoOfContracts")->setText("7");
  m_stats->findChild<QLineEdit*>("AccountBalanceDisplay")->setText("123");
  open();
  type("BoxAccountBalance", "1000001");  // not checked: nothing is stored
  type("ComboStartHr", "12");
  m_dialog->CommandCancel_Click();

  EXPECT_TRUE(m_dialog->isClosed());
  EXPECT_TRUE(messages().empty());
  const Program& p = program();
  // The hours come from the stored record and not from the typed 12. With bars of 60 minutes the
  // 391 minutes from 9:30 to 16:01 need seven bars, so the window ends at 570 + 420 = 990.
  EXPECT_EQ(p.Setup.SessionStartHour, 9);
  EXPECT_EQ(p.Hours.SessionWindowStart, 570);
  EXPECT_EQ(p.Hours.SessionWindowEnd, 990);
  EXPECT_EQ(p.Hours.HideInactiveMode, -1);
  EXPECT_EQ(m_quote->findChild<QLineEdit*>("NoOfContracts")->text(), "1");
  EXPECT_EQ(m_stats->findChild<QLineEdit*>("AccountBalanceDisplay")->text(), "50000");
}

// Goes through the shell's own hook instead of open(), so the dialog here is created and destroyed
// by the shell and m_dialog stays empty.
TEST_F(TradingSetupTest, TheShellOpensTheDialogModalAndItIsAlwaysLeftUnloaded) {
  // The script's OK is refused by the six-hour rule; the dialog is still unloaded.
  m_services.onModalDialog([](platform::ModalDialog& dialog) {
    // The reference cast throws if the shell opens some other dialog, so a wrong one cannot pass
    // unnoticed.
    auto& setup = dynamic_cast<frm_Setup&>(dialog);
    setup.findChild<QComboBox*>("ComboStartHr")->setEditText("14");
  });
  shellHooks().ShowTradingSetup();
  EXPECT_EQ(m_services.shownDialogs(), std::vector<std::string>{"frm_Setup"});
  EXPECT_EQ(messages(), std::vector<std::string>{Lexo_RTString(kTextEndHourTooEarly)});
  // Derived from the stored 9:30 to 16:01, not from the refused start hour 14: 391 minutes need
  // 131 bars of 3 minutes, and 570 + 393 = 963. This shows that closing did its work although OK
  // was refused.
  EXPECT_EQ(program().Hours.SessionWindowEnd, 963);
}

}  // namespace
}  // namespace kesto
