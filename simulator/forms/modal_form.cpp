/*
 * Runs a dialog and turns the ways of closing it into one answer, where zero means that it is
 * still open. ShowModal hands the form to the services; pressed buttons and finish lead to
 * handlers, and the default handlers end in closeWith, which records the answer and ends the
 * dialog.
 */
#include "simulator/forms/modal_form.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "simulator/forms/text_fitting.h"
#include "simulator/forms/window_layout.h"
#include "simulator/shared/app_services.h"

namespace kesto {

ModalForm::ModalForm(std::string formName, QWidget* parent)
    : QDialog(parent), m_formName(std::move(formName)) {
  setObjectName(QString::fromStdString(m_formName));
  setModal(true);
}

int ModalForm::execModal() {
  // Cleared so that a form run a second time does not start with its earlier answer.
  m_answer = 0;
  exec();
  if (m_answer == 0) m_answer = platform::kAnswerCancel;
  return m_answer;
}

bool ModalForm::setCheckBox(const std::string& name, bool checked) {
  auto* box = findChild<QCheckBox*>(QString::fromStdString(name));
  if (box == nullptr) return false;
  box->setChecked(checked);
  return true;
}

bool ModalForm::pressButton(const std::string& name) {
  auto* button = findChild<QAbstractButton*>(QString::fromStdString(name));
  if (button == nullptr) return false;
  button->click();
  return true;
}

void ModalForm::finish(int answer) {
  if (answer == platform::kAnswerOk) {
    OnOK();
  } else {
    OnCancel();
  }
}

void ModalForm::reject() {
  // Escape or the frame's close: as Cancel, without the Cancel handler's work.
  if (m_answer == 0) m_answer = platform::kAnswerCancel;
  QDialog::reject();
}

void ModalForm::closeWith(int answer) {
  // Stored before done() ends the event loop in exec(), so that execModal finds it and does not
  // fall back to Cancel.
  m_answer = answer;
  done(answer == platform::kAnswerOk ? QDialog::Accepted : QDialog::Rejected);
}

int ShowModal(ModalForm& form) { return appServices().runModalDialog(form); }

void CentreOnScreen(QWidget& window, int widthTwips, int heightTwips, int topDivisor) {
  const int width = std::max(TwipsToPixels(widthTwips), WidenControlsToTheirTexts(&window));
  const int height = TwipsToPixels(heightTwips);
  window.setFixedSize(width, height);
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->geometry();
  // With 1000 of height for a window of 400, a divisor of 2 leaves 300 above it and 3 leaves 200;
  // it must not be zero.
  window.move(area.left() + (area.width() - width) / 2,
              area.top() + (area.height() - height) / topDivisor);
}

}  // namespace kesto

namespace kesto {

QFont FormFont(const char* family, double points, bool bold) {
  QFont font(QString::fromLatin1(family));
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

}  // namespace kesto
