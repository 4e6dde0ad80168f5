// The parameter dialog of an indicator: a small window over the chart with one
// row per parameter (a list or an edit box under its label), the line colour,
// a help text for the row in focus, and Help, Apply and Cancel. The indicator
// fills the rows and stores what Apply hands it; this window only shows them
// and passes the buttons on. Tab, the arrows and Enter work as in any dialog.
#pragma once

#include <QDialog>
#include <QPointer>
#include <array>
#include <cstdint>

#include "chartcontrol/indicators/indicator_series.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plotvane {

class IndicatorParamDialog final : public QDialog {
public:
  // The number of rows the dialog has.
  static constexpr int kRows = 8;
  // The width of the dialog, wider by as much as a label needs beyond its column;
  // its height is 183 plus 23 per parameter.
  static constexpr int kWidth = 270;

  IndicatorParamDialog(IndicatorSeries& indicator, ChartView& control, QWidget* parent);

  void FillAndShow(bool firstParamWasEmpty);
  void DisableCancel();
  void ClearClosedByButton() { m_closedByButton = false; }
  // The indicator is going: nothing more is passed to it.
  void Detach() { m_attached = false; }

  // The buttons, as a click on them does.
  void OnApply();
  void OnCancelButton();
  void OnHelp();
  void OnColorButton();

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Escape does not end the dialog: Apply or Cancel does.
  void reject() override {}

private:
  void ShowRowHelp(int row);
  // Places the label column as wide as the widest of the first `shown` labels
  // (at least its usual width) and the boxes beside it; answers how much wider
  // the column has become.
  int PlaceRows(int shown);

  IndicatorSeries& m_indicator;
  ChartView& m_control;
  bool m_attached = true;
  std::int32_t m_chosenColor = 255;
  int m_swatchLeft = 0;
  int m_swatchTop = 0;
  bool m_focusSet = false;
  bool m_closedByButton = false;

  std::array<QComboBox*, kRows> m_combos{};
  std::array<QLineEdit*, kRows> m_edits{};
  std::array<QLabel*, kRows> m_labels{};
  QGroupBox* m_group = nullptr;
  QLabel* m_helpText = nullptr;
  QPushButton* m_help = nullptr;
  QPushButton* m_apply = nullptr;
  QPushButton* m_cancel = nullptr;
  QPushButton* m_colorButton = nullptr;
};

}  // namespace plotvane
