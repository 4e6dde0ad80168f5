/*
 * Shows and applies an indicator's parameters in a modeless dialog with a fixed set of rows, each
 * having a label, a list and an edit box. FillAndShow takes the rows from the indicator, shows the
 * box each one asks for and sizes the window to fit; Apply sends the texts and the chosen colour
 * back. The indicator reaches the dialog through a wrapper that holds it weakly, as the owner
 * window may destroy it first. The handlers for focus, show, hide and close test m_attached before
 * they work with the indicator, and a close request is refused until Apply or Cancel has been
 * pressed.
 */
#include "chartcontrol/indicators/indicator_param_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>
#include <string>
#include <vector>

#include "chartcontrol/model/chart_view.h"
#include "platform/automation/dispatch.h"
#include "platform/services/help_viewer.h"

namespace plotvane {

namespace {

// Row r starts at 21 + 23r, so the third row is at 67. The dialog's height grows by the same step:
// three rows give 23 * 3 + 183 = 252.
constexpr int kRowTop = 21;
constexpr int kRowStep = 23;
// The rows' label column and the boxes beside it; a label wider than the column
// widens the column, the boxes and the dialog with it.
constexpr int kLabelLeft = 20;
constexpr int kLabelWidth = 96;
constexpr int kBoxGap = 6;
constexpr int kBoxWidth = 117;
constexpr int kBaseHeight = 183;
constexpr int kButtonWidth = 70;
constexpr int kButtonHeight = 23;
// The help text's box: three lines of the dialog's font and a little more.
constexpr int kHelpTextHeight = 52;

// Red is in the lowest byte and blue in the third, the reverse of the usual RRGGBB order: 0xFF8000
// gives red 0, green 128 and blue 255.
QColor FromColorRef(std::int32_t color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// The list's drop-down is as wide as its widest item.
void WidenList(QComboBox& combo) {
  const QFontMetrics metrics(combo.font());
  int widest = 0;
  for (int i = 0; i < combo.count(); ++i) {
    widest = std::max(widest, metrics.horizontalAdvance(combo.itemText(i)));
  }
  combo.view()->setMinimumWidth(widest + 24);
}

// The dialog as the indicator holds it: the window may also go with the
// control's window, so it is held weakly.
class QtIndicatorDialog final : public IndicatorDialog {
public:
  QtIndicatorDialog(IndicatorSeries& indicator, ChartView& control)
      : m_dialog(new IndicatorParamDialog(indicator, control, control.Dialogs().owner)) {}
  ~QtIndicatorDialog() override {
    // The pointer is null once Qt has destroyed the dialog with its parent. Otherwise Detach comes
    // before the delete, so that events raised while the window goes down do not reach an
    // indicator that is itself being destroyed.
    if (m_dialog) {
      m_dialog->Detach();
      delete m_dialog.data();
    }
  }
  void FillAndShow(bool firstParamWasEmpty) override {
    if (m_dialog) m_dialog->FillAndShow(firstParamWasEmpty);
  }
  void HideDialog() override {
    if (m_dialog) m_dialog->hide();
  }
  void DisableCancel() override {
    if (m_dialog) m_dialog->DisableCancel();
  }
  void ClearClosedByButton() override {
    if (m_dialog) m_dialog->ClearClosedByButton();
  }

private:
  QPointer<IndicatorParamDialog> m_dialog;
};

}  // namespace

std::unique_ptr<IndicatorDialog> CreateIndicatorDialog(IndicatorSeries& indicator,
                                                       ChartView& control) {
  return std::make_unique<QtIndicatorDialog>(indicator, control);
}

// Builds the full set of rows once; later fills just show, hide and move them. The window flags
// ask for a title bar alone, without a close button.
IndicatorParamDialog::IndicatorParamDialog(IndicatorSeries& indicator, ChartView& control,
                                           QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_indicator(indicator),
      m_control(control) {
  setObjectName("indicatorParamDialog");
  setModal(false);
  m_group = new QGroupBox(this);
  for (int row = 0; row < kRows; ++row) {
    m_labels[row] = new QLabel("###", this);
    m_labels[row]->setObjectName(QString("row%1Label").arg(row));
    m_combos[row] = new QComboBox(this);
    m_combos[row]->setObjectName(QString("row%1List").arg(row));
    m_edits[row] = new QLineEdit(this);
    m_edits[row]->setObjectName(QString("row%1Edit").arg(row));
    for (QWidget* box : {static_cast<QWidget*>(m_combos[row]), static_cast<QWidget*>(m_edits[row]),
                         static_cast<QWidget*>(m_labels[row])}) {
      // Hidden explicitly, since Qt would otherwise show these children along with the dialog.
      box->hide();
    }
    // The filter lets the dialog see when a box gets the focus, which is when the row's help text
    // is shown.
    m_combos[row]->installEventFilter(this);
    m_edits[row]->installEventFilter(this);
  }
  m_helpText = new QLabel("###", this);
  m_helpText->setObjectName("helpText");
  m_helpText->setWordWrap(true);
  m_helpText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_help = new QPushButton("&Help", this);
  m_help->setObjectName("helpButton");
  m_apply = new QPushButton("&Apply", this);
  m_apply->setObjectName("applyButton");
  m_cancel = new QPushButton("&Cancel", this);
  m_cancel->setObjectName("cancelButton");
  m_colorButton = new QPushButton("...", this);
  m_colorButton->setObjectName("colorButton");
  connect(m_apply, &QPushButton::clicked, this, [this] { OnApply(); });
  connect(m_cancel, &QPushButton::clicked, this, [this] { OnCancelButton(); });
  connect(m_help, &QPushButton::clicked, this, [this] { OnHelp(); });
  connect(m_colorButton, &QPushButton::clicked, this, [this] { OnColorButton(); });
}

// Fills the rows, then measures their labels, then sizes the window. The order matters: the width
// depends on the label texts, and the controls anchored to the right and bottom edges depend on
// the final size.
void IndicatorParamDialog::FillAndShow(bool firstParamWasEmpty) {
  const std::vector<ParamDialogRow> rows = m_indicator.DialogRows(firstParamWasEmpty);
  const int count = static_cast<int>(rows.size());

  // Centred over the control's window, kept on the screen's top and left.
  QRect area(0, 0, 0, 0);
  if (const QWidget* window = m_control.Dialogs().owner) {
    area = QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
  }
  // The offset is a fixed 170 and not half of the real height: an owner at 100 that is 600 high
  // puts the dialog at 230. Without an owner the area is empty and the dialog goes to the screen's
  // top left corner.
  const int top = std::max(area.top() + area.height() / 2 - 170, 0);
  const int height = kRowStep * count + kBaseHeight;

  for (int row = 0; row < kRows; ++row) {
    m_combos[row]->hide();
    m_edits[row]->hide();
    m_labels[row]->hide();
    // Each row is hidden before this test, so rows left over from an earlier, longer fill
    // disappear.
    if (row >= count) continue;
    const ParamDialogRow& fill = rows[static_cast<std::size_t>(row)];
    if (fill.box == ParamDialogRow::Box::kList) {
      QComboBox& combo = *m_combos[row];
      combo.clear();
      for (const std::string& item : fill.items) combo.addItem(QString::fromStdString(item));
      // findText gives -1 for a text that is not in the list; the first item is chosen then.
      combo.setCurrentIndex(std::max(combo.findText(QString::fromStdString(fill.text)), 0));
      WidenList(combo);
      combo.show();
    } else if (fill.box == ParamDialogRow::Box::kEdit) {
      m_edits[row]->setText(QString::fromStdString(fill.text));
      m_edits[row]->show();
    }
    m_labels[row]->setText(QString::fromStdString(fill.label));
    m_labels[row]->show();
  }

  // The row after the last parameter serves as the caption of the colour controls. When the
  // parameters take up all the rows, there is no caption.
  if (count < kRows) m_labels[count]->setText("Color");
  // The count includes the colour caption, so that it is measured too.
  const int widen = PlaceRows(std::min(count + 1, kRows));
  const int w = kWidth + widen;
  const int left = std::max(area.left() + area.width() / 2 - w / 2, 0);
  // Kept as left, top, right and bottom, not as a width and height.
  m_indicator.m_dialogRect = {left, top, left + w, top + height};
  setFixedSize(w, height);
  move(left, top);
  m_cancel->setEnabled(true);
  m_helpText->setText(QString());

  const int h = height;
  m_group->setGeometry(5, -1, w - 16, h - 2 * kButtonHeight);
  const int buttonsTop = h - kButtonHeight - kButtonHeight / 2 - 4;
  m_apply->setGeometry(w - 158, buttonsTop, kButtonWidth, kButtonHeight);
  m_cancel->setGeometry(w - 83, buttonsTop, kButtonWidth, kButtonHeight);
  m_help->setGeometry(6, buttonsTop, kButtonWidth, kButtonHeight);
  m_helpText->setGeometry(15, h - 128, w - 36, kHelpTextHeight);

  // The dialog works on a copy of the colour, so the indicator keeps its own until Apply.
  m_chosenColor = m_indicator.m_color;
  // Measured from the bottom, yet level with the caption for each row count, as the height grows
  // by one row step per row. For three rows h is 252: the caption's row starts at 90, this button
  // at 96 and the swatch at 102.
  m_colorButton->setGeometry(w - 50, h - 156, 20, 20);
  m_swatchTop = h - 150;
  m_swatchLeft = w - 148;
  if (count < kRows) m_labels[count]->show();

  // Cleared before show(), which runs showEvent and so tells the host that the dialog is up.
  m_indicator.m_dialogRequested = 0;
  m_indicator.m_fixRequested = 0;
  setWindowTitle(QString::fromStdString(m_indicator.m_name));
  show();
  m_apply->setDefault(true);
  m_cancel->setDefault(false);
  m_help->setDefault(false);
  update();
}

// Gives the number of pixels the dialog must widen by, never negative, as the width starts from
// kLabelWidth. A label text of 120 pixels makes the column 122 wide and the result 26.
int IndicatorParamDialog::PlaceRows(int shown) {
  int widest = kLabelWidth;
  for (int row = 0; row < shown; ++row) {
    const QLabel& label = *m_labels[row];
    widest = std::max(widest, label.fontMetrics().horizontalAdvance(label.text()) + 2);
  }
  // Hidden rows are placed as well, so the boxes line up whichever are shown.
  for (int row = 0; row < kRows; ++row) {
    const int y = kRowTop + kRowStep * row;
    m_labels[row]->setGeometry(kLabelLeft, y + 3, widest, 16);
    m_combos[row]->setGeometry(kLabelLeft + widest + kBoxGap, y, kBoxWidth, 21);
    m_edits[row]->setGeometry(kLabelLeft + widest + kBoxGap, y, kBoxWidth, 21);
  }
  return widest - kLabelWidth;
}

void IndicatorParamDialog::DisableCancel() { m_cancel->setEnabled(false); }

void IndicatorParamDialog::OnApply() {
  // Set before the values are applied, because closeEvent refuses any close while this is false.
  m_closedByButton = true;
  m_indicator.m_checkCircular = 0;
  m_control.FireHideDialog();
  std::vector<std::string> texts;
  for (int row = 0; row < m_indicator.ParamCount() && row < kRows; ++row) {
    // Tells which box the row uses by whether it was hidden within the dialog; plain isVisible()
    // would also be false for a list whose dialog is not on screen. Each parameter adds one text,
    // so the order matches the rows.
    if (m_combos[row]->isVisibleTo(this)) {
      texts.push_back(m_combos[row]->currentText().toStdString());
    } else {
      texts.push_back(m_edits[row]->text().toStdString());
    }
  }
  // A control error met here has no host call to go to: it is shown, and the
  // dialog stays open with the user's values.
  const std::uint8_t calculating = m_control.State().m_calculating;
  try {
    m_indicator.ApplyDialogValues(texts, m_chosenColor);
  } catch (const platform::automation::AutomationError& error) {
    // Puts back the state saved before the attempt, since the exception may have left the
    // calculation halfway.
    m_control.NoteCalculating(calculating);
    m_control.Dialogs().ShowErrorBox(error.what());
  }
}

void IndicatorParamDialog::OnCancelButton() {
  // The host hears of the cancel first, while the indicator and the dialog are still as the user
  // left them.
  m_control.FireDialogCancel();
  m_closedByButton = true;
  m_control.NoteParamDialogOpen(false);
  m_indicator.RemoveIfEmpty();
  m_indicator.m_checkCircular = 0;
  m_control.SetObjectTimer("", 4, 500);
  // Hiding raises no close event, so the steps in closeEvent do not run on this path.
  hide();
}

// The program's help file, named as every other Help button names it (the case
// of its letters does not matter), at the indicator's topic.
void IndicatorParamDialog::OnHelp() {
  platform::openHelpTopic(m_control.Dialogs().services, "ta.chm", m_indicator.m_indicatorType);
}

void IndicatorParamDialog::OnColorButton() {
  const ChartDialogs dialogs = m_control.Dialogs();
  // An empty result means that no colour was chosen and changes nothing. A chosen one only
  // repaints the swatch; the indicator gets it through Apply.
  if (const std::optional<std::int32_t> chosen = dialogs.services.colorDialog(m_chosenColor)) {
    m_chosenColor = *chosen;
    update();
  }
}

void IndicatorParamDialog::ShowRowHelp(int row) {
  // The row number is also the parameter's index, so this must be called for parameter rows only.
  const int kind = m_indicator.m_paramKinds[static_cast<std::size_t>(row)];
  m_helpText->setText(QString::fromStdString(std::string(ParamTypeHelp(kind))));
  // Every line of the help shows: the box grows down into the free space above
  // the buttons when the text needs more than its three lines.
  const int width = m_helpText->width();
  m_helpText->resize(width, std::max(kHelpTextHeight, m_helpText->heightForWidth(width)));
}

bool IndicatorParamDialog::eventFilter(QObject* watched, QEvent* event) {
  // The focus can still move while the dialog is being taken down; without m_attached the help
  // lookup would reach for the indicator then.
  if (event->type() == QEvent::FocusIn && m_attached) {
    for (int row = 0; row < kRows; ++row) {
      if (watched == m_combos[row]) ShowRowHelp(row);
      if (watched == m_edits[row]) {
        ShowRowHelp(row);
        // The whole text is selected so that typing replaces the old value.
        m_edits[row]->selectAll();
      }
    }
  }
  // The event is passed on in each case, so the box still takes the focus in the normal way.
  return QDialog::eventFilter(watched, event);
}

void IndicatorParamDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!m_attached) return;
  m_indicator.m_checkCircular = 1;
  m_control.FireShowDialog();
}

void IndicatorParamDialog::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  if (m_attached) m_indicator.m_checkCircular = 1;
}

void IndicatorParamDialog::closeEvent(QCloseEvent* event) {
  // A close request counts only after Apply or Cancel.
  if (!m_closedByButton || !m_attached) {
    event->ignore();
    return;
  }
  // Reached only for an accepted close: the control's state is settled before the host is told, so
  // a handler that asks finds the dialog no longer open.
  m_control.NoteParamDialogOpen(false);
  m_indicator.m_checkCircular = 0;
  m_control.FireHideDialog();
  QDialog::closeEvent(event);
}

void IndicatorParamDialog::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  const QRect swatch(m_swatchLeft, m_swatchTop, 93, 9);
  painter.fillRect(swatch, FromColorRef(m_chosenColor));
  painter.setPen(QColor(230, 230, 230));
  // Lighter lines at the top and left and darker ones at the bottom and right give the swatch a
  // raised edge.
  painter.drawLine(swatch.topLeft(), swatch.topRight());
  painter.drawLine(swatch.topLeft(), swatch.bottomLeft());
  painter.setPen(QColor(150, 150, 150));
  painter.drawLine(swatch.bottomLeft(), swatch.bottomRight());
  painter.drawLine(swatch.topRight(), swatch.bottomRight());
  // Done at the first paint and not again, so later repaints do not pull the focus away from the
  // box being edited.
  if (!m_focusSet) {
    m_apply->setFocus();
    m_focusSet = true;
  }
}

}  // namespace plotvane
