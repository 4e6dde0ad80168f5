// The indicator parameter dialog as a user meets it: what a new or a stored
// indicator shows, Apply with good and bad values, Cancel, a close request,
// circular sources, the colour and the help topic.
#include "chartcontrol/indicators/indicator_param_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/services/help_viewer.h"
#include "tests/chartcontrol/indicators/indicator_fixture.h"
#include "tests/support/scripted_app.h"

namespace plotvane::charttest {
namespace {

using automation::kOk;

// Runs each test on a chart that already has one source, x.close, with the values 1 to 10. The
// helpers open an indicator's dialog through the control, find its widgets by object name and
// operate them like a user. Message boxes and the colour dialog are answered by the scripted
// services, so an answer must be queued before the click that needs it.
class IndicatorParamDialogTest : public IndicatorChartTest {
protected:
  // The base class comes first: it sets up the control and its message services, which adding a
  // series needs.
  void SetUp() override {
    IndicatorChartTest::SetUp();
    addSource("x.close", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  }
  // The dialog of the indicator with that key; null when none was made.
  IndicatorParamDialog* dialogOf(const std::string& key) {
    // Dialogs are told apart by their window title, which is the indicator's key in exactly the
    // case it was added with. Two indicators in one test therefore need different keys.
    for (IndicatorParamDialog* dialog : control->window()->findChildren<IndicatorParamDialog*>()) {
      if (dialog->windowTitle().toStdString() == key) return dialog;
    }
    return nullptr;
  }
  // A new indicator whose first update shows its dialog.
  IndicatorParamDialog& opened(std::int32_t code, const std::string& key, bool userParams = false) {
    // Adding alone shows nothing; the update that follows does. The checks are EXPECT because
    // ASSERT cannot be used in a function that returns a value, so a missing dialog is reported
    // and then dereferenced. The dialog belongs to the control's window, not to the caller.
    EXPECT_EQ(addIndicator(code, key, 0, userParams), kOk);
    EXPECT_EQ(tryUpdate(), kOk) << exception.description;
    IndicatorParamDialog* dialog = dialogOf(key);
    EXPECT_NE(dialog, nullptr);
    return *dialog;
  }
  // Builds the object name from the row, counted from 0, and the kind: row 1 with "Edit" is
  // "row1Edit". Renaming the dialog's widgets breaks these lookups.
  template <typename Widget>
  Widget& row(IndicatorParamDialog& dialog, int n, const char* kind) {
    auto* widget = dialog.findChild<Widget*>(QString("row%1%2").arg(n).arg(kind));
    EXPECT_NE(widget, nullptr);
    return *widget;
  }
  QComboBox& list(IndicatorParamDialog& d, int n) { return row<QComboBox>(d, n, "List"); }
  QLineEdit& edit(IndicatorParamDialog& d, int n) { return row<QLineEdit>(d, n, "Edit"); }
  // Returns an empty text for a hidden label, so a test can see that a row is unused. isVisibleTo
  // asks about visibility within the dialog and does not depend on the dialog itself being shown.
  std::string label(IndicatorParamDialog& d, int n) {
    QLabel& l = row<QLabel>(d, n, "Label");
    return l.isVisibleTo(&d) ? l.text().toStdString() : "";
  }
  std::vector<std::string> items(QComboBox& combo) {
    std::vector<std::string> out;
    for (int i = 0; i < combo.count(); ++i) out.push_back(combo.itemText(i).toStdString());
    return out;
  }
  QPushButton& button(IndicatorParamDialog& d, const char* name) {
    return *d.findChild<QPushButton*>(name);
  }
  // Runs the event loop until the condition holds or three seconds have passed, because removals
  // and the second cancel event come from later events. The condition is evaluated once more at
  // the end, so the result is its final state.
  template <typename Done>
  bool waitFor(Done done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 3000) QCoreApplication::processEvents();
    return done();
  }
};

TEST_F(IndicatorParamDialogTest, ANewAverageShowsSourcePeriodsAndColor) {
  control->m_props.ignoreSeriesLengthErrors = true;
  addSource("one", {5});  // too short to be listed
  IndicatorParamDialog& d = opened(typelib::indSimpleMovingAverage, "S");
  EXPECT_TRUE(d.isVisible());
  // Two parameters make 183 + 2 * 23 = 229 pixels; the colour row is not counted.
  EXPECT_EQ(d.size(), QSize(270, 229));
  EXPECT_EQ(d.windowTitle(), "S");
  EXPECT_EQ(label(d, 0), "Source");
  // Names are listed in capitals, and neither the one-record series nor the new indicator is
  // offered.
  EXPECT_EQ(items(list(d, 0)), (std::vector<std::string>{"X.CLOSE"}));
  EXPECT_EQ(label(d, 1), "Periods");
  EXPECT_TRUE(edit(d, 1).isVisibleTo(&d));
  EXPECT_EQ(edit(d, 1).text(), "14");
  EXPECT_EQ(label(d, 2), "Color");
  // The colour label takes the row after the last parameter, and the row after that is hidden.
  EXPECT_EQ(label(d, 3), "");
  EXPECT_EQ(control->m_paramDialogOpen, 1);
  EXPECT_EQ(count(eventid::ShowDialog), 1);
  EXPECT_EQ(indicator("S").m_checkCircular, 1);
  // The rectangle is stored as left, top, right, bottom.
  const auto& rect = indicator("S").m_dialogRect;
  EXPECT_EQ(rect[2] - rect[0], 270);
  EXPECT_EQ(rect[3] - rect[1], 229);
  // Nothing is calculated while the dialog waits for its first Apply.
  EXPECT_EQ(series("S").RecordCount(), 0);
}

// The help line of the row with the focus shows whole, however many lines the
// parameter's help takes, and stays clear of the buttons.
TEST_F(IndicatorParamDialogTest, EveryParametersHelpShowsWhole) {
  IndicatorParamDialog& d = opened(typelib::indSimpleMovingAverage, "S");
  auto* help = d.findChild<QLabel*>("helpText");
  ASSERT_NE(help, nullptr);
  int shown = 0;
  // Kinds without a help text are skipped, so the range may exceed the kinds that exist. The count
  // checked at the end keeps the test from passing with hardly a text shown.
  for (int kind = 0; kind < 100; ++kind) {
    const std::string_view text = ParamTypeHelp(kind);
    if (text.empty()) continue;
    // Puts each kind in turn on the periods row, so one dialog can show all the help texts.
    indicator("S").m_paramKinds[1] = kind;
    // The event is sent straight to the edit box, so the test does not need the window system to
    // give the dialog the focus.
    QFocusEvent focus(QEvent::FocusIn);
    QCoreApplication::sendEvent(&edit(d, 1), &focus);
    ASSERT_EQ(help->text().toStdString(), text);
    // heightForWidth is the height the wrapped text needs at the label's width; a lower label
    // would cut off its last line.
    EXPECT_GE(help->height(), help->heightForWidth(help->width())) << text;
    EXPECT_LE(help->geometry().bottom(), button(d, "applyButton").geometry().top()) << text;
    ++shown;
  }
  EXPECT_GT(shown, 20);
}

TEST_F(IndicatorParamDialogTest, ApplyStoresTheRowsAndCalculates) {
  IndicatorParamDialog& d = opened(typelib::indSimpleMovingAverage, "S");
  edit(d, 1).setText("3");
  platform::ScriptedServices& s = services;
  // Queued before the click, because the click asks for the colour and takes the answer at once.
  s.answerNextColorDialog(0x00FF00);
  button(d, "colorButton").click();
  button(d, "applyButton").click();
  EXPECT_FALSE(d.isVisible());
  // Parameters are read here by slot from 0, whereas setStr and setInt count from 1: slot 0 is
  // parameter 1.
  EXPECT_EQ(indicator("S").ParamStr(0), "X.CLOSE");
  EXPECT_EQ(indicator("S").ParamInt(1), 3);
  EXPECT_EQ(series("S").m_color, 0x00FF00);
  // Four nulls lead, then record 5 has (3 + 4 + 5) / 3 = 4 and record 10 has (8 + 9 + 10) / 3 = 9.
  EXPECT_EQ(values("S"), (std::vector<double>{kNull, kNull, kNull, kNull, 4, 5, 6, 7, 8, 9}));
  // Closing must undo the marks that opening set, both the control's open dialog and the
  // indicator's circular check.
  EXPECT_EQ(control->m_paramDialogOpen, 0);
  EXPECT_EQ(indicator("S").m_checkCircular, 0);
  EXPECT_GE(count(eventid::HideDialog), 1);
  EXPECT_TRUE(control->TimerPending(2));
  EXPECT_TRUE(services.messages().empty());
}

TEST_F(IndicatorParamDialogTest, ApplyWithTextForANumberShowsTheProblemAndStaysOpen) {
  IndicatorParamDialog& d = opened(typelib::indSimpleMovingAverage, "S");
  edit(d, 1).setText("abc");
  button(d, "applyButton").click();
  ASSERT_EQ(services.messages().size(), 1u);
  EXPECT_EQ(services.messages()[0].title, "Error:");
  EXPECT_EQ(services.messages()[0].text, "Invalid Periods for indicator S");
  // The indicator was added without user parameters, so the box only reports and offers no
  // removal.
  EXPECT_EQ(services.messages()[0].style, platform::kMbOkOnly);
  EXPECT_TRUE(d.isVisible());
  // The typed text stays for the user to correct, while the stored parameter keeps its 0.
  EXPECT_EQ(edit(d, 1).text(), "abc");
  EXPECT_EQ(indicator("S").ParamInt(1), 0);
  // A refused calculation must clear this mark as well; the second Apply below has to calculate.
  EXPECT_EQ(control->m_calculating, 0);
  // Fixed and applied again.
  edit(d, 1).setText("2");
  button(d, "applyButton").click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(series("S").RecordCount(), 10);
}

TEST_F(IndicatorParamDialogTest, WithUserParametersTheErrorBoxOffersToFixOrRemove) {
  // The last argument asks for user parameters, which turns the plain error box into one with a
  // choice.
  IndicatorParamDialog& d = opened(typelib::indSimpleMovingAverage, "S", true);
  // Zero can be read as a number but is refused as a period, with the same wording as text that is
  // no number.
  edit(d, 1).setText("0");
  services.answerNext(platform::kAnswerOk);
  button(d, "applyButton").click();
  ASSERT_EQ(services.messages().size(), 1u);
  EXPECT_EQ(services.messages()[0].text,
            "Invalid Periods for indicator S\nClick OK to fix the problem or click\nCancel to "
            "remove S");
  EXPECT_EQ(services.messages()[0].style, platform::kMbOkCancel | platform::kMbExclamation);
  EXPECT_TRUE(d.isVisible());
  // OK means fix: the dialog stays and the indicator is not marked for removal.
  EXPECT_EQ(indicator("S").m_removePending, 0);

  // The value is still 0, so the second Apply meets the same error, this time answered with
  // Cancel.
  services.answerNext(platform::kAnswerCancel);
  button(d, "applyButton").click();
  EXPECT_FALSE(d.isVisible());
  // Removal takes two steps: the indicator is only marked during the click and leaves the chart in
  // a later event, hence the wait.
  EXPECT_EQ(indicator("S").m_removePending, 1);
  EXPECT_TRUE(waitFor([this] { return control->FindVisibleSeries("S") == nullptr; }));
}

TEST_F(IndicatorParamDialogTest, ANumberOutsideSixteenBitsIsRefusedAndNothingIsStored) {
  IndicatorParamDialog& d = opened(typelib::indVIDYA, "V");
  list(d, 0).setCurrentIndex(0);
  // Integer parameters are 16 bits wide, with 32767 as the largest value. Cutting 70000 down to 16
  // bits would give 4464, a plausible but wrong period, so it has to be refused.
  edit(d, 1).setText("70000");
  edit(d, 2).setText("0.5");
  button(d, "applyButton").click();
  ASSERT_EQ(services.messages().size(), 1u);
  EXPECT_EQ(services.messages()[0].text, "Invalid Periods for indicator V");
  // The source and 0.5 were valid, yet they are not stored either: all rows are read before the
  // first one is written.
  EXPECT_EQ(indicator("V").ParamStr(0), "");
  EXPECT_EQ(indicator("V").ParamInt(1), 0);
  EXPECT_EQ(indicator("V").ParamDbl(2), 0.0);
  EXPECT_TRUE(d.isVisible());
}

TEST_F(IndicatorParamDialogTest, CancelRemovesANeverCalculatedIndicatorAndTellsTheHostTwice) {
  IndicatorParamDialog& d = opened(typelib::indSimpleMovingAverage, "S");
  // Started before the click, so the time measured below includes the whole delay up to the second
  // event.
  QElapsedTimer clock;
  clock.start();
  button(d, "cancelButton").click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(count(eventid::DialogCancel), 1);
  EXPECT_EQ(control->m_paramDialogOpen, 0);
  // At this point the indicator is marked but still on the chart; it must stay there at least
  // until looked up here.
  EXPECT_EQ(indicator("S").m_removePending, 1);
  // The first event comes within the click, the second at least half a second later from the event
  // loop.
  ASSERT_TRUE(waitFor([this] { return count(eventid::DialogCancel) == 2; }));
  EXPECT_GE(clock.elapsed(), 500);
  EXPECT_TRUE(waitFor([this] { return control->FindVisibleSeries("S") == nullptr; }));
}

TEST_F(IndicatorParamDialogTest, CancelKeepsAnIndicatorWithRecords) {
  // Set up and calculated without a dialog, so the indicator has records before Cancel is tried.
  // That is what separates this case from the removal above.
  addReady(typelib::indSimpleMovingAverage, "S", "x.close", 2);
  update();
  const std::vector<double> before = values("S");
  call(dispid::ShowIndicatorDialog, {Variant("S")});
  IndicatorParamDialog* d = dialogOf("S");
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->isVisible());
  // Showing the dialog on request turns user parameters on, so later errors offer to fix or
  // remove. The request itself is used up once the dialog shows.
  EXPECT_EQ(indicator("S").m_userParams, 1);
  EXPECT_EQ(indicator("S").m_dialogRequested, 0);
  EXPECT_EQ(list(*d, 0).currentText(), "X.CLOSE");
  // The stored 2, not the default of 14.
  EXPECT_EQ(edit(*d, 1).text(), "2");
  button(*d, "cancelButton").click();
  EXPECT_EQ(indicator("S").m_removePending, 0);
  EXPECT_EQ(values("S"), before);
}

TEST_F(IndicatorParamDialogTest, ACloseRequestBeforeApplyOrCancelIsIgnored) {
  IndicatorParamDialog& d = opened(typelib::indSimpleMovingAverage, "S");
  // Forgets the events of opening, so that the check below sees only what the close request fires.
  heard.clear();
  d.close();
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(heard.empty());
}

TEST_F(IndicatorParamDialogTest, ACircularSourceIsRefusedAndCancelDisabled) {
  // B reads from A. Choosing B as the source of A would close the circle A, B, A. Both are
  // calculated first, so the fault lies only in the choice made in the dialog.
  addReady(typelib::indSimpleMovingAverage, "A", "x.close", 2);
  addReady(typelib::indSimpleMovingAverage, "B", "A", 2);
  update();
  call(dispid::ShowIndicatorDialog, {Variant("A")});
  IndicatorParamDialog* d = dialogOf("A");
  ASSERT_NE(d, nullptr);
  list(*d, 0).setCurrentText("B");
  // OK asks to go on fixing, so A stays on the chart and its dialog stays open.
  services.answerNext(platform::kAnswerOk);
  button(*d, "applyButton").click();
  ASSERT_EQ(services.messages().size(), 1u);
  EXPECT_EQ(services.messages()[0].text,
            "A has a circular reference to another indicator\nClick OK to fix the problem or "
            "click\nCancel to remove A");
  // After a circular reference the user can only choose another source and apply; Cancel is no
  // longer offered.
  EXPECT_FALSE(button(*d, "cancelButton").isEnabled());
  EXPECT_TRUE(d->isVisible());
  // The link that closed the circle is cut.
  EXPECT_EQ(indicator("A").ParamStr(0), "");
}

// Help opens the program's help file at the indicator's code, whatever the case
// of the file's name; without it, it says that the file was not found, as
// every other Help button does, whether or not a viewer is there.
TEST_F(IndicatorParamDialogTest, HelpOpensTheHelpFileAtTheIndicatorsCodeOrSaysItIsMissing) {
  platform::RecordingHelpViewer viewer;
  // The viewer is installed for the whole process through a pointer to a local object, so it has
  // to be taken out again before the test ends.
  platform::installHelpViewer(&viewer);
  const std::filesystem::path folder = kesto::testing::makeTemporaryFolder("indicator-help");
  services.setProgramFolder(folder);
  IndicatorParamDialog& d = opened(typelib::indMACD, "M");
  // Each file is deleted before the next is written, so exactly one spelling is there at a time.
  // The request must carry the name as it stands on disk.
  for (const char* name : {"ta.chm", "TA.chm", "TA.CHM"}) {
    SCOPED_TRACE(name);
    std::ofstream(folder / name) << "help";
    viewer.requests.clear();
    button(d, "helpButton").click();
    ASSERT_EQ(viewer.requests.size(), 1u);
    // Topic 19 is the code of the indicator whose dialog is open.
    EXPECT_EQ(viewer.requests[0], (platform::HelpRequest{(folder / name).string(), 19}));
    std::filesystem::remove(folder / name);
  }
  EXPECT_TRUE(services.messages().empty());

  // By now the folder holds no help file. The same message in both rounds shows that the missing
  // file is reported whether or not a viewer is available.
  for (const bool viewerThere : {true, false}) {
    viewer.available = viewerThere;
    viewer.requests.clear();
    services.clearMessages();
    button(d, "helpButton").click();
    EXPECT_TRUE(viewer.requests.empty());
    ASSERT_EQ(services.messages().size(), 1u);
    EXPECT_EQ(services.messages()[0].text,
              "The help file ta.chm was not found in the program folder.");
    EXPECT_EQ(services.messages()[0].style, platform::kMbOkOnly);
  }
  platform::installHelpViewer(nullptr);
  std::filesystem::remove_all(folder);
}

TEST_F(IndicatorParamDialogTest, HelpWithoutAViewerSaysSoInABoxOfTheChartsServices) {
  platform::RecordingHelpViewer viewer;
  // Here the file exists and only the viewer is missing, so the message names the topic and the
  // full path, from which the user can open it elsewhere.
  viewer.available = false;
  platform::installHelpViewer(&viewer);
  const std::filesystem::path folder = kesto::testing::makeTemporaryFolder("indicator-help");
  services.setProgramFolder(folder);
  std::ofstream(folder / "ta.chm") << "help";
  IndicatorParamDialog& d = opened(typelib::indMACD, "M");
  button(d, "helpButton").click();
  // Taken out directly after the click: a failing ASSERT below returns at once and would otherwise
  // leave the pointer to a destroyed object.
  platform::installHelpViewer(nullptr);
  const std::string file = (folder / "ta.chm").string();
  ASSERT_EQ(services.messages().size(), 1u);
  EXPECT_EQ(services.messages()[0].text,
            "No help viewer is available to show topic 19 of the help file " + file + ".");
  EXPECT_EQ(services.messages()[0].title, "Help");
  // Marked as information, unlike the box for a missing file, which has no icon.
  EXPECT_EQ(services.messages()[0].style, platform::kMbOkOnly | platform::kMbInformation);
  std::filesystem::remove_all(folder);
}

TEST_F(IndicatorParamDialogTest, TheDialogBelongsToTheChartsWindowAndStandsCentredOverIt) {
  // Centred 135 pixels left and 170 up of the window's middle, never past the
  // screen's top or left edge.
  struct Case {
    QRect window;
    QPoint dialog;
  };
  // The first window puts the dialog at (685, 470). The second would give (-15, -10), and each
  // coordinate is raised to 0.
  const Case cases[] = {
      {{500, 400, 640, 480}, {500 + 320 - 135, 400 + 240 - 170}},
      {{20, 30, 200, 260}, {0, 0}},  // 20 + 100 - 135 and 30 + 130 - 170 fall below 0
  };
  int n = 0;
  for (const Case& c : cases) {
    // The host is placed on the screen and the control's window fills it from its corner, so both
    // have the same middle.
    host->setGeometry(c.window);
    control->window()->setGeometry(0, 0, c.window.width(), c.window.height());
    // A key of its own for each round, M0 and M1, since dialogs are looked up by title and the
    // first one still exists.
    const std::string key = "M" + std::to_string(n++);
    IndicatorParamDialog& d = opened(typelib::indMACD, key);
    EXPECT_EQ(d.parentWidget(), control->window()) << key;
    EXPECT_EQ(d.pos(), c.dialog) << key;
  }
}

TEST_F(IndicatorParamDialogTest, EveryRowsLabelShowsWholeBesideItsBox) {
  // "Points or Percent" and "Minimum Tick Value" are wider than the usual label
  // column: the column, the boxes and the dialog widen; a dialog of short labels
  // keeps the usual 270 pixels.
  addSource("s.volume", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  // Each case names an indicator and tells whether its labels are too long for the usual column.
  struct Case {
    std::int32_t code;
    const char* key;
    bool widened;
  };
  const Case cases[] = {{typelib::indVolumeOscillator, "VO", true},
                        {typelib::indTradeVolumeIndex, "TVI", true},
                        {typelib::indSimpleMovingAverage, "SMA", false}};
  for (const Case& c : cases) {
    IndicatorParamDialog& d = opened(c.code, c.key);
    // Starts at the far edges so that the first visible box replaces both values; the loop leaves
    // the leftmost and rightmost edges of all visible boxes.
    int boxesLeft = d.width();
    int boxesRight = 0;
    for (int n = 0; n < IndicatorParamDialog::kRows; ++n) {
      for (QWidget* box :
           {static_cast<QWidget*>(&list(d, n)), static_cast<QWidget*>(&edit(d, n))}) {
        // A row has both a list and an edit box. A hidden one has no bearing on the layout and
        // would distort the edges.
        if (!box->isVisibleTo(&d)) continue;
        boxesLeft = std::min(boxesLeft, box->x());
        boxesRight = std::max(boxesRight, box->geometry().right());
      }
    }
    for (int n = 0; n < IndicatorParamDialog::kRows; ++n) {
      QLabel& l = row<QLabel>(d, n, "Label");
      if (!l.isVisibleTo(&d)) continue;
      EXPECT_GE(l.width(), l.fontMetrics().horizontalAdvance(l.text())) << c.key << " " << n;
      // Compared with the leftmost box of the whole dialog rather than the row's own, so a label
      // may not reach into the column of boxes at all.
      EXPECT_LT(l.geometry().right(), boxesLeft) << c.key << " " << n;
    }
    // More than ten pixels must remain to the right of the boxes after widening.
    EXPECT_LT(boxesRight, d.width() - 10) << c.key;
    EXPECT_EQ(d.width() > IndicatorParamDialog::kWidth, c.widened) << c.key;
  }
}

TEST_F(IndicatorParamDialogTest, RowsShowStoredValuesOrTheDefaultsOfANewIndicator) {
  addSource("s.volume", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  addSource("s.close", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  addSource("t.close", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});

  // Parameters 1 to 4 count from 1 and fill rows 0 to 3: source, 4, 3 and the average type 7.
  addReady(typelib::indPriceOscillator, "P", "x.close", 4);
  setInt("P", 3, 3);
  setInt("P", 4, 7);
  call(dispid::ShowIndicatorDialog, {Variant("P")});
  IndicatorParamDialog* p = dialogOf("P");
  ASSERT_NE(p, nullptr);
  // The stored code 7 is shown by its name, one of seven in the list.
  EXPECT_EQ(list(*p, 3).currentText(), "Weighted");
  EXPECT_EQ(items(list(*p, 3)).size(), 7u);
  EXPECT_EQ(edit(*p, 1).text(), "4");
  // The series list leaves the indicator itself out.
  for (const std::string& name : items(list(*p, 0))) EXPECT_NE(name, "P");
  // Applied unchanged, the name must turn back into the same code.
  button(*p, "applyButton").click();
  EXPECT_EQ(indicator("P").ParamInt(3), 7);

  IndicatorParamDialog& v = opened(typelib::indVolumeOscillator, "V");
  // The proposal for a volume parameter is the volume series, although x.close was added first.
  EXPECT_EQ(list(v, 0).currentText(), "S.VOLUME");
  EXPECT_EQ(items(list(v, 3)), (std::vector<std::string>{"Points", "Percent"}));
  EXPECT_EQ(list(v, 3).currentText(), "Points");
  EXPECT_EQ(edit(v, 1).text(), "9");
  EXPECT_EQ(label(v, 3), "Points or Percent");
  // 183 plus 23 per row high; wider than the usual 270 by what "Points or
  // Percent" needs beyond the label column.
  EXPECT_EQ(v.height(), 4 * 23 + 183);
  EXPECT_GT(v.width(), 270);
}

// A new Comparative RSI proposes two different series, so that Apply with what
// the dialog shows is accepted: x / y, 1 / 2 to 10 / 20, is 0.5 throughout.
TEST_F(IndicatorParamDialogTest, ANewComparativeRsiProposesTwoSourcesThatApplyAccepts) {
  addSource("y.close", {2, 4, 6, 8, 10, 12, 14, 16, 18, 20});
  IndicatorParamDialog& d = opened(typelib::indComparativeRelativeStrength, "C", true);
  EXPECT_EQ(label(d, 0), "Source 1");
  EXPECT_EQ(label(d, 1), "Source 2");
  // The two rows get different proposals, in the order in which the series were added.
  EXPECT_EQ(list(d, 0).currentText(), "X.CLOSE");
  EXPECT_EQ(list(d, 1).currentText(), "Y.CLOSE");
  button(d, "applyButton").click();
  EXPECT_TRUE(services.messages().empty());
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(indicator("C").ParamStr(0), "X.CLOSE");
  EXPECT_EQ(indicator("C").ParamStr(1), "Y.CLOSE");
  EXPECT_EQ(values("C"), std::vector<double>(10, 0.5));

  // Reopened, it shows what it was given, the same series twice included.
  setStr("C", 2, "x.close");
  call(dispid::ShowIndicatorDialog, {Variant("C")});
  // The dialog is still reached through the old reference, so reopening must reuse it and fill its
  // rows again from the stored parameters.
  EXPECT_EQ(list(d, 1).currentText(), "X.CLOSE");
}

// On a chart of one series there is no second to propose, and Apply says so.
TEST_F(IndicatorParamDialogTest, AComparativeRsiOfOneSeriesIsRefusedByApply) {
  IndicatorParamDialog& d = opened(typelib::indComparativeRelativeStrength, "C", true);
  EXPECT_EQ(list(d, 0).currentText(), "X.CLOSE");
  // The only series is proposed twice, and the refusal is left to Apply.
  EXPECT_EQ(list(d, 1).currentText(), "X.CLOSE");
  services.answerNext(platform::kAnswerOk);
  button(d, "applyButton").click();
  ASSERT_EQ(services.messages().size(), 1u);
  // Searching backwards from position 0 finds the text only at the very start. The rest of the
  // message is the offer to fix or remove.
  EXPECT_EQ(services.messages()[0].text.rfind("Source 1 cannot be the same as Source 2\n", 0), 0u);
  EXPECT_TRUE(d.isVisible());
}

TEST_F(IndicatorParamDialogTest, TheSymbolListHoldsEachSymbolOnceInCapitals) {
  addSource("s.close", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  addSource("s.open", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  addSource("t.close", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  IndicatorParamDialog& m = opened(typelib::indMACD, "M");
  // The symbol is the part before the dot. S comes from two series but is listed once, and the
  // order is that in which the series were added.
  EXPECT_EQ(items(list(m, 0)), (std::vector<std::string>{"X", "S", "T"}));
  EXPECT_EQ(label(m, 1), "Long Cycle");
  EXPECT_EQ(edit(m, 3).text(), "9");
}

TEST_F(IndicatorParamDialogTest, ADoubleKeepsItsDigitsThroughApply) {
  addReady(typelib::indVIDYA, "V", "x.close", 2);
  // Far below the accepted range, and chosen because a fixed notation with six decimals would show
  // it as 0.000000 and lose it on Apply.
  setDbl("V", 3, 1e-7);
  call(dispid::ShowIndicatorDialog, {Variant("V")});
  IndicatorParamDialog* d = dialogOf("V");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(edit(*d, 2).text(), "1e-07");
  // ShowIndicatorDialog turned user parameters on, so the error box asks for a choice; OK keeps
  // the indicator.
  services.answerNext(platform::kAnswerOk);
  button(*d, "applyButton").click();
  // Unlike the 70000 above, this value is readable and fits its type. It is stored first and
  // refused only by the calculation, so it must have survived the way through the text box.
  EXPECT_EQ(indicator("V").ParamDbl(2), 1e-7);
  ASSERT_EQ(services.messages().size(), 1u);
  // The first 30 characters are exactly the expected sentence; the offer to fix or remove follows
  // them.
  EXPECT_EQ(services.messages()[0].text.substr(0, 30), "Invalid R2 Scale (0.1 to 0.95)");
}

}  // namespace
}  // namespace plotvane::charttest
