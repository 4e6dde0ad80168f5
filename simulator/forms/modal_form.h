// The base of the program's modal dialogs: a Qt dialog that the services run, so
// that a test can tick its boxes and press its buttons through the services seam
// while the program shows it for real. Check boxes and buttons are found by
// their control names (the Qt object names).
#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <cstdint>
#include <string>

#include "platform/services/services.h"

namespace kesto {

class ModalForm : public QDialog, public platform::ModalDialog {
public:
  ModalForm(std::string formName, QWidget* parent);

  std::string dialogName() const override { return m_formName; }
  int execModal() override;
  bool setCheckBox(const std::string& name, bool checked) override;
  bool pressButton(const std::string& name) override;
  void finish(int answer) override;
  bool isClosed() const override { return m_answer != 0; }
  int answer() const override { return m_answer; }

  void reject() override;

protected:
  // The handlers of OK and Cancel; by default they only close the dialog.
  virtual void OnOK() { closeWith(platform::kAnswerOk); }
  virtual void OnCancel() { closeWith(platform::kAnswerCancel); }
  void closeWith(int answer);

private:
  std::string m_formName;
  int m_answer = 0;
};

// Runs `form` modal through the program's services; its answer.
int ShowModal(ModalForm& form);

// Centres a window of `widthTwips` x `heightTwips` on the screen and gives it that
// size, wider where its language's texts need it (WidenControlsToTheirTexts):
// left = (screen width - width) / 2, top likewise, or (screen height - height) /
// `topDivisor` for a window that sits higher up.
void CentreOnScreen(QWidget& window, int widthTwips, int heightTwips, int topDivisor = 2);

}  // namespace kesto

namespace kesto {

// A colour kept in blue-green-red order (red in the low byte) as Qt takes it.
inline QColor ColorFromBgr(std::int32_t bgr) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// A font of `points` size, as the forms give it (9.75, 11.25 and so on).
QFont FormFont(const char* family, double points, bool bold = false);

}  // namespace kesto
