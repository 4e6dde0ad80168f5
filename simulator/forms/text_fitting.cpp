#include "simulator/forms/text_fitting.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>
#include <limits>

namespace kesto {

namespace {

// A caption as it shows: "&&" is an ampersand, a single "&" marks the access key.
QString shownCaption(const QString& caption) {
  QString shown;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QChar('&') && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

// The width a control needs to show its whole text; 0 for a control without text.
int widthForText(const QWidget* control) {
  const QFontMetrics metrics = control->fontMetrics();
  if (const auto* label = qobject_cast<const QLabel*>(control)) {
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText) return 0;
    const QMargins margins = label->contentsMargins();
    const int chrome =
        margins.left() + margins.right() + 2 * label->margin() + std::max(label->indent(), 0);
    const int oneLine = metrics.horizontalAdvance(label->text()) + chrome + 1;
    if (!label->wordWrap()) return oneLine;
    // A wrapped label needs the width at which its lines fit its height.
    int width = label->width();
    while (width < oneLine && label->heightForWidth(width) > label->height()) width += 2;
    return width;
  }
  if (const auto* box = qobject_cast<const QLineEdit*>(control)) {
    // Only a box the user cannot type in shows a text the window chose; it needs
    // room for the text, the font's overhangs and the caret, inside the margin of
    // 2 that a line box keeps at each side, its own margins and its frame.
    if (!box->isReadOnly() || box->text().isEmpty()) return 0;
    constexpr int kLineBoxMargin = 2;
    const QMargins margins = box->contentsMargins() + box->textMargins();
    const int frame =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box) : 0;
    const int overhangs =
        std::max(0, -metrics.minLeftBearing()) + std::max(0, -metrics.minRightBearing());
    return metrics.horizontalAdvance(box->text()) + overhangs + 1 + 2 * kLineBoxMargin +
           margins.left() + margins.right() + 2 * frame;
  }
  if (const auto* box = qobject_cast<const QGroupBox*>(control)) {
    if (box->title().isEmpty()) return 0;
    return metrics.horizontalAdvance(shownCaption(box->title())) +
           2 * metrics.averageCharWidth() + 2;
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
    if (button->text().isEmpty()) return 0;
    const int text = metrics.horizontalAdvance(shownCaption(button->text()));
    if (qobject_cast<const QPushButton*>(control)) {
      const QStyle* style = button->style();
      return text + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button) + 2;
    }
    if (qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control)) {
      return std::max(button->sizeHint().width(), text + 2);
    }
  }
  return 0;
}

// Whether `child` holds controls of its own to fit: frames and plain containers.
bool holdsControls(const QWidget* child) {
  const QMetaObject* kind = child->metaObject();
  return qobject_cast<const QGroupBox*>(child) != nullptr || kind == &QWidget::staticMetaObject ||
         kind == &QFrame::staticMetaObject;
}

QList<QWidget*> controlsOf(const QWidget* form) {
  QList<QWidget*> controls = form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  controls.removeIf([](const QWidget* w) { return w->isWindow(); });
  return controls;
}

// The width `form` needs: its rightmost control's right edge and a margin as wide
// as the one at the left.
int widthForControls(const QList<QWidget*>& controls) {
  int left = std::numeric_limits<int>::max();
  int right = 0;
  for (const QWidget* control : controls) {
    left = std::min(left, control->x());
    right = std::max(right, control->x() + control->width());
  }
  return controls.isEmpty() ? 0 : right + std::max(left, 0);
}

}  // namespace

int WidenControlsToTheirTexts(QWidget* form) {
  // A form with a layout sizes its controls itself.
  if (form->layout() != nullptr) return 0;
  const QList<QWidget*> controls = controlsOf(form);
  bool widened = false;
  for (QWidget* control : controls) {
    int extra = widthForText(control) - control->width();
    if (holdsControls(control)) extra = std::max(extra, WidenControlsToTheirTexts(control) - control->width());
    if (extra <= 0) continue;
    widened = true;
    const int right = control->x() + control->width();
    control->resize(control->width() + extra, control->height());
    for (QWidget* other : controls) {
      if (other == control) continue;
      if (other->x() >= right) {
        other->move(other->x() + extra, other->y());
      } else if (other->x() + other->width() > right) {
        other->resize(other->width() + extra, other->height());
      }
    }
  }
  return widened ? widthForControls(controls) : 0;
}

}  // namespace kesto
