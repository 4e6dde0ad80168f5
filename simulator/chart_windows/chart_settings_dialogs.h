// The three chart settings dialogs of the main window's Chart Settings menu:
// Scale and Grid, Price Style Parameters and Chart Colours. Each edits its own
// fields of the in-memory setup record (never rereading the setup file, so the
// record's other fields stay as the program holds them), writes the record on OK
// and has the chart windows that are loaded apply the settings. Before the first
// Play there are none, and OK only writes the file; a chart window loaded later
// takes the settings from the record at its load.
#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <string_view>
#include <vector>

#include "simulator/chart_windows/chart_window.h"
#include "simulator/forms/modal_form.h"
#include "simulator/forms/window_routines.h"
#include "simulator/seams/shell_hooks.h"

namespace kesto {

inline constexpr int kHelpTopicPriceStyles = 5310;
inline constexpr int kHelpTopicScaleAndGrid = 5320;
inline constexpr int kHelpTopicChartColors = 5330;

// What the three dialogs share: the chart windows they apply to, and OK, Cancel
// and Help along the bottom.
class ChartSettingsForm : public ModalForm {
public:
  // `charts`: charts 1 to 4, null where a window is not there.
  ChartSettingsForm(std::string formName, QWidget* owner, const ChartWindows& charts);

  virtual void CommandOK_Click() = 0;
  void CommandCancel_Click() { closeWith(platform::kAnswerCancel); }
  void CommandHelp_Click() { ShowHelpTopic(m_helpTopic); }

protected:
  void OnOK() override { CommandOK_Click(); }
  void OnCancel() override { CommandCancel_Click(); }

  // Builds the three buttons at `top` (twips) in a dialog `width` twips wide.
  void addButtons(const char* okName, const char* cancelName, int top, int width, int helpTopic);
  // Calls `apply` on each loaded chart window, chart 1 first.
  void applyToLoadedCharts(void (ChartWindow::*apply)());

  QPushButton* m_commandOK = nullptr;
  QPushButton* m_commandCancel = nullptr;
  QPushButton* m_commandHelp = nullptr;

private:
  ChartWindows m_charts;
  int m_helpTopic = 0;
};

class frm_SetChartScaleAndGrid final : public ChartSettingsForm {
public:
  frm_SetChartScaleAndGrid(QWidget* owner, const ChartWindows& charts);
  void CommandOK_Click() override;

private:
  void Load();

  QCheckBox* m_checkValueGrid = nullptr;
  QCheckBox* m_checkTimeGrid = nullptr;
  QCheckBox* m_checkScaleAlignLeft = nullptr;
  QCheckBox* m_checkCrossHair = nullptr;
  QRadioButton* m_optionLinear = nullptr;
  QRadioButton* m_optionSemiLog = nullptr;
};

class frm_SetPriceStyleParameters final : public ChartSettingsForm {
public:
  frm_SetPriceStyleParameters(QWidget* owner, const ChartWindows& charts);
  // Checks every box; the first refused one gets the focus and nothing is
  // stored. Otherwise stores, applies, writes the setup file and closes.
  void CommandOK_Click() override;
  // The check of one box, as the focus leaves it or OK is pressed; a refusal
  // keeps the focus in the box, without a message.
  bool ValidateBox(QLineEdit* box);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Escape does nothing here; the title bar's close still cancels.
  void keyPressEvent(QKeyEvent* event) override;

private:
  void Load();

  QRadioButton* m_optionOhlcNarrow = nullptr;
  QRadioButton* m_optionOhlcWide = nullptr;
  QLineEdit* m_boxOhlcWidth = nullptr;
  QLineEdit* m_boxTlbLines = nullptr;
  QLineEdit* m_boxKagiSize = nullptr;
  QRadioButton* m_optionKagiPercent = nullptr;
  QRadioButton* m_optionKagiPoints = nullptr;
  QLineEdit* m_boxRenkoSize = nullptr;
  QLineEdit* m_boxPfBoxSize = nullptr;
  QLineEdit* m_boxPfReversal = nullptr;
  QRadioButton* m_optionCandleNarrow = nullptr;
  QRadioButton* m_optionCandleWide = nullptr;
  QLineEdit* m_boxCandleWidth = nullptr;
  QRadioButton* m_optionCandleFlat = nullptr;
  QRadioButton* m_optionCandle3D = nullptr;
};

class frm_SetChartColors final : public ChartSettingsForm {
public:
  frm_SetChartColors(QWidget* owner, const ChartWindows& charts);
  // Stores the samples and choices, writes the setup file, then applies.
  void CommandOK_Click() override;
  // The colour button of the sample strip `sampleName` ("FrameUptick"): the
  // colour dialog starts at the sample's colour; a picked colour goes into the
  // sample, a cancelled pick leaves it. False for an unknown name.
  bool PickColor(std::string_view sampleName);

private:
  struct ColorRow {
    const char* sample;
    const char* button;
    SetupColor SetupRecord::*field;
    QFrame* strip = nullptr;
  };

  void Load();

  std::vector<ColorRow> m_rows;
  QRadioButton* m_optionSolid = nullptr;
  QRadioButton* m_optionGradient = nullptr;
  QRadioButton* m_optionSolidInfoPanel = nullptr;
  QRadioButton* m_optionGradientInfoPanel = nullptr;
  QCheckBox* m_checkVolUpDownColor = nullptr;
};

// The dialog `which`, modal over `owner`, applying to `charts`; returns when it
// has closed.
void ShowChartSettingsDialog(ChartSettingsDialog which, QWidget* owner, const ChartWindows& charts);

}  // namespace kesto
