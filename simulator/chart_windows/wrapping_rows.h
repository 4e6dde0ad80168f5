// Rows of bars (menu bars, toolbars) that take a window's items in the order they
// were added, as many as fit the width on each row, so that a narrow window shows
// every item on a further row instead of behind an overflow arrow. Trailing notes
// follow the last item where they fit there and are left out otherwise.
#pragma once

#include <QAction>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>
#include <cstddef>
#include <vector>

namespace kesto {

class WrappingRows : public QWidget {
public:
  int RowCount() const;
  // The row that shows `item`; null when it is on none.
  QWidget* RowOf(const QAction* item) const;
  // Lays the items out for the current width (also done on every resize and
  // every change of an item's text).
  void Wrap();

protected:
  explicit WrappingRows(QWidget* parent);
  // A new empty row number `index` (from 0), made a child of this widget.
  virtual QWidget* MakeRow(std::size_t index) = 0;

  QWidget* row(std::size_t index);
  // An item the first row already shows, kept in order after the others.
  void AddItem(QAction* action);
  void AddNote(QAction* note);

  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // Moves item number `item` (items, then notes) onto `bar`, or off every row.
  void place(std::size_t item, QAction* action, QWidget* bar);

  QVBoxLayout* m_layout = nullptr;
  std::vector<QWidget*> m_rows;
  std::vector<QAction*> m_items;
  std::vector<QAction*> m_notes;
  std::vector<QWidget*> m_placed;  // the row each item sits on (items, then notes)
  QStringList m_laidOut;           // the width and titles the rows were last laid out for
  bool m_wrapQueued = false;
};

}  // namespace kesto
