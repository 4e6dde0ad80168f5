/*
 * Brings the program up and prepares a replay session from a market data file. Main resets a fresh
 * installation, fills the start values, creates the main window and hands over to PrepareSession,
 * which reads the setup, runs the open dialog, checks the chosen file and then replaces the
 * instrument and the market data in program(). Results travel through shared state:
 * OpenDataFileDialog leaves the path, the title and OpenCancelled in shellState(), where its
 * callers look for them. The main window must exist before PrepareSession runs, because that
 * dereferences MainWindow() at once.
 */
#include "simulator/app/startup.h"

#include <QGuiApplication>
#include <QScreen>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/files/file_util.h"
#include "platform/services/services.h"
#include "simulator/app/main_window.h"
#include "simulator/files/daily_trade_log.h"
#include "simulator/files/error_report.h"
#include "simulator/files/global_messages.h"
#include "simulator/files/instrument_table.h"
#include "simulator/files/language_table.h"
#include "simulator/files/market_data_file.h"
#include "simulator/files/setup_file.h"
#include "simulator/forms/shell_state.h"
#include "simulator/forms/window_layout.h"
#include "simulator/messages/message_windows.h"
#include "simulator/seams/shell_hooks.h"
#include "simulator/shared/app_services.h"
#include "simulator/shared/program.h"
#include "simulator/trading/price_grid.h"

namespace kesto {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMainLocation = "914";
constexpr const char* kPrepareLocation = "14564";
// A number where the other two locations are strings, because FirstRunReset puts its message
// together itself instead of calling a report function.
constexpr int kFirstRunLocation = 14578;

constexpr int kTextNoSuchFile = 1138;
constexpr int kTextChooseExistingFile = 1140;

constexpr const char* kDataFileFilter = "tv1 files(*.tv1)|*.tv1";

bool folderExists(const std::string& folder) {
  std::error_code error;
  // The error_code overload makes a path that cannot be queried count as no folder instead of
  // throwing.
  return !folder.empty() && fs::is_directory(fs::path(folder), error);
}

InstrumentSettings instrumentSettings(const SetupRecord& setup) {
  InstrumentSettings settings;
  // The loop runs to the size of the settings' array, so the setup record must hold at least as
  // many rates.
  for (std::size_t i = 0; i < settings.exchangeRates.size(); ++i) {
    settings.exchangeRates[i] = setup.ExchangeRates[i];
  }
  settings.yScalePrecision = setup.YScalePrecision;
  return settings;
}

// The screen the main window will fill, in twips; the fallback without one.
void screenSizeTwips(std::int32_t& width, std::int32_t& height) {
  width = kFallbackScreenWidthTwips;
  height = kFallbackScreenHeightTwips;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    width = PixelsToTwips(screen->size().width());
    height = PixelsToTwips(screen->size().height());
  }
}

// Reads the chosen file with the loading banner up.
void readMarketData(const fs::path& path) {
  frm_Msg_General2 banner(MainWindowWidget());
  banner.SetCaption(kLoadingDataText);
  banner.show();
  platform::Services& services = appServices();
  // Pending events run here so that the banner can paint before the reads below block the thread.
  services.processEvents();
  services.sleepMs(100);

  // The reads fill a local object and the move comes last, so a reader that throws leaves the
  // previous market data in place.
  MarketData data;
  DataFileReader reader;
  reader.OpenDataFile(path);
  reader.ReadDataFileHeader(data);
  reader.ReadDayRecords(data);
  reader.ReadMinuteRecords(data);
  program().Market = std::move(data);
  banner.close();
}

}  // namespace

void FirstRunReset() {
  ShellState& state = shellState();
  try {
    state.FirstRun = false;
    if (platform::fileExists(FirstRunMarkerPath())) {
      state.FirstRun = true;
      DeleteSetupFile();
      ResetDailyTradeLog();
      // Goes last: if a step above throws, the marker survives and the next start repeats the
      // reset.
      DeleteFirstRunMarker();
    }
  } catch (const platform::ProgramEnded&) {
    throw;
  } catch (const std::exception& error) {
    // The language table is not loaded yet: the report uses fixed words.
    platform::Services& services = appServices();
    services.messageBox(error.what(), platform::kMbOkOnly, "");
    services.messageBox("Error in module no: " + std::to_string(kFirstRunLocation) +
                            ", Please report  to " + globalMessages().SupportSuffix,
                        platform::kMbOkOnly, "");
    EndProgram(1);
  }
}

void OpenDataFileDialog(std::int32_t& mode) {
  (void)mode;  // the program opens only the session's data file
  ShellState& state = shellState();
  SetupRecord& setup = program().Setup;
  const std::string& dataFolder = program().Startup.DataFolder;
  try {
    platform::FileDialogRequest request;
    request.filter = kDataFileFilter;
    if (state.FirstRun) {
      // A failure to create the folder is dropped, since folderExists below then just leaves this
      // start folder out.
      std::error_code ignored;
      fs::create_directories(fs::path(dataFolder), ignored);
    }
    if (folderExists(dataFolder)) request.initialFolder = fs::path(dataFolder);
    // Comes second so that the last used folder wins over the data folder when both exist.
    if (folderExists(setup.LastDataFolder)) request.initialFolder = fs::path(setup.LastDataFolder);

    platform::Services& services = appServices();
    const std::optional<fs::path> chosen = services.openFileDialog(request);
    if (!chosen) {
      state.OpenCancelled = true;
      return;
    }
    state.DataFilePath = chosen->string();
    state.DataFileTitle = chosen->filename().string();
    setup.LastDataFolder = chosen->parent_path().string();

    if (!platform::fileExists(*chosen)) {
      services.messageBox(
          Lexo_RTString(kTextNoSuchFile) + "\r\n" + Lexo_RTString(kTextChooseExistingFile),
          platform::kMbInformation, "");
      // A missing file takes the same route as a cancel: PrepareSession returns, and at the start
      // Main ends the program.
      state.OpenCancelled = true;
      return;
    }
    services.processEvents();
    services.sleepMs(100);
    state.OpenCancelled = false;
  } catch (const platform::ProgramEnded&) {
    throw;
  } catch (...) {
    state.OpenCancelled = true;
  }
}

void PrepareSession() {
  ShellState& state = shellState();
  Program& p = program();
  frm_main& mainWindow = *MainWindow();
  int step = 0;
  try {
    step = 1;
    mainWindow.SetMenusForStop();
    step = 2;
    // Read before the dialog, which takes its start folder from LastDataFolder in this record.
    ReadSetupFile(p.Setup, p.Startup.DataFolder);
    step = 3;
    std::int32_t mode = kOpenSessionDataFile;
    OpenDataFileDialog(mode);
    if (state.OpenCancelled) return;
    // The chosen folder is kept at once: Trading Setup rereads the setup file.
    WriteSetupFile(p.Setup);
    // A file the session could not use is refused before anything changes: a
    // damaged one, or one with prices its instrument's grid cannot hold.
    if (!ValidateDataFile(fs::path(state.DataFilePath), nullptr,
                          PricesOnGridOf(state.DataFileTitle))) {
      return;
    }

    // There is no step 4: a failure while writing the setup or validating the file is reported as
    // step 3.
    step = 5;
    std::string caption;
    // OpenCancelled is false by now, so an unknown instrument, like a refused file above, leaves
    // the main window open at the start instead of ending the program.
    if (!IdentifyInstrument(state.DataFileTitle, instrumentSettings(p.Setup), p.Instrument,
                            caption)) {
      return;
    }
    mainWindow.setWindowTitle(QString::fromStdString(caption));

    step = 6;
    readMarketData(fs::path(state.DataFilePath));
    step = 8;
    // Export works on the data now in memory.
    mainWindow.MenuItem("mnuExport")->setEnabled(true);

    step = 9;
    // Runs once the new instrument and market data are in place and before the child windows load.
    shellHooks().ResetSession();
    step = 10;
    mainWindow.LoadChildWindows();
    step = 11;
    mainWindow.ShowChildWindows();
    if (RestoresSavedLayout(p.Setup, state.FirstRun)) {
      mainWindow.RestoreWindowLayout();
    } else {
      mainWindow.TileWindows();
    }
    step = 12;
    shellHooks().InitControlPanelDates();
    step = 13;
    ShowStartTips(&mainWindow);
    step = 14;
    shellHooks().ShowTradingSetup();
    step = 15;
    // A non-zero DisableVolumePanel suppresses the notice, so it appears just when the instrument
    // lacks volume and the setup has not turned the panel off.
    if (!p.Instrument.HasVolume && p.Setup.DisableVolumePanel == 0) {
      frm_Msg_NoVolume notice(&mainWindow);
      ShowModal(notice);
    }
  } catch (const platform::ProgramEnded&) {
    throw;
  } catch (const std::exception& error) {
    ReportUnexpectedErrorAtStep(error.what(), kPrepareLocation, step);
  }
}

void Main() {
  try {
    FirstRunReset();
    LoadGlobalMessages();
    Program& p = program();
    std::int32_t width = 0;
    std::int32_t height = 0;
    screenSizeTwips(width, height);
    SetStartupDefaults(p.Startup, width, height);
    CreateMainWindow();
    PrepareSession();
    // Tells a cancel from a refused file: both return early from PrepareSession, but a refusal
    // leaves the flag false.
    if (shellState().OpenCancelled) EndProgram(0);
  } catch (const platform::ProgramEnded&) {
    throw;
  } catch (const std::exception& error) {
    ReportUnexpectedError(error.what(), kMainLocation);
  }
}

}  // namespace kesto
