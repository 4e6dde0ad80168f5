/*
 * Lets the user remove an order or executed trade by its number, in a modeless dialog of which one
 * is open at a time. ShowOrderDeleteDialog reuses the visible dialog or creates a new one, handing
 * it two callbacks. On OK the typed number is checked against the order counter, the engine is
 * fetched through the first callback, both kinds of entry are removed, and the second callback
 * then refreshes the account. The dialog deletes itself when closed, so the shared pointer to it
 * is a QPointer.
 */
#include "simulator/trading/frm_order_delete.h"

#include <QPointer>
#include <optional>
#include <string>
#include <utility>

#include "simulator/files/error_guard.h"
#include "simulator/files/language_table.h"
#include "simulator/forms/frm_support.h"
#include "simulator/forms/modal_form.h"
#include "simulator/forms/window_routines.h"
#include "simulator/shared/app_services.h"
#include "simulator/shared/program.h"
#include "simulator/shared/typed_number.h"

namespace kesto {

namespace {

// A twip is 1/1440 inch, so 4560 by 1380 comes to 304 by 92 pixels at 96 dots per inch. The
// positions given to PlaceTwips must fit inside: Cancel ends at 3120 + 1200 = 4320.
constexpr int kOrderDeleteWidthTwips = 4560;
constexpr int kOrderDeleteHeightTwips = 1380;
constexpr std::int32_t kDialogColor = BgrColor(192, 192, 255);
constexpr std::int32_t kBoxColor = BgrColor(255, 255, 255);
constexpr std::int32_t kBoxTextColor = BgrColor(128, 128, 128);
// Counts characters, not digits: a minus sign or a decimal point uses up one of the three.
constexpr int kMaxNumberLength = 3;

// The one dialog open at a time.
QPointer<frm_Order_Delete>& openDialog() {
  // A QPointer becomes null by itself when its dialog is destroyed, so it never dangles after a
  // close.
  static QPointer<frm_Order_Delete> dialog;
  return dialog;
}

}  // namespace

frm_Order_Delete::frm_Order_Delete(std::function<OrderEngine*()> engine,
                                   std::function<void()> updateAccountDisplays, QWidget* owner)
    : QDialog(owner),
      m_engine(std::move(engine)),
      m_updateAccountDisplays(std::move(updateAccountDisplays)) {
  setObjectName("frm_Order_Delete");
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setWindowTitle("Delete Order");
  setWindowFlag(Qt::WindowMinimizeButtonHint, false);
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  SetBackColor(this, kDialogColor);
  setFont(TradingFont());

  m_label1 = new QLabel("Enter Order Number (executed or pending) To Delete", this);
  m_label1->setObjectName("Label1");
  m_label1->setWordWrap(true);
  m_orderNumber = new QLineEdit(this);
  m_orderNumber->setObjectName("OrderNumberTextBox");
  m_orderNumber->setMaxLength(kMaxNumberLength);
  SetBackColor(m_orderNumber, kBoxColor);
  QPalette palette = m_orderNumber->palette();
  palette.setColor(QPalette::Text, ColorFromBgr(kBoxTextColor));
  m_orderNumber->setPalette(palette);
  m_ok = new QPushButton("OK", this);
  m_ok->setObjectName("CommandOK");
  m_ok->setDefault(true);
  m_cancel = new QPushButton("Cancel", this);
  m_cancel->setObjectName("CommandCancel");
  PlaceTwips(m_label1, 120, 90, 4320, 480);
  PlaceTwips(m_orderNumber, 120, 720, 900, 315);
  PlaceTwips(m_ok, 1800, 690, 1200, 375);
  PlaceTwips(m_cancel, 3120, 690, 1200, 375);
  connect(m_ok, &QPushButton::clicked, this, [this] { CommandOK_Click(); });
  connect(m_cancel, &QPushButton::clicked, this, [this] { CommandCancel_Click(); });

  // Runs once the widgets exist, because ApplyLanguageTexts writes to them through the member
  // pointers.
  WithErrorLocation("26", [&] {
    ApplyLanguageTexts();
    CentreOnScreen(*this, kOrderDeleteWidthTwips, kOrderDeleteHeightTwips);
    KeepOnTop(this);
  });
}

void frm_Order_Delete::ApplyLanguageTexts() {
  ApplyText(680, [this](const QString& t) { setWindowTitle(t); });
  ApplyText(366, [this](const QString& t) { m_cancel->setText(t); });
  ApplyText(364, [this](const QString& t) { m_ok->setText(t); });
  ApplyText(682, [this](const QString& t) { m_label1->setText(t); });
}

void frm_Order_Delete::CommandOK_Click() {
  // The returns below leave only the lambda, which is enough because nothing follows it in the
  // method.
  WithErrorLocation("2554", [&] {
    const double typed = LeadingNumber(m_orderNumber->text().toStdString());
    if (RoundHalfEvenValue(typed) <= 0) {
      close();
      return;
    }
    // Numbers are given out one by one from 1: above the counter nothing carries
    // one, and the tables end not far above it.
    const std::int32_t highest = program().Trades.OrderCounter;
    const std::optional<std::int32_t> number = WholeNumber(typed);
    // A number that WholeNumber cannot give is refused like one that is too high. With a counter
    // of 12, typing 13 shows the message ending in 12, while 12 itself goes on to removal.
    if (!number || *number > highest) {
      appServices().messageBox(Lexo_RTString(kTextNoSuchOrderNumber) + std::to_string(highest),
                               platform::kMbOkOnly, "");
      // The message box took the focus: the number is typed again here.
      activateWindow();
      m_orderNumber->setFocus(Qt::OtherFocusReason);
      return;
    }
    // The callback may be empty or may find no engine; the dialog then closes with nothing
    // removed.
    if (OrderEngine* engine = m_engine ? m_engine() : nullptr) {
      // The same number goes to both calls because it may belong to a resting order or to an
      // executed trade. The account is refreshed only afterwards, so that its figures leave out
      // the removed trade.
      engine->CancelOrderWithPartner(*number);
      engine->DeleteExecutedTrade(*number);
      if (m_updateAccountDisplays) m_updateAccountDisplays();
    }
    close();
  });
}

void frm_Order_Delete::CommandCancel_Click() { close(); }

frm_Order_Delete* ShowOrderDeleteDialog(std::function<OrderEngine*()> engine,
                                        std::function<void()> updateAccountDisplays,
                                        QWidget* owner) {
  QPointer<frm_Order_Delete>& dialog = openDialog();
  // A closed dialog may still wait for its deletion: each opening starts afresh.
  if (!dialog || !dialog->isVisible()) {
    // Only a new dialog takes the callbacks and the owner; one that is still visible keeps those
    // it was created with, and the arguments of this call are dropped.
    dialog = new frm_Order_Delete(std::move(engine), std::move(updateAccountDisplays), owner);
  }
  dialog->show();
  // Needed for a dialog that is already open, which show() alone would leave behind other windows.
  dialog->raise();
  dialog->activateWindow();
  // The caller must not delete the dialog or keep the plain pointer past its closing.
  return dialog;
}

}  // namespace kesto
