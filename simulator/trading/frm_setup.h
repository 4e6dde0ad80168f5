// The Trading Setup dialog: commissions, the beginning balance, the trading
// style, the session hours, the bar intervals of charts 1 to 3, the display
// options and the exchange rates. Save & Continue stores them in the setup file;
// either way its closing derives the session hours in force and resets the
// quantity of the quote window and the balance of the results window.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <map>

#include "simulator/forms/modal_form.h"
#include "simulator/shared/setup_record.h"

namespace kesto {

class frm_quote;
class frm_stats;

// Texts of the dialog's refusals: the end hour less than six hours after the
// start, a beginning balance out of range or typed with a comma, and a typed
// value that none of a list's entries has.
inline constexpr int kTextEndHourTooEarly = 944;
inline constexpr int kTextBalanceOutOfRange = 952;
inline constexpr int kTextBalanceWithComma = 1440;
inline constexpr int kTextChooseFromList = 1442;
// What a commission box and an exchange-rate box accept.
inline constexpr int kTextCommissionOutOfRange = 1482;
inline constexpr int kTextRateOutOfRange = 1484;
// A money or rate box typed with more decimals than the program holds ("%1"
// stands for how many it holds).
inline constexpr int kTextTooManyDecimals = 1492;

class frm_Setup final : public ModalForm {
public:
  // Loads the dialog from the setup file as it is stored. `quote` and `stats`
  // are the windows its closing refreshes; either may be missing.
  frm_Setup(QWidget* owner, frm_quote* quote, frm_stats* stats);

  // Save & Continue: stores the edits and writes the setup file, unless a box
  // or the six-hour rule refuses them (the dialog then stays open).
  void CommandOK_Click();
  // Continue Without Saving.
  void CommandCancel_Click();
  void CommandHelp_Click();
  void OptionIntraDay_Click();
  void OptionContinuous_Click();
  // The input check of a commission, balance or rate box: its range, and no more
  // decimals than the program holds. A refusal is told where the box has a
  // message for it, and keeps the focus in the box.
  bool ValidateBox(QLineEdit* box);

  void done(int result) override;

protected:
  void OnOK() override { CommandOK_Click(); }
  void OnCancel() override { CommandCancel_Click(); }
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void buildControls();
  void ApplyLanguageTexts();
  void Load();
  // Whether every list box holds a value of its list; the first that does not
  // is told and gets the focus.
  bool combosHoldListValues();
  void saveAndContinue();
  void Unload();
  // Whether a money box's text differs from the one it showed at load.
  bool edited(const QLineEdit* box) const;

  QPointer<frm_quote> m_quote;
  QPointer<frm_stats> m_stats;
  bool m_unloaded = false;

  QWidget* m_picture1 = nullptr;
  QLabel* m_label3 = nullptr;
  QGroupBox* m_commissionFrame = nullptr;
  QLabel* m_label17 = nullptr;
  QLabel* m_label26 = nullptr;
  QLabel* m_label27 = nullptr;
  QLineEdit* m_boxPerTrade = nullptr;
  QLineEdit* m_boxPerContract = nullptr;
  QLineEdit* m_boxAccountBalance = nullptr;
  // The money boxes' texts as loaded from the stored values.
  std::map<const QLineEdit*, QString> m_loadedMoneyTexts;
  QGroupBox* m_frame2 = nullptr;
  QCheckBox* m_checkYScalePrecision = nullptr;
  QCheckBox* m_checkStableLastPrice = nullptr;
  QCheckBox* m_checkLastSymbolOnly = nullptr;
  QCheckBox* m_checkDisableVolumePanel = nullptr;
  QCheckBox* m_checkHidePeriods = nullptr;
  QGroupBox* m_frameExchangeRates = nullptr;
  std::array<QLineEdit*, kCurrencyCount> m_rates{};
  QLabel* m_label23 = nullptr;
  std::array<QGroupBox*, 3> m_timeIntervalFrames{};
  std::array<QComboBox*, 3> m_chartCombos{};
  QGroupBox* m_frameTradingStyle = nullptr;
  QRadioButton* m_optionIntraDay = nullptr;
  QRadioButton* m_optionContinuous = nullptr;
  QWidget* m_frameTimeFrame = nullptr;
  QLabel* m_label1 = nullptr;
  QComboBox* m_comboStartHr = nullptr;
  QComboBox* m_comboStartMin = nullptr;
  QWidget* m_frameEndTime = nullptr;
  QLabel* m_label4 = nullptr;
  QComboBox* m_comboEndHr = nullptr;
  QComboBox* m_comboEndMin = nullptr;
  QLabel* m_label5 = nullptr;
  QLabel* m_label2 = nullptr;
  QLabel* m_labelPricingInformation = nullptr;
  QPushButton* m_commandOK = nullptr;
  QPushButton* m_commandCancel = nullptr;
  QPushButton* m_commandHelp = nullptr;
};

// Opens the Trading Setup dialog modal over `owner` and returns when it has
// closed, unloaded whichever way it was left.
void ShowTradingSetupDialog(QWidget* owner, frm_quote* quote, frm_stats* stats);

}  // namespace kesto
