// Today's trading activity: the session's resting orders on the left and its
// fills on the right, each list in its own frame, shown as the order book
// rebuilds them.
#pragma once

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRect>

#include "simulator/forms/child_window.h"
#include "simulator/shared/executed_trade_table.h"

namespace kesto {

// Where the two frames and their text boxes lie, in twips: the frames in the
// window's client area, the boxes inside their frames.
struct TradeLogPlaces {
  QRect Frame1;
  QRect Frame2;
  QRect PendingTextBox;
  QRect ExecutedTextBox;
};

// The places for a window `outerWidth` wide with a client area `innerHeight` high
// (twips): two frames side by side, each half the window wide less 202, filling
// the height less 90.
TradeLogPlaces ArrangeTradeLog(int outerWidth, int innerHeight);

class frm_Trade_Log final : public ChildWindow {
public:
  frm_Trade_Log();

  // Shows the book's pending and executed list texts.
  void ShowLists(const TradeBook& book);
  QString PendingText() const { return m_pending->toPlainText(); }
  QString ExecutedText() const { return m_executed->toPlainText(); }
  // The places of the last arrangement, in twips.
  const TradeLogPlaces& Places() const { return m_places; }

protected:
  void OnLoad() override;
  // Arranges the boxes whenever the client area changes size.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ApplyLanguageTexts();
  void Arrange();

  QGroupBox* m_frame1 = nullptr;
  QGroupBox* m_frame2 = nullptr;
  QPlainTextEdit* m_pending = nullptr;
  QPlainTextEdit* m_executed = nullptr;
  // The client area once the window is built: a resize that comes while it is
  // built (the window's frame watches its client area from the start) passes by.
  QWidget* m_arrangedArea = nullptr;
  // The width the window was given in twips, as long as its pixels still match it.
  int m_widthTwips = 0;
  TradeLogPlaces m_places;
};

}  // namespace kesto
