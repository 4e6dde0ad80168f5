/*
 * Shows how far a long operation has come in a small child window, which the operation drives
 * through a ProgressReport. LoadProgressWindow builds the window, puts it hidden into the main
 * window's client area and wraps it in a report that deletes it at the end.
 * ServeFastForwardProgress ties such a report to three replay hooks that open, update and close
 * it.
 */
#include "simulator/forms/progress_window.h"

#include <QLabel>
#include <QMdiArea>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "platform/services/services.h"
#include "simulator/files/error_report.h"
#include "simulator/files/language_table.h"
#include "simulator/forms/shell_state.h"
#include "simulator/forms/window_layout.h"
#include "simulator/forms/window_routines.h"
#include "simulator/seams/replay_hooks.h"
#include "simulator/shared/setup_record.h"

namespace kesto {

namespace {

constexpr int kTextLoadingHistory = 426;
constexpr int kProgressWidthTwips = 5400;
constexpr int kProgressHeightTwips = 1500;
const char* const kProgressLoadLocation = "12911";

}  // namespace

frm_OldDataLoad_ProgressBar::frm_OldDataLoad_ProgressBar(std::int32_t screenWidthTwips,
                                                         std::int32_t screenHeightTwips) {
  setObjectName("frm_OldDataLoad_ProgressBar");
  setWindowTitle("Tarvento");
  // A fixed frame with a caption and a close box, without minimize or maximize.
  setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  auto* picture = new QWidget;
  picture->setObjectName("Picture1");
  picture->setAutoFillBackground(true);
  QPalette back = picture->palette();
  back.setColor(QPalette::Window, QColor(192, 192, 255));
  picture->setPalette(back);
  auto* layout = new QVBoxLayout(picture);
  m_label =
      new QLabel("Loading tick data. This might a take few minutes. Please Wait ...", picture);
  m_label->setObjectName("label1");
  m_label->setWordWrap(true);
  QPalette text = m_label->palette();
  text.setColor(QPalette::Window, QColor(192, 192, 255));
  text.setColor(QPalette::WindowText, QColor(64, 64, 64));
  m_label->setPalette(text);
  m_bar = new QProgressBar(picture);
  m_bar->setObjectName("ProgressBar1");
  m_bar->setTextVisible(false);
  m_bar->setRange(0, 100);
  m_bar->setValue(0);
  layout->addWidget(m_label);
  layout->addWidget(m_bar);
  setWidget(picture);
  setFixedSize(TwipsToPixels(kProgressWidthTwips), TwipsToPixels(kProgressHeightTwips));

  Form_Load(screenWidthTwips, screenHeightTwips);
}

void frm_OldDataLoad_ProgressBar::Form_Load(std::int32_t screenWidthTwips,
                                            std::int32_t screenHeightTwips) {
  try {
    // LanguageChange handles its own errors, so a missing text does not keep the window from being
    // placed.
    LanguageChange();
    // Centres by the constants that also set the fixed size: a screen 15360 twips wide gives
    // (15360 - 5400) / 2 = 4980 from the left.
    move(TwipsToPixels((screenWidthTwips - kProgressWidthTwips) / 2.0),
         TwipsToPixels((screenHeightTwips - kProgressHeightTwips) / 2.0));
    KeepOnTop(this);
  } catch (const platform::ProgramEnded&) {
    throw;
  } catch (const std::exception& error) {
    ReportUnexpectedError(error.what(), kProgressLoadLocation);
  }
}

void frm_OldDataLoad_ProgressBar::LanguageChange() {
  try {
    m_label->setText(QString::fromStdString(Lexo_RTString(kTextLoadingHistory)));
  } catch (const platform::ProgramEnded&) {
    throw;
  } catch (const std::exception&) {
    // The label keeps its own text.
  }
}

// The pointer turns null when the window is destroyed elsewhere, and deleting null does nothing,
// so the window is not deleted twice.
ProgressWindowReport::~ProgressWindowReport() { delete m_window.data(); }

void ProgressWindowReport::setCaption(const std::string& text) {
  if (m_window) m_window->label1()->setText(QString::fromStdString(text));
}

void ProgressWindowReport::setMax(int max) {
  if (m_window) m_window->ProgressBar1()->setMaximum(max);
}

void ProgressWindowReport::setValue(int value) {
  if (!m_window) return;
  QProgressBar* bar = m_window->ProgressBar1();
  // A value beyond the bar's range is held to it rather than refused.
  bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
  // Draws at once, since a long operation may not return to the event loop that would serve a
  // scheduled update.
  bar->repaint();
}

void ProgressWindowReport::show() {
  if (m_window) m_window->show();
}

std::unique_ptr<ProgressReport> LoadProgressWindow(const StartupValues& startup) {
  auto* window = new frm_OldDataLoad_ProgressBar(startup.ScreenWidth, startup.ScreenHeight);
  if (QMdiArea* area = MainWindowClientArea()) {
    // Read before the area takes the window in and set again afterwards, so the centred place does
    // not depend on where addSubWindow puts it.
    const QPoint place = window->pos();
    area->addSubWindow(window, window->windowFlags());
    window->move(place);
    window->hide();
  }
  return std::make_unique<ProgressWindowReport>(window);
}

void ServeFastForwardProgress(ReplayHooks& hooks,
                              std::function<std::unique_ptr<ProgressReport>()> open) {
  // One slot shared by the three hooks. std::function needs copyable captures, which a unique_ptr
  // is not, so it sits inside a shared_ptr.
  auto window = std::make_shared<std::unique_ptr<ProgressReport>>();
  // open must return a report, as it is used at once. A report still in the slot is destroyed only
  // after the new one has been made.
  hooks.showProgressWindow = [window, open = std::move(open)](const std::string& caption) {
    *window = open();
    (*window)->setCaption(caption);
    (*window)->setMax(100);
    (*window)->show();
  };
  hooks.setProgressValue = [window](int percent) {
    // A value that comes before the opening or after the closing finds the slot empty and is
    // dropped.
    if (*window) (*window)->setValue(percent);
  };
  hooks.closeProgressWindow = [window] { window->reset(); };
}

}  // namespace kesto
