// A chart window's toolbar: its buttons stay in the order they were added and
// wrap onto further rows when the window is too narrow for them, so no button
// (Print and Save Bitmap come last) hides behind an overflow arrow.
#pragma once

#include <QSize>
#include <QToolBar>

#include "simulator/chart_windows/wrapping_rows.h"

namespace kesto {

class WrappingToolBar : public WrappingRows {
public:
  WrappingToolBar(QWidget* parent, QSize iconSize);

  QToolBar* FirstRow() { return static_cast<QToolBar*>(row(0)); }
  // The button or widget that shows `action` on its row; null when none does.
  QWidget* widgetForAction(const QAction* action) const;

  QAction* AddButton(const QString& text);
  QAction* AddWidget(QWidget* widget);
  QAction* AddSeparator();

protected:
  QWidget* MakeRow(std::size_t index) override;

private:
  QSize m_iconSize;
};

}  // namespace kesto
