/*
 * Draws a text as a link and opens its address on a left press. The control filters the events of
 * its inner label, so a press travels through eventFilter to LabelMouseDown, which lets the
 * handler change or cancel the address, checks its scheme and then calls the desktop service. The
 * property setters update the label first and report the change last. Stored properties go through
 * a property bag, where an entry left out stands for the variant's default.
 */
#include "simulator/messages/hyperlink_label.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cctype>

#include "platform/automation/hresult.h"
#include "platform/automation/variant.h"
#include "simulator/files/language_table.h"
#include "simulator/forms/modal_form.h"
#include "simulator/forms/window_layout.h"
#include "simulator/shared/program.h"

namespace kesto {

namespace {

using platform::automation::PropertyBag;
using platform::automation::ValueType;
using platform::automation::Variant;

// The bytes run blue, green, red from the high end, as ColorFromBgr takes them: this is red 0,
// green 120, blue 215.
constexpr std::int32_t kHighlight = 0xD77800;  // the system highlight blue
constexpr std::int32_t kMenuGrey = 0xF0F0F0;

// The pointing hand shown over the link.
QCursor handCursor() {
  QPixmap hand(32, 32);
  hand.fill(Qt::transparent);
  {
    // The inner block ends the painter before the pixmap is copied into the cursor.
    QPainter p(&hand);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    QPainterPath path;
    path.moveTo(9, 1);
    path.lineTo(12, 1);
    path.lineTo(12, 11);
    path.lineTo(21, 12);
    path.lineTo(23, 15);
    path.lineTo(22, 24);
    path.lineTo(19, 29);
    path.lineTo(10, 29);
    path.lineTo(4, 19);
    path.lineTo(5, 16);
    path.lineTo(9, 18);
    path.closeSubpath();
    p.drawPath(path);
  }
  // The hot spot (10, 1) lies on the fingertip, the path's top edge from (9, 1) to (12, 1).
  return QCursor(hand, 10, 1);
}

// Reads one stored entry as `type`: the default when there is none, false when
// there is one that does not convert.
bool readEntry(const PropertyBag& bag, const char* name, ValueType type, Variant defaultValue,
               Variant& out) {
  const int at = bag.find(name);
  if (at < 0) {
    out = std::move(defaultValue);
    return true;
  }
  return !platform::automation::failed(
      platform::automation::coerce(bag.entries()[static_cast<std::size_t>(at)].value, type, out));
}

}  // namespace

bool IsWebAddress(const std::string& address) {
  std::string scheme;
  for (char c : address) {
    if (c == ':') break;
    // tolower is undefined for negative values, which a plain char above 127 can have, hence the
    // cast.
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  const std::size_t colon = address.find(':');
  if (colon == std::string::npos) return false;
  // With the http scheme the colon is at 4, so at least 8 characters are needed: the scheme and
  // its slashes alone make 7 and fail. What follows the slashes is not examined.
  return (scheme == "http" || scheme == "https") && address.compare(colon, 3, "://") == 0 &&
         address.size() > colon + 3;
}

HyperlinkLabel::HyperlinkLabel(HyperlinkVariant variant, QWidget* parent,
                               platform::Services& services)
    : QWidget(parent), m_variant(variant), m_services(services) {
  const bool faq = variant == HyperlinkVariant::Faq;
  setObjectName(faq ? "faqLink" : "DataDownload");
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, ColorFromBgr(faq ? 0xFFFFFF : kMenuGrey));
  setPalette(palette);
  resize(TwipsToPixels(faq ? 4800 : 12000), TwipsToPixels(3600));
  if (faq) setFont(FormFont("MS Sans Serif", 9.75));

  // A placeholder caption, replaced once InitProperties or ReadProperties runs.
  m_label = new QLabel(faq ? "Label1" : "Data Download", this);
  m_label->setObjectName("lblURL");
  m_label->setAutoFillBackground(true);
  QPalette labelPalette = m_label->palette();
  labelPalette.setColor(QPalette::Window, Qt::white);
  labelPalette.setColor(QPalette::WindowText, ColorFromBgr(kHighlight));
  m_label->setPalette(labelPalette);
  m_label->setCursor(handCursor());
  m_label->installEventFilter(this);
  m_label->move(0, 0);
  m_label->adjustSize();
}

std::string HyperlinkLabel::Text() const { return m_label->text().toStdString(); }

void HyperlinkLabel::SetText(const std::string& text) {
  m_label->setText(QString::fromStdString(text));
  const QFontMetrics metrics(font());
  const QSize size = metrics.size(0, m_label->text());
  m_label->setGeometry(0, 0, size.width(), size.height());
  // Reported last, so a handler that reads the text back gets the new one.
  changed("Text");
}

void HyperlinkLabel::SetURL(const std::string& url) {
  m_url = url;
  refreshToolTip();
  changed("URL");
}

void HyperlinkLabel::SetShowToolTip(bool show) {
  m_showToolTip = show;
  refreshToolTip();
  changed("ShowToolTip");
}

void HyperlinkLabel::refreshToolTip() {
  // Qt shows no tooltip for an empty string. Both setters come here because the result depends on
  // the address and on the switch.
  m_label->setToolTip(m_showToolTip ? QString::fromStdString(m_url) : QString());
}

void HyperlinkLabel::changed(const std::string& property) {
  if (m_propertyChanged) m_propertyChanged(property);
}

// The baseline that ReadProperties fills in and WriteProperties compares with. For the download
// link it is the startup caption, while InitProperties sets a language text, so a new control's
// text is stored whenever the two differ.
std::string HyperlinkLabel::DefaultText() const {
  return m_variant == HyperlinkVariant::Faq ? Lexo_RTString(kTextFaqAddress)
                                            : program().Startup.DataDownloadCaption;
}

std::string HyperlinkLabel::DefaultUrl() const {
  return m_variant == HyperlinkVariant::Faq ? Lexo_RTString(kTextFaqAddress)
                                            : program().Startup.DataDownloadUrl;
}

void HyperlinkLabel::InitProperties() {
  if (m_variant == HyperlinkVariant::Faq) {
    SetText(Lexo_RTString(kTextFaqAddress));
    SetURL(Lexo_RTString(kTextFaqAddress));
  } else {
    SetText(Lexo_RTString(kTextDataDownloadLink));
    SetURL(program().Startup.DataDownloadUrl);
  }
  SetShowToolTip(false);
}

// All three entries are read before any is applied, so a bad one never leaves a mix: if only
// "ShowToolTip" fails to convert, the stored text and address are dropped too. A missing entry is
// no failure and takes its default.
void HyperlinkLabel::ReadProperties(const PropertyBag& bag) {
  Variant text;
  Variant url;
  Variant showToolTip;
  if (!readEntry(bag, "Text", ValueType::String, Variant(DefaultText()), text) ||
      !readEntry(bag, "URL", ValueType::String, Variant(DefaultUrl()), url) ||
      !readEntry(bag, "ShowToolTip", ValueType::Bool, Variant::boolean(false), showToolTip)) {
    InitProperties();
    return;
  }
  SetText(text.stringValue());
  SetURL(url.stringValue());
  SetShowToolTip(showToolTip.boolValue());
}

// A value equal to its default is left out, so on the next read it follows whatever the language
// table or startup record then holds.
void HyperlinkLabel::WriteProperties(PropertyBag& bag) const {
  if (Text() != DefaultText()) bag.write("Text", Variant(Text()));
  if (m_url != DefaultUrl()) bag.write("URL", Variant(m_url));
  if (m_showToolTip) bag.write("ShowToolTip", Variant::boolean(true));
}

bool HyperlinkLabel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_label && event->type() == QEvent::MouseButtonPress) {
    // The event type checked above makes the cast valid. Qt sends the second press of a double
    // click as another event type, so it does not open the address again.
    LabelMouseDown(static_cast<QMouseEvent*>(event)->buttons());
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void HyperlinkLabel::LabelMouseDown(Qt::MouseButtons buttons) {
  if (!(buttons & Qt::LeftButton)) return;
  std::string address = m_url;
  bool cancel = false;
  if (m_goToUrl) m_goToUrl(address, cancel);
  if (cancel) return;
  // An empty address is nothing to open; an address of any scheme but http and
  // https (a local file, a script) is never handed to the desktop.
  if (address.empty()) return;
  // Checked after the handler has run, so an address it changed has to pass the same test.
  if (!IsWebAddress(address)) {
    m_services.messageBox(Lexo_RTString(kTextLinkNotOpened) + address +
                              "' : only web addresses (http or https) are opened (Error 5)",
                          platform::kMbOkOnly, "");
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_services.openUrl(address);
  QApplication::restoreOverrideCursor();
}

}  // namespace kesto
