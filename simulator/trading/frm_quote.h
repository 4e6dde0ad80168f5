// The quote window: the replayed quote and time, the quantity of market orders
// with its amount and estimated commission, and the trading buttons BUY, SELL,
// CLOSE, Place and Delete.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>

#include "simulator/forms/child_window.h"
#include "simulator/trading/account_valuation.h"

namespace kesto {

class frm_quote final : public ChildWindow {
public:
  frm_quote();

  // The buttons and the quantity box's check.
  void CommandBUY_Click();
  void CommandSell_Click();
  void CommandClose_Click();
  void CommandLmt_Click();
  void CommandDel_Click();
  // The quantity check as the box loses the focus: a quantity of 1 to the
  // instrument's largest is written back as a whole number with its amount and
  // commission; another is refused with a message and the focus stays. Returns
  // whether it passed.
  bool NoOfContracts_Validate();

  // Writes the quote, the time and the amount of a valuation.
  void ShowAccountDisplays(const AccountDisplays& displays);
  // The instrument's default quantity and its commission, as the Trading Setup
  // dialog leaves them.
  void ResetQuantity();
  // The window as a freshly opened data file shows it: the quote boxes carry
  // their labels' words, the amount 0, the time 0:00, and the instrument's
  // default quantity with its commission.
  void ShowFreshSession();
  // BUY, SELL and CLOSE coloured by the position (negative while long): CLOSE and
  // the button that reduces the position in the gain colour.
  void ColorQuoteButtons(std::int32_t netPosition);
  // Enables or disables the five trading buttons.
  void EnableQuoteButtons(bool enabled);

  QString NoOfContractsText() const { return m_noOfContracts->text(); }

protected:
  void OnLoad() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ApplyLanguageTexts();
  void ApplyQuoteWords();

  // Null until the constructor makes them: the window's frame hands the events of
  // its client area to eventFilter while they are being made.
  QLabel* m_label16 = nullptr;
  QLabel* m_label1 = nullptr;
  QLabel* m_label4 = nullptr;
  QLabel* m_label7 = nullptr;
  QLabel* m_label5 = nullptr;
  QLabel* m_label6 = nullptr;
  QLabel* m_label2 = nullptr;
  QLabel* m_label3 = nullptr;
  QLineEdit* m_noOfContracts = nullptr;
  QLineEdit* m_boxCommission = nullptr;
  QLineEdit* m_value = nullptr;
  QLineEdit* m_last = nullptr;
  QLineEdit* m_bid = nullptr;
  QLineEdit* m_ask = nullptr;
  QLineEdit* m_timeBox = nullptr;
  QPushButton* m_sell = nullptr;
  QPushButton* m_buy = nullptr;
  QPushButton* m_close = nullptr;
  QPushButton* m_lmt = nullptr;
  QPushButton* m_del = nullptr;
  bool m_checkingQuantity = false;
};

}  // namespace kesto
