/*
 * Builds and runs a modal window in which one or two resting orders are typed, and hands them on
 * as text when OK is pressed. The constructor makes the controls, then Load fills them from the
 * program's instrument and current bid. After that the option clicks decide which order and which
 * price rows are in view, and an event filter on the edit boxes turns the leaving of a box into a
 * quantity check or a conversion between price and percent. The conversions rely on Qt's modified
 * flag, which tells typed text from text written by code.
 */
#include "simulator/trading/frm_order_types.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <cmath>

#include "platform/text/locale_text.h"
#include "simulator/files/error_guard.h"
#include "simulator/files/language_table.h"
#include "simulator/forms/frm_support.h"
#include "simulator/forms/window_layout.h"
#include "simulator/forms/window_routines.h"
#include "simulator/shared/program.h"
#include "simulator/shared/typed_number.h"
#include "simulator/trading/price_grid.h"

namespace kesto {

namespace {

constexpr int kTicketWidthTwips = 5520;
constexpr std::int32_t kTicketColor = BgrColor(192, 192, 255);
constexpr std::int32_t kTicketTextColor = BgrColor(64, 64, 64);
// The buttons row, in pixels from the top of the window's client area.
constexpr int kButtonsTopSingle = 250;
constexpr int kButtonsTopOco = 460;
// The ticket sits at one sixth of the free screen height.
constexpr int kTopDivisor = 6;

// A percentage as the pattern "##0.00##" writes it.
QString percentText(double percent) {
  // At least two and at most four decimals are written, so 0 gives "0.00" and 2.5 gives "2.50".
  return QString::fromStdString(platform::formatDecimals(percent, 2, 4));
}

// Order 1 has the bare name and order 2 a "2" between name and suffix: "StopValue" with "Percent"
// gives StopValuePercent for order 1 and StopValue2Percent for order 2.
QString ticketName(const char* name, int ticketOrder, const char* suffix = "") {
  return QString::fromLatin1(name) + (ticketOrder == 2 ? "2" : "") + QString::fromLatin1(suffix);
}

QLineEdit* ticketBox(QWidget* parent, const QString& name, const char* text) {
  auto* b = new QLineEdit(QString::fromLatin1(text), parent);
  b->setObjectName(name);
  return b;
}

// Qt makes radio buttons exclusive among those with the same parent, so each group of options
// needs a container of its own. For a price row the container lets the label and both boxes be
// shown or hidden as one widget.
QWidget* borderless(QWidget* parent, const QString& name) {
  auto* frame = new QWidget(parent);
  frame->setObjectName(name);
  return frame;
}

// One price row: its label, the price box, "%" and the percent box.
void buildPriceRow(QWidget* frame, QLabel*& caption, QLineEdit*& price, QLineEdit*& percent,
                   const QString& labelName, const char* labelCaption, const QString& priceName,
                   const QString& percentName) {
  caption = NamedLabel(frame, labelName, labelCaption);
  price = ticketBox(frame, priceName, "0");
  // The sign is not handed back like the other three, because nothing changes it later; the frame
  // owns it.
  auto* sign = NamedLabel(frame, "", "%");
  percent = ticketBox(frame, percentName, "0.00");
  PlaceTwips(caption, 60, 45, 900, 255);
  PlaceTwips(price, 1020, 0, 1800, 300);
  PlaceTwips(sign, 2940, 45, 240, 255);
  PlaceTwips(percent, 3240, 0, 1320, 300);
}

}  // namespace

frm_Order_Types::frm_Order_Types(QWidget* owner) : ModalForm("frm_Order_Types", owner) {
  setWindowTitle("Order Ticket");
  setWindowFlag(Qt::WindowMinimizeButtonHint, false);
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  SetBackColor(this, kTicketColor);
  // Qt passes a window's palette and font down to child widgets that set none of their own, so
  // they are set once here.
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, ColorFromBgr(kTicketTextColor));
  palette.setColor(QPalette::Text, ColorFromBgr(kTicketTextColor));
  palette.setColor(QPalette::ButtonText, ColorFromBgr(kTicketTextColor));
  setPalette(palette);
  setFont(TradingFont());
  // The controls must exist before Load runs, since it writes to them through the member pointers
  // without a null test.
  WithErrorLocation("5", [&] {
    buildControls();
    Load();
  });
}

void frm_Order_Types::buildControls() {
  // The ticket kind.
  m_frame1 = borderless(this, "Frame1");
  PlaceTwips(m_frame1, 120, 60, 5280, 300);
  m_optionSingle = NamedOption(m_frame1, "OptionSingle", "Single Order");
  m_optionOco = NamedOption(m_frame1, "OptionOCO", "One Cancels Other (OCO) Order");
  PlaceTwips(m_optionSingle, 60, 0, 1680, 300);
  PlaceTwips(m_optionOco, 1800, 0, 3480, 300);
  connect(m_optionSingle, &QRadioButton::clicked, this, [this] { OptionSingle_Click(); });
  connect(m_optionOco, &QRadioButton::clicked, this, [this] { OptionOCO_Click(); });

  // Order 1 under it; order 2 below the place of the single ticket's buttons.
  buildOrder(m_orders[0], 1, 420, 1140);
  buildOrder(m_orders[1], 2, 3360, 4080);

  m_frameOch = borderless(this, "FrameOCH");
  // The top of 0 is only a start. ArrangeTicketLayout moves the row to the place that fits the
  // ticket kind, and Load calls it before the window is shown.
  PlaceTwips(m_frameOch, 120, 0, 5280, 420);
  m_ok = new QPushButton("OK", m_frameOch);
  m_ok->setObjectName("OK");
  m_cancel = new QPushButton("Cancel", m_frameOch);
  m_cancel->setObjectName("Cancel");
  m_help = new QPushButton("Help", m_frameOch);
  m_help->setObjectName("CommandHelp");
  PlaceTwips(m_ok, 0, 0, 1200, 375);
  PlaceTwips(m_cancel, 1320, 0, 1200, 375);
  PlaceTwips(m_help, 4080, 0, 1200, 375);
  // Enter presses none of them: OK comes only after the boxes have been left.
  for (QPushButton* b : {m_ok, m_cancel, m_help}) b->setAutoDefault(false);
  connect(m_ok, &QPushButton::clicked, this, [this] { OK_Click(); });
  connect(m_cancel, &QPushButton::clicked, this, [this] { Cancel_Click(); });
  connect(m_help, &QPushButton::clicked, this, [this] { CommandHelp_Click(); });
}

// Makes one order's controls and stores them in `c`, which has to be an element of m_orders:
// eventFilter and findPair recognise a box by comparing it with the pointers kept there. `sideTop`
// and `typeTop` are the tops of the two group boxes in twips.
void frm_Order_Types::buildOrder(OrderControls& c, int n, int sideTop, int typeTop) {
  c.sideFrame = new QGroupBox(n == 1 ? "Order 1" : "Order 2", this);
  c.sideFrame->setObjectName(n == 1 ? "Frame2" : "FrameOrder2Top");
  PlaceTwips(c.sideFrame, 120, sideTop, 5280, 660);
  c.buy = NamedOption(c.sideFrame, ticketName("OptLmtBuy", n), "Buy");
  c.sell = NamedOption(c.sideFrame, ticketName("OptLmtSell", n), "Sell");
  c.quantity = ticketBox(c.sideFrame, ticketName("NoOfContracts", n), "1");
  // Qt applies this limit to text set by code as well, so a longer text given to SetOrder1Quantity
  // is cut to its first seven characters.
  c.quantity->setMaxLength(7);
  PlaceTwips(c.buy, 180, 270, 1020, 285);
  PlaceTwips(c.sell, 1260, 270, 1020, 285);
  PlaceTwips(c.quantity, 3360, 240, 1200, 300);

  auto* typeFrame = new QGroupBox(this);
  typeFrame->setObjectName(n == 1 ? "Frame3" : "Frame5");
  c.typeFrame = typeFrame;
  PlaceTwips(c.typeFrame, 120, typeTop, 5280, 2100);
  c.limit = NamedOption(c.typeFrame, ticketName("OptionLimit", n), "Limit");
  c.stop = NamedOption(c.typeFrame, ticketName("OptionStop", n), "Stop");
  c.stopLimit = NamedOption(c.typeFrame, ticketName("OptionStopLimit", n), "Stop Limit");
  c.mit = NamedOption(c.typeFrame, ticketName("OptionMIT", n), "Market If Touched");
  PlaceTwips(c.limit, 180, 150, 1500, 285);
  PlaceTwips(c.stop, 1800, 150, 1500, 285);
  PlaceTwips(c.stopLimit, 180, 480, 1500, 285);
  PlaceTwips(c.mit, 1800, 480, 2400, 285);

  // Label6 runs 0 and 1 for order 1's limit and stop rows, 2 and 3 for order 2's
  // stop and limit rows.
  c.frameStop = borderless(c.typeFrame, ticketName("FrameStop", n));
  c.frameLimit = borderless(c.typeFrame, ticketName("FrameLimit", n));
  // Each row has a fixed place, so hiding the stop row leaves a gap and does not move the price
  // row up.
  PlaceTwips(c.frameStop, 120, 900, 5040, 420);
  PlaceTwips(c.frameLimit, 120, 1440, 5040, 420);
  buildPriceRow(c.frameStop, c.stopLabel, c.stopValue, c.stopPercent,
                n == 1 ? "Label6_1" : "Label6_2", "Stop", ticketName("StopValue", n),
                ticketName("StopValue", n, "Percent"));
  buildPriceRow(c.frameLimit, c.limitLabel, c.lmtValue, c.lmtPercent,
                n == 1 ? "Label6_0" : "Label6_3", "Price", ticketName("LmtValue", n),
                ticketName("LmtValue", n, "Percent"));

  const std::pair<QRadioButton*, TicketOrderType> types[] = {
      {c.limit, TicketOrderType::Limit},
      {c.stop, TicketOrderType::Stop},
      {c.stopLimit, TicketOrderType::StopLimit},
      {c.mit, TicketOrderType::MarketIfTouched}};
  for (const auto& entry : types) {
    const TicketOrderType type = entry.second;
    // `n` and `type` are captured by value because the lambda runs after this loop has ended. The
    // signal is clicked, which setChecked does not emit, so OrderType_Click can check the button
    // without calling itself.
    connect(entry.first, &QRadioButton::clicked, this,
            [this, n, type] { OrderType_Click(n, type); });
  }
  // A box missing from this list would get no check or conversion when it is left, as eventFilter
  // would not hear of it.
  for (QLineEdit* b : {c.quantity, c.stopValue, c.stopPercent, c.lmtValue, c.lmtPercent}) {
    b->installEventFilter(this);
  }
}

void frm_Order_Types::ApplyLanguageTexts() {
  ApplyText(684, [this](const QString& t) { setWindowTitle(t); });
  ApplyText(364, [this](const QString& t) { m_ok->setText(t); });
  ApplyText(366, [this](const QString& t) { m_cancel->setText(t); });
  ApplyText(368, [this](const QString& t) { m_help->setText(t); });
  ApplyText(686, [this](const QString& t) { m_optionOco->setText(t); });
  ApplyText(688, [this](const QString& t) { m_optionSingle->setText(t); });
  ApplyText(710, [this](const QString& t) { m_orders[0].sideFrame->setTitle(t); });
  ApplyText(690, [this](const QString& t) { m_orders[1].sideFrame->setTitle(t); });
  for (OrderControls& c : m_orders) {
    ApplyText(692, [&c](const QString& t) { c.buy->setText(t); });
    ApplyText(694, [&c](const QString& t) { c.sell->setText(t); });
    ApplyText(696, [&c](const QString& t) { c.quantity->setToolTip(t); });
    ApplyText(698, [&c](const QString& t) {
      c.stopPercent->setToolTip(t);
      c.lmtPercent->setToolTip(t);
    });
    ApplyText(700, [&c](const QString& t) {
      c.stopValue->setToolTip(t);
      c.lmtValue->setToolTip(t);
    });
    ApplyText(392, [&c](const QString& t) {
      c.stopLabel->setText(t);
      c.stop->setText(t);
    });
    // This writes the Price caption whatever type is chosen. It therefore has to run before the
    // type is set, as in Load, or be followed by OrderType_Click when Stop Limit is selected.
    ApplyText(kTextPriceCaption, [&c](const QString& t) { c.limitLabel->setText(t); });
    ApplyText(kTextLimitCaption, [&c](const QString& t) { c.limit->setText(t); });
    ApplyText(706, [&c](const QString& t) { c.stopLimit->setText(t); });
    ApplyText(708, [&c](const QString& t) { c.mit->setText(t); });
  }
}

void frm_Order_Types::Load() {
  ApplyLanguageTexts();
  m_optionSingle->setChecked(true);
  for (OrderControls& c : m_orders) {
    c.buy->setChecked(true);
    // setChecked does not emit clicked, so the rows are set by hand here to the state that
    // OrderType_Click leaves for Limit: price row shown, stop row hidden.
    c.limit->setChecked(true);
    c.frameStop->hide();
    c.frameLimit->show();
  }
  const Program& p = program();
  // Only order 1 takes the instrument's default; order 2 keeps the "1" from buildOrder.
  // ShowOrderTicketDialog later writes its own quantity over this one.
  m_orders[0].quantity->setText(QString::number(p.Instrument.DefaultQuantity));
  ArrangeTicketLayout();
  // Prices start at the bid, so the matching percentage is 0. setText also clears the modified
  // flag, and tabbing through a fresh ticket converts nothing.
  const QString bid = QString::fromStdString(platform::formatGeneralNumber(p.Session.CurrentBid));
  for (OrderControls& c : m_orders) {
    c.stopValue->setText(bid);
    c.lmtValue->setText(bid);
    c.stopPercent->setText(percentText(0));
    c.lmtPercent->setText(percentText(0));
  }
  // The height given is that of the single ticket, the kind checked above. Choosing the pair later
  // changes only the height, so the window grows downwards from this position.
  CentreOnScreen(*this, kTicketWidthTwips, kSingleTicketHeightTwips, kTopDivisor);
  KeepOnTop(this);
}

// Derives the layout from the checked kind option alone, so a caller checks the option first.
// Repeated calls give the same result.
void frm_Order_Types::ArrangeTicketLayout() {
  const bool oco = m_optionOco->isChecked();
  // The width stays as loading set it, which a language's longer texts may widen.
  setFixedHeight(TwipsToPixels(oco ? kOcoTicketHeightTwips : kSingleTicketHeightTwips));
  m_frameOch->move(m_frameOch->x(), oco ? kButtonsTopOco : kButtonsTopSingle);
  // A single ticket's order 2 lies below the visible part of the window.
  m_orders[1].sideFrame->setVisible(oco);
  m_orders[1].typeFrame->setVisible(oco);
}

void frm_Order_Types::OptionSingle_Click() {
  m_optionSingle->setChecked(true);
  ArrangeTicketLayout();
}

// Order 2 keeps its type and figures through a change to a single ticket and back, because hiding
// its boxes does not clear them.
void frm_Order_Types::OptionOCO_Click() {
  m_optionOco->setChecked(true);
  ArrangeTicketLayout();
  OrderType_Click(1, TicketOrderType::Limit);
}

// Checking the button again changes nothing after a click but is needed when code makes the call,
// as OptionOCO_Click does. A `ticketOrder` other than 2 is taken as order 1.
void frm_Order_Types::OrderType_Click(int ticketOrder, TicketOrderType type) {
  OrderControls& c = m_orders[ticketOrder == 2 ? 1 : 0];
  switch (type) {
    case TicketOrderType::Limit: c.limit->setChecked(true); break;
    case TicketOrderType::Stop: c.stop->setChecked(true); break;
    case TicketOrderType::StopLimit: c.stopLimit->setChecked(true); break;
    case TicketOrderType::MarketIfTouched: c.mit->setChecked(true); break;
  }
  // Limit and Market If Touched show the price row alone, Stop the stop row alone, and Stop Limit
  // both.
  c.frameStop->setVisible(type == TicketOrderType::Stop || type == TicketOrderType::StopLimit);
  c.frameLimit->setVisible(type != TicketOrderType::Stop);
  // With both rows in view the lower one is labelled Limit to set it apart from the stop price; on
  // its own it is the Price.
  c.limitLabel->setText(type == TicketOrderType::StopLimit
                            ? LanguageCaption(kTextLimitCaption, "Limit")
                            : LanguageCaption(kTextPriceCaption, "Price"));
  if (ticketOrder == 1) ArrangeTicketLayout();
}

void frm_Order_Types::OK_Click() {
  WithErrorLocation("3", [&] {
    // Entry builds a separate copy of the texts, so after a refusal the boxes still hold what was
    // typed.
    if (SubmitOrderTicket(program(), Entry())) closeWith(platform::kAnswerOk);
  });
}

void frm_Order_Types::Cancel_Click() { closeWith(platform::kAnswerCancel); }

void frm_Order_Types::CommandHelp_Click() { ShowHelpTopic(kHelpTopicOrderTicket); }

bool frm_Order_Types::NoOfContracts_Validate(int ticketOrder) {
  // A message raised by the check can move the focus and lead back here. The nested call returns
  // at once, and its true is no verdict on the quantity.
  if (m_checkingQuantity) return true;
  QLineEdit* quantity = m_orders[ticketOrder == 2 ? 1 : 0].quantity;
  m_checkingQuantity = true;
  const bool passed =
      CheckTicketQuantity(quantity->text().toStdString(), ticketOrder, program().Instrument)
          .has_value();
  m_checkingQuantity = false;
  if (!passed) quantity->setFocus(Qt::OtherFocusReason);
  return passed;
}

// Either box of a pair leads to the same two results. On false, `price` and `percent` are left as
// the caller had them and must not be used.
bool frm_Order_Types::findPair(const QLineEdit* box, QLineEdit*& price, QLineEdit*& percent) const {
  for (const OrderControls& c : m_orders) {
    if (box == c.stopValue || box == c.stopPercent) {
      price = c.stopValue;
      percent = c.stopPercent;
      return true;
    }
    if (box == c.lmtValue || box == c.lmtPercent) {
      price = c.lmtValue;
      percent = c.lmtPercent;
      return true;
    }
  }
  return false;
}

void frm_Order_Types::PriceBox_LostFocus(QLineEdit* box) {
  QLineEdit* price = nullptr;
  QLineEdit* percent = nullptr;
  if (!findPair(box, price, percent)) return;
  // A price only passed through is kept as it stands.
  if (!price->isModified()) return;
  // Clearing the flag uses up this edit, so leaving the box again converts only after new typing.
  // It happens before the bid is tested and so holds without a bid too.
  price->setModified(false);
  // The test that follows is written as a negation so that it also catches a bid that is not a
  // number, for which `bid <= 0` would be false.
  const double bid = program().Session.CurrentBid;
  // Without a bid there is nothing to relate the price to.
  if (!(bid > 0)) {
    percent->setText(percentText(0));
    return;
  }
  // A typed 102.5 against a bid of 100 gives (102.5 - 100) * 100 / 100 = 2.5, shown as "2.50"; a
  // price of 98 gives -2.
  const double change = (LeadingNumber(price->text().toStdString()) - bid) * 100 / bid;
  // If the arithmetic overflows, the percent box keeps its earlier text. setText leaves the box
  // unmodified, so PercentBox_LostFocus does not convert the result back.
  if (std::isfinite(change)) percent->setText(percentText(change));
}

void frm_Order_Types::PercentBox_LostFocus(QLineEdit* box) {
  QLineEdit* price = nullptr;
  QLineEdit* percent = nullptr;
  if (!findPair(box, price, percent)) return;
  // A percentage written from the price is no new wish: the price stays as typed.
  if (!percent->isModified()) return;
  percent->setModified(false);
  const Program& p = program();
  const double bid = p.Session.CurrentBid;
  // Without a bid the typed percentage stays in view and the price is not touched, though the edit
  // has been used up.
  if (!(bid > 0)) return;
  // A bid of 200 and a typed 1.5 give 200 + 0.015 * 200 = 203; a negative percentage gives a price
  // below the bid.
  const double target = bid + LeadingNumber(percent->text().toStdString()) / 100 * bid;
  const InstrumentSpec& instrument = p.Instrument;
  // A price beyond the tick grid has no place on it: the price box stays as typed.
  if (!FitsTickGrid(target, instrument.TickNumerator, instrument.TickDenominator)) return;
  const double onGrid = RoundToTick(target, instrument.TickNumerator, instrument.TickDenominator);
  // Rounding to the tick can make the price differ a little from the percentage asked for. The
  // typed percentage still stands, because this setText leaves the price unmodified and
  // PriceBox_LostFocus then returns early.
  price->setText(QString::fromStdString(platform::formatWithSignBlank(onGrid)));
}

bool frm_Order_Types::eventFilter(QObject* watched, QEvent* event) {
  // This test must come first, since the cast to QFocusEvent below is valid only for a focus
  // event. Each path ends in the base class's filter, whose answer decides whether the event goes
  // on to the box.
  if (event->type() != QEvent::FocusOut) return ModalForm::eventFilter(watched, event);
  // Another window taking the focus (a message box among them) is no leaving of the box.
  const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
  auto* edited = qobject_cast<QLineEdit*>(watched);
  if (edited == nullptr || reason == Qt::ActiveWindowFocusReason ||
      reason == Qt::PopupFocusReason) {
    return ModalForm::eventFilter(watched, event);
  }
  for (int n = 1; n <= 2; ++n) {
    const OrderControls& c = m_orders[static_cast<std::size_t>(n - 1)];
    if (edited == c.quantity) {
      // OK checks the quantities itself, and Cancel and Help do not use them.
      QWidget* next = QApplication::focusWidget();
      // Qt has already moved the focus when it sends FocusOut, so `next` is the control being
      // entered. It is null when no widget of the application has the focus.
      if (next != nullptr && next != m_ok && next != m_cancel && next != m_help &&
          isAncestorOf(next)) {
        NoOfContracts_Validate(n);
      }
    } else if (edited == c.stopValue || edited == c.lmtValue) {
      PriceBox_LostFocus(edited);
    } else if (edited == c.stopPercent || edited == c.lmtPercent) {
      PercentBox_LostFocus(edited);
    }
  }
  return ModalForm::eventFilter(watched, event);
}

// Order 2 is filled in for a single ticket as well; Oco tells the receiver which kind it has.
OrderTicketEntry frm_Order_Types::Entry() const {
  OrderTicketEntry ticket;
  ticket.Oco = m_optionOco->isChecked();
  for (int n = 1; n <= 2; ++n) {
    const OrderControls& c = m_orders[static_cast<std::size_t>(n - 1)];
    TicketOrderEntry& order = n == 1 ? ticket.Order1 : ticket.Order2;
    order.Buy = c.buy->isChecked();
    // Limit is the fallback when none of the other three is checked, so the type is set in every
    // case.
    order.Type = c.stop->isChecked()        ? TicketOrderType::Stop
                 : c.stopLimit->isChecked() ? TicketOrderType::StopLimit
                 : c.mit->isChecked()       ? TicketOrderType::MarketIfTouched
                                            : TicketOrderType::Limit;
    // The texts go on unparsed, even from a hidden row: a Limit order still carries the text of
    // its stop box. Percentages are not passed on, only prices.
    order.NoOfContracts = c.quantity->text().toStdString();
    order.StopValue = c.stopValue->text().toStdString();
    order.LmtValue = c.lmtValue->text().toStdString();
  }
  return ticket;
}

void frm_Order_Types::SetOrder1Quantity(const std::string& quantity) {
  m_orders[0].quantity->setText(QString::fromStdString(quantity));
}

void ShowOrderTicketDialog(QWidget* owner, const std::string& quantity) {
  // The ticket is a local object and its controls are destroyed with it on return, so no pointer
  // to it may be kept beyond this call.
  frm_Order_Types ticket(owner);
  ticket.SetOrder1Quantity(quantity);
  ShowModal(ticket);
  // The ticket is always left unloaded, also when a scripted run leaves it open.
  if (!ticket.isClosed()) ticket.finish(platform::kAnswerCancel);
}

}  // namespace kesto
