/*
 * Builds and runs the modal dialog that edits the setup record shared through program().Setup. The
 * constructor creates the controls, puts the language texts on them and then fills them from the
 * setup file, and each stage relies on the one before. While the dialog is open, a box is checked
 * when the focus leaves it, and saving checks the edited boxes again before it copies the values
 * into the record and writes the file. Closing goes through done(), which once only works out the
 * session hours from the record and refreshes the quote and results windows. Load and Unload
 * therefore bracket the dialog's life, and both act on the shared program state as well as on the
 * controls.
 */
#include "simulator/trading/frm_setup.h"

#include <QApplication>
#include <QEvent>
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/text/locale_text.h"
#include "simulator/files/error_guard.h"
#include "simulator/files/global_messages.h"
#include "simulator/files/language_table.h"
#include "simulator/files/setup_file.h"
#include "simulator/forms/frm_support.h"
#include "simulator/forms/window_routines.h"
#include "simulator/messages/message_windows.h"
#include "simulator/shared/app_services.h"
#include "simulator/shared/numeric_helpers.h"
#include "simulator/shared/program.h"
#include "simulator/shared/typed_number.h"
#include "simulator/trading/frm_quote.h"
#include "simulator/trading/frm_stats.h"
#include "simulator/trading/session_hours.h"

namespace kesto {

namespace {

// The dialog's size in twips, the unit of the PlaceTwips calls below. At 15 twips to a pixel it
// comes to 760 by 576.
constexpr int kPictureWidth = 11400;
constexpr int kPictureHeight = 8640;
constexpr std::int32_t kSetupTextColor = BgrColor(64, 64, 64);
const QColor kDisabledText(150, 150, 150);
const QColor kDisabledFace(236, 236, 236);
constexpr const char* kSetupLoadLocation = "883";
// Numbers of the texts put before and after the step number in the message about a failed load.
constexpr int kTextStepLead = 948;
constexpr int kTextStepTail = 950;

// Upper limits of what may be typed, themselves allowed. They bind typed values only: a stored
// balance above its limit is kept as long as its box is not edited.
constexpr double kMaxCommission = 1000.0;
constexpr double kMaxBalance = 1000000.0;
constexpr double kMaxRate = 100000.0;

// The chart lists' entries beyond the minutes of an hour, at indexes 60 to 62.
constexpr int kLongIntervals[] = {120, 180, 240};
// The entries the chart lists show when the stored interval has none.
constexpr int kDefaultIntervalIndex[] = {2, 4, 14};
// The session lists' first values, and the entries shown for a stored value
// that has none.
constexpr int kStartHourFirst = 0;
// The latest start plus the six hours a session must span is 22, which the end list still holds.
constexpr int kStartHourLast = 16;
constexpr int kEndHourFirst = 8;
constexpr int kEndHourLast = 23;
// These are clock values, not list indexes; Load subtracts each list's first value. The end hour
// 16 becomes index 8 and the minute 30 becomes index 29.
constexpr int kDefaultStartHour = 9;
constexpr int kDefaultStartMinute = 30;
constexpr int kDefaultEndHour = 16;
constexpr int kDefaultEndMinute = 1;

void tellText(int text) { appServices().messageBox(Lexo_RTString(text), platform::kMbOkOnly, ""); }

// A typed amount or rate that the program can hold as typed: no more decimals
// than it keeps. Otherwise tells how many it keeps.
bool heldAsTyped(std::string_view number) {
  // The decimals are counted in the text, because a double no longer shows how many were typed. A
  // commission of 0.005 has three and passes; a number with nine is refused.
  if (LeadingNumberDecimals(number) <= Decimal8::kDecimals) return true;
  const QString text = QString::fromStdString(Lexo_RTString(kTextTooManyDecimals))
                           .replace("%1", QString::number(Decimal8::kDecimals));
  appServices().messageBox(text.toStdString(), platform::kMbOkOnly, "");
  return false;
}

// A stored amount or rate as the program holds it (to eight decimals), for its box.
QString heldValueText(double stored) {
  // A value outside what Decimal8 holds is shown unrounded, since nearest() is used only after
  // holds() has agreed.
  return GeneralNumberText(Decimal8::holds(stored) ? Decimal8::nearest(stored).value() : stored);
}

// The balance is read back without a decimal comma, so it is shown with a point,
// as the program holds it.
QString withPoint(double value) {
  // Only this copy of the locale gets the point. With a decimal comma the box could show 50000,5,
  // which ValidateBox refuses because it contains a comma.
  platform::TextLocale locale = platform::currentTextLocale();
  locale.decimalSeparator = '.';
  if (Decimal8::holds(value)) value = Decimal8::nearest(value).value();
  return QString::fromStdString(platform::formatGeneralNumber(value, locale));
}

// Turns a list box's text into the number to store. saveAndContinue calls it only after
// combosHoldListValues has made the same conversion on the same boxes, so the throw guards against
// a call made without that check.
std::int32_t typedWhole(const QString& text) {
  const std::optional<std::int32_t> n = WholeNumber(TypedValue(text));
  if (!n) throw std::overflow_error("Overflow");
  return *n;
}

// Makes a list box that also takes typed text. NoInsert keeps typed text from becoming an entry,
// so combosHoldListValues can compare with the entries that Load added.
QComboBox* combo(QWidget* parent, const char* name) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}

// Selects entry `index`, or `fallback` when the list has no such entry.
void selectEntry(QComboBox* box, int index, int fallback) {
  // The fallback is itself an index and is not checked, so it has to exist in the list.
  box->setCurrentIndex(index >= 0 && index < box->count() ? index : fallback);
}

}  // namespace

// The order of the calls matters: the texts and the values need the controls to exist, and Load
// must come after the texts because it replaces the pricing label's text with the instrument's
// description.
frm_Setup::frm_Setup(QWidget* owner, frm_quote* quote, frm_stats* stats)
    : ModalForm("frm_Setup", owner), m_quote(quote), m_stats(stats) {
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  buildControls();
  ApplyLanguageTexts();
  Load();
}

// Creates the controls with English captions, which ApplyLanguageTexts may replace afterwards.
// Nearly everything is a child of the white picture, placed in twips; only the exchange-rate rows
// are partly laid out in pixels, because their position depends on the height of the caption and
// heading.
void frm_Setup::buildControls() {
  setWindowTitle("Setup");
  m_picture1 = new QWidget(this);
  m_picture1->setObjectName("Picture1");
  SetBackColor(m_picture1, BgrColor(255, 255, 255));
  // Set on the picture, since Qt hands a parent's palette and font down to children that do not
  // set their own.
  QPalette palette = m_picture1->palette();
  palette.setColor(QPalette::WindowText, ColorFromBgr(kSetupTextColor));
  palette.setColor(QPalette::Text, ColorFromBgr(kSetupTextColor));
  // The controls that refuse input while a session plays look it.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, kDisabledText);
  }
  for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button}) {
    palette.setColor(QPalette::Disabled, role, kDisabledFace);
  }
  m_picture1->setPalette(palette);
  m_picture1->setFont(TradingFont());
  PlaceTwips(m_picture1, 0, 0, kPictureWidth, kPictureHeight);
  QWidget* p = m_picture1;

  auto* banner = new QLabel(p);
  banner->setObjectName("Picture3");
  SetBackColor(banner, program().Startup.BannerColor);
  PlaceTwips(banner, 0, 0, kPictureWidth, 600);
  banner->setPixmap(BannerPicture(banner->size()));

  m_label3 = NamedLabel(p, "Label3",
                        "These parameters can be set only at the beginning of a trading day.");
  m_label3->setFont(TradingFont(true));
  PlaceTwips(m_label3, 240, 660, 10920, 255);

  // Commissions and the beginning balance.
  m_commissionFrame =
      NamedFrame(p, "CommissionFrame", "One Way Commission Per Trade And Account Balance");
  PlaceTwips(m_commissionFrame, 240, 1000, 5220, 1800);
  auto* frameUs = new QWidget(m_commissionFrame);
  frameUs->setObjectName("FrameUS");
  PlaceTwips(frameUs, 120, 270, 4980, 900);
  m_label17 = NamedLabel(frameUs, "Label17", "Per trade part (USD)", true);
  m_boxPerTrade = NamedBox(frameUs, "BoxPerTrade");
  m_label26 =
      NamedLabel(frameUs, "Label26", "Per contract/Share part in addition to above (USD)", true);
  m_boxPerContract = NamedBox(frameUs, "BoxPerContract");
  PlaceTwips(m_label17, 0, 30, 3360, 255);
  PlaceTwips(m_boxPerTrade, 3480, 0, 1440, 300);
  PlaceTwips(m_label26, 0, 420, 3360, 450);
  PlaceTwips(m_boxPerContract, 3480, 480, 1440, 300);
  m_label27 = NamedLabel(m_commissionFrame, "Label27", "Beginning Account Balance");
  m_boxAccountBalance = NamedBox(m_commissionFrame, "BoxAccountBalance");
  PlaceTwips(m_label27, 120, 1290, 3360, 255);
  PlaceTwips(m_boxAccountBalance, 3600, 1260, 1440, 300);

  // The display options.
  m_frame2 = NamedFrame(p, "Frame2", "Applied at next simulator start");
  PlaceTwips(m_frame2, 240, 2920, 5220, 1800);
  m_checkYScalePrecision =
      NamedCheck(m_frame2, "CheckYScalePrecision", "Increase Y-Scale Precision");
  m_checkStableLastPrice =
      NamedCheck(m_frame2, "CheckStableLastPrice", "Smoothen Last price fluctuations");
  m_checkLastSymbolOnly =
      NamedCheck(m_frame2, "CheckLastSymbolOnly", "Show only last BUY/SELL symbol");
  m_checkDisableVolumePanel =
      NamedCheck(m_frame2, "CheckDisableVolumePanel", "Disable volume panel");
  m_checkHidePeriods = NamedCheck(m_frame2, "CheckHideTimePeriodsWithNoActivity",
                                  "Hide time periods with no activity");
  // The five boxes start at 270, 570, 870, 1170 and 1470. The last ends at 1755, just inside the
  // frame's height of 1800, so a sixth would need a taller frame.
  int y = 270;
  for (QCheckBox* c : {m_checkYScalePrecision, m_checkStableLastPrice, m_checkLastSymbolOnly,
                       m_checkDisableVolumePanel, m_checkHidePeriods}) {
    PlaceTwips(c, 120, y, 4980, 285);
    y += 300;
  }

  // The trading style.
  m_frameTradingStyle = NamedFrame(p, "FrameTradingStyle", "Trading Style");
  PlaceTwips(m_frameTradingStyle, 240, 4840, 5220, 1080);
  // Both buttons share the frame as parent, and Qt then lets only one of them be checked at a
  // time.
  m_optionIntraDay = new QRadioButton("Do not allow overnight positions (intra day trading only)",
                                      m_frameTradingStyle);
  m_optionIntraDay->setObjectName("OptionIntraDay");
  m_optionContinuous =
      new QRadioButton("Allow overnight positions (continuous trading)", m_frameTradingStyle);
  m_optionContinuous->setObjectName("OptionContinuous");
  PlaceTwips(m_optionIntraDay, 120, 300, 4980, 300);
  PlaceTwips(m_optionContinuous, 120, 660, 4980, 300);

  // The instrument's prices.
  m_label2 = NamedLabel(p, "Label2", "Pricing Information:");
  m_label2->setFont(TradingFont(true));
  m_labelPricingInformation = NamedLabel(p, "LabelPricingInformation", "Pricing Information", true);
  m_labelPricingInformation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  PlaceTwips(m_label2, 240, 6060, 5220, 255);
  PlaceTwips(m_labelPricingInformation, 240, 6360, 5220, 1560);

  // The bar intervals of charts 1 to 3.
  const char* frameNames[] = {"TimeIntervalFrame1", "TimeIntervalFrame2", "TimeIntervalFrame3"};
  const char* frameCaptions[] = {"Chart 1 Interval", "Chart 2 Interval", "Chart 3 Interval"};
  const char* comboNames[] = {"Chart1_Combo", "Chart2_Combo", "Chart3_Combo"};
  // The frames start at 5700, 7560 and 9420. The last ends at 11160, in line with the right edge
  // of the session and exchange-rate frames below.
  for (std::size_t i = 0; i < 3; ++i) {
    m_timeIntervalFrames[i] = NamedFrame(p, frameNames[i], frameCaptions[i]);
    PlaceTwips(m_timeIntervalFrames[i], 5700 + static_cast<int>(i) * 1860, 1000, 1740, 720);
    m_chartCombos[i] = combo(m_timeIntervalFrames[i], comboNames[i]);
    PlaceTwips(m_chartCombos[i], 120, 300, 1500, 315);
  }

  // The session hours.
  m_frameTimeFrame = new QGroupBox(p);
  m_frameTimeFrame->setObjectName("FrameTimeFrame");
  PlaceTwips(m_frameTimeFrame, 5700, 1840, 5460, 2880);
  m_label1 = NamedLabel(m_frameTimeFrame, "Label1", "Start Time (hr,min)");
  m_comboStartHr = combo(m_frameTimeFrame, "ComboStartHr");
  m_comboStartMin = combo(m_frameTimeFrame, "ComboStartMin");
  PlaceTwips(m_label1, 120, 150, 2400, 255);
  PlaceTwips(m_comboStartHr, 2640, 120, 1080, 315);
  PlaceTwips(m_comboStartMin, 3840, 120, 1080, 315);
  // The end time has a widget of its own so that its label and both lists can be hidden for
  // continuous trading, or disabled during play, in one call.
  m_frameEndTime = new QWidget(m_frameTimeFrame);
  m_frameEndTime->setObjectName("FrameEndTime");
  PlaceTwips(m_frameEndTime, 0, 540, 5460, 360);
  m_label4 = NamedLabel(m_frameEndTime, "Label4", "End time (hr,min)");
  m_comboEndHr = combo(m_frameEndTime, "ComboEndHr");
  m_comboEndMin = combo(m_frameEndTime, "ComboEndMin");
  PlaceTwips(m_label4, 120, 30, 2400, 255);
  PlaceTwips(m_comboEndHr, 2640, 0, 1080, 315);
  PlaceTwips(m_comboEndMin, 3840, 0, 1080, 315);
  m_label5 = NamedLabel(m_frameTimeFrame, "Label5",
                        "The trading volume is not the same through out the day for instruments "
                        "trading around the clock such as currencies.",
                        true);
  m_label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_label5->setFont(FormFont("Arial", 7));
  PlaceTwips(m_label5, 120, 1020, 5220, 1800);

  // The exchange rates, in two columns of eight, under the "= USD" heading, which
  // starts below the frame's caption.
  m_frameExchangeRates = NamedFrame(p, "FrameExchangeRates", "Exchange Rates");
  PlaceTwips(m_frameExchangeRates, 5700, 4840, 5460, 3080);
  auto* heading = NamedLabel(m_frameExchangeRates, "LabelUSD", "= USD");
  PlaceTwips(heading, 720, 240, 1320, 225);
  const int captionBottom = m_frameExchangeRates->contentsRect().top();
  if (heading->y() < captionBottom) heading->move(heading->x(), captionBottom);
  // The rows start at their designed place or two pixels below the heading, whichever is lower, so
  // a tall font pushes them down instead of overlapping them.
  const int rowsTop = std::max(TwipsToPixels(480), heading->geometry().bottom() + 2);
  const int rowPitch = TwipsToPixels(285);
  // Fills the first column from top to bottom, then the second. Index 10 gives column 1 and row 2,
  // with its left edge at 120 + 2700 = 2820 twips. The same index is the currency's place in
  // kCurrencyCodes, m_rates and the stored ExchangeRates, so the three must keep one order.
  for (int i = 0; i < kCurrencyCount; ++i) {
    const int column = i / 8;
    const int row = i % 8;
    const int left = TwipsToPixels(120 + column * 2700);
    const int top = rowsTop + row * rowPitch;
    auto* code = NamedLabel(m_frameExchangeRates, "", kCurrencyCodes[i]);
    code->setGeometry(left, top + 1, TwipsToPixels(540), TwipsToPixels(240));
    const std::string name = std::string("Text") + kCurrencyCodes[i];
    QLineEdit* rate = NamedBox(m_frameExchangeRates, name.c_str());
    rate->setGeometry(left + TwipsToPixels(600), top, TwipsToPixels(1440), TwipsToPixels(270));
    m_rates[static_cast<std::size_t>(i)] = rate;
  }
  // The rates are stated in USD, so its own rate is not for typing. ValidateBox lets a read-only
  // box pass unchecked, while saving still reads its text back.
  m_rates[kUsd]->setReadOnly(true);
  m_label23 = NamedLabel(m_frameExchangeRates, "Label23",
                         "Set exchange rates for correct P/L calculations in USD. Click 'Help' for "
                         "more information",
                         true);
  m_label23->setFont(FormFont("Arial", 7));
  PlaceTwips(m_label23, 120, 2790, 5220, 270);
  // The note goes below the rows, and the frame grows (into the gap above the
  // buttons) to hold it.
  const int ratesBottom = m_rates[7]->geometry().bottom() + 2;
  if (m_label23->y() < ratesBottom) m_label23->move(m_label23->x(), ratesBottom);
  // Measured only after the note has its final place, because moving it down is what can make it
  // leave the frame.
  const int overflow =
      m_label23->geometry().bottom() - m_frameExchangeRates->contentsRect().bottom();
  if (overflow > 0) {
    m_frameExchangeRates->resize(m_frameExchangeRates->width(),
                                 m_frameExchangeRates->height() + overflow);
  }

  // The buttons along the bottom.
  m_commandOK = new QPushButton("Save && Continue", p);
  m_commandOK->setObjectName("CommandOK");
  m_commandCancel = new QPushButton("Continue Without Saving", p);
  m_commandCancel->setObjectName("CommandCancel");
  m_commandHelp = new QPushButton("Help", p);
  m_commandHelp->setObjectName("CommandHelp");
  PlaceTwips(m_commandOK, 240, 8100, 2400, 375);
  PlaceTwips(m_commandCancel, 2760, 8100, 2400, 375);
  PlaceTwips(m_commandHelp, 9960, 8100, 1200, 375);

  // Qt sends clicked for a user's click but not for setChecked. Load can therefore set the style
  // buttons without running their handlers, and has to show or hide the end time itself.
  connect(m_commandOK, &QPushButton::clicked, this, [this] { CommandOK_Click(); });
  connect(m_commandCancel, &QPushButton::clicked, this, [this] { CommandCancel_Click(); });
  connect(m_commandHelp, &QPushButton::clicked, this, [this] { CommandHelp_Click(); });
  connect(m_optionIntraDay, &QRadioButton::clicked, this, [this] { OptionIntraDay_Click(); });
  connect(m_optionContinuous, &QRadioButton::clicked, this, [this] { OptionContinuous_Click(); });

  // The filter brings the focus changes of these boxes to eventFilter, which checks a box as it is
  // left.
  for (QLineEdit* b : {m_boxPerTrade, m_boxPerContract, m_boxAccountBalance}) {
    b->installEventFilter(this);
  }
  for (QLineEdit* rate : m_rates) rate->installEventFilter(this);
}

// Pairs each text number with the control that takes it. The lambdas use the control pointers
// directly, so buildControls must have run.
void frm_Setup::ApplyLanguageTexts() {
  ApplyText(854, [this](const QString& t) { setWindowTitle(t); });
  ApplyText(856, [this](const QString& t) { m_frame2->setTitle(t); });
  ApplyText(858, [this](const QString& t) { m_checkHidePeriods->setText(t); });
  ApplyText(860, [this](const QString& t) { m_checkHidePeriods->setToolTip(t); });
  ApplyText(862, [this](const QString& t) { m_checkDisableVolumePanel->setText(t); });
  ApplyText(864, [this](const QString& t) { m_checkDisableVolumePanel->setToolTip(t); });
  ApplyText(866, [this](const QString& t) { m_checkLastSymbolOnly->setText(t); });
  ApplyText(868, [this](const QString& t) { m_checkLastSymbolOnly->setToolTip(t); });
  ApplyText(870, [this](const QString& t) { m_checkStableLastPrice->setText(t); });
  ApplyText(872, [this](const QString& t) { m_checkStableLastPrice->setToolTip(t); });
  ApplyText(874, [this](const QString& t) { m_checkYScalePrecision->setText(t); });
  ApplyText(876, [this](const QString& t) { m_checkYScalePrecision->setToolTip(t); });
  ApplyText(886, [this](const QString& t) { m_frameTradingStyle->setTitle(t); });
  ApplyText(888, [this](const QString& t) { m_optionContinuous->setText(t); });
  ApplyText(890, [this](const QString& t) { m_optionContinuous->setToolTip(t); });
  ApplyText(892, [this](const QString& t) { m_optionIntraDay->setText(t); });
  ApplyText(894, [this](const QString& t) { m_optionIntraDay->setToolTip(t); });
  ApplyText(896, [this](const QString& t) { m_timeIntervalFrames[0]->setTitle(t); });
  ApplyText(902, [this](const QString& t) { m_timeIntervalFrames[1]->setTitle(t); });
  ApplyText(900, [this](const QString& t) { m_timeIntervalFrames[2]->setTitle(t); });
  // One tooltip serves all three interval lists.
  ApplyText(898, [this](const QString& t) {
    for (QComboBox* c : m_chartCombos) c->setToolTip(t);
  });
  ApplyText(904, [this](const QString& t) { m_commissionFrame->setTitle(t); });
  ApplyText(916, [this](const QString& t) { m_label17->setText(t); });
  ApplyText(914, [this](const QString& t) { m_label26->setText(t); });
  ApplyText(912, [this](const QString& t) { m_label27->setText(t); });
  ApplyText(910, [this](const QString& t) {
    m_boxPerTrade->setToolTip(t);
    m_label17->setToolTip(t);
  });
  ApplyText(908, [this](const QString& t) {
    m_boxPerContract->setToolTip(t);
    m_label26->setToolTip(t);
  });
  ApplyText(906, [this](const QString& t) {
    m_boxAccountBalance->setToolTip(t);
    m_label27->setToolTip(t);
  });
  ApplyText(920, [this](const QString& t) { m_frameExchangeRates->setTitle(t); });
  ApplyText(922, [this](const QString& t) { m_label23->setText(t); });
  ApplyText(934, [this](const QString& t) { m_label1->setText(t); });
  ApplyText(928, [this](const QString& t) { m_label4->setText(t); });
  ApplyText(932, [this](const QString& t) { m_label5->setText(t); });
  ApplyText(942, [this](const QString& t) { m_label2->setText(t); });
  // Stands only until Load writes the instrument's description into the same label.
  ApplyText(938, [this](const QString& t) { m_labelPricingInformation->setText(t); });
  ApplyText(940, [this](const QString& t) { m_label3->setText(t); });
  // A caption shows "&&" as one ampersand.
  ApplyText(936, [this](const QString& t) { m_commandOK->setText(t); });
  ApplyText(918, [this](const QString& t) { m_commandCancel->setText(t); });
  ApplyText(368, [this](const QString& t) { m_commandHelp->setText(t); });
}

// Fills the lists, reads the setup file into the shared record and shows its values. The lists
// must be filled before a value is selected, since selection goes by index. An exception is
// reported with the step reached, and the program then ends, so the dialog never opens half
// loaded.
void frm_Setup::Load() {
  // The window takes the picture's size.
  resize(m_picture1->size());
  // Tells the error message how far loading came. Keep the numbers in step with the code when
  // adding work, or the reported step will point to the wrong place.
  int step = 0;
  try {
    Program& p = program();
    SetupRecord& setup = p.Setup;
    step = 1;
    // An interval of n minutes lands at index n - 1, which the selection below relies on.
    for (int n = 1; n <= 60; ++n) {
      for (QComboBox* c : m_chartCombos) c->addItem(QString::number(n));
    }
    // Adds 120, 180 and 240 after the sixty minutes, at indexes 60 to 62. The nine additions carry
    // the step from 1 to 10, just short of the 11 that follows.
    for (QComboBox* c : m_chartCombos) {
      for (int interval : kLongIntervals) {
        ++step;
        c->addItem(QString::number(interval));
      }
    }
    step = 11;
    for (int hour = kStartHourFirst; hour <= kStartHourLast; ++hour) {
      m_comboStartHr->addItem(QString::number(hour));
    }
    step = 12;
    // The minutes run from 1 to 60, so minute m is at index m - 1. A stored 0 would give index -1,
    // for which selectEntry shows the default.
    for (int minute = 1; minute <= 60; ++minute) m_comboStartMin->addItem(QString::number(minute));
    step = 13;
    for (int hour = kEndHourFirst; hour <= kEndHourLast; ++hour) {
      m_comboEndHr->addItem(QString::number(hour));
    }
    step = 14;
    for (int minute = 1; minute <= 60; ++minute) m_comboEndMin->addItem(QString::number(minute));

    step = 17;
    ReadSetupFile(setup, p.Startup.DataFolder);
    step = 18;
    // Any value other than zero means intraday trading; saving writes -1 for it.
    const bool intraday = setup.IntradayOnly != 0;
    m_optionIntraDay->setChecked(intraday);
    m_optionContinuous->setChecked(!intraday);
    m_frameEndTime->setVisible(intraday);
    m_frameTradingStyle->setEnabled(true);
    step = 19;
    m_labelPricingInformation->setText(QString::fromStdString(p.Instrument.InstrumentDescription));
    step = 21;
    // The money boxes show what is stored, to its last decimal the program holds:
    // a commission of half a cent a share is not a cent.
    m_boxPerTrade->setText(heldValueText(setup.CommissionPerTrade));
    m_boxPerContract->setText(heldValueText(setup.CommissionPerContract));
    m_boxAccountBalance->setText(withPoint(setup.StartingBalance));
    // Remembers the text as shown, not the number. The shown text may be rounded, and edited()
    // uses it to tell an untouched box, whose stored value must not be replaced by the rounded
    // one.
    for (QLineEdit* box : {m_boxPerTrade, m_boxPerContract, m_boxAccountBalance}) {
      m_loadedMoneyTexts[box] = box->text();
    }
    step = 22;
    m_checkYScalePrecision->setChecked(setup.YScalePrecision == 1);
    m_checkLastSymbolOnly->setChecked(setup.ShowLastSymbolOnly == 1);
    m_checkDisableVolumePanel->setChecked(setup.DisableVolumePanel == 1);
    m_checkHidePeriods->setChecked(setup.HideInactivePeriods == 1);
    step = 23;
    m_checkStableLastPrice->setChecked(setup.SmoothLastPrice == 1);
    // Selects 3, 5 and 15 minutes first. The loop below changes a list only when the stored
    // interval has an entry, so a stored 90 leaves the default in place.
    for (std::size_t i = 0; i < 3; ++i) m_chartCombos[i]->setCurrentIndex(kDefaultIntervalIndex[i]);
    for (std::size_t i = 0; i < 3; ++i) {
      step = 24 + static_cast<int>(i);
      // A stored 5 selects index 4, and a stored 180 matches the second long interval and selects
      // index 61.
      const std::int32_t interval = setup.ChartBarInterval[i];
      if (interval >= 1 && interval <= 60) m_chartCombos[i]->setCurrentIndex(interval - 1);
      for (std::size_t k = 0; k < 3; ++k) {
        if (interval == kLongIntervals[k])
          m_chartCombos[i]->setCurrentIndex(60 + static_cast<int>(k));
      }
    }
    step = 30;
    // Each list's first value is subtracted to get an index. A stored start hour of 20 gives index
    // 20, beyond the 17 entries, so 9 is shown instead.
    selectEntry(m_comboStartHr, setup.SessionStartHour - kStartHourFirst,
                kDefaultStartHour - kStartHourFirst);
    selectEntry(m_comboStartMin, setup.SessionStartMinute - 1, kDefaultStartMinute - 1);
    selectEntry(m_comboEndHr, setup.SessionEndHour - kEndHourFirst,
                kDefaultEndHour - kEndHourFirst);
    selectEntry(m_comboEndMin, setup.SessionEndMinute - 1, kDefaultEndMinute - 1);
    step = 32;
    for (std::size_t i = 0; i < m_rates.size(); ++i)
      m_rates[i]->setText(heldValueText(setup.ExchangeRates[i]));
    step = 33;
    // While a session plays, the commissions and balance, the chart intervals, the end time and
    // the trading style cannot be changed. The display options and the exchange rates stay open.
    const bool editable = !p.Session.IsPlaying;
    step = editable ? 34 : 35;
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_commissionFrame, m_timeIntervalFrames[0], m_timeIntervalFrames[1],
             m_timeIntervalFrames[2], m_frameEndTime, m_frameTradingStyle}) {
      w->setEnabled(editable);
    }
    if (editable) m_frameEndTime->setVisible(intraday);
    // Set at load too, so that leaving without saving also puts the mode of the record just read
    // in force.
    p.Hours.IntradayMode = setup.IntradayOnly;
    step = 36;
    CentreOnScreen(*this, kPictureWidth, kPictureHeight);
    // The banner spans the dialog, which a language's longer texts may have widened.
    auto* banner = m_picture1->findChild<QLabel*>("Picture3");
    if (banner->pixmap().size() != banner->size()) banner->setPixmap(BannerPicture(banner->size()));
    KeepOnTop(this);
    step = 37;
  } catch (const platform::ProgramEnded&) {
    throw;
  } catch (const std::exception& error) {
    platform::Services& services = appServices();
    // Two messages follow each other: first the error itself, then the module's location and the
    // step it had reached.
    services.messageBox(error.what(), platform::kMbOkOnly, "");
    services.messageBox(Lexo_RTString(kTextErrorInModule) + kSetupLoadLocation +
                            Lexo_RTString(kTextStepLead) + std::to_string(step) +
                            Lexo_RTString(kTextStepTail) + globalMessages().SupportSuffix,
                        platform::kMbOkOnly, "");
    EndProgram(1);
  }
}

// A box with no remembered text counts as edited, so in doubt it is checked and stored.
bool frm_Setup::edited(const QLineEdit* box) const {
  const auto loaded = m_loadedMoneyTexts.find(box);
  return loaded == m_loadedMoneyTexts.end() || loaded->second != box->text();
}

// Chooses the check by the box: balance, commission, or otherwise an exchange rate. It is called
// when the focus leaves a box and again at saving, stores nothing, and returns false after telling
// the reason and taking the focus back.
bool frm_Setup::ValidateBox(QLineEdit* box) {
  const QString text = box->text();
  bool accepted = true;
  if (box == m_boxAccountBalance) {
    // A comma would end the number early ("50,000" reads as 50): refused.
    if (text.contains(',')) {
      tellText(kTextBalanceWithComma);
      accepted = false;
    } else {
      // The range is tested on the rounded balance, while the decimals are counted in the text as
      // typed.
      const double balance = RoundHalfEvenValue(TypedValue(text));
      accepted = balance >= 0.0 && balance <= kMaxBalance;
      if (!accepted) tellText(kTextBalanceOutOfRange);
      // The decimals are looked at only when the range was accepted, so one refusal gives one
      // message. The commission and rate branches do the same.
      accepted = accepted && heldAsTyped(text.toStdString());
    }
  } else if (box == m_boxPerTrade || box == m_boxPerContract) {
    // Here, unlike in the balance, a comma may stand for the decimal point. The text is converted
    // in the same way before its decimals are counted, so 0,005 and 0.005 are treated alike.
    const double commission = TypedValueWithComma(text);
    accepted = commission >= 0.0 && commission <= kMaxCommission;
    if (!accepted) tellText(kTextCommissionOutOfRange);
    accepted = accepted && heldAsTyped(WithCommasAsPoints(text.toStdString()));
  } else if (!box->isReadOnly()) {
    const double rate = TypedValueWithComma(text);
    accepted = rate >= 0.0 && rate <= kMaxRate;
    if (!accepted) tellText(kTextRateOutOfRange);
    accepted = accepted && heldAsTyped(WithCommasAsPoints(text.toStdString()));
  }
  if (!accepted) box->setFocus(Qt::OtherFocusReason);
  return accepted;
}

// Checks the box that BoxLeftForCheck reports, if there is one. The result is not needed, as a
// refusal has already moved the focus back, and the event goes on to the base class either way.
bool frm_Setup::eventFilter(QObject* watched, QEvent* event) {
  // Checked as the focus moves on to another box of the dialog; Save & Continue
  // checks every box itself and Continue Without Saving stores nothing.
  if (QLineEdit* edited = BoxLeftForCheck(*this, watched, event, {m_commandOK, m_commandCancel})) {
    ValidateBox(edited);
  }
  return ModalForm::eventFilter(watched, event);
}

// Needed because the list boxes accept typing. It stops at the first bad one, so the user gets one
// message at a time.
bool frm_Setup::combosHoldListValues() {
  for (QComboBox* c : {m_chartCombos[0], m_chartCombos[1], m_chartCombos[2], m_comboStartHr,
                       m_comboStartMin, m_comboEndHr, m_comboEndMin}) {
    // The typed text is turned into a number and written out again before the lookup, so another
    // spelling of a listed number still matches. A chart interval of 90 is a valid number but has
    // no entry, and is refused.
    const std::optional<std::int32_t> value = WholeNumber(TypedValue(c->currentText()));
    if (value && c->findText(QString::number(*value), Qt::MatchExactly) >= 0) continue;
    tellText(kTextChooseFromList);
    c->setFocus(Qt::OtherFocusReason);
    return false;
  }
  return true;
}

void frm_Setup::CommandOK_Click() {
  WithErrorLocation("882", [&] { saveAndContinue(); });
}

// Checks the boxes, the lists and the six-hour rule before it stores any of their values, so a
// refusal leaves those fields of the record as they were. Any new check belongs above the first of
// these assignments.
void frm_Setup::saveAndContinue() {
  Program& p = program();
  SetupRecord& setup = p.Setup;
  // The flag is -1 for yes and 0 for no, unlike the display options, which use 1 and 0.
  const std::int16_t style = m_optionIntraDay->isChecked() ? -1 : 0;
  setup.IntradayOnly = style;
  p.Hours.IntradayMode = style;

  // A money box left as loaded keeps the stored value, which needs no check: a
  // balance carried from a good day may lie beyond what can be typed.
  for (QLineEdit* b : {m_boxPerTrade, m_boxPerContract, m_boxAccountBalance}) {
    if (edited(b) && !ValidateBox(b)) return;
  }
  for (QLineEdit* rate : m_rates) {
    if (!ValidateBox(rate)) return;
  }
  if (!combosHoldListValues()) return;

  // Only the hours count: 9:59 to 15:01 passes.
  const double startHour = TypedValue(m_comboStartHr->currentText());
  const double endHour = TypedValue(m_comboEndHr->currentText());
  // With a start of 10 and an end of 15 the span is 5, so saving is refused and index 10 + 6 - 8 =
  // 8, the hour 16, is proposed. The end list begins at 8, so only starts from 3 on can fail; the
  // index then runs from 1 (hour 9) to 14 (hour 22) and always exists.
  if (endHour - startHour < 6) {
    tellText(kTextEndHourTooEarly);
    m_comboEndHr->setCurrentIndex(
        static_cast<int>(RoundHalfEvenValue(startHour + 6 - kEndHourFirst)));
    // The proposed hour is only shown; the user has to save again to accept it.
    return;
  }

  // A money box that was not edited keeps the stored value as it is.
  if (edited(m_boxPerTrade)) setup.CommissionPerTrade = TypedValueWithComma(m_boxPerTrade->text());
  if (edited(m_boxPerContract)) {
    setup.CommissionPerContract = TypedValueWithComma(m_boxPerContract->text());
  }
  if (edited(m_boxAccountBalance)) {
    setup.StartingBalance = AmountFromDisplay(TypedValue(m_boxAccountBalance->text()));
  }
  // Load checks these boxes only for a stored value of exactly 1, so 1 and 0 must be kept.
  setup.SmoothLastPrice = m_checkStableLastPrice->isChecked() ? 1 : 0;
  setup.YScalePrecision = m_checkYScalePrecision->isChecked() ? 1 : 0;
  setup.ShowLastSymbolOnly = m_checkLastSymbolOnly->isChecked() ? 1 : 0;
  setup.DisableVolumePanel = m_checkDisableVolumePanel->isChecked() ? 1 : 0;
  setup.HideInactivePeriods = m_checkHidePeriods->isChecked() ? 1 : 0;
  setup.SessionStartHour = typedWhole(m_comboStartHr->currentText());
  setup.SessionStartMinute = typedWhole(m_comboStartMin->currentText());
  setup.SessionEndHour = typedWhole(m_comboEndHr->currentText());
  setup.SessionEndMinute = typedWhole(m_comboEndMin->currentText());
  for (std::size_t i = 0; i < 3; ++i) {
    setup.ChartBarInterval[i] = typedWhole(m_chartCombos[i]->currentText());
  }
  // No loaded texts are kept for the rates, so every one is read back from its box, including the
  // read-only one.
  for (std::size_t i = 0; i < m_rates.size(); ++i) {
    setup.ExchangeRates[i] = TypedValueWithComma(m_rates[i]->text());
  }
  // The file is written before the dialog closes. If writing throws, closeWith is not reached.
  WriteSetupFile(setup);
  closeWith(platform::kAnswerOk);
}

// Closes with the cancel answer and writes no file; the work in Unload is still done as the dialog
// closes.
void frm_Setup::CommandCancel_Click() {
  WithErrorLocation("8829", [&] { closeWith(platform::kAnswerCancel); });
}

void frm_Setup::CommandHelp_Click() { ShowHelpTopic(kHelpTopicTradingSetup); }

// Sets both buttons itself, so a direct call has the same effect as a click. The end time is shown
// because it applies to intraday trading.
void frm_Setup::OptionIntraDay_Click() {
  m_optionIntraDay->setChecked(true);
  m_optionContinuous->setChecked(false);
  m_frameEndTime->setVisible(true);
}

// The counterpart of OptionIntraDay_Click: the end time is hidden, but its lists keep their values
// for saving.
void frm_Setup::OptionContinuous_Click() {
  m_optionContinuous->setChecked(true);
  m_optionIntraDay->setChecked(false);
  m_frameEndTime->setVisible(false);
}

// The flag is set before Unload runs, so a second call, even one made from within Unload, does not
// repeat the work. Unload comes before the base class ends the dialog, so the new session hours
// are in place when the caller continues.
void frm_Setup::done(int result) {
  if (!m_unloaded) {
    m_unloaded = true;
    Unload();
  }
  ModalForm::done(result);
}

// Puts the record in force whichever way the dialog was left. RoundSessionEnd has to come before
// ComputeSessionWindow, as both work on the same record and hours.
void frm_Setup::Unload() {
  Program& p = program();
  RoundSessionEnd(p.Setup, p.Hours);
  // The window pointers are QPointers, which turn null when their window is destroyed, so one that
  // was not given or is already gone is skipped.
  if (m_quote) m_quote->ResetQuantity();
  WithErrorLocation("17067", [&] { ComputeSessionWindow(p.Setup, p.Hours); });
  // The results window shows one account: the balance from the same starting
  // balance and result as the return beside it.
  if (m_stats) UpdateAccountDisplays(p, m_stats, nullptr);
  // The option can only take the volume away here; switching it off does not set HasVolume again.
  if (p.Setup.DisableVolumePanel == 1) p.Instrument.HasVolume = false;
  // Turns the stored 1 into the -1 that the session hours use for yes.
  p.Hours.HideInactiveMode = p.Setup.HideInactivePeriods == 1 ? -1 : 0;
}

void ShowTradingSetupDialog(QWidget* owner, frm_quote* quote, frm_stats* stats) {
  // The dialog lives on the stack, and its constructor has already read the setup file before the
  // window is shown.
  frm_Setup dialog(owner, quote, stats);
  ShowModal(dialog);
  // The dialog is always left unloaded, also when a scripted run leaves it open.
  if (!dialog.isClosed()) dialog.finish(platform::kAnswerCancel);
}

}  // namespace kesto
