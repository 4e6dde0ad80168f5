// The results window: position, profit and loss in money and in ticks,
// commission, return, account balance, trade value and margin, as the account
// valuation writes them.
#pragma once

#include <QLabel>
#include <QLineEdit>

#include "simulator/forms/child_window.h"
#include "simulator/trading/account_valuation.h"

namespace kesto {

class frm_quote;

class frm_stats final : public ChildWindow {
public:
  frm_stats();

  // Writes the figures of a valuation and the colours of the profit and margin boxes.
  void ShowAccountDisplays(const AccountDisplays& displays);
  // The starting balance rounded up to whole cents, as the window shows it before
  // the first valuation.
  void ShowStartingBalance();

protected:
  void OnLoad() override;

private:
  void ApplyLanguageTexts();
  // One font for all labels, as large as lets every caption fit its label.
  void FitLabels();
  // Puts the two words of the column caption over their two boxes.
  void PlaceColumnNames();

  QLabel* m_label14 = nullptr;
  QLabel* m_label7 = nullptr;
  QLabel* m_label4 = nullptr;
  QLabel* m_label6 = nullptr;
  QLabel* m_label5 = nullptr;
  QLabel* m_label3 = nullptr;
  QLabel* m_label2 = nullptr;
  QLabel* m_label1 = nullptr;
  QLineEdit* m_currentTicks = nullptr;
  QLineEdit* m_currentValue = nullptr;
  QLineEdit* m_long = nullptr;
  QLineEdit* m_commission = nullptr;
  QLineEdit* m_percentageReturn = nullptr;
  QLineEdit* m_accountBalance = nullptr;
  QLineEdit* m_totalValue = nullptr;
  QLineEdit* m_currentMargin = nullptr;
};

// The account valuation with its displays: the account figures recomputed into
// the program's trade book, the results written to `stats` and the quote, time and
// amount to `quote` (either may be missing).
void UpdateAccountDisplays(Program& program, frm_stats* stats, frm_quote* quote);

}  // namespace kesto
