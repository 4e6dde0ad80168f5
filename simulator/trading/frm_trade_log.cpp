/*
 * Shows the pending and executed lists of the trade book side by side and keeps them current.
 * Loading registers a callback on the book, and each time the book renders its lists the callback
 * copies both texts into the boxes. Layout is computed in twips by ArrangeTradeLog and applied by
 * Arrange, which runs once on loading and again whenever the client area is resized.
 */
#include "simulator/trading/frm_trade_log.h"

#include <QEvent>
#include <QPointer>
#include <exception>

#include "simulator/files/global_messages.h"
#include "simulator/files/language_table.h"
#include "simulator/forms/frm_support.h"
#include "simulator/forms/modal_form.h"
#include "simulator/forms/window_layout.h"
#include "simulator/shared/app_services.h"
#include "simulator/shared/program.h"

namespace kesto {

namespace {

constexpr int kLoadWidthTwips = 10000;
constexpr std::int32_t kGreyText = BgrColor(128, 128, 128);
constexpr int kTextLoadFailed = 1072;
constexpr int kTextLoadFailedReport = 1074;
constexpr const char* kTradeLogLoadLocation = "577";

QPlainTextEdit* listBox(QGroupBox* frame, const char* name) {
  auto* box = new QPlainTextEdit(frame);
  box->setObjectName(name);
  box->setReadOnly(true);
  box->setFrameShape(QFrame::NoFrame);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box->setFont(TradingFont());
  QPalette palette = box->palette();
  palette.setColor(QPalette::Text, ColorFromBgr(kGreyText));
  palette.setColor(QPalette::Base, Qt::white);
  box->setPalette(palette);
  return box;
}

QString shown(const std::string& listText) {
  return QString::fromStdString(listText).replace("\r\n", "\n");
}

// A negative size arises in very narrow or low windows: an outer width of 400 gives frames of 200
// - 202 = -2.
void place(QWidget* widget, const QRect& twips) {
  if (twips.width() < 0 || twips.height() < 0) return;  // too small: left as it was
  PlaceTwips(widget, twips.x(), twips.y(), twips.width(), twips.height());
}

}  // namespace

TradeLogPlaces ArrangeTradeLog(int outerWidth, int innerHeight) {
  TradeLogPlaces p;
  const int frameHeight = innerHeight - 90;
  // For the load width of 10000 this is 5000 - 202 = 4798, so the second frame starts at 120 +
  // 4798 + 120 = 5038 and ends at 9836.
  const int frameWidth = RoundHalfEven(outerWidth / 2.0) - 202;
  p.Frame1 = QRect(120, 0, frameWidth, frameHeight);
  p.Frame2 = QRect(p.Frame1.x() + p.Frame1.width() + 120, 0, frameWidth, frameHeight);
  // Relative to the frame, not the window: the box starts 120 in and reaches the frame's right
  // edge, leaving 240 above and 120 below. The same rectangle therefore serves both frames.
  p.PendingTextBox = QRect(120, 240, frameWidth - 120, frameHeight - 360);
  p.ExecutedTextBox = p.PendingTextBox;
  return p;
}

frm_Trade_Log::frm_Trade_Log()
    : ChildWindow("frm_Trade_Log", "Today's Trading Activity ", kLoadWidthTwips,
                  kTiledTradeLogHeight, TitleBarButtons::Minimize) {
  QWidget* c = Content();
  SetBackColor(c, BgrColor(255, 255, 255));
  m_frame1 = new QGroupBox("Pending", c);
  m_frame1->setObjectName("Frame1");
  m_frame2 = new QGroupBox("Executed", c);
  m_frame2->setObjectName("Frame2");
  m_pending = listBox(m_frame1, "PendingTextBox");
  m_executed = listBox(m_frame2, "ExecutedTextBox");
  m_arrangedArea = c;
  c->installEventFilter(this);
}

void frm_Trade_Log::OnLoad() {
  try {
    ApplyLanguageTexts();
    ChildWindow::OnLoad();
    // Set before the resize below, so that Arrange works with the exact 10000 and not with a width
    // read back from pixels.
    m_widthTwips = kLoadWidthTwips;
    SubWindowPlace(this).SetWidth(kLoadWidthTwips);
    // Called directly because Qt sends no resize event when the size does not change.
    Arrange();
    // The book keeps the callback and may outlive this window; the guarded pointer turns null when
    // the window is destroyed, and the callback then does nothing.
    QPointer<frm_Trade_Log> self(this);
    TradeBook& book = program().Trades;
    book.ListsRendered = [self](const TradeBook& rendered) {
      if (self) self->ShowLists(rendered);
    };
    // The callback reports later renderings only, so the lists already in the book are shown here.
    ShowLists(book);
  } catch (const platform::ProgramEnded&) {
    // Passed on so that the end of the program is not reported below as a failed load.
    throw;
  } catch (const std::exception&) {
    // The window keeps what it reached; the program goes on.
    appServices().messageBox(Lexo_RTString(kTextLoadFailed) + kTradeLogLoadLocation +
                                 Lexo_RTString(kTextLoadFailedReport) +
                                 globalMessages().SupportSuffix,
                             platform::kMbOkOnly, "");
  }
}

void frm_Trade_Log::ApplyLanguageTexts() {
  ApplyText(1066, [this](const QString& t) { setWindowTitle(t); });
  ApplyText(1068, [this](const QString& t) { m_frame1->setTitle(t); });
  ApplyText(1070, [this](const QString& t) { m_frame2->setTitle(t); });
}

bool frm_Trade_Log::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_arrangedArea && event->type() == QEvent::Resize) Arrange();
  return ChildWindow::eventFilter(watched, event);
}

void frm_Trade_Log::Arrange() {
  // Keeps the given twips while they still match the window's pixels. At 15 twips a pixel, 10000
  // is no whole number of pixels, and reading it back would give 9990 or 10005.
  if (m_widthTwips == 0 || TwipsToPixels(m_widthTwips) != width()) {
    m_widthTwips = PixelsToTwips(width());
  }
  m_places = ArrangeTradeLog(m_widthTwips, PixelsToTwips(Content()->height()));
  place(m_frame1, m_places.Frame1);
  place(m_frame2, m_places.Frame2);
  place(m_pending, m_places.PendingTextBox);
  place(m_executed, m_places.ExecutedTextBox);
}

void frm_Trade_Log::ShowLists(const TradeBook& book) {
  m_pending->setPlainText(shown(book.PendingListText));
  m_executed->setPlainText(shown(book.ExecutedListText));
}

}  // namespace kesto
