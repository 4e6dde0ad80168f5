// What the trading windows share: captions and tool tips from the language table,
// places in twips, and the back colour of a box or a button.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <initializer_list>

namespace kesto {

// Applies language text `number`; a text that cannot be had leaves the designer's
// caption as it is.
void ApplyText(int number, const std::function<void(const QString&)>& apply);

// Places `widget` at `left`, `top` with `width` x `height`, all in twips.
void PlaceTwips(QWidget* widget, int left, int top, int width, int height);

// The back colour (blue-green-red) of a box, a button or a window's content.
void SetBackColor(QWidget* widget, std::int32_t bgr);
std::int32_t BackColor(const QWidget* widget);

// Controls made with their control name (the Qt object name) and their designer
// caption.
QLabel* NamedLabel(QWidget* parent, const char* name, const char* caption, bool wrap = false);
QLineEdit* NamedBox(QWidget* parent, const char* name);
QGroupBox* NamedFrame(QWidget* parent, const char* name, const char* caption);
QCheckBox* NamedCheck(QWidget* parent, const char* name, const char* caption);

// The box that `event` (a focus-out on `watched`) leaves while the focus moves on
// to another control of `form`, to be checked then; null for any other event,
// and when the focus goes to one of `unchecked` (the buttons that check every
// box themselves or store nothing) or out of the form.
QLineEdit* BoxLeftForCheck(const QWidget& form, QObject* watched, const QEvent* event,
                           std::initializer_list<const QWidget*> unchecked);

// The font of the trading windows' labels and boxes.
QFont TradingFont(bool bold = false);

}  // namespace kesto
