// The three trading information windows of the Trading menu: short introductions
// to trading currencies, stocks and futures, each a fixed-size child window of
// the main window that loads once and is shown again when asked for again.
#pragma once

#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <string>

class QMdiArea;

namespace kesto {

enum class TradingInfo { Currencies, Stocks, Futures };

class TradingInfoWindow final : public QMdiSubWindow {
public:
  explicit TradingInfoWindow(TradingInfo which);
  QString Text1() const { return m_text1->toPlainText(); }

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  QPlainTextEdit* m_text1 = nullptr;
};

// Shows the window in `area`, loading it when `window` holds none yet.
void ShowTradingInfoWindow(QMdiArea& area, TradingInfo which, QPointer<QMdiSubWindow>& window);

}  // namespace kesto
