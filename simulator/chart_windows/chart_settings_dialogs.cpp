/*
 * Provides the modal dialogs that edit the chart settings kept in program().Setup: scale and grid,
 * price style parameters, and colours. ChartSettingsForm gives them the OK, Cancel and Help row
 * and the loop over loaded charts. Each dialog creates its controls in the constructor and then
 * calls Load to fill them from the setup. Until OK is pressed, edits live in the controls alone;
 * the OK handler copies them to the setup, has the loaded charts apply them, writes the setup file
 * and closes. The setup must be filled before the charts are called, since they are handed no
 * values.
 */
#include "simulator/chart_windows/chart_settings_dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <cmath>
#include <exception>
#include <string>

#include "platform/text/locale_text.h"
#include "simulator/files/error_guard.h"
#include "simulator/files/language_table.h"
#include "simulator/files/setup_file.h"
#include "simulator/forms/frm_support.h"
#include "simulator/forms/window_routines.h"
#include "simulator/shared/app_services.h"
#include "simulator/shared/program.h"
#include "simulator/shared/typed_number.h"

namespace kesto {

namespace {

// These strings go to WithErrorLocation together with the work they stand for, so a constant must
// stay paired with its Load or OK handler.
constexpr const char* kScaleAndGridLoadLocation = "29";
constexpr const char* kScaleAndGridOkLocation = "951";
constexpr const char* kPriceStyleLoadLocation = "1119";
constexpr const char* kPriceStyleOkLocation = "2522";
constexpr const char* kChartColorsLoadLocation = "884";

// The limits of the price-style boxes: the ranges the chart control itself
// takes; it would replace anything else by a fallback of its own.
constexpr double kMaxOhlcWidth = 5.0;
constexpr double kMaxKagiSize = 100.0;
constexpr double kMaxBoxSize = 50.0;
// The smallest Renko box size other than zero. Zero is accepted separately in ValidateBox, so this
// is not the lower end of the whole range.
constexpr double kMinRenkoBoxSize = 0.0001;
constexpr double kMaxReversal = 50.0;
constexpr double kMaxLines = 50.0;
constexpr double kMaxCandleWidth = 5.0;

// The 16-bit fields store kSetupTrue for yes, while the check-box fields take a plain 1 through
// checkValue. Load tests both kinds against zero, so either form reads back as on.
std::int16_t flag(bool on) { return on ? kSetupTrue : 0; }
std::int32_t checkValue(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }

// Hands the widget back with its own type, so that a control can be created, named and assigned in
// one expression.
template <class W>
W* named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

// A frame without a border that groups a pair of option buttons.
QWidget* group(QWidget* parent, const char* name) { return named(new QWidget(parent), name); }

// Exactly one button of the pair ends up checked. Any non-zero value selects the first, so the
// order of the arguments must match what the field means when it is set.
void setPair(QRadioButton* first, QRadioButton* second, std::int16_t value) {
  first->setChecked(value != 0);
  second->setChecked(value == 0);
}

// Both ends belong to the range. A NaN fails both comparisons and is therefore outside every
// range.
bool within(double value, double low, double high) { return value >= low && value <= high; }

}  // namespace

// ---------------------------------------------------------------------------
// What the three share.

ChartSettingsForm::ChartSettingsForm(std::string formName, QWidget* owner,
                                     const ChartWindows& charts)
    : ModalForm(std::move(formName), owner), m_charts(charts) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
}

// Called once by each dialog, with its own object names for OK and Cancel, its width and its help
// topic. The buttons are created here rather than in the base constructor because their place
// depends on the dialog's size.
void ChartSettingsForm::addButtons(const char* okName, const char* cancelName, int top, int width,
                                   int helpTopic) {
  m_helpTopic = helpTopic;
  m_commandOK = named(new QPushButton("OK", this), okName);
  m_commandCancel = named(new QPushButton("Cancel", this), cancelName);
  m_commandHelp = named(new QPushButton("Help", this), "CommandHelp");
  const int buttonWidth = 1200;
  // The row is laid out from the right edge. With a width of 4920 the buttons start at 960, 2280
  // and 3600, and Help ends at 4800, which leaves a margin of 120 twips.
  PlaceTwips(m_commandOK, width - 3 * (buttonWidth + 120), top, buttonWidth, 375);
  PlaceTwips(m_commandCancel, width - 2 * (buttonWidth + 120), top, buttonWidth, 375);
  PlaceTwips(m_commandHelp, width - (buttonWidth + 120), top, buttonWidth, 375);
  // The English captions given above stand until ApplyText hands over a text for the number.
  ApplyText(kTextOk, [this](const QString& t) { m_commandOK->setText(t); });
  ApplyText(kTextCancel, [this](const QString& t) { m_commandCancel->setText(t); });
  ApplyText(kTextHelp, [this](const QString& t) { m_commandHelp->setText(t); });
  // The click reaches the CommandOK_Click of the dialog that was built, so a new dialog has to
  // supply its own storing and closing there.
  connect(m_commandOK, &QPushButton::clicked, this, [this] { CommandOK_Click(); });
  connect(m_commandCancel, &QPushButton::clicked, this, [this] { CommandCancel_Click(); });
  connect(m_commandHelp, &QPushButton::clicked, this, [this] { CommandHelp_Click(); });
}

void ChartSettingsForm::applyToLoadedCharts(void (ChartWindow::*apply)()) {
  for (ChartWindow* chart : m_charts) {
    // Empty slots and charts that are not loaded are passed over. The member function takes no
    // arguments, so the caller must have stored the new values in the setup first.
    if (chart != nullptr && chart->IsLoaded()) (chart->*apply)();
  }
}

// ---------------------------------------------------------------------------
// Scale and Grid.

namespace {
// Sizes in twips. The width also positions the button row through addButtons, and both are used to
// centre the dialog in Load.
constexpr int kScaleWidth = 4920;
constexpr int kScaleHeight = 2400;
}  // namespace

frm_SetChartScaleAndGrid::frm_SetChartScaleAndGrid(QWidget* owner, const ChartWindows& charts)
    : ChartSettingsForm("frm_SetChartScaleAndGrid", owner, charts) {
  setWindowTitle("Scale And Grid Settings");
  auto* frame3 = named(new QGroupBox(this), "Frame3");
  // Tall enough for the third check box and the frame's border below it.
  PlaceTwips(frame3, 120, 120, kScaleWidth - 240, 1380);
  m_checkValueGrid = NamedCheck(frame3, "CheckValueGrid", "Show Grid On Value Axis");
  m_checkTimeGrid = NamedCheck(frame3, "CheckTimeGrid", "Show Grid On Time Axis");
  m_checkScaleAlignLeft =
      NamedCheck(frame3, "CheckScaleAlignLeft", "Align Value Scale To The Left");
  m_checkCrossHair = NamedCheck(frame3, "CheckCrossHair", "Show Crosshair Type Mouse Pointer");
  PlaceTwips(m_checkValueGrid, 240, 240, 4200, 285);
  PlaceTwips(m_checkTimeGrid, 240, 600, 4200, 285);
  PlaceTwips(m_checkScaleAlignLeft, 240, 960, 4200, 285);
  PlaceTwips(m_checkCrossHair, 240, 1320, 4200, 285);
  // The box is hidden but still loaded and stored, so its setting survives an OK. Showing it would
  // need more room: it starts at 1320 inside a frame 1380 high, and the buttons begin at 1560.
  m_checkCrossHair->setVisible(false);
  // The scale type is kept, never shown.
  auto* scaleType = NamedFrame(this, "ScaleType", "Chart Scale");
  scaleType->setVisible(false);
  // The two options share a parent of their own, which makes them exclusive of each other. Though
  // hidden, they carry ScaleLinear from Load to the OK handler.
  m_optionLinear = NamedOption(scaleType, "OptionLinear", "Linear");
  m_optionSemiLog = NamedOption(scaleType, "OptionSemiLog", "Semi Log");
  addButtons("cmdOK", "cmdCancel", 1560, kScaleWidth, kHelpTopicScaleAndGrid);

  ApplyText(808, [this](const QString& t) { setWindowTitle(t); });
  ApplyText(816, [this](const QString& t) { m_checkValueGrid->setText(t); });
  ApplyText(822, [this](const QString& t) { m_checkTimeGrid->setText(t); });
  ApplyText(820, [this](const QString& t) { m_checkScaleAlignLeft->setText(t); });
  ApplyText(818, [this](const QString& t) { m_checkCrossHair->setText(t); });
  ApplyText(810, [scaleType](const QString& t) { scaleType->setTitle(t); });
  ApplyText(814, [this](const QString& t) { m_optionLinear->setText(t); });
  ApplyText(812, [this](const QString& t) { m_optionSemiLog->setText(t); });
  // Runs at the end of the constructor because Load sets controls that must all exist by then.
  WithErrorLocation(kScaleAndGridLoadLocation, [this] { Load(); });
}

void frm_SetChartScaleAndGrid::Load() {
  const SetupRecord& setup = program().Setup;
  m_optionLinear->setChecked(setup.ScaleLinear != 0);
  // Derived from the other button instead of the setup, so that one of the two is checked whatever
  // number ScaleLinear holds.
  m_optionSemiLog->setChecked(!m_optionLinear->isChecked());
  m_checkValueGrid->setChecked(setup.ValueGrid != 0);
  m_checkTimeGrid->setChecked(setup.TimeGrid != 0);
  m_checkScaleAlignLeft->setChecked(setup.ScaleAlignLeft != 0);
  m_checkCrossHair->setChecked(setup.ShowCrossHair != 0);
  CentreOnScreen(*this, kScaleWidth, kScaleHeight);
  KeepOnTop(this);
}

void frm_SetChartScaleAndGrid::CommandOK_Click() {
  WithErrorLocation(kScaleAndGridOkLocation, [this] {
    SetupRecord& setup = program().Setup;
    // The hidden scale type and crosshair are written back along with the visible boxes. A value
    // loaded as any non-zero number returns in its normal form, kSetupTrue for the scale type and
    // 1 for the check boxes.
    setup.ScaleLinear = flag(m_optionLinear->isChecked());
    setup.ValueGrid = checkValue(m_checkValueGrid);
    setup.TimeGrid = checkValue(m_checkTimeGrid);
    setup.ScaleAlignLeft = checkValue(m_checkScaleAlignLeft);
    setup.ShowCrossHair = checkValue(m_checkCrossHair);
    // The order matters: the charts are called once the setup is complete, and the file is written
    // after them. An exception from a chart therefore skips both the writing and the closing.
    applyToLoadedCharts(&ChartWindow::ApplyScaleAndGrid);
    WriteSetupFile(setup);
    closeWith(platform::kAnswerOk);
  });
}

// ---------------------------------------------------------------------------
// Price Style Parameters.

namespace {
// The width holds two columns of frames: the left one runs from 120 to 3720, the right one from
// 3840 to 7560, which leaves a margin of 120 twips on either side.
constexpr int kStyleWidth = 7680;
constexpr int kStyleHeight = 5340;
}  // namespace

frm_SetPriceStyleParameters::frm_SetPriceStyleParameters(QWidget* owner, const ChartWindows& charts)
    : ChartSettingsForm("frm_SetPriceStyleParameters", owner, charts) {
  setWindowTitle("Chart Price Style Parameters");
  // The left column: OHLC bar, Kagi, point and figure.
  auto* frame2 = NamedFrame(this, "Frame2", "OHLC Bar");
  // Frames are placed in the dialog's coordinates, but the controls inside are placed relative to
  // their frame. Moving a frame takes its contents along.
  PlaceTwips(frame2, 120, 120, 3600, 1260);
  auto* label1 = NamedLabel(frame2, "Label1", "Style");
  m_optionOhlcNarrow = NamedOption(frame2, "OptionOHLCNarrow", "Narrow");
  m_optionOhlcWide = NamedOption(frame2, "OptionOHLCWide", "Wide");
  auto* label4 = NamedLabel(frame2, "Label4", "Line Width (1 to 5 pixels)");
  m_boxOhlcWidth = NamedBox(frame2, "BOXOHLCWidth");
  PlaceTwips(label1, 120, 330, 900, 255);
  PlaceTwips(m_optionOhlcNarrow, 1080, 300, 1200, 285);
  PlaceTwips(m_optionOhlcWide, 2340, 300, 1200, 285);
  PlaceTwips(label4, 120, 780, 2400, 255);
  PlaceTwips(m_boxOhlcWidth, 2640, 740, 800, 300);

  auto* frame8 = NamedFrame(this, "Frame8", "Kagi");
  PlaceTwips(frame8, 120, 1500, 3600, 1260);
  auto* label16 = NamedLabel(frame8, "Label16", "Reversal Size:");
  m_boxKagiSize = NamedBox(frame8, "BoxKagiReversalSize");
  m_optionKagiPercent = NamedOption(frame8, "OptionKagiPercent", "Percent");
  m_optionKagiPoints = NamedOption(frame8, "OptionKagiPoints", "Points");
  PlaceTwips(label16, 120, 330, 1500, 255);
  PlaceTwips(m_boxKagiSize, 1680, 290, 900, 300);
  PlaceTwips(m_optionKagiPercent, 120, 780, 1400, 285);
  PlaceTwips(m_optionKagiPoints, 1680, 780, 1400, 285);

  auto* frame4 = NamedFrame(this, "Frame4", "Point And Figure");
  PlaceTwips(frame4, 120, 2880, 3600, 1680);
  auto* label8 = NamedLabel(frame4, "Label8", "Box Size:");
  m_boxPfBoxSize = NamedBox(frame4, "BoxPFBoxSize");
  auto* label6 =
      NamedLabel(frame4, "Label6", "Enter '0' to let auto select the correct box size", true);
  auto* label7 = NamedLabel(frame4, "Label7", "Reversal Size:");
  m_boxPfReversal = NamedBox(frame4, "BoxPFReversalSize");
  PlaceTwips(label8, 120, 330, 1500, 255);
  PlaceTwips(m_boxPfBoxSize, 1680, 290, 900, 300);
  PlaceTwips(label6, 120, 660, 3360, 450);
  PlaceTwips(label7, 120, 1230, 1500, 255);
  PlaceTwips(m_boxPfReversal, 1680, 1190, 900, 300);

  // The right column: three line break, Renko, candle stick.
  auto* frame6 = NamedFrame(this, "Frame6", "Three Line Break");
  PlaceTwips(frame6, 3840, 120, 3720, 840);
  auto* label10 = NamedLabel(frame6, "Label10", "Number Of Lines (1-50):");
  m_boxTlbLines = NamedBox(frame6, "BoxTLBNumberOfLines");
  PlaceTwips(label10, 120, 370, 2400, 255);
  PlaceTwips(m_boxTlbLines, 2640, 330, 800, 300);

  auto* frame7 = NamedFrame(this, "Frame7", "Renko");
  PlaceTwips(frame7, 3840, 1080, 3720, 1260);
  auto* label14 = NamedLabel(frame7, "Label14", "Box Size:");
  m_boxRenkoSize = NamedBox(frame7, "BoxRenkoBoxSize");
  auto* label12 =
      NamedLabel(frame7, "Label12", "Enter '0' to auto select the correct box size", true);
  PlaceTwips(label14, 120, 330, 1500, 255);
  PlaceTwips(m_boxRenkoSize, 1680, 290, 900, 300);
  PlaceTwips(label12, 120, 700, 3480, 450);

  auto* frame1 = NamedFrame(this, "Frame1", "Candle Stick");
  PlaceTwips(frame1, 3840, 2460, 3720, 2100);
  // Qt makes radio buttons exclusive among those with the same parent. The candle frame holds two
  // independent pairs, so each gets a container; placed directly in Frame1, choosing Flat would
  // clear Narrow or Wide.
  QWidget* frame3 = group(frame1, "Frame3");
  PlaceTwips(frame3, 120, 280, 3480, 330);
  auto* label5 = NamedLabel(frame3, "Label5", "Style");
  m_optionCandleNarrow = NamedOption(frame3, "OptionCandleNarrow", "Narrow");
  m_optionCandleWide = NamedOption(frame3, "OptionCandleWide", "Wide");
  PlaceTwips(label5, 0, 30, 900, 255);
  PlaceTwips(m_optionCandleNarrow, 960, 0, 1200, 285);
  PlaceTwips(m_optionCandleWide, 2220, 0, 1200, 285);
  auto* label2 = NamedLabel(frame1, "Label2", "Line Width (1 to 5 pixels)");
  m_boxCandleWidth = NamedBox(frame1, "BoxCandleWidth");
  PlaceTwips(label2, 120, 800, 2400, 255);
  PlaceTwips(m_boxCandleWidth, 2640, 760, 800, 300);
  QWidget* frame5 = group(frame1, "Frame5");
  PlaceTwips(frame5, 120, 1300, 3480, 330);
  auto* label3 = NamedLabel(frame5, "Label3", "Candle Type");
  m_optionCandleFlat = NamedOption(frame5, "OptionCandleFlat", "Flat");
  m_optionCandle3D = NamedOption(frame5, "OptionCandle3D", "3D");
  PlaceTwips(label3, 0, 30, 1400, 255);
  PlaceTwips(m_optionCandleFlat, 1440, 0, 900, 285);
  PlaceTwips(m_optionCandle3D, 2400, 0, 900, 285);

  // Cancel is not the dialog's cancel button: Escape does nothing.
  addButtons("CommandOK", "CommandCancel", 4740, kStyleWidth, kHelpTopicPriceStyles);

  ApplyText(824, [this](const QString& t) { setWindowTitle(t); });
  ApplyText(328, [frame2](const QString& t) { frame2->setTitle(t); });
  ApplyText(320, [frame6](const QString& t) { frame6->setTitle(t); });
  ApplyText(318, [frame8](const QString& t) { frame8->setTitle(t); });
  ApplyText(316, [frame7](const QString& t) { frame7->setTitle(t); });
  ApplyText(314, [frame4](const QString& t) { frame4->setTitle(t); });
  ApplyText(330, [frame1](const QString& t) { frame1->setTitle(t); });
  // Controls with the same wording share one text number, here 844 for both Style labels. The
  // pointer is captured by value, so the callback does not depend on the loop variable.
  for (QLabel* l : {label1, label5}) ApplyText(844, [l](const QString& t) { l->setText(t); });
  for (QLabel* l : {label4, label2}) ApplyText(852, [l](const QString& t) { l->setText(t); });
  for (QLabel* l : {label16, label7}) ApplyText(830, [l](const QString& t) { l->setText(t); });
  for (QLabel* l : {label14, label8}) ApplyText(832, [l](const QString& t) { l->setText(t); });
  ApplyText(836, [label10](const QString& t) { label10->setText(t); });
  ApplyText(834, [label12](const QString& t) { label12->setText(t); });
  ApplyText(838, [label6](const QString& t) { label6->setText(t); });
  ApplyText(850, [label3](const QString& t) { label3->setText(t); });
  for (QRadioButton* o : {m_optionOhlcNarrow, m_optionCandleNarrow}) {
    ApplyText(842, [o](const QString& t) { o->setText(t); });
  }
  for (QRadioButton* o : {m_optionOhlcWide, m_optionCandleWide}) {
    ApplyText(840, [o](const QString& t) { o->setText(t); });
  }
  ApplyText(828, [this](const QString& t) { m_optionKagiPercent->setText(t); });
  ApplyText(826, [this](const QString& t) { m_optionKagiPoints->setText(t); });
  ApplyText(848, [this](const QString& t) { m_optionCandleFlat->setText(t); });
  ApplyText(846, [this](const QString& t) { m_optionCandle3D->setText(t); });

  // These two boxes are checked as soon as the focus leaves them. The other boxes are checked when
  // OK is pressed.
  for (QLineEdit* b : {m_boxOhlcWidth, m_boxKagiSize}) b->installEventFilter(this);
  WithErrorLocation(kPriceStyleLoadLocation, [this] { Load(); });
}

// Fills the controls from the setup. Whole-number fields are written with QString::number, and
// fields that may have a fraction with GeneralNumberText, matching the two ways in which the OK
// handler reads them back.
void frm_SetPriceStyleParameters::Load() {
  const SetupRecord& setup = program().Setup;
  setPair(m_optionOhlcNarrow, m_optionOhlcWide, setup.OhlcNarrow);
  m_boxOhlcWidth->setText(QString::number(setup.OhlcWidth));
  // A non-zero KagiPercent selects Percent, zero selects Points.
  setPair(m_optionKagiPercent, m_optionKagiPoints, setup.KagiPercent);
  m_boxKagiSize->setText(GeneralNumberText(setup.KagiReversalSize));
  m_boxPfBoxSize->setText(GeneralNumberText(setup.PfBoxSize));
  m_boxPfReversal->setText(GeneralNumberText(setup.PfReversalSize));
  m_boxTlbLines->setText(QString::number(setup.TlbNumberOfLines));
  m_boxRenkoSize->setText(GeneralNumberText(setup.RenkoBoxSize));
  setPair(m_optionCandleNarrow, m_optionCandleWide, setup.CandleNarrow);
  m_boxCandleWidth->setText(QString::number(setup.CandleWidth));
  setPair(m_optionCandleFlat, m_optionCandle3D, setup.CandleFlat);
  CentreOnScreen(*this, kStyleWidth, kStyleHeight);
  KeepOnTop(this);
}

// Checks one box against its own range and puts the focus back into it when the entry is refused.
// The event filter uses it for a single box and the OK handler for the whole set. No message is
// shown: the returning focus is the sign to the user. A box that is not in the chain is accepted.
bool frm_SetPriceStyleParameters::ValidateBox(QLineEdit* b) {
  // Whole-number boxes are also refused when the number does not fit their
  // 32-bit field; a number that is not finite fails every range.
  const auto whole = [b](double low, double high) {
    const double value = TypedValue(b->text());
    // The second condition is what lets the OK handler call value() on the same conversion without
    // testing it again.
    return within(value, low, high) && WholeNumber(value).has_value();
  };
  bool accepted = true;
  if (b == m_boxOhlcWidth) {
    accepted = whole(1.0, kMaxOhlcWidth);
  } else if (b == m_boxKagiSize) {
    const double size = TypedValueWithComma(b->text());
    // Zero is excluded here, so the inclusive helper does not fit: 0 is refused, 0.5 and 100 are
    // accepted, 100.5 is refused.
    accepted = size > 0.0 && size <= kMaxKagiSize;
  } else if (b == m_boxPfBoxSize) {
    // Zero belongs to the range, since the label beside the box offers it for the automatic size.
    accepted = within(TypedValueWithComma(b->text()), 0.0, kMaxBoxSize);
  } else if (b == m_boxRenkoSize) {
    const double size = TypedValueWithComma(b->text());
    // The range has a gap just above zero: 0 asks for the automatic size and 0.0001 is accepted,
    // but 0.00005 is refused, as is 51.
    accepted = size == 0.0 || within(size, kMinRenkoBoxSize, kMaxBoxSize);
  } else if (b == m_boxPfReversal) {
    // A reversal has no automatic setting, so its range starts at 1 and a zero is refused.
    accepted = within(TypedValueWithComma(b->text()), 1.0, kMaxReversal);
  } else if (b == m_boxTlbLines) {
    accepted = whole(1.0, kMaxLines);
  } else if (b == m_boxCandleWidth) {
    accepted = whole(0.0, kMaxCandleWidth);
  }
  if (!accepted) b->setFocus(Qt::OtherFocusReason);
  return accepted;
}

bool frm_SetPriceStyleParameters::eventFilter(QObject* watched, QEvent* event) {
  // Checked as the focus moves on inside the dialog; OK checks every box
  // itself and Cancel stores nothing.
  if (QLineEdit* edited = BoxLeftForCheck(*this, watched, event, {m_commandOK, m_commandCancel})) {
    // The result is not needed, because a refused box has already taken the focus back.
    ValidateBox(edited);
  }
  // The event goes on to the base class whether or not a box was checked, so the check never
  // swallows it.
  return ChartSettingsForm::eventFilter(watched, event);
}

void frm_SetPriceStyleParameters::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Accepting the event and returning keeps Escape from the base class. Other keys take the
    // normal route below.
    event->accept();
    return;
  }
  ChartSettingsForm::keyPressEvent(event);
}

void frm_SetPriceStyleParameters::CommandOK_Click() {
  WithErrorLocation(kPriceStyleOkLocation, [this] {
    // The whole set is checked before the first field is stored, so a refused entry leaves the
    // setup untouched and the dialog open. The order of the list decides which of several bad
    // boxes gets the focus.
    for (QLineEdit* b : {m_boxOhlcWidth, m_boxKagiSize, m_boxPfBoxSize, m_boxPfReversal,
                         m_boxTlbLines, m_boxRenkoSize, m_boxCandleWidth}) {
      if (!ValidateBox(b)) return;
    }
    // The dialog leaves the screen before the charts are called. It is not closed yet: that is
    // left to closeWith at the end.
    hide();
    SetupRecord& setup = program().Setup;
    setup.OhlcNarrow = flag(m_optionOhlcNarrow->isChecked());
    // Here value() finds a number because ValidateBox has just accepted the same text through the
    // same conversion. A change to the parsing has to be made in both places.
    setup.OhlcWidth = WholeNumber(TypedValue(m_boxOhlcWidth->text())).value();
    setup.KagiPercent = flag(m_optionKagiPercent->isChecked());
    // Read with the comma-aware conversion that ValidateBox used for this box, so the stored
    // number is the one that was checked.
    setup.KagiReversalSize = TypedValueWithComma(m_boxKagiSize->text());
    setup.PfBoxSize = TypedValueWithComma(m_boxPfBoxSize->text());
    setup.PfReversalSize = TypedValueWithComma(m_boxPfReversal->text());
    setup.TlbNumberOfLines = WholeNumber(TypedValue(m_boxTlbLines->text())).value();
    setup.RenkoBoxSize = TypedValueWithComma(m_boxRenkoSize->text());
    setup.CandleNarrow = flag(m_optionCandleNarrow->isChecked());
    setup.CandleWidth = WholeNumber(TypedValue(m_boxCandleWidth->text())).value();
    setup.CandleFlat = flag(m_optionCandleFlat->isChecked());
    // Runs after the last field is stored, so the charts do not apply a mixture of old and new
    // parameters.
    applyToLoadedCharts(&ChartWindow::ApplyPriceStyle);
    WriteSetupFile(setup);
    closeWith(platform::kAnswerOk);
  });
}

// ---------------------------------------------------------------------------
// Chart Colours.

namespace {
constexpr int kColorsWidth = 9120;
constexpr int kColorsHeight = 5460;
// A row's top is 300 + 360 * row, measured inside its frame: row 0 lies at 300 and row 3 at 1380.
// With a height of 285 that row ends at 1665, within the 1800 of the background frames.
constexpr int kRowStep = 360;
constexpr int kFirstRow = 300;

// One row of a frame: its caption (a label, an option button or nothing),
// then the sample strip and its ". . ." button.
QFrame* colorRow(QWidget* parent, QWidget* caption, const char* sampleName, const char* buttonName,
                 int top, QPushButton** button) {
  // The caption may be null, in which case the row consists of the strip and its button. An
  // existing option button can serve as a caption, as it does for the solid colours.
  if (caption != nullptr) PlaceTwips(caption, 120, top, 2040, 285);
  auto* strip = named(new QFrame(parent), sampleName);
  strip->setFrameShape(QFrame::NoFrame);
  // The strip is lower than the button beside it, so it is shifted down by 60 twips to sit near
  // the middle of the row.
  PlaceTwips(strip, 2220, top + 60, 1320, 180);
  *button = named(new QPushButton(". . .", parent), buttonName);
  PlaceTwips(*button, 3660, top, 480, 285);
  return strip;
}
}  // namespace

frm_SetChartColors::frm_SetChartColors(QWidget* owner, const ChartWindows& charts)
    : ChartSettingsForm("frm_SetChartColors", owner, charts) {
  setWindowTitle("Set Chart Colors");
  auto* frame1 = NamedFrame(this, "Frame1", "Chart Background");
  PlaceTwips(frame1, 120, 120, 4320, 1800);
  auto* frame7 = NamedFrame(this, "Frame7", "Info Panel Background");
  PlaceTwips(frame7, 4680, 120, 4320, 1800);
  auto* frame2 = named(new QGroupBox(this), "Frame2");
  PlaceTwips(frame2, 120, 2040, 4320, 2580);
  auto* frame8 = named(new QGroupBox(this), "Frame8");
  PlaceTwips(frame8, 4680, 2040, 4320, 1440);
  auto* frame3 = NamedFrame(this, "Frame3", "Secondary Instrument");
  PlaceTwips(frame3, 4680, 3600, 4320, 780);
  // The frame is hidden, but its row stays in the table below. Series2Color is therefore loaded
  // and stored with the other colours and keeps its value.
  frame3->setVisible(false);

  m_optionSolid = NamedOption(frame1, "OptionSolid", "Solid");
  m_optionGradient = NamedOption(frame1, "OptionGradient", "Gradient");
  m_optionSolidInfoPanel = NamedOption(frame7, "OptionSolidInfoPanel", "Solid");
  m_optionGradientInfoPanel = NamedOption(frame7, "OptionGradientInfoPanel", "Gradient");
  // The gradient options take row 1 by hand, because they have no colour of their own and so no
  // entry in the table. Their Top and Bottom colours follow in rows 2 and 3.
  PlaceTwips(m_optionGradient, 120, kFirstRow + kRowStep, 2040, 285);
  PlaceTwips(m_optionGradientInfoPanel, 120, kFirstRow + kRowStep, 2040, 285);

  // Describes one colour: where it is shown, how its widgets are named and which setup field it
  // belongs to. The pointer to member lets Load and the OK handler treat the colours in one loop,
  // so a new colour needs an entry in the table and no further code there.
  struct RowSpec {
    QWidget* parent;
    QWidget* caption;
    int row;
    const char* sample;
    const char* button;
    SetupColor SetupRecord::*field;
  };
  QLabel* top1 = NamedLabel(frame1, "Label1", "Top");
  QLabel* bottom1 = NamedLabel(frame1, "Label2", "Bottom");
  QLabel* top7 = NamedLabel(frame7, "Label9", "Top");
  QLabel* bottom7 = NamedLabel(frame7, "Label10", "Bottom");
  QLabel* fore = NamedLabel(frame2, "Label3", "Scale Foreground");
  QLabel* back = NamedLabel(frame2, "Label4", "Scale Background");
  QLabel* grid = NamedLabel(frame2, "Label5", "Grid Color");
  QLabel* studies = NamedLabel(frame2, "Label6", "Line Studies Color");
  QLabel* separator = NamedLabel(frame2, "Label7", "Panel Separator Color");
  QLabel* uptick = NamedLabel(frame8, "Label11", "Uptick Color");
  QLabel* downtick = NamedLabel(frame8, "Label12", "Downtick Color");
  QLabel* series = NamedLabel(frame8, "Label13", "Series Color");
  QLabel* series2 = NamedLabel(frame3, "Label14", "Series Color");
  // Row numbers count from zero within each frame, so they repeat from frame to frame. An entry
  // whose row is already taken in its frame would cover the other one.
  const RowSpec specs[] = {
      {frame1, m_optionSolid, 0, "FrameSolid", "CommandSolid", &SetupRecord::BackSolidColor},
      {frame1, top1, 2, "FrameGradientTop", "CommandGradientTop",
       &SetupRecord::BackGradientTopColor},
      {frame1, bottom1, 3, "FrameGradientBottom", "CommandGradientBottom",
       &SetupRecord::BackGradientBottomColor},
      {frame7, m_optionSolidInfoPanel, 0, "FrameSolidInfoPanel", "CommandSolidInfoPanel",
       &SetupRecord::InfoPanelSolidColor},
      {frame7, top7, 2, "FrameTopInfoPanel", "CommandTopInfoPanel",
       &SetupRecord::InfoPanelTopColor},
      {frame7, bottom7, 3, "FrameBottomInfoPanel", "CommandBottomInfoPanel",
       &SetupRecord::InfoPanelBottomColor},
      {frame2, fore, 0, "FrameForeground", "CommandForeground", &SetupRecord::ScaleForeColor},
      {frame2, back, 1, "FrameBackground", "CommandBackground", &SetupRecord::ScaleBackColor},
      {frame2, grid, 2, "FrameGrid", "CommandGrid", &SetupRecord::ChartGridColor},
      {frame2, studies, 3, "FrameLineStudies", "CommandLineStudies",
       &SetupRecord::LineStudiesColor},
      {frame2, separator, 4, "FramePanelSeparator", "CommandPanelSeparator",
       &SetupRecord::PanelSeparatorColor},
      {frame8, uptick, 0, "FrameUptick", "CommandUptick", &SetupRecord::UptickColor},
      {frame8, downtick, 1, "FrameDownTick", "CommandDownTick", &SetupRecord::DowntickColor},
      {frame8, series, 2, "FrameSeries", "CommandSeries", &SetupRecord::PriceSeriesColor},
      {frame3, series2, 0, "FrameSeries2", "CommandSeries2", &SetupRecord::Series2Color},
  };
  for (const RowSpec& spec : specs) {
    QPushButton* button = nullptr;
    QFrame* strip = colorRow(spec.parent, spec.caption, spec.sample, spec.button,
                             kFirstRow + spec.row * kRowStep, &button);
    // Keeps what is needed after the constructor, since the table itself is a local array. The
    // strip is remembered because its background holds the colour being edited.
    m_rows.push_back(ColorRow{spec.sample, spec.button, spec.field, strip});
    // The name is copied into the handler, which runs long after the loop, and PickColor uses it
    // to find the row again.
    const std::string sample = spec.sample;
    connect(button, &QPushButton::clicked, this, [this, sample] { PickColor(sample); });
  }
  m_checkVolUpDownColor = NamedCheck(frame2, "CheckVolUpDownColor", "Use Up/Down color for volume");
  // Puts the check mark to the right of its text, on the side where the rows above have their
  // buttons.
  m_checkVolUpDownColor->setLayoutDirection(Qt::RightToLeft);
  // Lies where a sixth row would be, 60 twips lower: 300 + 5 * 360 + 60 = 2160. It ends at 2445,
  // inside the frame's 2580.
  PlaceTwips(m_checkVolUpDownColor, 120, kFirstRow + 5 * kRowStep + 60, 4020, 285);

  addButtons("CommandOK", "CommandCancel", 4800, kColorsWidth, kHelpTopicChartColors);

  ApplyText(774, [this](const QString& t) { setWindowTitle(t); });
  ApplyText(806, [frame1](const QString& t) { frame1->setTitle(t); });
  ApplyText(784, [frame7](const QString& t) { frame7->setTitle(t); });
  ApplyText(782, [frame3](const QString& t) { frame3->setTitle(t); });
  for (QRadioButton* o : {m_optionSolid, m_optionSolidInfoPanel}) {
    ApplyText(788, [o](const QString& t) { o->setText(t); });
  }
  for (QRadioButton* o : {m_optionGradient, m_optionGradientInfoPanel}) {
    ApplyText(786, [o](const QString& t) { o->setText(t); });
  }
  const std::pair<QLabel*, int> texts[] = {
      {top1, 790},     {top7, 790},   {bottom1, 792}, {bottom7, 792},   {fore, 804},
      {back, 800},     {grid, 802},   {studies, 798}, {separator, 796}, {uptick, 776},
      {downtick, 778}, {series, 780}, {series2, 780},
  };
  for (const auto& [l, number] : texts) {
    // A structured binding cannot be captured by a lambda before C++20, so the pointer is copied
    // into an ordinary variable first.
    QLabel* target = l;
    ApplyText(number, [target](const QString& t) { target->setText(t); });
  }
  ApplyText(794, [this](const QString& t) { m_checkVolUpDownColor->setText(t); });
  // Must come after the loop that fills m_rows: called earlier, Load would find no rows and leave
  // the strips without their colours.
  WithErrorLocation(kChartColorsLoadLocation, [this] { Load(); });
}

void frm_SetChartColors::Load() {
  const SetupRecord& setup = program().Setup;
  setPair(m_optionSolid, m_optionGradient, setup.BackSolid);
  setPair(m_optionSolidInfoPanel, m_optionGradientInfoPanel, setup.InfoPanelSolid);
  // The strips' backgrounds are the working copy of the colours. PickColor changes them, and the
  // OK handler reads them back.
  for (const ColorRow& row : m_rows) SetBackColor(row.strip, (setup.*row.field).bgr);
  m_checkVolUpDownColor->setChecked(setup.VolumeUpDownColors != 0);
  CentreOnScreen(*this, kColorsWidth, kColorsHeight);
  KeepOnTop(this);
}

// Lets the user choose a colour for the named strip. The return value says whether such a strip
// exists, not whether a colour was picked: a cancelled colour dialog also gives true and leaves
// the strip as it was. The setup is not touched here, so leaving the dialog by Cancel drops the
// choice.
bool frm_SetChartColors::PickColor(std::string_view sampleName) {
  for (const ColorRow& row : m_rows) {
    if (sampleName != row.sample) continue;
    // The dialog starts at the sample's colour.
    const std::optional<std::int32_t> picked = appServices().colorDialog(BackColor(row.strip));
    if (picked) SetBackColor(row.strip, *picked);
    return true;
  }
  return false;
}

void frm_SetChartColors::CommandOK_Click() {
  SetupRecord& setup = program().Setup;
  setup.BackSolid = flag(m_optionSolid->isChecked());
  setup.InfoPanelSolid = flag(m_optionSolidInfoPanel->isChecked());
  // Every colour is kept as a 32-bit value from now on.
  for (const ColorRow& row : m_rows) (setup.*row.field).store(BackColor(row.strip));
  setup.VolumeUpDownColors = checkValue(m_checkVolUpDownColor);
  // In this dialog the file is written before the charts are called, so an exception from a chart
  // comes after the colours have been saved.
  WriteSetupFile(setup);
  applyToLoadedCharts(&ChartWindow::ApplyChartColors);
  closeWith(platform::kAnswerOk);
}

// ---------------------------------------------------------------------------

void ShowChartSettingsDialog(ChartSettingsDialog which, QWidget* owner,
                             const ChartWindows& charts) {
  // The dialogs are local objects that live for the length of ShowModal, so each opening builds a
  // new one from the current setup. The answer is not looked at, since the OK handler has stored
  // and applied the settings by then.
  switch (which) {
    // The braces give the dialog a scope of its own; without them, the jump to a later case would
    // cross its initialization, which C++ does not allow.
    case ChartSettingsDialog::PriceStyles: {
      frm_SetPriceStyleParameters dialog(owner, charts);
      ShowModal(dialog);
      break;
    }
    case ChartSettingsDialog::ScaleAndGrid: {
      frm_SetChartScaleAndGrid dialog(owner, charts);
      ShowModal(dialog);
      break;
    }
    case ChartSettingsDialog::ChartColors: {
      frm_SetChartColors dialog(owner, charts);
      ShowModal(dialog);
      break;
    }
  }
}

}  // namespace kesto
