// A chart window's menu bar: its menus stay in the order they were added and
// wrap onto further rows when the window is too narrow for their titles, so no
// menu hides behind an overflow arrow. Trailing note items (a spacer and a hint
// text) follow the last menu when they fit there and are left out otherwise.
#pragma once

#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>
#include <vector>

namespace kesto {

class WrappingMenuBar : public QWidget {
public:
  explicit WrappingMenuBar(QWidget* parent);

  // The first row, which holds the menus while they fit on one row.
  QMenuBar* FirstRow() const { return m_rows.front(); }
  int RowCount() const;

  QMenu* AddMenu();
  QAction* AddNote(const QString& text);
  // Lays the items out for the current width (also done on every resize and
  // every change of an item's text).
  void Wrap();

protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QMenuBar* row(std::size_t index);
  // Moves item number `item` (menus, then notes) onto `bar`, or off every row.
  void place(std::size_t item, QAction* action, QMenuBar* bar);

  QVBoxLayout* m_layout;
  std::vector<QMenuBar*> m_rows;
  std::vector<QAction*> m_menus;
  std::vector<QAction*> m_notes;
  std::vector<QMenuBar*> m_placed;  // the row each item sits on (menus, then notes)
  QStringList m_laidOut;            // the width and titles the rows were last laid out for
  bool m_wrapQueued = false;
};

}  // namespace kesto
