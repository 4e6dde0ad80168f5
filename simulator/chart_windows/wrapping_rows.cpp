#include "simulator/chart_windows/wrapping_rows.h"

#include <QEvent>
#include <QResizeEvent>
#include <QTimer>

namespace kesto {

WrappingRows::WrappingRows(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this)) {
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_layout->setSpacing(0);
}

QWidget* WrappingRows::row(std::size_t index) {
  while (m_rows.size() <= index) {
    QWidget* bar = MakeRow(m_rows.size());
    bar->installEventFilter(this);
    m_layout->addWidget(bar);
    m_rows.push_back(bar);
  }
  return m_rows[index];
}

int WrappingRows::RowCount() const {
  int count = 0;
  for (const QWidget* bar : m_rows) count += bar->actions().isEmpty() ? 0 : 1;
  return count;
}

QWidget* WrappingRows::RowOf(const QAction* item) const {
  for (QWidget* bar : m_rows) {
    if (bar->actions().contains(const_cast<QAction*>(item))) return bar;
  }
  return nullptr;
}

void WrappingRows::AddItem(QAction* action) {
  m_items.push_back(action);
  m_placed.insert(m_placed.begin() + static_cast<std::ptrdiff_t>(m_items.size() - 1), row(0));
  m_laidOut.clear();
}

void WrappingRows::AddNote(QAction* note) {
  m_notes.push_back(note);
  m_placed.push_back(row(0));
  m_laidOut.clear();
}

void WrappingRows::place(std::size_t item, QAction* action, QWidget* bar) {
  if (m_placed[item] == bar) return;
  if (m_placed[item] != nullptr) m_placed[item]->removeAction(action);
  if (bar != nullptr) bar->addAction(action);
  m_placed[item] = bar;
}

void WrappingRows::Wrap() {
  // Nothing to do while neither the width nor any title changed (enabling and
  // checking items also reach the rows as changes).
  QStringList titles{QString::number(width())};
  for (const QAction* action : m_items) titles << action->text();
  for (const QAction* action : m_notes) titles << action->text();
  if (titles == m_laidOut) return;
  m_laidOut = titles;

  // Every item leaves its row, then each row takes the items that fit on it in
  // turn; a row always takes at least one item.
  for (std::size_t item = 0; item < m_placed.size(); ++item) {
    QAction* action = item < m_items.size() ? m_items[item] : m_notes[item - m_items.size()];
    place(item, action, nullptr);
  }
  const auto fits = [this](const QWidget* bar) { return bar->sizeHint().width() <= width(); };
  std::size_t current = 0;
  for (std::size_t item = 0; item < m_items.size(); ++item) {
    QWidget* bar = row(current);
    const bool first = bar->actions().isEmpty();
    place(item, m_items[item], bar);
    if (!first && !fits(bar)) place(item, m_items[item], row(++current));
  }
  // The notes only follow the last item; they take no row of their own.
  QWidget* last = row(current);
  for (std::size_t note = 0; note < m_notes.size(); ++note)
    place(m_items.size() + note, m_notes[note], last);
  if (!fits(last)) {
    for (std::size_t note = 0; note < m_notes.size(); ++note)
      place(m_items.size() + note, m_notes[note], nullptr);
  }
  for (QWidget* bar : m_rows) bar->setVisible(!bar->actions().isEmpty());
}

void WrappingRows::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Wrap();
}

bool WrappingRows::eventFilter(QObject* watched, QEvent* event) {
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
