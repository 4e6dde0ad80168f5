// A chart window's menu bar: its menus stay in the order they were added and
// wrap onto further rows when the window is too narrow for their titles, so no
// menu hides behind an overflow arrow. Trailing note items (a spacer and a hint
// text) follow the last menu when they fit there and are left out otherwise.
#pragma once

#include <QMenu>
#include <QMenuBar>

#include "simulator/chart_windows/wrapping_rows.h"

namespace kesto {

class WrappingMenuBar : public WrappingRows {
public:
  explicit WrappingMenuBar(QWidget* parent);

  // The first row, which holds the menus while they fit on one row.
  QMenuBar* FirstRow() { return static_cast<QMenuBar*>(row(0)); }

  QMenu* AddMenu();
  QAction* AddNote(const QString& text);

protected:
  QWidget* MakeRow(std::size_t index) override;
};

}  // namespace kesto
