// The Delete Order dialog: takes one number and removes whatever carries it, the
// resting order with its one-cancels-other partner and the executed trade with
// its marker on chart 1, and values the account again without them. It is
// modeless: the replay goes on while it is open, and its OK runs between two
// ticks on the running session's own order engine.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "simulator/trading/order_engine.h"

namespace kesto {

// Text of a number above the highest one in use, followed by that number.
inline constexpr int kTextNoSuchOrderNumber = 1446;

class frm_Order_Delete final : public QDialog {
public:
  // `engine` finds the order engine of the session at the moment OK is pressed
  // (nothing while there is none); `updateAccountDisplays` values the account
  // and shows it. A window of its own, owned by `owner` (the main window) so
  // that it goes with the program.
  frm_Order_Delete(std::function<OrderEngine*()> engine,
                   std::function<void()> updateAccountDisplays, QWidget* owner = nullptr);

  // Removes the order and the trade of the typed number and closes; a number of
  // 0 or below, or no number, closes without a change; a number above the
  // highest in use is refused with a message and the dialog stays open.
  void CommandOK_Click();
  void CommandCancel_Click();

private:
  void ApplyLanguageTexts();

  std::function<OrderEngine*()> m_engine;
  std::function<void()> m_updateAccountDisplays;
  QLabel* m_label1 = nullptr;
  QLineEdit* m_orderNumber = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
};

// The quote window's Delete: shows the dialog modeless with an empty box, or,
// while it is open, brings it to the front. Returns the dialog.
frm_Order_Delete* ShowOrderDeleteDialog(std::function<OrderEngine*()> engine,
                                        std::function<void()> updateAccountDisplays,
                                        QWidget* owner = nullptr);

}  // namespace kesto
