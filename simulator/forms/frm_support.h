// What the trading windows and the program's other forms share: captions and tool
// tips from the language table, places in twips, the back colour of a box or a
// button, controls made by name, and numbers as boxes show and read them.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <initializer_list>

namespace kesto {

// Applies language text `number`; a text that cannot be had leaves the designer's
// caption as it is.
void ApplyText(int number, const std::function<void(const QString&)>& apply);

// Language text `number`, or its English default `fallback` when the table has none.
QString LanguageCaption(int number, const char* fallback);

// Places `widget` at `left`, `top` with `width` x `height`, all in twips.
void PlaceTwips(QWidget* widget, int left, int top, int width, int height);

// The back colour (blue-green-red) of a box, a button or a window's content.
void SetBackColor(QWidget* widget, std::int32_t bgr);
std::int32_t BackColor(const QWidget* widget);

// Controls made with their control name (the Qt object name) and their designer
// caption.
QLabel* NamedLabel(QWidget* parent, const QString& name, const char* caption, bool wrap = false);
QLineEdit* NamedBox(QWidget* parent, const char* name);
QRadioButton* NamedOption(QWidget* parent, const QString& name, const char* caption);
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

// A box of the quote and statistics windows, in their font, holding `text`;
// `locked` boxes only show.
QLineEdit* TradingBox(QWidget* parent, const char* name, const char* text, bool locked);

// A number as a box shows it: the general number format.
QString GeneralNumberText(double value);
// The number a box's text starts with (see LeadingNumber); the second reads a
// decimal comma as a point.
double TypedValue(const QString& text);
double TypedValueWithComma(const QString& text);

}  // namespace kesto
