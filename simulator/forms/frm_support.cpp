/*
 * Gives the forms their small building blocks: texts fetched by number from the language table,
 * geometry converted from twips, controls made with a name, and numbers written to and read from
 * boxes. SetBackColor and BackColor share a dynamic property on the widget, so a colour set by the
 * one comes back unchanged from the other.
 */
#include "simulator/forms/frm_support.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <algorithm>
#include <exception>
#include <string>

#include "platform/services/services.h"
#include "platform/text/locale_text.h"
#include "simulator/files/language_table.h"
#include "simulator/forms/modal_form.h"
#include "simulator/forms/window_layout.h"
#include "simulator/shared/typed_number.h"

namespace kesto {

namespace {
constexpr const char* kBackColorProperty = "kestoBackColor";
}  // namespace

void ApplyText(int number, const std::function<void(const QString&)>& apply) {
  try {
    const std::string text = Lexo_RTString(number);
    // An empty text counts as missing, so apply is not called. Carriage return and line feed pairs
    // become single line feeds.
    if (!text.empty()) apply(QString::fromStdString(text).replace("\r\n", "\n"));
  } catch (const platform::ProgramEnded&) {
    // Rethrown ahead of the general handler, so that ending the program is not taken for a missing
    // text.
    throw;
  } catch (const std::exception&) {
  }
}

QString LanguageCaption(int number, const char* fallback) {
  std::string text = Lexo_RTString(number);
  if (text.empty()) text = fallback;
  return QString::fromStdString(text);
}

void PlaceTwips(QWidget* widget, int left, int top, int width, int height) {
  widget->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                      TwipsToPixels(height));
}

void SetBackColor(QWidget* widget, std::int32_t bgr) {
  // The property keeps the whole number, while the colour below uses only its low 24 bits.
  widget->setProperty(kBackColorProperty, bgr);
  const QColor color = ColorFromBgr(bgr);
  QPalette palette = widget->palette();
  // Boxes paint with Base, buttons with Button and plain widgets with Window, so the colour goes
  // into all three.
  palette.setColor(QPalette::Base, color);
  palette.setColor(QPalette::Button, color);
  palette.setColor(QPalette::Window, color);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

std::int32_t BackColor(const QWidget* widget) {
  const QVariant color = widget->property(kBackColorProperty);
  if (color.isValid()) return color.toInt();
  const QColor base = widget->palette().color(QPalette::Window);
  // Packs red into the low byte: red 192, green 192, blue 255 gives 192 + 49152 + 16711680 =
  // 16761024.
  return base.red() | (base.green() << 8) | (base.blue() << 16);
}

QLabel* NamedLabel(QWidget* parent, const QString& name, const char* caption, bool wrap) {
  auto* l = new QLabel(QString::fromLatin1(caption), parent);
  l->setObjectName(name);
  l->setWordWrap(wrap);
  return l;
}

QLineEdit* NamedBox(QWidget* parent, const char* name) {
  auto* b = new QLineEdit(parent);
  b->setObjectName(name);
  return b;
}

QRadioButton* NamedOption(QWidget* parent, const QString& name, const char* caption) {
  auto* o = new QRadioButton(QString::fromLatin1(caption), parent);
  o->setObjectName(name);
  return o;
}

QGroupBox* NamedFrame(QWidget* parent, const char* name, const char* caption) {
  auto* f = new QGroupBox(QString::fromLatin1(caption), parent);
  f->setObjectName(name);
  return f;
}

QCheckBox* NamedCheck(QWidget* parent, const char* name, const char* caption) {
  auto* c = new QCheckBox(QString::fromLatin1(caption), parent);
  c->setObjectName(name);
  return c;
}

QLineEdit* BoxLeftForCheck(const QWidget& form, QObject* watched, const QEvent* event,
                           std::initializer_list<const QWidget*> unchecked) {
  if (event->type() != QEvent::FocusOut) return nullptr;
  auto* box = qobject_cast<QLineEdit*>(watched);
  // Qt has already moved the focus when it delivers the focus-out, so this is the control that
  // gains it. A form is not its own ancestor, so focus landing on the form itself also gives null.
  const QWidget* next = QApplication::focusWidget();
  if (box == nullptr || next == nullptr || !form.isAncestorOf(next)) return nullptr;
  if (std::find(unchecked.begin(), unchecked.end(), next) != unchecked.end()) return nullptr;
  return box;
}

QFont TradingFont(bool bold) { return FormFont("Arial", 8.25, bold); }

QLineEdit* TradingBox(QWidget* parent, const char* name, const char* text, bool locked) {
  auto* b = new QLineEdit(QString::fromLatin1(text), parent);
  b->setObjectName(name);
  b->setFont(TradingFont());
  b->setReadOnly(locked);
  return b;
}

QString GeneralNumberText(double value) {
  return QString::fromStdString(platform::formatGeneralNumber(value));
}

double TypedValue(const QString& text) { return LeadingNumber(text.toStdString()); }
// 1,5 reads as 1.5, and 1,234 as 1.234, since a comma is not taken for a thousands separator.
double TypedValueWithComma(const QString& text) {
  return LeadingNumber(WithCommasAsPoints(text.toStdString()));
}

}  // namespace kesto
