/*
 * Builds the information windows from a small table of captions, text numbers and positions, and
 * shows them in the main window's MDI area. The constructor draws the pictures, places the
 * read-only text and puts English captions in first, which the language table then replaces where
 * it has a text. Closing merely hides a window, so ShowTradingInfoWindow can show the same object
 * again through the caller's QPointer.
 */
#include "simulator/app/trading_info_windows.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QPainter>
#include <QPointer>
#include <functional>

#include "platform/services/services.h"
#include "simulator/files/language_table.h"
#include "simulator/forms/modal_form.h"
#include "simulator/forms/window_layout.h"

namespace kesto {

namespace {

constexpr int kInfoWidthTwips = 11520;
constexpr int kInfoHeightTwips = 7500;
constexpr std::int32_t kInfoTextColor = 0x404040;

struct InfoDescription {
  const char* formName;
  const char* caption;
  int captionText;
  int bodyText;
  // Text1's place in twips: left, top, width, height.
  int left, top, width, height;
  int pictures;  // decorative pictures beside or above the text
  bool picturesAbove;
};

// Currencies leaves the switch and takes the last return, which also serves a value outside the
// enum. The braces fill InfoDescription by position, so the order of its fields matters.
InfoDescription describeInfoWindow(TradingInfo which) {
  switch (which) {
    case TradingInfo::Stocks:
      return {"frm_StocksTrading", "Stocks Trading", 984, 986, 120, 2280, 11415, 5175, 1, true};
    case TradingInfo::Futures:
      return {"frm_FuturesTrading", "Futures Trading", 466, 468, 4200, 120, 7335, 7335, 1, false};
    case TradingInfo::Currencies: break;
  }
  return {"frm_CurrencyTrading", "Forex Trading", 432, 434, 4200, 120, 7335, 7335, 2, false};
}

// A text from the language table; an error leaves the English default.
void setText(const std::function<void(const QString&)>& apply, int number) {
  try {
    const std::string text = Lexo_RTString(number);
    // An empty text is treated like an error: the caption set beforehand stays.
    if (!text.empty()) apply(QString::fromStdString(text));
  } catch (const platform::ProgramEnded&) {
    throw;
  } catch (...) {
  }
}

QLabel* decorativePicture(QWidget* parent, QRect place, QColor from, QColor to) {
  QPixmap picture(place.size());
  QPainter painter(&picture);
  QLinearGradient gradient(0, 0, place.width(), place.height());
  gradient.setColorAt(0, from);
  gradient.setColorAt(1, to);
  painter.fillRect(picture.rect(), gradient);
  // The painter must let go of the pixmap before the label takes it.
  painter.end();
  auto* label = new QLabel(parent);
  label->setPixmap(picture);
  label->setGeometry(place);
  return label;
}

}  // namespace

TradingInfoWindow::TradingInfoWindow(TradingInfo which) {
  const InfoDescription d = describeInfoWindow(which);
  setObjectName(d.formName);
  setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  auto* content = new QWidget;
  content->setAutoFillBackground(true);
  QPalette palette = content->palette();
  palette.setColor(QPalette::Window, Qt::white);
  content->setPalette(palette);
  setWidget(content);

  const QColor banner = ColorFromBgr(0x630000);
  if (d.picturesAbove) {
    decorativePicture(
        content,
        QRect(TwipsToPixels(120), TwipsToPixels(120), TwipsToPixels(11415), TwipsToPixels(2040)),
        banner, banner.lighter(300));
  } else {
    // Stacked pictures share the height of the text box, less the gaps between them. At 15 twips a
    // pixel, two pictures get (489 - 8) / 2 = 240 pixels each, with tops at 8 and 256.
    const int pictureHeight =
        (TwipsToPixels(7335) - TwipsToPixels(120) * (d.pictures - 1)) / d.pictures;
    for (int i = 0; i < d.pictures; ++i) {
      decorativePicture(
          content,
          QRect(TwipsToPixels(120), TwipsToPixels(120) + i * (pictureHeight + TwipsToPixels(120)),
                TwipsToPixels(3960), pictureHeight),
          banner, banner.lighter(200 + 100 * i));
    }
  }

  m_text1 = new QPlainTextEdit(content);
  m_text1->setObjectName("Text1");
  m_text1->setReadOnly(true);
  m_text1->setFrameShape(QFrame::NoFrame);
  m_text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_text1->setFont(FormFont("Arial", 11.25));
  QPalette textPalette = m_text1->palette();
  textPalette.setColor(QPalette::Text, ColorFromBgr(kInfoTextColor));
  textPalette.setColor(QPalette::Base, Qt::white);
  m_text1->setPalette(textPalette);
  m_text1->setGeometry(TwipsToPixels(d.left), TwipsToPixels(d.top), TwipsToPixels(d.width),
                       TwipsToPixels(d.height));

  // The English caption goes in first, so that a missing or failing text still leaves a title.
  setWindowTitle(d.caption);
  setText([this](const QString& t) { setWindowTitle(t); }, d.captionText);
  setText([this](const QString& t) { m_text1->setPlainText(QString(t).replace("\r\n", "\n")); },
          d.bodyText);
  setFixedSize(TwipsToPixels(kInfoWidthTwips), TwipsToPixels(kInfoHeightTwips));
}

void TradingInfoWindow::closeEvent(QCloseEvent* event) {
  // Closed, the window stays loaded and is shown again as it was.
  event->ignore();
  // Hiding keeps the object alive, so the caller's QPointer stays set and the next request finds
  // this window.
  hide();
}

void ShowTradingInfoWindow(QMdiArea& area, TradingInfo which, QPointer<QMdiSubWindow>& window) {
  // A QPointer turns null when its window is destroyed, so this covers both the first request and
  // a window that has since gone.
  if (window == nullptr) {
    window = new TradingInfoWindow(which);
    // The area becomes the window's parent and so deletes it at the end.
    area.addSubWindow(window);
  }
  window->show();
  area.setActiveSubWindow(window);
}

}  // namespace kesto
