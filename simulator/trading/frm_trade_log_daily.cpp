#include "simulator/trading/frm_trade_log_daily.h"

#include <QEvent>
#include <optional>
#include <string>

#include "simulator/shared/app_services.h"
#include "simulator/shell/daily_trade_log.h"
#include "simulator/shell/language_table.h"
#include "simulator/shell/window_layout.h"
#include "simulator/trading/frm_support.h"

namespace kesto {

namespace {
constexpr int kTextCaptionLead = 1076;
constexpr int kBoxMarginPixels = 10;
}  // namespace

frm_Trade_Log_Daily::frm_Trade_Log_Daily(int clientWidthTwips, int tradeLogWidthTwips)
    : ChildWindow("frm_Trade_Log_Daily", "Daily Trade Log", 10000, kTiledTradeLogHeight),
      m_width(clientWidthTwips - tradeLogWidthTwips) {
  SetBackColor(Content(), BgrColor(255, 255, 255));
  m_text1 = new QPlainTextEdit(Content());
  m_text1->setObjectName("Text1");
  m_text1->setReadOnly(true);
  m_text1->setFrameShape(QFrame::NoFrame);
  m_text1->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Content()->installEventFilter(this);
}

void frm_Trade_Log_Daily::OnLoad() {
  ApplyText(576, [this](const QString& t) { setWindowTitle(t); });
  ChildWindow::OnLoad();
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  // The caption names the log file and closes the parenthesis its lead opens.
  const std::string path = DailyTradeLogPath(appServices().programFolder()).string();
  setWindowTitle(QString::fromStdString(Lexo_RTString(kTextCaptionLead) + path + ")"));
  ReloadView();
  if (m_width > 0) SubWindowPlace(this).SetWidth(m_width);
}

void frm_Trade_Log_Daily::ReloadView() {
  const std::optional<std::string> view = LoadDailyTradeLogView();
  if (!view) return;
  m_text1->setPlainText(QString::fromStdString(*view).replace("\r\n", "\n"));
}

bool frm_Trade_Log_Daily::eventFilter(QObject* watched, QEvent* event) {
  if (watched != Content() || event->type() != QEvent::Resize) {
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
