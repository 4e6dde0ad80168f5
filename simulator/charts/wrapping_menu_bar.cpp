#include "simulator/charts/wrapping_menu_bar.h"

#include <QEvent>
#include <QResizeEvent>
#include <QTimer>

namespace kesto {

WrappingMenuBar::WrappingMenuBar(QWidget* parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this)) {
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_layout->setSpacing(0);
  row(0);
}

QMenuBar* WrappingMenuBar::row(std::size_t index) {
  while (m_rows.size() <= index) {
    auto* bar = new QMenuBar(this);
    bar->setNativeMenuBar(false);
    bar->setObjectName(m_rows.empty() ? QString("MenuBar")
                                      : QString("MenuBar%1").arg(m_rows.size() + 1));
    bar->installEventFilter(this);
    m_layout->addWidget(bar);
    m_rows.push_back(bar);
  }
  return m_rows[index];
}

int WrappingMenuBar::RowCount() const {
  int count = 0;
  for (const QMenuBar* bar : m_rows) count += bar->actions().isEmpty() ? 0 : 1;
  return count;
}

QMenu* WrappingMenuBar::AddMenu() {
  QMenu* menu = FirstRow()->addMenu("");
  m_menus.push_back(menu->menuAction());
  m_placed.insert(m_placed.begin() + static_cast<std::ptrdiff_t>(m_menus.size() - 1), FirstRow());
  m_laidOut.clear();
  return menu;
}

QAction* WrappingMenuBar::AddNote(const QString& text) {
  QAction* note = FirstRow()->addAction(text);
  m_notes.push_back(note);
  m_placed.push_back(FirstRow());
  m_laidOut.clear();
  return note;
}

void WrappingMenuBar::place(std::size_t item, QAction* action, QMenuBar* bar) {
  if (m_placed[item] == bar) return;
  if (m_placed[item] != nullptr) m_placed[item]->removeAction(action);
  if (bar != nullptr) bar->addAction(action);
  m_placed[item] = bar;
}

void WrappingMenuBar::Wrap() {
  // Nothing to do while neither the width nor any title changed (enabling and
  // checking items also reach the rows as changes).
  QStringList titles{QString::number(width())};
  for (const QAction* action : m_menus) titles << action->text();
  for (const QAction* action : m_notes) titles << action->text();
  if (titles == m_laidOut) return;
  m_laidOut = titles;

  // Every item leaves its row, then each row takes the menus that fit on it in
  // turn; a row always takes at least one menu.
  for (std::size_t item = 0; item < m_placed.size(); ++item) {
    QAction* action = item < m_menus.size() ? m_menus[item] : m_notes[item - m_menus.size()];
    place(item, action, nullptr);
  }
  const auto fits = [this](const QMenuBar* bar) { return bar->sizeHint().width() <= width(); };
  std::size_t current = 0;
  for (std::size_t item = 0; item < m_menus.size(); ++item) {
    QMenuBar* bar = row(current);
    const bool first = bar->actions().isEmpty();
    place(item, m_menus[item], bar);
    if (!first && !fits(bar)) place(item, m_menus[item], row(++current));
  }
  // The notes only follow the last menu; they take no row of their own.
  QMenuBar* last = row(current);
  for (std::size_t note = 0; note < m_notes.size(); ++note)
    place(m_menus.size() + note, m_notes[note], last);
  if (!fits(last)) {
    for (std::size_t note = 0; note < m_notes.size(); ++note)
      place(m_menus.size() + note, m_notes[note], nullptr);
  }
  for (QMenuBar* bar : m_rows) bar->setVisible(!bar->actions().isEmpty());
}

void WrappingMenuBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Wrap();
}

bool WrappingMenuBar::eventFilter(QObject* watched, QEvent* event) {
  // A new title may no longer fit: lay the rows out again once the change is
  // through (a row must not lose an item while it is being told of the change).
  if (event->type() == QEvent::ActionChanged && !m_wrapQueued) {
    m_wrapQueued = true;
    QTimer::singleShot(0, this, [this] {
      m_wrapQueued = false;
      Wrap();
    });
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace kesto
