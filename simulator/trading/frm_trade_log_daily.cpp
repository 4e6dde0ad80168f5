#include "simulator/trading/frm_trade_log_daily.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QTextOption>
#include <algorithm>
#include <optional>
#include <string>

#include "simulator/files/daily_trade_log.h"
#include "simulator/files/language_table.h"
#include "simulator/forms/frm_support.h"
#include "simulator/forms/window_layout.h"
#include "simulator/shared/app_services.h"
#include "simulator/shared/session_state.h"

namespace kesto {

namespace {
constexpr int kTextDailyLogCaptionLead = 1076;
constexpr int kBoxMarginPixels = 10;
}  // namespace

frm_Trade_Log_Daily::frm_Trade_Log_Daily(int clientWidthTwips, int tradeLogWidthTwips)
    : ChildWindow("frm_Trade_Log_Daily", "Daily Trade Log", 10000, kTiledTradeLogHeight,
                  TitleBarButtons::Minimize),
      m_width(clientWidthTwips - tradeLogWidthTwips) {
  SetBackColor(Content(), BgrColor(255, 255, 255));
  m_text1 = new QPlainTextEdit(Content());
  m_text1->setObjectName("Text1");
  m_text1->setReadOnly(true);
  m_text1->setFrameShape(QFrame::NoFrame);
  m_text1->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_arrangedArea = Content();
  m_arrangedArea->installEventFilter(this);
}

void frm_Trade_Log_Daily::OnLoad() {
  ApplyText(576, [this](const QString& t) { setWindowTitle(t); });
  ChildWindow::OnLoad();
  // The caption names the log file and closes the parenthesis its lead opens.
  const std::string path = DailyTradeLogPath(appServices().programFolder()).string();
  setWindowTitle(QString::fromStdString(Lexo_RTString(kTextDailyLogCaptionLead) + path + ")"));
  ReloadView();
  if (m_width > 0) SubWindowPlace(this).SetWidth(m_width);
}

void frm_Trade_Log_Daily::ReloadView() {
  const std::optional<std::string> view = LoadDailyTradeLogView();
  if (!view) return;
  const QString text = QString::fromStdString(*view).replace("\r\n", "\n");
  // The log's columns are tab-separated and a fill time is wider than one
  // ordinary tab stop, so the stops follow the columns of the text shown.
  QTextOption option = m_text1->document()->defaultTextOption();
  option.setTabArray(ColumnTabPositions(text, m_text1->font()));
  m_text1->document()->setDefaultTextOption(option);
  m_text1->setPlainText(text);
}

QList<qreal> ColumnTabPositions(const QString& text, const QFont& font) {
  const QFontMetricsF metrics(font);
  QList<qreal> widths;
  for (const QString& line : text.split('\n')) {
    const QStringList fields = line.split('\t');
    // The last field of a line ends it and needs no column.
    for (qsizetype column = 0; column + 1 < fields.size(); ++column) {
      if (widths.size() <= column) widths.append(0.0);
      widths[column] = std::max(widths[column], metrics.horizontalAdvance(fields[column]));
    }
  }
  const qreal gap = 2 * metrics.horizontalAdvance(QLatin1Char('0'));
  QList<qreal> positions;
  qreal position = 0.0;
  for (const qreal width : widths) {
    position += width + gap;
    positions.append(position);
  }
  return positions;
}

bool frm_Trade_Log_Daily::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_arrangedArea || event->type() != QEvent::Resize) {
    return ChildWindow::eventFilter(watched, event);
  }
  const int width = Content()->width() - kBoxMarginPixels;
  const int height = Content()->height() - kBoxMarginPixels;
  // A client area too small for the box leaves it as it was.
  if (width >= 0 && height >= 0) {
    m_text1->setGeometry(kBoxMarginPixels, kBoxMarginPixels, width, height);
  }
  return ChildWindow::eventFilter(watched, event);
}

}  // namespace kesto
