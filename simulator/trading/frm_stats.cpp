#include "simulator/trading/frm_stats.h"

#include "platform/text/locale_text.h"
#include "simulator/shared/program.h"
#include "simulator/trading/frm_quote.h"
#include "simulator/trading/frm_support.h"
#include "simulator/trading/numeric_helpers.h"

namespace kesto {

namespace {

constexpr int kWidthTwips = 3600;
constexpr int kHeightTwips = 2820;
constexpr std::int32_t kWindowColor = BgrColor(224, 224, 224);
constexpr std::int32_t kMarginDesignColor = BgrColor(192, 255, 192);

QLabel* label(QWidget* parent, const char* name, const char* caption) {
  auto* l = new QLabel(QString::fromLatin1(caption), parent);
  l->setObjectName(name);
  l->setFont(TradingFont());
  return l;
}

QLineEdit* box(QWidget* parent, const char* name, const char* text) {
  auto* b = new QLineEdit(QString::fromLatin1(text), parent);
  b->setObjectName(name);
  b->setFont(TradingFont());
  b->setReadOnly(true);
  return b;
}

}  // namespace

frm_stats::frm_stats() : ChildWindow("frm_stats", "Results Summary", kWidthTwips, kHeightTwips) {
  QWidget* c = Content();
  SetBackColor(c, kWindowColor);

  m_label14 = label(c, "Label14", "Profit / Loss");
  m_label7 = label(c, "Label7", "Ticks/pips          USD");
  m_currentTicks = box(c, "CurrentTicksDisplay", "0");
  m_currentValue = box(c, "CurrentValueDisplay", "0");
  PlaceTwips(m_label14, 120, 60, 1560, 210);
  PlaceTwips(m_label7, 1800, 60, 1560, 210);
  PlaceTwips(m_currentTicks, 120, 270, 1560, 285);
  PlaceTwips(m_currentValue, 1800, 270, 1560, 285);

  m_label4 = label(c, "Label4", "Current Position");
  m_label6 = label(c, "Label6", "Comm.");
  m_label5 = label(c, "Label5", "% Ret");
  m_long = box(c, "LongDisplay", "0");
  m_commission = box(c, "CommissionDisplay", "00000.00");
  m_percentageReturn = box(c, "PercentageReturnDisplay", "00.00");
  PlaceTwips(m_label4, 120, 630, 1080, 210);
  PlaceTwips(m_label6, 1260, 630, 1000, 210);
  PlaceTwips(m_label5, 2340, 630, 1020, 210);
  PlaceTwips(m_long, 120, 840, 1080, 285);
  PlaceTwips(m_commission, 1260, 840, 1000, 285);
  PlaceTwips(m_percentageReturn, 2340, 840, 1020, 285);

  m_label3 = label(c, "Label3", "Account Balance");
  m_label2 = label(c, "Label2", "Current Trade Value USD");
  m_accountBalance = box(c, "AccountBalanceDisplay", "0000000.00");
  m_totalValue = box(c, "TotalValueDisplay", "0");
  PlaceTwips(m_label3, 120, 1200, 1560, 210);
  PlaceTwips(m_label2, 1800, 1200, 1560, 210);
  PlaceTwips(m_accountBalance, 120, 1410, 1560, 285);
  PlaceTwips(m_totalValue, 1800, 1410, 1560, 285);

  m_label1 = label(c, "Label1", "Estimated Margin Required (USD)");
  m_currentMargin = box(c, "currentMarginDisplay", "0");
  SetBackColor(m_currentMargin, kMarginDesignColor);
  PlaceTwips(m_label1, 120, 1770, 3240, 210);
  PlaceTwips(m_currentMargin, 120, 1980, 1560, 285);

  setFixedSize(size());
}

void frm_stats::OnLoad() {
  ApplyLanguageTexts();
  ChildWindow::OnLoad();
  setWindowFlag(Qt::WindowMinimizeButtonHint, false);
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  ShowStartingBalance();
}

void frm_stats::ApplyLanguageTexts() {
  ApplyText(954, [this](const QString& t) { setWindowTitle(t); });
  ApplyText(956, [this](const QString& t) {
    m_long->setToolTip(t);
    m_label4->setToolTip(t);
  });
  ApplyText(958, [this](const QString& t) {
    m_currentValue->setToolTip(t);
    m_currentTicks->setToolTip(t);
  });
  ApplyText(960, [this](const QString& t) {
    m_commission->setToolTip(t);
    m_label6->setToolTip(t);
  });
  ApplyText(962, [this](const QString& t) {
    m_percentageReturn->setToolTip(t);
    m_label5->setToolTip(t);
  });
  ApplyText(964, [this](const QString& t) {
    m_totalValue->setToolTip(t);
    m_label2->setToolTip(t);
  });
  ApplyText(966, [this](const QString& t) {
    m_currentMargin->setToolTip(t);
    m_label1->setToolTip(t);
  });
  ApplyText(968, [this](const QString& t) { m_label14->setText(t); });
  ApplyText(970, [this](const QString& t) { m_label4->setText(t); });
  ApplyText(972, [this](const QString& t) { m_label7->setText(t); });
  ApplyText(974, [this](const QString& t) { m_label6->setText(t); });
  ApplyText(976, [this](const QString& t) { m_label5->setText(t); });
  ApplyText(978, [this](const QString& t) { m_label3->setText(t); });
  ApplyText(980, [this](const QString& t) { m_label2->setText(t); });
  ApplyText(982, [this](const QString& t) { m_label1->setText(t); });
}

void frm_stats::ShowStartingBalance() {
  m_accountBalance->setText(QString::fromStdString(
      platform::formatGeneralNumber(AmountToCents(program().Setup.StartingBalance))));
}

void frm_stats::ShowAccountDisplays(const AccountDisplays& d) {
  m_currentTicks->setText(QString::fromStdString(d.CurrentTicksDisplay));
  m_currentValue->setText(QString::fromStdString(d.CurrentValueDisplay));
  m_accountBalance->setText(QString::fromStdString(d.AccountBalanceDisplay));
  m_percentageReturn->setText(QString::fromStdString(d.PercentageReturnDisplay));
  m_currentMargin->setText(QString::fromStdString(d.currentMarginDisplay));
  m_totalValue->setText(QString::fromStdString(d.TotalValueDisplay));
  m_long->setText(QString::fromStdString(d.LongDisplay));
  m_commission->setText(QString::fromStdString(d.CommissionDisplay));
  SetBackColor(m_currentMargin, d.currentMarginBackColor);
  SetBackColor(m_currentValue, d.CurrentValueBackColor);
}

void UpdateAccountDisplays(Program& program, frm_stats* stats, frm_quote* quote) {
  const std::string quantity = quote != nullptr ? quote->NoOfContractsText().toStdString() : "";
  const AccountDisplays displays = ValueAndDescribeAccount(program, quantity);
  if (stats != nullptr) stats->ShowAccountDisplays(displays);
  if (quote != nullptr) quote->ShowAccountDisplays(displays);
}

}  // namespace kesto
