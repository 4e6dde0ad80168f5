/*
 * Exercises the three chart settings dialogs against a setup file on disk, the setup record in
 * memory and the properties of loaded chart controls. The fixture writes the defaults to the file
 * and then makes the record differ from it, so a test can tell which of the two a dialog worked
 * from. Tests that need charts load them first, because open() hands m_charts to the dialog it
 * builds; they then edit controls by object name and press a button. What follows from OK, a
 * refusal or leaving without OK is compared across the dialog's answer, the record, the file and
 * the charts. The last test goes through shellHooks() instead of open().
 */
#include "simulator/chart_windows/chart_settings_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/files/file_util.h"
#include "platform/text/locale_text.h"
#include "simulator/charts/chart_appearance.h"
#include "simulator/files/setup_file.h"
#include "simulator/forms/frm_support.h"
#include "simulator/seams/shell_hooks.h"
#include "simulator/shared/program.h"
#include "tests/support/shell_app.h"

namespace kesto {
namespace {

namespace dispid = plotvane::typelib::dispid;
using platform::automation::Variant;

// The three dialogs over a setup file holding the defaults, with the chart
// windows a test loads; the in-memory record differs from the file in its
// session end hour, as the Trading Setup dialog leaves it after rounding.
class ChartSettingsDialogsTest : public testing::ShellAppTest {
protected:
  void SetUp() override {
    ShellAppTest::SetUp();
    // A fatal assertion in the base SetUp() returns from that function alone, so the failure has
    // to be checked before the rest builds on it.
    if (HasFatalFailure()) return;
    Program& p = program();
    SetDefaultSetup(p.Setup, (folder() / "Data" / "").string());
    p.Setup.ChartBarInterval = {3, 5, 15, 200};
    // Order matters: the file is written before the end hour changes, so 17 exists in memory
    // alone. A dialog that reread the file would lose it, and the tests on SessionEndHour would
    // show that.
    writeSetup(p.Setup);
    p.Setup.SessionEndHour = 17;
    p.Startup.SessionStartDate = {2012, 5, 14};
    // The charts get an instrument by hand, since these tests open no data file.
    InstrumentSpec& instrument = p.Instrument;
    instrument.Symbol = "ES";
    instrument.Decimals = 2;
    instrument.PriceStep = 0.25;
    instrument.HasVolume = true;
    m_area = std::make_unique<QMdiArea>();
    m_area->resize(1000, 800);
  }

  void TearDown() override {
    // The dialog was given the chart windows, so it goes before the area they were loaded into.
    m_dialog.reset();
    // Set before the area is destroyed, so that closing is already allowed when the chart windows
    // are torn down.
    program().ClosingAllowed = true;
    m_area.reset();
    ShellAppTest::TearDown();
  }

  // Chart numbers start at 1 and slots at 0, so chart 4 lands in m_charts[3]. Slots that are not
  // loaded stay null. The fixture keeps a plain pointer and never deletes the window itself.
  ChartWindow& loadChart(int number) {
    auto* window = new ChartWindow(number, m_sandbox.registryFile());
    window->Load(*m_area);
    m_charts[static_cast<std::size_t>(number - 1)] = window;
    return *window;
  }

  // Destroys the previous dialog first, so control() searches the one dialog that exists. It is
  // shown with show() and not run modally, so the call returns at once and the test can work on
  // it. The returned reference is good until the next open() or TearDown().
  ChartSettingsForm& open(ChartSettingsDialog which) {
    m_dialog.reset();
    switch (which) {
      case ChartSettingsDialog::ScaleAndGrid:
        m_dialog = std::make_unique<frm_SetChartScaleAndGrid>(nullptr, m_charts);
        break;
      case ChartSettingsDialog::PriceStyles:
        m_dialog = std::make_unique<frm_SetPriceStyleParameters>(nullptr, m_charts);
        break;
      case ChartSettingsDialog::ChartColors:
        m_dialog = std::make_unique<frm_SetChartColors>(nullptr, m_charts);
        break;
    }
    m_dialog->show();
    return *m_dialog;
  }

  template <class T>
  T* control(const char* name) {
    // Matches type and object name together, so a right name with the wrong type is also reported
    // as missing.
    auto* found = m_dialog->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // setText() does not move the focus, so filling a box does not set off the checks made when the
  // focus leaves it.
  void type(const char* box, const char* text) { control<QLineEdit>(box)->setText(text); }
  // click() runs the button's handlers before it returns, so the outcome can be checked on the
  // next line.
  void press(const char* button) { control<QPushButton>(button)->click(); }

  // Raw bytes instead of a parsed record, so that even a rewrite with equal settings but another
  // encoding shows. A file that cannot be read counts as empty.
  std::string fileBytes() const {
    return platform::readFileBytes(folder() / kSetupFileName).value_or("");
  }

  std::unique_ptr<QMdiArea> m_area;
  ChartWindows m_charts{};
  // Outlives its own closing, so answer() and isClosed() can still be asked after OK or Cancel.
  std::unique_ptr<ChartSettingsForm> m_dialog;
};

// Asks the chart control itself by member id, so a test sees what the chart uses and not what the
// record says it should.
Variant chartValue(ChartWindow& chart, platform::automation::DispId member) {
  return chart.Control().get(member);
}

TEST_F(ChartSettingsDialogsTest, ScaleAndGridShowsTheRecordAndOkAppliesToTheLoadedCharts) {
  ChartWindow& chart1 = loadChart(1);
  // Charts 1 and 4 leave the two slots between them empty, so OK has to reach past the gap.
  ChartWindow& chart4 = loadChart(4);
  open(ChartSettingsDialog::ScaleAndGrid);
  EXPECT_TRUE(control<QCheckBox>("CheckValueGrid")->isChecked());
  EXPECT_TRUE(control<QCheckBox>("CheckTimeGrid")->isChecked());
  EXPECT_FALSE(control<QCheckBox>("CheckScaleAlignLeft")->isChecked());
  // Both controls exist but are hidden; the next test checks that their settings still come
  // through OK.
  EXPECT_TRUE(control<QCheckBox>("CheckCrossHair")->isHidden());
  EXPECT_TRUE(control<QGroupBox>("ScaleType")->isHidden());

  // The value grid switches the horizontal lines, the time grid the vertical.
  control<QCheckBox>("CheckValueGrid")->setChecked(false);
  control<QCheckBox>("CheckScaleAlignLeft")->setChecked(true);
  press("cmdOK");
  EXPECT_EQ(m_dialog->answer(), platform::kAnswerOk);
  for (ChartWindow* chart : {&chart1, &chart4}) {
    EXPECT_FALSE(chartValue(*chart, dispid::YGrid).boolValue());
    EXPECT_TRUE(chartValue(*chart, dispid::XGrid).boolValue());
    EXPECT_EQ(chartValue(*chart, dispid::ScaleAlignment).longValue(),
              plotvane::typelib::stAlignLeft);
  }
  const SetupRecord disk = setupOnDisk();
  EXPECT_EQ(disk.ValueGrid, 0);
  EXPECT_EQ(disk.TimeGrid, 1);
  EXPECT_EQ(disk.ScaleAlignLeft, 1);
  // The whole record was written, including the end hour that the file did not have before.
  EXPECT_EQ(program().Setup, disk);
}

TEST_F(ChartSettingsDialogsTest, HiddenScaleSettingsSurviveOk) {
  // Changed in memory and not in the file. No visible control carries these two settings, so OK
  // has to bring them along unseen.
  program().Setup.ScaleLinear = 0;
  program().Setup.ShowCrossHair = 1;
  open(ChartSettingsDialog::ScaleAndGrid);
  press("cmdOK");
  const SetupRecord disk = setupOnDisk();
  EXPECT_EQ(disk.ScaleLinear, 0);
  EXPECT_EQ(disk.ShowCrossHair, 1);
}

// Every caption of Scale and Grid is shown whole: each check box is as wide as
// its text needs, and lies inside its frame, which lies inside the dialog.
TEST_F(ChartSettingsDialogsTest, ScaleAndGridShowsEveryCaptionWhole) {
  // The needed widths depend on the caption texts, so the language file is in place before the
  // dialog is built.
  useBundledLanguageFile();
  open(ChartSettingsDialog::ScaleAndGrid);
  for (const char* name : {"CheckValueGrid", "CheckTimeGrid", "CheckScaleAlignLeft"}) {
    SCOPED_TRACE(name);
    const QCheckBox* box = control<QCheckBox>(name);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->text().isEmpty());
    EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
    // geometry() is given in the parent's coordinates, so the box is held against the frame's
    // contents and the frame against the dialog's own rectangle.
    const QWidget* frame = box->parentWidget();
    EXPECT_TRUE(frame->contentsRect().contains(box->geometry())) << box->text().toStdString();
    EXPECT_TRUE(m_dialog->rect().contains(frame->geometry()));
  }
}

// The order counts: the help test expects its topic numbers in this sequence.
constexpr ChartSettingsDialog kAllDialogs[] = {ChartSettingsDialog::ScaleAndGrid,
                                               ChartSettingsDialog::PriceStyles,
                                               ChartSettingsDialog::ChartColors};

// Scale and Grid names its buttons with the prefix cmd, the other two dialogs with Command.
const char* okOf(ChartSettingsDialog which) {
  return which == ChartSettingsDialog::ScaleAndGrid ? "cmdOK" : "CommandOK";
}
const char* cancelOf(ChartSettingsDialog which) {
  return which == ChartSettingsDialog::ScaleAndGrid ? "cmdCancel" : "CommandCancel";
}

// Each dialog works on the record in memory and never rereads the file: the
// session end hour the program rounded stays, and OK writes it. With no chart
// window loaded OK only writes the file.
TEST_F(ChartSettingsDialogsTest, EachDialogKeepsTheRecordInMemoryAndOkWritesItWithoutCharts) {
  for (ChartSettingsDialog which : kAllDialogs) {
    SCOPED_TRACE(static_cast<int>(which));
    // Written anew for each dialog, because the previous OK has stored the 17. The file starts
    // with the default end hour again, so finding 17 there afterwards proves that this dialog
    // wrote it.
    writeSetup([] {
      SetupRecord stored;
      SetDefaultSetup(stored, "");
      return stored;
    }());
    open(which);
    EXPECT_EQ(program().Setup.SessionEndHour, 17);
    press(okOf(which));
    EXPECT_EQ(m_dialog->answer(), platform::kAnswerOk);
    EXPECT_EQ(program().Setup.SessionEndHour, 17);
    EXPECT_EQ(setupOnDisk().SessionEndHour, 17);
    EXPECT_EQ(setupOnDisk(), program().Setup);
  }
  EXPECT_TRUE(m_services.messages().empty());
}

// Cancel, the title bar's close and Escape store nothing; in Price Styles
// Escape does nothing at all and the dialog stays open.
TEST_F(ChartSettingsDialogsTest, LeavingWithoutOkLeavesFileRecordAndChartsAlone) {
  ChartWindow& chart1 = loadChart(1);
  const SetupRecord before = program().Setup;
  // Taken once for all nine rounds, so a change that slips through in one round also fails the
  // later ones.
  const std::string bytes = fileBytes();
  enum class Way { Cancel, TitleBar, Escape };
  for (ChartSettingsDialog which : kAllDialogs) {
    for (Way way : {Way::Cancel, Way::TitleBar, Way::Escape}) {
      // The tens give the dialog and the units the way out: 12 is the dialog with value 1, left by
      // Escape.
      SCOPED_TRACE(static_cast<int>(which) * 10 + static_cast<int>(way));
      open(which);
      // An edit of each dialog, then away without OK.
      if (which == ChartSettingsDialog::ScaleAndGrid) {
        control<QCheckBox>("CheckValueGrid")->setChecked(false);
      } else if (which == ChartSettingsDialog::PriceStyles) {
        control<QRadioButton>("OptionCandle3D")->setChecked(true);
      } else {
        // The colour has to be queued before PickColor() opens the colour dialog that takes it.
        m_services.answerNextColorDialog(BgrColor(1, 2, 3));
        static_cast<frm_SetChartColors&>(*m_dialog).PickColor("FrameUptick");
      }
      switch (way) {
        case Way::Cancel: press(cancelOf(which)); break;
        case Way::TitleBar: m_dialog->close(); break;
        case Way::Escape: {
          // Sent straight to the dialog, so the test does not depend on keyboard focus.
          // sendEvent() delivers the event before it returns and does not take ownership, so a
          // local object will do.
          QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
          QApplication::sendEvent(m_dialog.get(), &escape);
          break;
        }
      }
      // Here no answer exists to compare. The dialog stays open until the next open() or
      // TearDown() destroys it.
      if (way == Way::Escape && which == ChartSettingsDialog::PriceStyles) {
        EXPECT_FALSE(m_dialog->isClosed());
        EXPECT_TRUE(m_dialog->isVisible());
      } else {
        EXPECT_EQ(m_dialog->answer(), platform::kAnswerCancel);
      }
      EXPECT_EQ(fileBytes(), bytes);
      EXPECT_EQ(program().Setup, before);
      // One chart property for each dialog's edit: the value grid, the 3D candles and the uptick
      // colour. All three are checked in every round, whichever dialog was open.
      EXPECT_TRUE(chartValue(chart1, dispid::YGrid).boolValue());
      EXPECT_FALSE(chartValue(chart1, dispid::ThreeDStyle).boolValue());
      EXPECT_EQ(chartValue(chart1, dispid::UpColor).longValue(), before.UptickColor.bgr);
    }
  }
}

TEST_F(ChartSettingsDialogsTest, HelpOpensEachDialogsTopicAndTheDialogStaysOpen) {
  platform::writeFileAtomically(folder() / "ta.chm", "help");
  std::vector<int> topics;
  // Takes the place of the help viewer and just collects the topic numbers, one for each press.
  shellHooks().ShowHelp = [&](const std::filesystem::path&, int topic) { topics.push_back(topic); };
  for (ChartSettingsDialog which : kAllDialogs) {
    open(which);
    press("CommandHelp");
    EXPECT_FALSE(m_dialog->isClosed());
  }
  EXPECT_EQ(topics, (std::vector<int>{5320, 5310, 5330}));
}

TEST_F(ChartSettingsDialogsTest, PriceStylesShowTheDefaultRecord) {
  open(ChartSettingsDialog::PriceStyles);
  const std::pair<const char*, const char*> shown[] = {
      {"BOXOHLCWidth", "1"},      {"BoxKagiReversalSize", "0.001"}, {"BoxPFBoxSize", "0"},
      {"BoxPFReversalSize", "3"}, {"BoxTLBNumberOfLines", "3"},     {"BoxRenkoBoxSize", "0.1"},
      {"BoxCandleWidth", "1"},
  };
  for (const auto& [name, text] : shown) EXPECT_EQ(control<QLineEdit>(name)->text(), text) << name;
  for (const char* on :
       {"OptionOHLCWide", "OptionKagiPercent", "OptionCandleNarrow", "OptionCandleFlat"}) {
    EXPECT_TRUE(control<QRadioButton>(on)->isChecked()) << on;
  }
  // The other button of each pair is checked too, so a pair with both buttons on would not pass.
  for (const char* off :
       {"OptionOHLCNarrow", "OptionKagiPoints", "OptionCandleWide", "OptionCandle3D"}) {
    EXPECT_FALSE(control<QRadioButton>(off)->isChecked()) << off;
  }
}

// One box typed, then OK: a refused box keeps the dialog open with the focus
// in it and stores nothing; an accepted one stores the reader's value.
TEST_F(ChartSettingsDialogsTest, PriceStyleBoxesAreCheckedOnOk) {
  using Field = std::function<double(const SetupRecord&)>;
  // A whole-number width whose halves round to the even neighbour: the cases store 1.5 and 2.5
  // both as 2. The getters return double, so that whole and fractional settings share one table
  // and one comparison.
  const Field ohlc = [](const SetupRecord& s) { return s.OhlcWidth; };
  const Field kagi = [](const SetupRecord& s) { return s.KagiReversalSize; };
  const Field pfBox = [](const SetupRecord& s) { return s.PfBoxSize; };
  const Field renko = [](const SetupRecord& s) { return s.RenkoBoxSize; };
  const Field reversal = [](const SetupRecord& s) { return s.PfReversalSize; };
  const Field lines = [](const SetupRecord& s) { return s.TlbNumberOfLines; };
  const Field candle = [](const SetupRecord& s) { return s.CandleWidth; };
  struct Case {
    const char* box;
    const char* text;
    std::optional<double> stored;  // nothing: refused
    Field field;
  };
  // The cases sit on the edges of each range. Ohlc width takes 1 to 5, candle width 0 to 5, and
  // the line count accepts 50 but not 0 or 51. The Kagi size must be above 0. A box size may be 0
  // to 50, but a Renko size of 0.00005 is too small while 0.0001 passes. Comma and point both
  // separate decimals, so "0,5" reads as 0.5. Text that is no number reads as 0, which is why
  // "abc" is accepted for the two box sizes.
  const Case cases[] = {
      {"BOXOHLCWidth", "0", std::nullopt, ohlc},
      {"BOXOHLCWidth", "6", std::nullopt, ohlc},
      {"BOXOHLCWidth", "5", 5, ohlc},
      {"BOXOHLCWidth", "1.5", 2, ohlc},
      {"BOXOHLCWidth", "2.5", 2, ohlc},
      {"BOXOHLCWidth", "99999999999", std::nullopt, ohlc},
      {"BoxKagiReversalSize", "0", std::nullopt, kagi},
      {"BoxKagiReversalSize", "-1", std::nullopt, kagi},
      {"BoxKagiReversalSize", "100", 100, kagi},
      {"BoxKagiReversalSize", "0,5", 0.5, kagi},
      {"BoxKagiReversalSize", "1e999", std::nullopt, kagi},
      {"BoxPFBoxSize", "50", 50, pfBox},
      {"BoxPFBoxSize", "50.5", std::nullopt, pfBox},
      {"BoxPFBoxSize", "-1", std::nullopt, pfBox},
      {"BoxPFBoxSize", "abc", 0, pfBox},
      {"BoxPFBoxSize", "2,5", 2.5, pfBox},
      {"BoxRenkoBoxSize", "50", 50, renko},
      {"BoxRenkoBoxSize", "50.5", std::nullopt, renko},
      {"BoxRenkoBoxSize", "-1", std::nullopt, renko},
      {"BoxRenkoBoxSize", "abc", 0, renko},
      {"BoxRenkoBoxSize", "0.00005", std::nullopt, renko},
      {"BoxRenkoBoxSize", "0,0001", 0.0001, renko},
      {"BoxPFReversalSize", "0,5", std::nullopt, reversal},
      {"BoxPFReversalSize", "51", std::nullopt, reversal},
      {"BoxPFReversalSize", "2,5", 2.5, reversal},
      {"BoxTLBNumberOfLines", "0", std::nullopt, lines},
      {"BoxTLBNumberOfLines", "51", std::nullopt, lines},
      {"BoxTLBNumberOfLines", "50", 50, lines},
      {"BoxTLBNumberOfLines", "1e10", std::nullopt, lines},
      {"BoxCandleWidth", "6", std::nullopt, candle},
      {"BoxCandleWidth", "0", 0, candle},
      {"BoxCandleWidth", "5", 5, candle},
  };
  const SetupRecord defaults = program().Setup;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " \"" + c.text + "\"");
    // An accepted case changes the record and the file, so both go back to the defaults before the
    // next one.
    program().Setup = defaults;
    writeSetup(defaults);
    const std::string bytes = fileBytes();
    open(ChartSettingsDialog::PriceStyles);
    type(c.box, c.text);
    press("CommandOK");
    // Asks whether a value is expected, not whether it is nonzero: "abc" with an expected 0
    // belongs in this branch.
    if (c.stored) {
      EXPECT_EQ(m_dialog->answer(), platform::kAnswerOk);
      EXPECT_DOUBLE_EQ(c.field(program().Setup), *c.stored);
      EXPECT_DOUBLE_EQ(c.field(setupOnDisk()), *c.stored);
    } else {
      EXPECT_FALSE(m_dialog->isClosed());
      EXPECT_TRUE(m_dialog->isVisible());
      // focusWidget() names the child that holds the focus within the dialog, so the dialog need
      // not be the active window here.
      EXPECT_EQ(m_dialog->focusWidget(), control<QLineEdit>(c.box));
      EXPECT_EQ(program().Setup, defaults);
      EXPECT_EQ(fileBytes(), bytes);
    }
  }
  // A refusal shows itself by the focus alone; no message box appears in any case.
  EXPECT_TRUE(m_services.messages().empty());
}

// Where the decimal separator is a comma the sizes are shown with it, and an
// untouched OK keeps every fraction, the point-and-figure reversal's too.
TEST_F(ChartSettingsDialogsTest, ADecimalCommaKeepsTheFractionsThroughOk) {
  platform::TextLocale comma = platform::TextLocale::englishUnitedStates();
  comma.decimalSeparator = ',';
  // Set before open(), since the boxes are filled with the separator then in force.
  platform::setCurrentTextLocale(comma);
  SetupRecord& setup = program().Setup;
  // If reading stopped at the comma, "2,5" would come back as 2 and "1,25" as 1, and the
  // comparison of the whole record would fail.
  setup.PfReversalSize = 2.5;
  setup.PfBoxSize = 1.25;
  const SetupRecord before = setup;
  open(ChartSettingsDialog::PriceStyles);
  EXPECT_EQ(control<QLineEdit>("BoxPFReversalSize")->text(), "2,5");
  EXPECT_EQ(control<QLineEdit>("BoxKagiReversalSize")->text(), "0,001");
  press("CommandOK");
  EXPECT_EQ(m_dialog->answer(), platform::kAnswerOk);
  EXPECT_EQ(program().Setup, before);
  EXPECT_EQ(setupOnDisk(), before);
}

TEST_F(ChartSettingsDialogsTest, OhlcWidthAndKagiSizeAreCheckedAsTheFocusLeaves) {
  open(ChartSettingsDialog::PriceStyles);
  auto& dialog = static_cast<frm_SetPriceStyleParameters&>(*m_dialog);
  dialog.activateWindow();
  // Activation arrives through the event loop, and focus events depend on it. Up to 50 rounds are
  // allowed; the assertion after them keeps a window that never became active from looking like a
  // failed check.
  for (int i = 0; i < 50 && !dialog.isActiveWindow(); ++i) QApplication::processEvents();
  ASSERT_TRUE(dialog.isActiveWindow());
  for (const char* name : {"BOXOHLCWidth", "BoxKagiReversalSize"}) {
    SCOPED_TRACE(name);
    QLineEdit* refused = control<QLineEdit>(name);
    type(name, "0");
    // The box must hold the focus first, or there would be nothing to leave. Moving on to the next
    // box then sets off the check, which brings the focus back.
    refused->setFocus();
    control<QLineEdit>("BoxTLBNumberOfLines")->setFocus();
    EXPECT_EQ(dialog.focusWidget(), refused);
    // 5 is valid for both boxes: it is the largest ohlc width and a Kagi size above 0.
    type(name, "5");
    control<QLineEdit>("BoxTLBNumberOfLines")->setFocus();
    EXPECT_EQ(dialog.focusWidget(), control<QLineEdit>("BoxTLBNumberOfLines"));
  }
}

TEST_F(ChartSettingsDialogsTest, PriceStyleOkAppliesTheCheckedStyleToTheLoadedCharts) {
  ChartWindow& chart2 = loadChart(2);
  // The edit below concerns candles, so the chart has to be showing that style for OK to have
  // something to apply.
  ASSERT_EQ(chart2.CheckedPriceStyle(), kCandleStickItem);
  open(ChartSettingsDialog::PriceStyles);
  control<QRadioButton>("OptionCandle3D")->setChecked(true);
  type("BoxTLBNumberOfLines", "7");
  press("CommandOK");
  EXPECT_TRUE(chartValue(chart2, dispid::ThreeDStyle).boolValue());
  // Choosing 3D is stored as the flat setting turned off.
  EXPECT_EQ(setupOnDisk().CandleFlat, 0);
  EXPECT_EQ(setupOnDisk().TlbNumberOfLines, 7);
}

TEST_F(ChartSettingsDialogsTest, ColoursShowTheRecordAndOkStoresEveryColourAsThirtyTwoBits) {
  ChartWindow& chart3 = loadChart(3);
  const SetupRecord before = program().Setup;
  // The later checks need a colour that is stored in 16 bits, so that its widening to 32 bits can
  // be seen.
  ASSERT_EQ(before.DowntickColor.tag, ColorTag::Int16);
  const std::size_t sizeBefore = fileBytes().size();
  auto& dialog = static_cast<frm_SetChartColors&>(open(ChartSettingsDialog::ChartColors));
  EXPECT_TRUE(control<QRadioButton>("OptionGradient")->isChecked());
  EXPECT_TRUE(control<QRadioButton>("OptionSolidInfoPanel")->isChecked());
  EXPECT_TRUE(control<QCheckBox>("CheckVolUpDownColor")->isChecked());
  EXPECT_EQ(BackColor(control<QFrame>("FrameDownTick")), BgrColor(202, 0, 0));
  EXPECT_EQ(BackColor(control<QFrame>("FrameSolid")), BgrColor(0, 49, 98));
  EXPECT_TRUE(control<QGroupBox>("Frame3")->isHidden());

  // The colour dialog starts at the sample's colour; a cancelled pick keeps it.
  m_services.answerNextColorDialog(BgrColor(10, 20, 30));
  // Answers are used in order: the uptick pick gets the colour, the price series pick gets the
  // cancel.
  m_services.answerNextColorDialog(std::nullopt);
  control<QPushButton>("CommandUptick")->click();
  // PickColor() returns true although this pick is cancelled, so its result does not tell whether
  // a colour was chosen.
  EXPECT_TRUE(dialog.PickColor("FrameSeries"));
  // Records the colour each dialog started from, in the order they were opened.
  EXPECT_EQ(m_services.colorDialogs(),
            (std::vector<std::int32_t>{before.UptickColor.bgr, before.PriceSeriesColor.bgr}));
  EXPECT_EQ(BackColor(control<QFrame>("FrameUptick")), BgrColor(10, 20, 30));
  EXPECT_EQ(BackColor(control<QFrame>("FrameSeries")), before.PriceSeriesColor.bgr);
  control<QRadioButton>("OptionSolid")->setChecked(true);

  press("CommandOK");
  const SetupRecord disk = setupOnDisk();
  EXPECT_EQ(disk, program().Setup);
  EXPECT_EQ(disk.UptickColor, SetupColor::wide(BgrColor(10, 20, 30)));
  EXPECT_EQ(disk.PriceSeriesColor, before.PriceSeriesColor);
  EXPECT_EQ(disk.Series2Color.bgr, before.Series2Color.bgr);
  // Same colour, wider storage: the plain records would differ by their tag, so the expectation is
  // widened first.
  EXPECT_EQ(disk.DowntickColor, SetupColor::wide(before.DowntickColor.bgr));
  EXPECT_EQ(disk.BackSolid, -1);
  // Solid keeps the gradient colours.
  EXPECT_EQ(disk.BackGradientTopColor.bgr, before.BackGradientTopColor.bgr);
  // The downtick colour goes from two bytes to four, which makes the file 2 bytes longer.
  EXPECT_EQ(fileBytes().size(), sizeBefore + 2);
  EXPECT_EQ(chartValue(chart3, dispid::UpColor).longValue(), BgrColor(10, 20, 30));
  // With a solid background the chart receives the solid colour as its gradient top, while the
  // record keeps the gradient's own colours.
  EXPECT_EQ(chartValue(chart3, dispid::BackGradientTop).longValue(), before.BackSolidColor.bgr);
}

// A setup file that cannot be written ends the program; Scale and Grid has
// changed the charts by then, Chart Colours writes first and has not.
TEST_F(ChartSettingsDialogsTest, ScaleAndGridAppliesBeforeWritingAndColoursAfter) {
  ChartWindow& chart1 = loadChart(1);
  // A directory under the setup file's name makes writing fail. The file has to go first, as both
  // cannot bear the same name, and the obstacle stays in place for both halves of the test.
  std::filesystem::remove(folder() / kSetupFileName);
  std::filesystem::create_directory(folder() / kSetupFileName);
  open(ChartSettingsDialog::ScaleAndGrid);
  control<QCheckBox>("CheckTimeGrid")->setChecked(false);
  EXPECT_THROW(press("cmdOK"), platform::ProgramEnded);
  EXPECT_FALSE(chartValue(chart1, dispid::XGrid).boolValue());

  // Read after the first half, so it is the colour the chart has just before Chart Colours is
  // tried.
  const std::int32_t up = chartValue(chart1, dispid::UpColor).longValue();
  open(ChartSettingsDialog::ChartColors);
  m_services.answerNextColorDialog(BgrColor(1, 1, 1));
  static_cast<frm_SetChartColors&>(*m_dialog).PickColor("FrameUptick");
  EXPECT_THROW(press("CommandOK"), platform::ProgramEnded);
  EXPECT_EQ(chartValue(chart1, dispid::UpColor).longValue(), up);
}

// The main window's Chart Settings commands reach the dialogs through the hook.
TEST_F(ChartSettingsDialogsTest, TheShellsHookRunsTheDialogs) {
  // Each script is queued before its hook call, which shows the dialog and returns once it is
  // answered. The first part sets controls by name, the last is the button that ends the dialog.
  m_services.scriptNextDialog({{{"CheckTimeGrid", false}}, {}, platform::kAnswerOk});
  shellHooks().ShowChartSettings(ChartSettingsDialog::ScaleAndGrid);
  m_services.scriptNextDialog({{}, {}, platform::kAnswerCancel});
  shellHooks().ShowChartSettings(ChartSettingsDialog::PriceStyles);
  m_services.scriptNextDialog({{{"CheckVolUpDownColor", false}}, {}, platform::kAnswerOk});
  shellHooks().ShowChartSettings(ChartSettingsDialog::ChartColors);
  EXPECT_EQ(m_services.shownDialogs(),
            (std::vector<std::string>{"frm_SetChartScaleAndGrid", "frm_SetPriceStyleParameters",
                                      "frm_SetChartColors"}));
  // The edits of both confirmed dialogs are in the file, so the second OK kept what the first had
  // stored, and the cancelled dialog between them disturbed neither.
  EXPECT_EQ(setupOnDisk().TimeGrid, 0);
  EXPECT_EQ(setupOnDisk().VolumeUpDownColors, 0);
  EXPECT_EQ(setupOnDisk().SessionEndHour, 17);
}

}  // namespace
}  // namespace kesto
