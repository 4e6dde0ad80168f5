/*
 * Builds a fixed-size window of labelled figure boxes and fills it from account valuations. The
 * constructor places the controls in twips with design texts; loading then swaps in the language
 * texts, refits the labels and shows the starting balance until a valuation arrives.
 * UpdateAccountDisplays drives it from outside: it takes the typed quantity from the quote window,
 * values the account and hands the same AccountDisplays to both windows. FitLabels must run again
 * after captions change, because it picks the shared font and then positions the column caption
 * from measured text widths.
 */
#include "simulator/trading/frm_stats.h"

#include <QFontMetrics>
#include <algorithm>
#include <optional>
#include <utility>

#include "platform/text/locale_text.h"
#include "simulator/forms/frm_support.h"
#include "simulator/shared/numeric_helpers.h"
#include "simulator/shared/program.h"
#include "simulator/trading/frm_quote.h"

namespace kesto {

namespace {

constexpr int kStatsWidthTwips = 3600;
// The profit and loss boxes carry a heading and the names of their two columns,
// one line more than the other boxes; the rows below move down by that line.
constexpr int kHeadingLineTwips = 180;
constexpr int kStatsHeightTwips = 2820 + kHeadingLineTwips;
constexpr int kLeftTwips = 120;
// The right limit for labels, 60 twips beyond the right edge of the boxes (1800 + 1560 = 3360),
// which gives long captions a little more room.
constexpr int kRightTwips = 3420;
constexpr int kLabelHeightTwips = 210;
constexpr std::int32_t kStatsWindowColor = BgrColor(224, 224, 224);
// Shown until the first valuation, which brings its own colour for the margin box.
constexpr std::int32_t kMarginDesignColor = BgrColor(192, 255, 192);

// Labels are drawn a point smaller than the boxes, and smaller still should a
// caption not fit the room its label has.
constexpr double kLabelPoints = 7.25;
// Together with the step this gives six sizes to try: 7.25, 7.0, 6.75, 6.5, 6.25 and 6.0. These
// values are exact in binary, so the loop in FitLabels does reach 6.0.
constexpr double kSmallestLabelPoints = 6.0;
constexpr double kLabelPointStep = 0.25;

// The parent owns the label. The object name is set apart from the caption, so it stays the same
// when a language text replaces the caption.
QLabel* statsLabel(QWidget* parent, const char* name, const char* caption) {
  auto* l = new QLabel(QString::fromLatin1(caption), parent);
  l->setObjectName(name);
  QFont font = TradingFont();
  font.setPointSizeF(kLabelPoints);
  l->setFont(font);
  return l;
}

int textWidth(const QFont& font, const QString& text) {
  return QFontMetrics(font).horizontalAdvance(text);
}

// Where the longest run of two or more blanks in `text` starts and ends.
std::optional<std::pair<qsizetype, qsizetype>> widestBlanks(const QString& text) {
  std::optional<std::pair<qsizetype, qsizetype>> widest;
  for (qsizetype i = 0; i < text.size();) {
    if (text[i] != QChar(' ')) {
      ++i;
      continue;
    }
    qsizetype end = i;
    while (end < text.size() && text[end] == QChar(' ')) ++end;
    // The strict comparison keeps the first of two equally long runs, and single blanks between
    // words never count. In "A  B   C" the runs are 1 to 3 and 4 to 7, so the result is {4, 7},
    // the end being one past the last blank.
    if (end - i >= 2 && (!widest || end - i > widest->second - widest->first)) widest = {{i, end}};
    i = end;
  }
  return widest;
}

}  // namespace

frm_stats::frm_stats()
    : ChildWindow("frm_stats", "Results Summary", kStatsWidthTwips, kStatsHeightTwips) {
  QWidget* c = Content();
  SetBackColor(c, kStatsWindowColor);

  m_label14 = statsLabel(c, "Label14", "Profit / Loss");
  m_label7 = statsLabel(c, "Label7", "Ticks/pips          USD");
  m_currentTicks = TradingBox(c, "CurrentTicksDisplay", "0", true);
  m_currentValue = TradingBox(c, "CurrentValueDisplay", "0", true);
  m_label14->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  PlaceTwips(m_label14, kLeftTwips, 30, 3240, kLabelHeightTwips);
  PlaceTwips(m_label7, kLeftTwips, 240, 3240, kLabelHeightTwips);
  PlaceTwips(m_currentTicks, 120, 450, 1560, 285);
  PlaceTwips(m_currentValue, 1800, 450, 1560, 285);

  // Added to the rows below the profit boxes. Those boxes end at 450 + 285 = 735 twips, and the
  // next labels start at 630 + 180 = 810.
  constexpr int shift = kHeadingLineTwips;
  m_label4 = statsLabel(c, "Label4", "Current Position");
  m_label6 = statsLabel(c, "Label6", "Comm.");
  m_label5 = statsLabel(c, "Label5", "% Ret");
  m_long = TradingBox(c, "LongDisplay", "0", true);
  m_commission = TradingBox(c, "CommissionDisplay", "00000.00", true);
  m_percentageReturn = TradingBox(c, "PercentageReturnDisplay", "00.00", true);
  PlaceTwips(m_label4, 120, 630 + shift, 1080, kLabelHeightTwips);
  PlaceTwips(m_label6, 1260, 630 + shift, 1000, kLabelHeightTwips);
  PlaceTwips(m_label5, 2340, 630 + shift, kRightTwips - 2340, kLabelHeightTwips);
  PlaceTwips(m_long, 120, 840 + shift, 1080, 285);
  PlaceTwips(m_commission, 1260, 840 + shift, 1000, 285);
  PlaceTwips(m_percentageReturn, 2340, 840 + shift, 1020, 285);

  m_label3 = statsLabel(c, "Label3", "Account Balance");
  m_label2 = statsLabel(c, "Label2", "Current Trade Value USD");
  m_accountBalance = TradingBox(c, "AccountBalanceDisplay", "0000000.00", true);
  m_totalValue = TradingBox(c, "TotalValueDisplay", "0", true);
  PlaceTwips(m_label3, 120, 1200 + shift, 1560, kLabelHeightTwips);
  PlaceTwips(m_label2, 1800, 1200 + shift, kRightTwips - 1800, kLabelHeightTwips);
  PlaceTwips(m_accountBalance, 120, 1410 + shift, 1560, 285);
  PlaceTwips(m_totalValue, 1800, 1410 + shift, 1560, 285);

  m_label1 = statsLabel(c, "Label1", "Estimated Margin Required (USD)");
  m_currentMargin = TradingBox(c, "currentMarginDisplay", "0", true);
  SetBackColor(m_currentMargin, kMarginDesignColor);
  PlaceTwips(m_label1, 120, 1770 + shift, kRightTwips - 120, kLabelHeightTwips);
  PlaceTwips(m_currentMargin, 120, 1980 + shift, 1560, 285);

  // Needs all labels and both profit boxes to have their places already, since it measures
  // captions against label widths and box edges.
  FitLabels();
  setFixedSize(size());
}

void frm_stats::FitLabels() {
  const QList<QLabel*> labels = {m_label14, m_label7, m_label4, m_label6,
                                 m_label5,  m_label3, m_label2, m_label1};
  QFont font = m_label4->font();
  // Tries the sizes from large to small and stops at the first where every caption fits. If none
  // fits, the font is left at the smallest size tried and a long caption may be cut off.
  for (double points = kLabelPoints; points >= kSmallestLabelPoints; points -= kLabelPointStep) {
    font.setPointSizeF(points);
    const bool fits = std::all_of(labels.begin(), labels.end(), [&](const QLabel* l) {
      // Label7 may take the width of both profit boxes, wherever it stands.
      const int room = l == m_label7 ? m_label14->width() : l->width();
      return textWidth(font, l->text()) <= room;
    });
    if (fits) break;
  }
  // Label7 has to have its final font before PlaceColumnNames runs, because that method measures
  // the caption with the label's own font.
  for (QLabel* l : labels) l->setFont(font);
  PlaceColumnNames();
}

void frm_stats::PlaceColumnNames() {
  // One caption names both boxes, its words far apart: the blanks between them
  // are centred on the gap between the boxes, so that the first word stands over
  // the ticks box and the last over the money box.
  const QRect ticks = m_currentTicks->geometry();
  const QRect money = m_currentValue->geometry();
  const QString text = m_label7->text();
  const QFont font = m_label7->font();
  const int width = textWidth(font, text);
  // A caption without two adjacent blanks cannot be split over the boxes and simply starts at the
  // left edge of the ticks box.
  int left = ticks.left();
  if (const auto blanks = widestBlanks(text)) {
    const int blanksMiddle =
        (textWidth(font, text.left(blanks->first)) + textWidth(font, text.left(blanks->second))) /
        2;
    // QRect::right() is the last pixel inside the box, hence the + 1 for the true edge. In design
    // twips the gap runs from 120 + 1560 = 1680 to 1800, so its middle is 1740.
    const int gapMiddle = (ticks.right() + 1 + money.left()) / 2;
    // Keeps the caption between the outer edges of the two boxes. The inner max matters when the
    // text is wider than both boxes together: the upper bound would then fall below the lower one,
    // which std::clamp does not allow.
    left = std::clamp(gapMiddle - blanksMiddle, ticks.left(),
                      std::max(ticks.left(), money.right() + 1 - width));
  }
  // Sets just the left edge and the width; row and height stay as the constructor placed them, so
  // the method can be repeated after every change of caption or font.
  m_label7->setGeometry(left, m_label7->y(), std::min(width + 1, money.right() + 1 - left),
                        m_label7->height());
}

void frm_stats::OnLoad() {
  // The texts come first, so the captions are in place and fitted before the base class loads the
  // window.
  ApplyLanguageTexts();
  ChildWindow::OnLoad();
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
    // Box and label share one tool tip, so it appears over either of them.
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
  // The translated caption needs a run of at least two blanks between its two words, or
  // PlaceColumnNames cannot set them over their boxes.
  ApplyText(972, [this](const QString& t) { m_label7->setText(t); });
  ApplyText(974, [this](const QString& t) { m_label6->setText(t); });
  ApplyText(976, [this](const QString& t) { m_label5->setText(t); });
  ApplyText(978, [this](const QString& t) { m_label3->setText(t); });
  ApplyText(980, [this](const QString& t) { m_label2->setText(t); });
  ApplyText(982, [this](const QString& t) { m_label1->setText(t); });
  // Must follow the caption changes above: a translation may be longer than the design text and
  // need a smaller font, which then applies to all labels.
  FitLabels();
}

// Replaces the design text of the balance box with the configured amount; the other boxes keep
// theirs until a valuation is shown.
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
  // Of all the boxes, these two change colour with the valuation; the colours are decided there
  // and just applied here.
  SetBackColor(m_currentMargin, d.currentMarginBackColor);
  SetBackColor(m_currentValue, d.CurrentValueBackColor);
}

void UpdateAccountDisplays(Program& program, frm_stats* stats, frm_quote* quote) {
  // Read before the valuation, which takes the typed quantity as an input. Without a quote window
  // an empty text is passed.
  const std::string quantity = quote != nullptr ? quote->NoOfContractsText().toStdString() : "";
  // Runs even when both windows are missing, because the valuation also updates the account
  // figures in the trade book. NetPosition is read from that book further down, after this call.
  const AccountDisplays displays = ValueAndDescribeAccount(program, quantity);
  if (stats != nullptr) stats->ShowAccountDisplays(displays);
  if (quote != nullptr) {
    quote->ShowAccountDisplays(displays);
    // The position may have changed between two played ticks (the day-end close,
    // a deleted fill, a rewind): the buttons follow it wherever it is valued.
    quote->ColorQuoteButtons(program.Trades.Account.NetPosition);
  }
}

}  // namespace kesto
