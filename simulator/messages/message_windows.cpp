/*
 * Builds the program's message windows in code: start tips, notices, the about box and the two
 * link boxes. Each constructor lays out a borderless window from shared helpers, with sizes given
 * in twips and converted to pixels, and ends with finishLayout. Most captions start in English and
 * are replaced from the language table when the text can be had. The tips share state with the
 * setup record: ShowStartTips skips a tip whose flag is set there, and a tip's OK button stores
 * the flag and writes the setup file. Errors while loading are reported, except in the link boxes,
 * whose constructors let them through.
 */
#include "simulator/messages/message_windows.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <string>

#include "kesto_version.h"
#include "platform/services/services.h"
#include "simulator/files/error_guard.h"
#include "simulator/files/error_report.h"
#include "simulator/files/language_table.h"
#include "simulator/files/setup_file.h"
#include "simulator/forms/shell_state.h"
#include "simulator/forms/window_layout.h"
#include "simulator/forms/window_routines.h"
#include "simulator/shared/app_services.h"
#include "simulator/shared/program.h"

namespace kesto {

namespace {

// Entry numbers of the language table, looked up through applyLanguageText.
constexpr int kTextDontShowAgain = 628;
constexpr int kTextNoVolume = 650;
constexpr int kTextProductName = 1386;
constexpr int kTextTagLine = 620;
constexpr int kTextDisclaimer = 624;

// Codes handed to ReportUnexpectedError to tell where a failure happened. The tip load code is
// also used by both general message windows, so it does not by itself single out one window.
constexpr const char* kTipOkLocation = "128";
constexpr const char* kTipLoadLocation = "129";
constexpr const char* kNoVolumeLoadLocation = "2111";
constexpr const char* kAboutLoadLocation = "19276";

// The header picture: 9000 x 975 twips, 240 of them above the box's top edge.
constexpr int kHeaderWidth = 9000;
// In pixels the picture is 600 x 65, with the top 16 rows hidden. It is wider than each box that
// uses it (the widest is 8775 twips, 585 pixels) and is cut off at the right; a box wider than
// 9000 twips would show a gap there.
constexpr int kHeaderHeight = 975;
constexpr int kHeaderOverhang = 240;

constexpr std::int32_t kBannerTextColor = 0xFFFFFF;

// A text from the language table; when it cannot be had the English default stays.
void applyLanguageText(const std::function<void(const QString&)>& apply, int number) {
  // ProgramEnded needs its own handler ahead of the catch-all, which would otherwise swallow it
  // and let the window go on loading. Any other failure, in the lookup or in `apply`, leaves the
  // caption as it was.
  try {
    apply(QString::fromStdString(Lexo_RTString(number)));
  } catch (const platform::ProgramEnded&) {
    throw;
  } catch (...) {
  }
}

// Runs a window's load steps under the program-wide error convention.
void loadWithReport(const char* location, const std::function<void()>& steps) {
  // A step that throws ends the loading but not the constructor: the window exists with the
  // widgets made so far, and later steps, finishLayout among them, have not run. ProgramEnded
  // passes through unreported.
  try {
    steps();
  } catch (const platform::ProgramEnded&) {
    throw;
  } catch (const std::exception& error) {
    ReportUnexpectedError(error.what(), location);
  }
}

// The borderless look every message window shares: no frame, no taskbar entry.
void makeBorderless(QWidget& window) {
  // This replaces the whole set of flags, so it has to come before KeepOnTop adds the topmost
  // flag; run afterwards it would remove that flag again.
  window.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
}

// The content box (Picture1), as large as the window and at its top-left corner.
QFrame* makePictureBox(QWidget& window, int widthTwips, int heightTwips, QColor background) {
  // The parent owns the box, and may itself be a box, as in the about window. Callers that need
  // another object name or no frame change them afterwards.
  auto* box = new QFrame(&window);
  box->setObjectName("Picture1");
  box->setFrameShape(QFrame::Box);
  // Without this a child widget does not paint its palette's window colour.
  box->setAutoFillBackground(true);
  QPalette palette = box->palette();
  palette.setColor(QPalette::Window, background);
  box->setPalette(palette);
  box->setGeometry(0, 0, TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
  return box;
}

void addHeaderPicture(QFrame& box) {
  const int overhang = TwipsToPixels(kHeaderOverhang);
  const QPixmap picture =
      BannerPicture(QSize(TwipsToPixels(kHeaderWidth), TwipsToPixels(kHeaderHeight)), overhang);
  auto* header = new QLabel(&box);
  header->setObjectName("Picture2");
  header->setPixmap(picture);
  // The negative top pushes the hidden rows above the box, where Qt clips a child to its parent's
  // area.
  header->setGeometry(0, -overhang, picture.width(), picture.height());
}

// The first pixel row below the visible part of the header: 975 - 240 = 735 twips, 49 pixels.
// Layouts with a header place their content relative to it.
int headerBottom() { return TwipsToPixels(kHeaderHeight - kHeaderOverhang); }

QPushButton* addButton(QWidget& parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), &parent);
  button->setObjectName(name);
  return button;
}

// The window takes the size of its picture box, is centred and kept on top.
void finishLayout(QWidget& window, int widthTwips, int heightTwips, bool onTop = true) {
  // The size is passed on in twips, not pixels.
  CentreOnScreen(window, widthTwips, heightTwips);
  if (onTop) KeepOnTop(&window);
}

// The no-volume notice as the program ships it; the language table's text
// replaces it.
constexpr const char* kNoVolumeText =
    "Reliable Volume information is not transmitted in real time for the \n"
    "instrument you have selected to trade. This is typically the case with \n"
    "FOREX trading which takes place at many different locations at the same \n"
    "time and is not centralized like for example e-mini S&P which trades on \n"
    "GLOBEX only. Since volume information is not available in real time, it is \n"
    "not useful for day trading. Volume based studies & price styles will be \n"
    "unavailable.";

// A text whose lines were broken for one width of box, as one paragraph per
// blank line, for the text box to wrap at its own width.
QString reflowed(QString text) {
  // Turns "a \nb\n\nc" into "a b\nc": single line ends become spaces, and a run of blank lines
  // becomes one paragraph break. The line ends are unified first so that the split sees one kind.
  text.replace("\r\n", "\n");
  QString result;
  for (const QString& line : text.split('\n')) {
    const QString words = line.trimmed();
    if (words.isEmpty()) {
      // A break is added only after text that does not already end in one, so leading blank lines
      // add nothing and repeated ones add no more.
      if (!result.isEmpty() && !result.endsWith('\n')) result += '\n';
      continue;
    }
    if (!result.isEmpty() && !result.endsWith('\n')) result += ' ';
    result += words;
  }
  // Removes the break that blank lines at the end of the text leave behind.
  return result.trimmed();
}

struct TipDescription {
  const char* formName;
  int widthTwips;
  int heightTwips;
};

// NextStep leaves the switch and takes the final return, so every path returns a value. With no
// default label, a compiler can still warn when a new tip is added to the enumeration and not
// handled here; tipText and TipFlag are built the same way.
TipDescription describe(StartTip tip) {
  switch (tip) {
    case StartTip::Intro: return {"frm_Msg_ClickToStart", 8775, 4455};
    case StartTip::GettingStarted: return {"frm_Msg_ClickToStart2", 8535, 4095};
    case StartTip::NextStep: break;
  }
  return {"frm_Msg_ClickToStart3", 8535, 3255};
}

// These texts are English only: unlike the captions around them they are not looked up in the
// language table.
std::string tipText(StartTip tip) {
  switch (tip) {
    case StartTip::Intro:
      return "WHAT IS TARVENTO DAY TRADING SIMULATOR?\n\n"
             "Tarvento is a day and swing trading simulator for forex, futures, stocks and "
             "commodities. It replays real tick data and lets you trade tick by tick at the "
             "speed of your choice, with more than 100 technical studies, oscillators, line "
             "studies and price styles. It comes with years of tick data for many popular "
             "instruments.";
    case StartTip::GettingStarted:
      return "HOW TO GET STARTED\n\n"
             "Click PLAY on the control panel at the right to start the tick-by-tick plotting "
             "of the selected day. Use the BUY and SELL buttons to trade at market, and try the "
             "other order types: limit, stop, stop-limit, MIT and OCO. Add any of the technical "
             "studies from a chart window's menu, and see the Help file for the studies, "
             "oscillators, line studies, price styles and drawing tools.";
    case StartTip::NextStep: break;
  }
  return std::string(
             "NEXT STEP\n\n"
             "Visit ") +
         kMakerWebSite +
         " for many more forex, futures and stock tick data files, and for a film that "
         "presents the program's main features.";
}

}  // namespace

// The first `hiddenTop` pixel rows are painted but carry no text, because the caller places them
// out of sight. For the 600 x 65 header with 16 hidden rows, the name is centred vertically in the
// remaining 49, so it looks centred in the visible band.
QPixmap BannerPicture(QSize size, int hiddenTop) {
  QString productName = "Tarvento";
  applyLanguageText([&productName](const QString& name) { productName = name; }, kTextProductName);
  QPixmap picture(size);
  QPainter painter(&picture);
  QLinearGradient gradient(0, 0, picture.width(), 0);
  const QColor banner = ColorFromBgr(program().Startup.BannerColor);
  gradient.setColorAt(0, banner);
  gradient.setColorAt(1, banner.lighter(300));
  // Covers the whole pixmap, whose pixels are undefined until painted.
  painter.fillRect(picture.rect(), gradient);
  painter.setPen(Qt::white);
  painter.setFont(FormFont("Times New Roman", 20, true));
  painter.drawText(
      QRect(TwipsToPixels(240), hiddenTop, picture.width(), picture.height() - hiddenTop),
      Qt::AlignVCenter | Qt::AlignLeft, productName);
  return picture;
}

// Returns a reference into `setup`, so one mapping serves both the test in ShowStartTips and the
// write in OnOK. It is valid only as long as the record is. A nonzero flag means the tip is not
// shown.
std::int32_t& StartTipForm::TipFlag(SetupRecord& setup, StartTip tip) {
  switch (tip) {
    case StartTip::Intro: return setup.HideIntroMessage;
    case StartTip::GettingStarted: return setup.HideGettingStarted;
    case StartTip::NextStep: break;
  }
  return setup.HideNextStep;
}

StartTipForm::StartTipForm(StartTip tip, QWidget* parent)
    : ModalForm(describe(tip).formName, parent), m_tip(tip) {
  const TipDescription d = describe(tip);
  // The steps run before loadWithReport returns, so capturing the constructor's locals by
  // reference is sound here. The click handlers run later and must not do the same.
  loadWithReport(kTipLoadLocation, [&] {
    makeBorderless(*this);
    QFrame* box = makePictureBox(*this, d.widthTwips, d.heightTwips, Qt::white);
    addHeaderPicture(*box);

    const int width = TwipsToPixels(d.widthTwips);
    const int height = TwipsToPixels(d.heightTwips);
    const int margin = TwipsToPixels(120);
    const int buttonHeight = TwipsToPixels(375);
    // The row of check box and buttons is measured up from the bottom edge. The intro tip is 297
    // pixels high, which puts the row at 297 - 8 - 25 = 264.
    const int bottomRow = height - margin - buttonHeight;

    auto* text = new QPlainTextEdit(QString::fromStdString(tipText(tip)), box);
    text->setObjectName("Text1");
    text->setReadOnly(true);
    text->setFrameShape(QFrame::NoFrame);
    text->setFont(FormFont("Arial", 11.25));
    // Fills the space between header and button row with a margin on both sides: in the intro tip
    // it starts at 49 + 8 = 57 and is 264 - 49 - 16 = 199 high, ending 8 pixels above the row.
    text->setGeometry(margin, headerBottom() + margin, width - 2 * margin,
                      bottomRow - headerBottom() - 2 * margin);

    m_checkDontShowAgain = new QCheckBox("Do not show this message again", box);
    m_checkDontShowAgain->setObjectName("CheckDontShowAgain");
    m_checkDontShowAgain->setStyleSheet("color: grey");
    m_checkDontShowAgain->setGeometry(margin, bottomRow, width / 2, buttonHeight);

    QPushButton* ok = addButton(*box, "CommandOK", "OK");
    QPushButton* help = addButton(*box, "CommandHelp", "Help");
    const int buttonWidth = TwipsToPixels(1095);
    help->setGeometry(width - margin - buttonWidth, bottomRow, buttonWidth, buttonHeight);
    // Two button widths and two margins from the right edge, which leaves one margin before Help:
    // in the 585 pixel wide intro tip OK covers 423 to 496 and Help starts at 504.
    ok->setGeometry(width - 2 * (margin + buttonWidth), bottomRow, buttonWidth, buttonHeight);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopicContent); });

    // The buttons already carry English captions, so a failed lookup still leaves them labelled.
    applyLanguageText([ok](const QString& t) { ok->setText(t); }, kTextOk);
    applyLanguageText([help](const QString& t) { help->setText(t); }, kTextHelp);
    applyLanguageText([this](const QString& t) { m_checkDontShowAgain->setText(t); },
                      kTextDontShowAgain);
    finishLayout(*this, d.widthTwips, d.heightTwips);
  });
}

// The flag is written both ways, so an unticked box stores 0. The setup file is written before the
// window closes: if writing throws, the error is reported and closeWith is not reached, though the
// flag in memory has already changed.
void StartTipForm::OnOK() {
  try {
    SetupRecord& setup = program().Setup;
    TipFlag(setup, m_tip) = m_checkDontShowAgain->isChecked() ? 1 : 0;
    WriteSetupFile(setup);
    closeWith(platform::kAnswerOk);
  } catch (const platform::ProgramEnded&) {
    throw;
  } catch (const std::exception& error) {
    ReportUnexpectedError(error.what(), kTipOkLocation);
  }
}

void ShowStartTips(QWidget* parent) {
  for (StartTip tip : {StartTip::Intro, StartTip::GettingStarted, StartTip::NextStep}) {
    // Read just before each tip, so a flag changed while an earlier tip was open still counts.
    if (StartTipForm::TipFlag(program().Setup, tip) != 0) continue;
    StartTipForm form(tip, parent);
    ShowModal(form);
  }
}

// The notice is measured before any widget is made, because its height decides the size of the
// window, the box and the position of the button row.
frm_Msg_NoVolume::frm_Msg_NoVolume(QWidget* parent) : ModalForm("frm_Msg_NoVolume", parent) {
  constexpr int kWidth = 6975;
  constexpr int kHeight = 2895;
  loadWithReport(kNoVolumeLoadLocation, [&] {
    makeBorderless(*this);
    QString notice = QString::fromLatin1(kNoVolumeText);
    applyLanguageText([&notice](const QString& t) { notice = t; }, kTextNoVolume);
    // Applied to the shipped text and to a translation alike, since either may carry line breaks
    // made for another width.
    notice = reflowed(notice);

    // The text box takes the whole width and the height between the header and
    // the button row; a text that would still need scrolling makes the window taller.
    const QFont font = FormFont("Arial", 9.75);
    const int margin = TwipsToPixels(120);
    const int buttonHeight = TwipsToPixels(375);
    const int padding = margin / 2;
    const int textWidth = TwipsToPixels(kWidth) - 2 * margin - 2 * padding;
    const int documentMargin = 2;
    // The room for text at the standard height, in pixels: 193 - 49 - 24 - 25 - 8 = 87. It must
    // match the geometry given to the inner frame and the text box below, or the window grows by
    // the wrong amount.
    const int textHeight =
        TwipsToPixels(kHeight) - headerBottom() - 3 * margin - buttonHeight - 2 * padding;
    // A scratch document that measures the wrapped text. Its font, margin and width have to be
    // those of the text box below for the result to hold.
    QTextDocument layout;
    layout.setDefaultFont(font);
    layout.setDocumentMargin(documentMargin);
    layout.setPlainText(notice);
    layout.setTextWidth(textWidth);
    // A line to spare: the box lays its lines out a little apart from the document.
    const int needed =
        static_cast<int>(std::ceil(layout.size().height())) + QFontMetrics(font).lineSpacing();
    // Grows only, never shrinks. With 120 pixels needed and 87 there, 33 are missing: 495 twips
    // are added, giving 3390 twips or 226 pixels. Both heights are whole multiples of 15, so
    // nothing is lost in the conversion back.
    const int heightTwips = kHeight + PixelsToTwips(std::max(0, needed - textHeight));
    const int height = TwipsToPixels(heightTwips);
    QFrame* box = makePictureBox(*this, kWidth, heightTwips, palette().color(QPalette::Window));
    addHeaderPicture(*box);
    const int bottomRow = height - margin - buttonHeight;

    auto* inner = new QFrame(box);
    inner->setObjectName("Picture3");
    inner->setAutoFillBackground(true);
    QPalette white = inner->palette();
    white.setColor(QPalette::Window, Qt::white);
    // The text box inherits this palette from its parent frame and paints its background with the
    // Base role, while the frame itself uses Window.
    white.setColor(QPalette::Base, Qt::white);
    inner->setPalette(white);
    inner->setGeometry(margin, headerBottom() + margin, TwipsToPixels(kWidth) - 2 * margin,
                       bottomRow - headerBottom() - 2 * margin);

    auto* text = new QPlainTextEdit(inner);
    text->setObjectName("Text1");
    text->setReadOnly(true);
    text->setFrameShape(QFrame::NoFrame);
    // A horizontal bar would take height that the measurement above does not count.
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setFont(font);
    // Replaces the document's default margin with the one used for measuring.
    text->document()->setDocumentMargin(documentMargin);
    // Relies on the frame having its final geometry already.
    text->setGeometry(inner->rect().adjusted(padding, padding, -padding, -padding));
    text->setPlainText(notice);

    QPushButton* ok = addButton(*box, "CmdOK", "OK");
    const int buttonWidth = TwipsToPixels(1095);
    ok->setGeometry((TwipsToPixels(kWidth) - buttonWidth) / 2, bottomRow, buttonWidth,
                    buttonHeight);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });

    applyLanguageText([ok](const QString& t) { ok->setText(t); }, kTextOk);
    finishLayout(*this, kWidth, heightTwips);
  });
}

// A fixed notice with one button; neither its text nor its caption is looked up in the language
// table.
frm_Msg_General1::frm_Msg_General1(QWidget* parent) : ModalForm("frm_Msg_General1", parent) {
  constexpr int kWidth = 4095;
  constexpr int kHeight = 1335;
  loadWithReport(kTipLoadLocation, [&] {
    makeBorderless(*this);
    QFrame* box = makePictureBox(*this, kWidth, kHeight, palette().color(QPalette::Window));
    const int margin = TwipsToPixels(120);
    const int buttonHeight = TwipsToPixels(375);
    auto* label = new QLabel(kPressStopText, box);
    label->setObjectName("Label1");
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(FormFont("Arial", 9.75));
    // Three margins and the button come off the height: 89 - 24 - 25 = 40 pixels, so the label
    // ends at 48 and the button starts at 56.
    label->setGeometry(margin, margin, TwipsToPixels(kWidth) - 2 * margin,
                       TwipsToPixels(kHeight) - 3 * margin - buttonHeight);
    QPushButton* ok = addButton(*box, "CommandOK", "OK");
    const int buttonWidth = TwipsToPixels(1095);
    ok->setGeometry((TwipsToPixels(kWidth) - buttonWidth) / 2,
                    TwipsToPixels(kHeight) - margin - buttonHeight, buttonWidth, buttonHeight);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    finishLayout(*this, kWidth, kHeight);
  });
}

// Has no button and is not a ModalForm, so the code that shows it also has to take it away. The
// label starts empty and is filled through SetCaption.
frm_Msg_General2::frm_Msg_General2(QWidget* parent) : QWidget(parent) {
  constexpr int kWidth = 2775;
  constexpr int kHeight = 855;
  setObjectName("frm_Msg_General2");
  loadWithReport(kTipLoadLocation, [&] {
    // As a tool window it stays above its parent window.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    const QColor banner = ColorFromBgr(program().Startup.BannerColor);
    QFrame* box = makePictureBox(*this, kWidth, kHeight, banner);
    // Takes off the border that makePictureBox gives, so box and window form one plain area in the
    // banner's colour.
    box->setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, banner);
    setPalette(palette);
    m_label1 = new QLabel(box);
    m_label1->setObjectName("Label1");
    m_label1->setWordWrap(true);
    m_label1->setAlignment(Qt::AlignCenter);
    m_label1->setFont(FormFont("Arial", 9.75));
    QPalette labelPalette = m_label1->palette();
    labelPalette.setColor(QPalette::WindowText, ColorFromBgr(kBannerTextColor));
    m_label1->setPalette(labelPalette);
    // Leaves 4 pixels free on each side of the 185 x 57 pixel box; the box has its geometry from
    // makePictureBox, so its rectangle can be used here.
    m_label1->setGeometry(box->rect().adjusted(TwipsToPixels(60), TwipsToPixels(60),
                                               -TwipsToPixels(60), -TwipsToPixels(60)));
    finishLayout(*this, kWidth, kHeight);
  });
}

// Needs the label made by the constructor's load steps. The window keeps its size, and a longer
// text wraps inside the fixed label.
void frm_Msg_General2::SetCaption(const std::string& text) {
  m_label1->setText(QString::fromStdString(text));
}

QString frm_Msg_General2::Caption() const { return m_label1->text(); }

std::string ProgramVersionText() { return kProgramVersion; }

frm_Msg_About::frm_Msg_About(QWidget* parent) : ModalForm("frm_Msg_About", parent) {
  constexpr int kWidth = 7100;
  constexpr int kHeight = 4575;
  loadWithReport(kAboutLoadLocation, [&] {
    makeBorderless(*this);
    QFrame* outer = makePictureBox(*this, kWidth, kHeight, palette().color(QPalette::Window));
    outer->setObjectName("Picture3");
    const int margin = TwipsToPixels(60);
    // Sits inside the outer box with 4 pixels of it showing on each side: 7100 twips round to 473
    // pixels and 6980 to 465, which is 473 - 2 * 4.
    QFrame* inner = makePictureBox(*outer, kWidth - 120, kHeight - 120, Qt::white);
    inner->setObjectName("Picture2");
    inner->setFrameShape(QFrame::NoFrame);
    inner->move(margin, margin);
    const int width = inner->width();

    // The product picture across the top: the product name on a band of the
    // banner's colour.
    QPixmap product(width, TwipsToPixels(1500));
    {
      // The block ends the painter before the pixmap is handed to the label.
      QPainter painter(&product);
      QLinearGradient gradient(0, 0, product.width(), product.height());
      const QColor banner = ColorFromBgr(program().Startup.BannerColor);
      gradient.setColorAt(0, banner);
      gradient.setColorAt(1, banner.lighter(250));
      painter.fillRect(product.rect(), gradient);
      painter.setPen(Qt::white);
      painter.setFont(FormFont("Times New Roman", 26, true));
      painter.drawText(product.rect(), Qt::AlignCenter, "Tarvento");
    }
    auto* picture = new QLabel(inner);
    picture->setObjectName("Picture1");
    picture->setPixmap(product);
    picture->setGeometry(0, 0, product.width(), product.height());

    auto* version = new QLabel(inner);
    version->setObjectName("lblVersion");
    version->setAlignment(Qt::AlignRight);
    version->setGeometry(0, TwipsToPixels(1560), width - TwipsToPixels(240), TwipsToPixels(300));

    auto* name = new QLabel("Tarvento", inner);
    name->setObjectName("Label2");
    name->setFont(FormFont("Times New Roman", 30.75));
    QPalette red = name->palette();
    // In blue, green, red order, so this is a red of 192.
    red.setColor(QPalette::WindowText, ColorFromBgr(0x0000C0));
    name->setPalette(red);
    name->setGeometry(TwipsToPixels(240), TwipsToPixels(1860), TwipsToPixels(3000),
                      TwipsToPixels(900));

    // Gets no geometry yet, since its place depends on the final width of the name.
    auto* tagLine = new QLabel("Day Trading Simulator", inner);
    tagLine->setObjectName("Label3");
    tagLine->setFont(FormFont("Times New Roman", 21.75));
    tagLine->setWordWrap(true);
    tagLine->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* disclaimer = new QLabel(inner);
    disclaimer->setObjectName("lblDisclaimer");
    disclaimer->setWordWrap(true);
    // Starts where the tag line's row ends, at 2880 twips, and stops 60 twips above the inner
    // box's lower edge.
    disclaimer->setGeometry(TwipsToPixels(240), TwipsToPixels(2880), width - TwipsToPixels(480),
                            inner->height() - TwipsToPixels(2940));

    // The name has to be looked up before its width is measured for the tag line.
    applyLanguageText([name](const QString& t) { name->setText(t); }, kTextProductName);
    applyLanguageText([tagLine](const QString& t) { tagLine->setText(t); }, kTextTagLine);
    applyLanguageText([disclaimer](const QString& t) { disclaimer->setText(t); }, kTextDisclaimer);
    // Shows at most the first seven characters; substr returns a shorter version text whole.
    version->setText(QString::fromStdString("V " + ProgramVersionText().substr(0, 7)));
    // The tag line follows the name's text and takes the rest of the row down to
    // the notice, wrapping a text too long for one line.
    const int tagLeft =
        name->x() + std::min(name->width(), name->sizeHint().width()) + TwipsToPixels(240);
    // A name 150 pixels wide puts the tag line at 16 + 150 + 16 = 182 and leaves it 465 - 16 - 182
    // = 267. A name wider than its 200 pixel label counts as 200, so the tag line then starts at
    // 232.
    tagLine->setGeometry(tagLeft, TwipsToPixels(1980), width - TwipsToPixels(240) - tagLeft,
                         TwipsToPixels(2880) - TwipsToPixels(1980));
    // Presses go to the child under the pointer, so each one is filtered to make a click on it
    // close the box. The list needs its type spelled out because it mixes label and frame
    // pointers.
    for (QWidget* w :
         std::initializer_list<QWidget*>{picture, inner, version, name, tagLine, disclaimer}) {
      w->installEventFilter(this);
    }
    finishLayout(*this, kWidth, kHeight);
  });
}

// A press of any mouse button on a watched child closes the box and is consumed. Other events go
// to the base class.
bool frm_Msg_About::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && watched != this) {
    closeWith(platform::kAnswerOk);
    return true;
  }
  return ModalForm::eventFilter(watched, event);
}

// The form is made non-modal, and ShowFaqBox shows it without waiting for an answer.
frm_Msg_FAQ::frm_Msg_FAQ(QWidget* parent) : ModalForm("frm_Msg_FAQ", parent) {
  constexpr int kWidth = 7575;
  constexpr int kHeight = 1695;
  makeBorderless(*this);
  setModal(false);
  QFrame* box = makePictureBox(*this, kWidth, kHeight, Qt::white);
  addHeaderPicture(*box);
  const int margin = TwipsToPixels(120);
  const int top = headerBottom() + margin;
  auto* label = new QLabel("FAQ:", box);
  label->setObjectName("Text1");
  label->setGeometry(margin, top, TwipsToPixels(600), TwipsToPixels(300));
  m_link = new HyperlinkLabel(HyperlinkVariant::Faq, box, appServices());
  m_link->setObjectName("faqLink1");
  // The box stores only the link's extent: it starts with its defaults.
  m_link->ReadProperties(platform::automation::PropertyBag{});
  // Overrides the size the control gave itself when built. The link runs from 52 to 416 pixels and
  // the button starts at 424, one margin further on.
  m_link->setGeometry(margin + TwipsToPixels(660), top,
                      TwipsToPixels(kWidth) - 3 * margin - TwipsToPixels(660) - TwipsToPixels(1095),
                      TwipsToPixels(300));
  QPushButton* cancel = addButton(*box, "cmdCancel", "Cancel");
  cancel->setGeometry(TwipsToPixels(kWidth) - margin - TwipsToPixels(1095), top,
                      TwipsToPixels(1095), TwipsToPixels(375));
  connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
  // Not kept on top, so the browser that the link opens can come in front of the box.
  finishLayout(*this, kWidth, kHeight, false);
}

frm_Msg_DataDownload::frm_Msg_DataDownload(QWidget* parent)
    : ModalForm("frm_Msg_DataDownload", parent) {
  constexpr int kWidth = 7095;
  constexpr int kHeight = 1455;
  makeBorderless(*this);
  QFrame* box = makePictureBox(*this, kWidth, kHeight, Qt::white);
  addHeaderPicture(*box);
  const int margin = TwipsToPixels(120);
  const int top = headerBottom() + margin;
  m_link = new HyperlinkLabel(HyperlinkVariant::DataDownload, box, appServices());
  m_link->setObjectName("DataDownload1");
  // The box stores only the link's extent: it starts with its defaults.
  m_link->ReadProperties(platform::automation::PropertyBag{});
  m_link->setGeometry(margin, top, TwipsToPixels(kWidth) - 3 * margin - TwipsToPixels(1095),
                      TwipsToPixels(300));
  QPushButton* cancel = addButton(*box, "cmdCancel", "Cancel");
  cancel->setGeometry(TwipsToPixels(kWidth) - margin - TwipsToPixels(1095), top,
                      TwipsToPixels(1095), TwipsToPixels(375));
  connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
  // The link shows its own address; a step that fails is passed over.
  const std::string& address = program().Startup.DataDownloadUrl;
  // Replaces the default set by ReadProperties. Address and text are guarded separately, so a
  // failure in the first does not stop the second.
  PassOverErrors([&] { m_link->SetURL(address); });
  PassOverErrors([&] { m_link->SetText(address); });
  applyLanguageText([cancel](const QString& t) { cancel->setText(t); }, kTextCancel);
  finishLayout(*this, kWidth, kHeight, false);
}

// The box is a local, which works because it is modal: it is destroyed once ShowModal returns.
void ShowAboutBox() {
  frm_Msg_About box(MainWindowWidget());
  ShowModal(box);
}

// The box has to outlive this call, so it is made on the heap and deletes itself when closed.
// Every call makes a new one.
void ShowFaqBox() {
  auto* box = new frm_Msg_FAQ(MainWindowWidget());
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->show();
}

void ShowDataDownloadBox() {
  frm_Msg_DataDownload box(MainWindowWidget());
  ShowModal(box);
}

}  // namespace kesto
