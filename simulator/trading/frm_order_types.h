// The order ticket: one resting order, or a one-cancels-other pair of two, of
// the types Limit, Stop, Stop Limit and Market If Touched, composed with live
// conversion between prices and percentages of the bid. OK hands the ticket to
// the submission, which stores it or tells what is wrong while the ticket stays
// open.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <string>

#include "simulator/forms/modal_form.h"
#include "simulator/trading/market_requests.h"

namespace kesto {

// Texts of the ticket's labels and of the order-type captions that it changes.
inline constexpr int kTextPriceCaption = 702;
inline constexpr int kTextLimitCaption = 704;
inline constexpr int kHelpTopicOrderTicket = 5120;

// The window's heights in twips: a single order, and a one-cancels-other pair.
inline constexpr int kSingleTicketHeightTwips = 4900;
inline constexpr int kOcoTicketHeightTwips = 8130;

class frm_Order_Types final : public ModalForm {
public:
  // A freshly loaded ticket: a single Limit buy of the default quantity at the
  // bid, owned by `owner`.
  explicit frm_Order_Types(QWidget* owner);

  // The buttons and options, as the user clicks them.
  void OK_Click();
  void Cancel_Click();
  void CommandHelp_Click();
  void OptionSingle_Click();
  // Shows order 2 and sets order 1's type back to Limit.
  void OptionOCO_Click();
  // A type option of order `ticketOrder` (1 or 2): its price rows and label.
  void OrderType_Click(int ticketOrder, TicketOrderType type);

  // The quantity check of order `ticketOrder` as its box loses the focus; a
  // refusal is told and the focus stays in the box. Returns whether it passed.
  bool NoOfContracts_Validate(int ticketOrder);
  // The conversions as a price or percent box of an order loses the focus; each
  // runs only when the box left was typed into since it was last written, so a
  // box passed through changes nothing.
  void PriceBox_LostFocus(QLineEdit* box);
  void PercentBox_LostFocus(QLineEdit* box);

  // The ticket as typed.
  OrderTicketEntry Entry() const;
  // Order 1's quantity box, which Place fills with the instrument's first quantity.
  void SetOrder1Quantity(const std::string& quantity);

protected:
  void OnOK() override { OK_Click(); }
  void OnCancel() override { Cancel_Click(); }
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The controls of one order of the ticket.
  struct OrderControls {
    QGroupBox* sideFrame = nullptr;
    QRadioButton* buy = nullptr;
    QRadioButton* sell = nullptr;
    QLineEdit* quantity = nullptr;
    QWidget* typeFrame = nullptr;
    QRadioButton* limit = nullptr;
    QRadioButton* stop = nullptr;
    QRadioButton* stopLimit = nullptr;
    QRadioButton* mit = nullptr;
    QWidget* frameStop = nullptr;
    QWidget* frameLimit = nullptr;
    QLabel* stopLabel = nullptr;
    QLabel* limitLabel = nullptr;
    QLineEdit* stopValue = nullptr;
    QLineEdit* stopPercent = nullptr;
    QLineEdit* lmtValue = nullptr;
    QLineEdit* lmtPercent = nullptr;
  };

  void buildControls();
  void buildOrder(OrderControls& order, int ticketOrder, int sideTop, int typeTop);
  void ApplyLanguageTexts();
  void Load();
  void ArrangeTicketLayout();
  void selectType(OrderControls& order, TicketOrderType type);
  // The price box and percent box of the pair that holds `box`, or nothing.
  bool findPair(const QLineEdit* box, QLineEdit*& price, QLineEdit*& percent) const;

  std::array<OrderControls, 2> m_orders;
  QWidget* m_frame1 = nullptr;
  QRadioButton* m_optionSingle = nullptr;
  QRadioButton* m_optionOco = nullptr;
  QWidget* m_frameOch = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
  QPushButton* m_help = nullptr;
  bool m_checkingQuantity = false;
};

// Place: the ticket loaded, order 1's quantity set to `quantity`, shown modal
// over `owner`; returns when it has closed, unloaded whichever way it was left.
void ShowOrderTicketDialog(QWidget* owner, const std::string& quantity);

}  // namespace kesto
