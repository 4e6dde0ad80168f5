// The rewind and fast-forward dialog: the current time, and the day, hour and
// minute to move the session to. Its OK puts the order book back to that time
// and asks for the rewind; the opener then applies it.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "simulator/forms/modal_form.h"
#include "simulator/shared/program.h"
#include "simulator/trading/order_engine.h"

namespace kesto {

class frm_ContinuousTrading_RewFF final : public ModalForm {
public:
  frm_ContinuousTrading_RewFF(Program& program, OrderEngine& engine, QWidget* parent);

  // The day list's Click: the hours and minutes of the chosen day.
  void FillRewFFTimeCombos();

  QComboBox* DayList() const { return m_days; }
  QComboBox* HourList() const { return m_hours; }
  QComboBox* MinuteList() const { return m_minutes; }
  QString CurrentTimeText() const { return m_currentDate->text(); }

protected:
  void OnOK() override;

private:
  void ApplyLanguageTexts();

  Program& m_program;
  OrderEngine& m_engine;
  QLineEdit* m_currentTime = nullptr;
  QLineEdit* m_currentDate = nullptr;
  QLabel* m_daysLabel = nullptr;
  QComboBox* m_days = nullptr;
  QLabel* m_hoursLabel = nullptr;
  QComboBox* m_hours = nullptr;
  QLabel* m_minutesLabel = nullptr;
  QComboBox* m_minutes = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
  QPushButton* m_help = nullptr;
};

// Shows the dialog modally, without an owner window; true when it was left
// through OK (the rewind is then requested and waits to be applied).
bool AskRewFF(Program& program, OrderEngine& engine);

}  // namespace kesto
