// The program's services on Qt: the boxes they show, as the user sees them.
#include "platform/widgets/qt_services.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <string>

#include "tests/support/qt_application.h"

namespace platform {
namespace {

// The title of the box the services show next, which is then closed.
template <typename Show>
QString titleOfTheBoxShown(Show show) {
  QString title;
  QTimer::singleShot(0, [&title] {
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      title = box->windowTitle();
      box->done(QDialog::Rejected);
    }
  });
  show();
  return title;
}

// A box asked for without a title of its own is titled with the product's name,
// never with the name of the program's file.
TEST(QtServicesTest, BoxesWithoutATitleShowTheProductsName) {
  kesto::testing::ensureQtApplication();
  QtServices services;
  InputBoxRequest request;
  request.prompt = "Value of the line:";
  EXPECT_EQ(titleOfTheBoxShown([&] { (void)services.inputBox(request); }), "Tarvento");
  request.title = "Darvas";
  EXPECT_EQ(titleOfTheBoxShown([&] { (void)services.inputBox(request); }), "Darvas");
  EXPECT_EQ(titleOfTheBoxShown([&] { (void)services.messageBox("Note", 0, ""); }), "Tarvento");
}

}  // namespace
}  // namespace platform
