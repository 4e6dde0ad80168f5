// kesto: the Tarvento trading simulator.
#include <QApplication>
#include <QMainWindow>

#include "platform/text/system_locale.h"
#include "platform/widgets/qt_services.h"
#include "simulator/shared/app_services.h"
#include "simulator/shell/chart_date_service.h"
#include "simulator/shell/frm_chart.h"

// Sets up the process and runs the event loop: the Qt application comes first because widgets need
// it, and the services and chart date objects are locals registered by address, so they must stay
// alive until exec returns.
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  platform::QtServices services;
  kesto::setAppServices(&services);
  platform::setCurrentTextLocale(platform::textLocaleFromSystem());
  kesto::RegisterChartControlIfNeeded(services);
  kesto::frm_Chart chartHelper;
  kesto::ChartDateService chartDates(chartHelper);
  kesto::setChartDates(&chartDates);

  QMainWindow mainWindow;
  mainWindow.setWindowTitle("Tarvento");
  mainWindow.showMaximized();
  return QApplication::exec();
}
