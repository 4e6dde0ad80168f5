/*
 * Shows the replayed bid, ask, last price and time, and turns button clicks into trading requests.
 * The constructor lays out the controls, and OnLoad puts in the language texts and the default
 * quantity. BUY and SELL first run the quantity check, which rewrites the quantity, amount and
 * commission, and then send the rewritten text; the handlers of the other buttons do not call it.
 * Figures of a valuation arrive through ShowAccountDisplays, and ShowFreshSession takes the window
 * back to its starting state. Instrument and setup are read from the program at each use, so no
 * copy here can go stale.
 */
#include "simulator/trading/frm_quote.h"

#include <QApplication>
#include <QEvent>

#include "platform/text/locale_text.h"
#include "simulator/files/error_guard.h"
#include "simulator/forms/frm_support.h"
#include "simulator/forms/window_routines.h"
#include "simulator/seams/shell_hooks.h"
#include "simulator/shared/numeric_helpers.h"
#include "simulator/shared/program.h"
#include "simulator/trading/market_requests.h"

namespace kesto {

namespace {

constexpr int kQuoteWidthTwips = 3600;
constexpr int kQuoteHeightTwips = 3360;
constexpr std::int32_t kQuoteWindowColor = BgrColor(224, 224, 224);
constexpr std::int32_t kQuoteBoxColor = BgrColor(255, 224, 192);
constexpr std::int32_t kButtonColor = BgrColor(224, 224, 224);
constexpr std::int32_t kActiveButtonColor = BgrColor(192, 255, 192);

QLabel* quoteLabel(QWidget* parent, const char* name, const char* caption) {
  auto* l = new QLabel(QString::fromLatin1(caption), parent);
  l->setObjectName(name);
  l->setFont(TradingFont());
  return l;
}

// The resting colour is set explicitly because ColorQuoteButtons reads a button's colour back
// before it decides to change it.
QPushButton* quoteButton(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QPushButton(QString::fromLatin1(caption), parent);
  b->setObjectName(name);
  b->setFont(TradingFont(true));
  SetBackColor(b, kButtonColor);
  return b;
}

// The rates are read from the setup at each call. A changed rate therefore shows from the next
// ResetQuantity or quantity check on, not by itself.
double commissionOf(std::int32_t contracts) {
  const SetupRecord& setup = program().Setup;
  return TradeCommission(contracts, setup.CommissionPerContract, setup.CommissionPerTrade);
}

}  // namespace

frm_quote::frm_quote() : ChildWindow("frm_quote", "Quote", kQuoteWidthTwips, kQuoteHeightTwips) {
  QWidget* c = Content();
  SetBackColor(c, kQuoteWindowColor);

  // The quantity, its commission and its amount: label at the left, box at the right.
  m_label16 = quoteLabel(c, "Label16", "Contracts/ Shares");
  m_noOfContracts = TradingBox(c, "NoOfContracts", "10", false);
  m_label1 = quoteLabel(c, "Label1", "Est. Comm.");
  m_boxCommission = TradingBox(c, "BoxCommission", "", false);
  m_label4 = quoteLabel(c, "Label4", "Amount");
  m_value = TradingBox(c, "Value", "0", true);
  // The rows are 330 twips apart. A label is set 45 lower than its box, for example at 435 beside
  // 390, so that its 210 of height sits near the middle of the box's 285.
  const int rows[] = {60, 390, 720};
  QLabel* rowLabels[] = {m_label16, m_label1, m_label4};
  QLineEdit* rowBoxes[] = {m_noOfContracts, m_boxCommission, m_value};
  for (int i = 0; i < 3; ++i) {
    PlaceTwips(rowLabels[i], 120, rows[i] + 45, 1700, 210);
    PlaceTwips(rowBoxes[i], 1860, rows[i], 1500, 285);
  }

  // The quote.
  m_label7 = quoteLabel(c, "Label7", "Last");
  m_label5 = quoteLabel(c, "Label5", "Bid");
  m_label6 = quoteLabel(c, "Label6", "Ask");
  m_last = TradingBox(c, "CurrentValueLastDisplay", "", true);
  m_bid = TradingBox(c, "CurrentValueBidDisplay", "", true);
  m_ask = TradingBox(c, "CurrentValueAskDisplay", "", true);
  QLabel* quoteLabels[] = {m_label7, m_label5, m_label6};
  QLineEdit* quoteBoxes[] = {m_last, m_bid, m_ask};
  // The columns start at 120, 1220 and 2320. The last one ends at 2320 + 1040 = 3360, the same
  // right edge as the boxes above (1860 + 1500), and the buttons below use the same three columns.
  for (int i = 0; i < 3; ++i) {
    PlaceTwips(quoteLabels[i], 120 + i * 1100, 1080, 1040, 210);
    PlaceTwips(quoteBoxes[i], 120 + i * 1100, 1290, 1040, 285);
    SetBackColor(quoteBoxes[i], kQuoteBoxColor);
  }

  m_label2 = quoteLabel(c, "Label2", "Time");
  m_timeBox = TradingBox(c, "TimeBox", "0:00", true);
  m_timeBox->setFrame(false);
  SetBackColor(m_timeBox, kQuoteWindowColor);
  PlaceTwips(m_label2, 120, 1695, 1700, 210);
  PlaceTwips(m_timeBox, 1860, 1650, 1500, 285);

  // The market orders, left to right, then the order ticket and the deletion.
  m_sell = quoteButton(c, "CommandSell", "SELL");
  m_buy = quoteButton(c, "CommandBUY", "BUY");
  m_close = quoteButton(c, "CommandClose", "CLOSE");
  PlaceTwips(m_sell, 120, 2010, 1040, 375);
  PlaceTwips(m_buy, 1220, 2010, 1040, 375);
  PlaceTwips(m_close, 2320, 2010, 1040, 375);
  m_label3 = quoteLabel(c, "Label3", "Stop Limit OCO MIT");
  m_label3->setWordWrap(true);
  m_lmt = quoteButton(c, "CommandLmt", "Place");
  m_del = quoteButton(c, "CommandDel", "Delete");
  PlaceTwips(m_label3, 120, 2460, 1040, 420);
  PlaceTwips(m_lmt, 1220, 2475, 1040, 375);
  PlaceTwips(m_del, 2320, 2475, 1040, 375);

  connect(m_buy, &QPushButton::clicked, this, [this] { CommandBUY_Click(); });
  connect(m_sell, &QPushButton::clicked, this, [this] { CommandSell_Click(); });
  connect(m_close, &QPushButton::clicked, this, [this] { CommandClose_Click(); });
  connect(m_lmt, &QPushButton::clicked, this, [this] { CommandLmt_Click(); });
  connect(m_del, &QPushButton::clicked, this, [this] { CommandDel_Click(); });
  m_noOfContracts->installEventFilter(this);

  // A fixed-size window without minimize and maximize boxes.
  setFixedSize(size());
}

void frm_quote::OnLoad() {
  ApplyLanguageTexts();
  ChildWindow::OnLoad();
  // Replaces the constructor's "10" and the empty commission with the instrument's own figures.
  // The amount stays "0" until a check or a valuation writes it.
  ResetQuantity();
}

void frm_quote::ApplyLanguageTexts() {
  ApplyText(728, [this](const QString& t) { setWindowTitle(t); });
  ApplyText(730, [this](const QString& t) { m_close->setText(t); });
  ApplyText(732, [this](const QString& t) { m_close->setToolTip(t); });
  ApplyText(736, [this](const QString& t) { m_del->setText(t); });
  ApplyText(738, [this](const QString& t) { m_del->setToolTip(t); });
  ApplyText(740, [this](const QString& t) { m_lmt->setText(t); });
  ApplyText(742, [this](const QString& t) { m_lmt->setToolTip(t); });
  ApplyText(744, [this](const QString& t) { m_buy->setText(t); });
  ApplyText(746, [this](const QString& t) { m_buy->setToolTip(t); });
  ApplyText(748, [this](const QString& t) { m_sell->setText(t); });
  ApplyText(750, [this](const QString& t) { m_sell->setToolTip(t); });
  // The tooltip goes to the box and its label alike, so the hint appears over either; 758 and 760
  // are used the same way.
  ApplyText(752, [this](const QString& t) {
    m_boxCommission->setToolTip(t);
    m_label1->setToolTip(t);
  });
  ApplyText(764, [this](const QString& t) { m_label1->setText(t); });
  ApplyText(758, [this](const QString& t) {
    m_noOfContracts->setToolTip(t);
    m_label16->setToolTip(t);
  });
  ApplyText(770, [this](const QString& t) { m_label16->setText(t); });
  ApplyText(760, [this](const QString& t) {
    m_value->setToolTip(t);
    m_label4->setToolTip(t);
  });
  ApplyText(766, [this](const QString& t) { m_label4->setText(t); });
  // This writes into the quote boxes. Run while a quote is in view, it puts words over the figures
  // until the next ShowAccountDisplays.
  ApplyQuoteWords();
  ApplyText(762, [this](const QString& t) { m_label2->setText(t); });
  ApplyText(768, [this](const QString& t) { m_label3->setText(t); });
}

// ShowFreshSession calls this without the other texts, because only the quote boxes lose their
// words to figures.
void frm_quote::ApplyQuoteWords() {
  // Until the first valuation the quote boxes carry their labels' words.
  ApplyText(734, [this](const QString& t) {
    m_last->setText(t);
    m_label7->setText(t);
  });
  ApplyText(754, [this](const QString& t) {
    m_bid->setText(t);
    m_label5->setText(t);
  });
  ApplyText(756, [this](const QString& t) {
    m_ask->setText(t);
    m_label6->setText(t);
  });
}

void frm_quote::ShowFreshSession() {
  // The window stays loaded across data opens: nothing of the previous
  // instrument's quote may stay in view until the next Play.
  for (QLineEdit* box : {m_last, m_bid, m_ask}) box->clear();
  // The boxes were emptied first, so one that gets no word here ends up blank and not with an old
  // price.
  ApplyQuoteWords();
  m_value->setText(QStringLiteral("0"));
  m_timeBox->setText(QStringLiteral("0:00"));
  // Zero means no position, which puts BUY, SELL and CLOSE back in their resting colour.
  ColorQuoteButtons(0);
  ResetQuantity();
}

// Drops whatever was typed. The default does not go through the quantity check, and the amount box
// is left as it is.
void frm_quote::ResetQuantity() {
  const std::int32_t quantity = program().Instrument.DefaultQuantity;
  m_noOfContracts->setText(QString::number(quantity));
  m_boxCommission->setText(
      QString::fromStdString(platform::formatGeneralNumber(commissionOf(quantity))));
}

bool frm_quote::NoOfContracts_Validate() {
  if (m_checkingQuantity) return true;
  m_checkingQuantity = true;
  const std::optional<std::int32_t> n =
      CheckMarketQuantity(m_noOfContracts->text().toStdString(), program().Instrument);
  // The flag covers just the check, during which a message can take the focus from the box. Left
  // set, it would switch off later checks, since both this method and eventFilter skip them while
  // it is true.
  m_checkingQuantity = false;
  // A refusal leaves the typed text, the amount and the commission as they were, ready for
  // correction.
  if (!n) {
    m_noOfContracts->setFocus(Qt::OtherFocusReason);
    return false;
  }
  // Right after the check the amount takes the bid, unrounded.
  const Program& p = program();
  // The box is rewritten from the accepted number. The BUY and SELL handlers read the box again
  // after the check and so pass on that same number.
  m_noOfContracts->setText(QString::number(*n));
  // The value of one contract is worked out first and then multiplied by the quantity, in Decimal8
  // and Money rather than in double, and becomes text only at the end.
  const Money amount =
      PriceValue(Decimal8::nearest(p.Session.CurrentBid), p.Instrument.PointValue).times(*n);
  // ShowAccountDisplays writes this box too, so it shows the amount of whichever ran last.
  m_value->setText(QString::fromStdString(platform::formatGeneralNumber(amount.amount())));
  m_boxCommission->setText(QString::fromStdString(platform::formatGeneralNumber(commissionOf(*n))));
  return true;
}

bool frm_quote::eventFilter(QObject* watched, QEvent* event) {
  // The comparison is needed because events of the window's client area come through here as well
  // as those of the box. While the constructor has not yet made the box the pointer is null, which
  // matches no watched object.
  if (watched == m_noOfContracts && event->type() == QEvent::FocusOut && !m_checkingQuantity) {
    // Only a move to another control of this window checks the box; BUY and SELL
    // check it themselves before they act.
    QWidget* next = QApplication::focusWidget();
    // Leaving out BUY and SELL means a bad quantity is refused once per click, not first on
    // leaving the box and again in the handler. A move to CLOSE, Place or Delete does run the
    // check.
    if (next != nullptr && next != m_buy && next != m_sell && isAncestorOf(next)) {
      NoOfContracts_Validate();
    }
  }
  return ChildWindow::eventFilter(watched, event);
}

void frm_quote::CommandBUY_Click() {
  WithErrorLocation("QBUY", [&] {
    // This return leaves only the lambda, which is enough: no request is sent for a refused
    // quantity.
    if (!NoOfContracts_Validate()) return;
    RequestMarketBuy(program(), m_noOfContracts->text().toStdString());
  });
}

void frm_quote::CommandSell_Click() {
  WithErrorLocation("QSELL", [&] {
    if (!NoOfContracts_Validate()) return;
    RequestMarketSell(program(), m_noOfContracts->text().toStdString());
  });
}

void frm_quote::CommandClose_Click() {
  // The request takes the program alone, so the quantity box plays no part in closing.
  WithErrorLocation("QCLOSE", [&] { RequestClosePosition(program()); });
}

void frm_quote::CommandLmt_Click() {
  // The dialog is reached through a callback that receives its quantity as an argument; the text
  // of this window's box is not passed on here.
  OpenOrderTicket(program(),
                  [](const std::string& quantity) { shellHooks().ShowOrderTicket(quantity); });
}

void frm_quote::CommandDel_Click() {
  WithErrorLocation("QDEL", [&] { shellHooks().ShowOrderDelete(); });
}

// The texts arrive ready to show, so nothing is parsed or rounded here. The quantity and
// commission boxes are not touched, and a valuation cannot overwrite what the user is typing.
void frm_quote::ShowAccountDisplays(const AccountDisplays& d) {
  m_bid->setText(QString::fromStdString(d.CurrentValueBidDisplay));
  m_ask->setText(QString::fromStdString(d.CurrentValueAskDisplay));
  m_last->setText(QString::fromStdString(d.CurrentValueLastDisplay));
  m_value->setText(QString::fromStdString(d.Value));
  m_timeBox->setText(QString::fromStdString(d.TimeBox));
}

void frm_quote::ColorQuoteButtons(std::int32_t netPosition) {
  // Called on every tick and every valuation: a button already in its colour is
  // left alone.
  const auto color = [](QPushButton* button, std::int32_t bgr) {
    if (BackColor(button) != bgr) SetBackColor(button, bgr);
  };
  // Without a position there is nothing to close or reduce, so all three buttons take the resting
  // colour.
  if (netPosition == 0) {
    for (QPushButton* b : {m_buy, m_sell, m_close}) color(b, kButtonColor);
    return;
  }
  color(m_close, kActiveButtonColor);
  color(netPosition < 0 ? m_sell : m_buy, kActiveButtonColor);
}

void frm_quote::EnableQuoteButtons(bool enabled) {
  // The quantity box is not in this list, so it can still be edited and checked while the buttons
  // are disabled.
  for (QPushButton* b : {m_buy, m_lmt, m_sell, m_del, m_close}) b->setEnabled(enabled);
}

}  // namespace kesto
