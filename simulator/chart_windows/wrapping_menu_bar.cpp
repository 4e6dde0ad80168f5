/*
 * Builds the menu bars that the wrapping base fills: menus and notes enter the first row, and
 * wrapping moves them on.
 */
#include "simulator/chart_windows/wrapping_menu_bar.h"

namespace kesto {

// The first row is made here because MakeRow is still pure virtual in the base constructor.
WrappingMenuBar::WrappingMenuBar(QWidget* parent) : WrappingRows(parent) { row(0); }

QWidget* WrappingMenuBar::MakeRow(std::size_t index) {
  auto* bar = new QMenuBar(this);
  bar->setNativeMenuBar(false);
  bar->setObjectName(index == 0 ? QString("MenuBar") : QString("MenuBar%1").arg(index + 1));
  return bar;
}

QMenu* WrappingMenuBar::AddMenu() {
  QMenu* menu = FirstRow()->addMenu("");
  AddItem(menu->menuAction());
  return menu;
}

QAction* WrappingMenuBar::AddNote(const QString& text) {
  QAction* note = FirstRow()->addAction(text);
  WrappingRows::AddNote(note);
  return note;
}

}  // namespace kesto
