// kesto: the Tarvento trading simulator.
#include <QApplication>
#include <QMainWindow>

#include "platform/text/system_locale.h"
#include "platform/widgets/qt_services.h"
#include "simulator/shared/app_services.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  platform::QtServices services;
  kesto::setAppServices(&services);
  platform::setCurrentTextLocale(platform::textLocaleFromSystem());

  QMainWindow mainWindow;
  mainWindow.setWindowTitle("Tarvento");
  mainWindow.showMaximized();
  return QApplication::exec();
}
