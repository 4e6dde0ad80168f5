// The end-of-day questions: at the session's last minute or after a Stop the
// user chooses whether to trade the day again, keep the chart configuration,
// close the open trades and save the day's trades in the daily trade log. The
// answers stay in the session until the next end of day; the two save choices
// are the next day's presets, kept in the setup file.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <functional>

#include "simulator/forms/modal_form.h"
#include "simulator/shared/program.h"

namespace kesto {

inline constexpr int kTextEodIntro = 456;
inline constexpr int kTextEodRewind = 454;
inline constexpr int kTextEodSaveChartConfig = 452;
inline constexpr int kTextEodCloseTrades = 448;
inline constexpr int kTextEodSaveTrades = 450;
inline constexpr int kHelpTopicEndOfDay = 5040;

class frm_EODQs final : public ModalForm {
public:
  // `resumeSession` takes the control panel out of its paused form.
  frm_EODQs(Program& program, std::function<void()> resumeSession, QWidget* parent);

  // There is no Cancel: the questions are left only through OK.
  void reject() override {}

protected:
  void OnOK() override;
  void OnCancel() override {}

private:
  void ApplyLanguageTexts();

  Program& m_program;
  std::function<void()> m_resumeSession;
  QLabel* m_text1 = nullptr;
  QCheckBox* m_rewind = nullptr;
  QCheckBox* m_saveChartConfig = nullptr;
  QCheckBox* m_closeTrades = nullptr;
  QCheckBox* m_saveTrades = nullptr;
  QLabel* m_logLocation = nullptr;
  QPushButton* m_ok = nullptr;
};

// Shows the questions modally over the main window and stores the answers.
void AskEndOfDayQuestions(Program& program, const std::function<void()>& resumeSession);

}  // namespace kesto
