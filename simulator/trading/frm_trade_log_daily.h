// The daily trade log window: the whole log file LogFile.txt in one box, with
// the file's path in the caption.
#pragma once

#include <QPlainTextEdit>

#include "simulator/forms/child_window.h"

namespace kesto {

class frm_Trade_Log_Daily final : public ChildWindow {
public:
  // Loaded as wide as the main window's client area less today's trading
  // activity window, so that the two fill it side by side.
  frm_Trade_Log_Daily(int clientWidthTwips, int tradeLogWidthTwips);

  // Shows the log file again (nothing changes when it cannot be read).
  void ReloadView();
  QString Text1() const { return m_text1->toPlainText(); }

protected:
  void OnLoad() override;
  // Arranges the boxes whenever the client area changes size.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  int m_width;
  QPlainTextEdit* m_text1 = nullptr;
  // The client area once the window is built: a resize that comes while it is
  // built (the window's frame watches its client area from the start) passes by.
  QWidget* m_arrangedArea = nullptr;
};

// Tab positions, in pixels from the start of a line, that line up the
// tab-separated columns of `text` written in `font`: each column is as wide as
// its widest field (a line's last field excepted) and a gap of two digits.
QList<qreal> ColumnTabPositions(const QString& text, const QFont& font);

}  // namespace kesto
