/*
 * Carries out the program's requests to the user and the system through Qt widgets, the Qt clock
 * and the standard library. Dialogs open over the active window and block until answered, and one
 * that is cancelled gives an empty optional. Apart from the clock and the random state, both set
 * up by the constructor, nothing is kept between calls.
 */
#include "platform/widgets/qt_services.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QThread>
#include <QTime>
#include <QUrl>
#include <chrono>
#include <cstdlib>

namespace platform {

QtServices::QtServices() {
  m_clock.start();
  // The low 24 bits of the steady clock's count are the starting state that random() hands to
  // nextRandom.
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  m_randomState = static_cast<std::uint32_t>(now) & 0xFFFFFFu;
}

int QtServices::messageBox(const std::string& text, int style, const std::string& title) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(QString::fromStdString(title.empty() ? std::string(kProductName) : title));
  box.setText(QString::fromStdString(text));
  // One integer carries the icon, the button set and the default button, so each group is cut out
  // with its own mask before it is compared.
  switch (style & kMbIconMask) {
    case kMbCritical: box.setIcon(QMessageBox::Critical); break;
    case kMbQuestion: box.setIcon(QMessageBox::Question); break;
    case kMbExclamation: box.setIcon(QMessageBox::Warning); break;
    case kMbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  struct Choice {
    QMessageBox::StandardButton button;
    int answer;
  };
  // The order of the entries matters: the default-button flags below count along it, and the last
  // fallback takes its front.
  std::vector<Choice> choices;
  switch (style & kMbButtonMask) {
    case kMbOkCancel:
      choices = {{QMessageBox::Ok, kAnswerOk}, {QMessageBox::Cancel, kAnswerCancel}};
      break;
    case kMbAbortRetryIgnore:
      choices = {{QMessageBox::Abort, kAnswerAbort},
                 {QMessageBox::Retry, kAnswerRetry},
                 {QMessageBox::Ignore, kAnswerIgnore}};
      break;
    case kMbYesNoCancel:
      choices = {{QMessageBox::Yes, kAnswerYes},
                 {QMessageBox::No, kAnswerNo},
                 {QMessageBox::Cancel, kAnswerCancel}};
      break;
    case kMbYesNo: choices = {{QMessageBox::Yes, kAnswerYes}, {QMessageBox::No, kAnswerNo}}; break;
    case kMbRetryCancel:
      choices = {{QMessageBox::Retry, kAnswerRetry}, {QMessageBox::Cancel, kAnswerCancel}};
      break;
    default: choices = {{QMessageBox::Ok, kAnswerOk}}; break;
  }
  QMessageBox::StandardButtons buttons;
  for (const Choice& c : choices) buttons |= c.button;
  box.setStandardButtons(buttons);
  std::size_t defaultIndex = 0;
  if (style & kMbDefaultButton2) defaultIndex = 1;
  if (style & kMbDefaultButton3) defaultIndex = 2;
  // A default beyond the set is passed over: the third button asked for with Yes and No gives
  // index 2 of 2 entries, and Qt then chooses the default itself.
  if (defaultIndex < choices.size()) box.setDefaultButton(choices[defaultIndex].button);
  box.exec();
  const QAbstractButton* clicked = box.clickedButton();
  for (const Choice& c : choices) {
    if (clicked == box.button(c.button)) return c.answer;
  }
  // Closed with Escape or the title bar: the cancelling answer where there is one.
  for (const Choice& c : choices) {
    if (c.answer == kAnswerCancel || c.answer == kAnswerNo) return c.answer;
  }
  // Reached by sets without Cancel or No: Ok alone gives Ok, and Abort, Retry, Ignore gives Abort.
  return choices.front().answer;
}

// std::exit runs the exit handlers and destroys static objects, but not the local objects of the
// functions still on the stack.
void QtServices::endProgram(int exitCode) { std::exit(exitCode); }

std::filesystem::path QtServices::programFolder() const {
  return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
}

// Blocks the calling thread, so no events are handled during the wait.
void QtServices::sleepMs(int milliseconds) {
  QThread::msleep(static_cast<unsigned long>(milliseconds));
}

// Handlers of waiting clicks and timers run inside this call, so the caller's state may have
// changed when it returns.
void QtServices::processEvents() { QCoreApplication::processEvents(); }

double QtServices::random() { return nextRandom(m_randomState); }

}  // namespace platform

namespace platform {

namespace {

// "tv1 files(*.tv1)|*.tv1" as Qt writes it: "tv1 files(*.tv1)", one filter per
// description, each naming its patterns in parentheses.
QString qtFilter(const std::string& filter) {
  // Descriptions and patterns take turns between the bars, so the loop goes in pairs and drops a
  // last description without patterns. "Text|*.a;*.b" becomes "Text (*.a *.b)", since Qt separates
  // patterns by blanks. A description with its own parenthesis is used alone.
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& description = parts[i];
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    filters << (description.contains('(') ? description : description + " (" + patterns + ")");
  }
  return filters.join(";;");
}

}  // namespace

std::optional<std::filesystem::path> QtServices::openFileDialog(const FileDialogRequest& request) {
  const QString chosen = QFileDialog::getOpenFileName(
      QApplication::activeWindow(), QString::fromStdString(request.title),
      QString::fromStdString(request.initialFolder.string()), qtFilter(request.filter));
  if (chosen.isEmpty()) return std::nullopt;
  return std::filesystem::path(chosen.toStdString());
}

std::optional<std::int32_t> QtServices::colorDialog(std::int32_t startBgr) {
  // Red is the lowest byte: 0x0000FF gives red 255, green 0, blue 0. Bits above the 24 are ignored
  // here and come back as zero.
  const QColor start(startBgr & 0xFF, (startBgr >> 8) & 0xFF, (startBgr >> 16) & 0xFF);
  const QColor picked = QColorDialog::getColor(start, QApplication::activeWindow());
  if (!picked.isValid()) return std::nullopt;
  return static_cast<std::int32_t>(picked.red() | (picked.green() << 8) | (picked.blue() << 16));
}

std::optional<std::filesystem::path> QtServices::saveFileDialog(
    const SaveFileDialogRequest& request) {
  // With the name joined to the folder, the dialog opens there with the name already filled in.
  const std::filesystem::path proposed = request.initialFolder / request.proposedName;
  const QString chosen = QFileDialog::getSaveFileName(
      QApplication::activeWindow(), QString::fromStdString(request.title),
      QString::fromStdString(proposed.string()), qtFilter(request.filter));
  if (chosen.isEmpty()) return std::nullopt;
  return std::filesystem::path(chosen.toStdString());
}

// Runs from 0 to 86399, fractions cut off, and starts again at midnight; monotonicMs() is the one
// for measuring intervals.
std::int32_t QtServices::secondsSinceMidnight() {
  return QTime::currentTime().msecsSinceStartOfDay() / 1000;
}

std::optional<std::string> QtServices::inputBox(const InputBoxRequest& request) {
  const QString title = QString::fromStdString(request.title.empty() ? std::string(kProductName)
                                                                     : request.title);
  // The flag tells a cancelled box from an empty answer that was accepted, which is returned as an
  // empty string.
  bool ok = false;
  const QString answer = QInputDialog::getText(
      QApplication::activeWindow(), title, QString::fromStdString(request.prompt),
      QLineEdit::Normal, QString::fromStdString(request.defaultAnswer), &ok);
  if (!ok) return std::nullopt;
  return answer.toStdString();
}

bool QtServices::openUrl(const std::string& address) {
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

}  // namespace platform
