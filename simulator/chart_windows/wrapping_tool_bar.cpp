/*
 * Builds the toolbars that the wrapping base fills; each new action starts on the first row and
 * may later be moved to another.
 */
#include "simulator/chart_windows/wrapping_tool_bar.h"

namespace kesto {

// The icon size must be set before row(0), because MakeRow reads it.
WrappingToolBar::WrappingToolBar(QWidget* parent, QSize iconSize)
    : WrappingRows(parent), m_iconSize(iconSize) {
  row(0);
}

QWidget* WrappingToolBar::MakeRow(std::size_t index) {
  auto* bar = new QToolBar(this);
  bar->setObjectName(index == 0 ? QString("Toolbar1") : QString("Toolbar1Row%1").arg(index + 1));
  bar->setIconSize(m_iconSize);
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  bar->setMovable(false);
  bar->setFloatable(false);
  return bar;
}

// Wrapping moves actions between rows, so the row is looked up on each call rather than assuming
// the first.
QWidget* WrappingToolBar::widgetForAction(const QAction* action) const {
  auto* bar = qobject_cast<QToolBar*>(RowOf(action));
  return bar != nullptr ? bar->widgetForAction(const_cast<QAction*>(action)) : nullptr;
}

QAction* WrappingToolBar::AddButton(const QString& text) {
  QAction* button = FirstRow()->addAction(text);
  AddItem(button);
  return button;
}

QAction* WrappingToolBar::AddWidget(QWidget* widget) {
  QAction* holder = FirstRow()->addWidget(widget);
  AddItem(holder);
  return holder;
}

QAction* WrappingToolBar::AddSeparator() {
  QAction* separator = FirstRow()->addSeparator();
  AddItem(separator);
  return separator;
}

}  // namespace kesto
