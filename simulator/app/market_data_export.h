// File > Export Data: the one-minute records of the open market data file written
// as comma-separated text, either one line per minute bar or a synthetic stream
// of 15 to 24 ticks per bar, for the bars of one calendar year (the year of the
// first playable date). The file appears whole or not at all.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dates/julian_date_splitter.h"
#include "platform/services/services.h"
#include "simulator/forms/modal_form.h"
#include "simulator/forms/progress_window.h"
#include "simulator/replay/tick_synthesis.h"
#include "simulator/shared/program.h"

class QRadioButton;

namespace kesto {

inline constexpr int kTextExportCaption = 436;
inline constexpr int kTextExportOneMinute = 438;
inline constexpr int kTextExportOneMinuteTip = 440;
inline constexpr int kTextExportTick = 442;
inline constexpr int kTextExportTickTip = 444;
inline constexpr int kTextExportButton = 446;
// The progress label of the one-minute and the tick layout.
inline constexpr int kTextExportingOneMinute = 1212;
inline constexpr int kTextExportingTicks = 1226;
// The lines of the final message, joined by CR LF.
inline constexpr int kTextExportDoneFirst = 1214;
inline constexpr int kTextExportDoneLast = 1224;
// A failed export: this text, then the path and the system's reason.
inline constexpr int kTextExportFailed = 1450;
inline constexpr int kExportHelpTopic = 5215;

enum class ExportLayout { OneMinute, Tick };

// The most ticks one exported minute gets.
inline constexpr std::int32_t kMaxExportTicks = 24;

// The ticks of one minute: rows 1..Count at Rows[0..Count-1].
struct ExportTicks {
  std::int32_t Count = 0;
  std::array<TickRow, kMaxExportTicks> Rows{};
};

// The per-file part of the tick count (5 to 9, 11 to 14), from the codes of the
// symbol's first two characters (a missing one counts 0) and the year's last digit.
std::int32_t ExportTickCountBase(std::string_view symbol, std::int32_t year);

// The tick count N (15 to 24) of the minute written as `minute`.
std::int32_t ExportTickCount(std::int32_t minute, std::int32_t base);

// The rows (counted from 1) that receive the bar's low and high among N ticks.
struct ExportLowHighRows {
  std::int32_t low = 0;
  std::int32_t high = 0;
};
ExportLowHighRows ExportPriceRows(std::int32_t tickCount);

// Fills `ticks` with N rows: a fixed price path through the bar's range, open
// first, close last, low and high in their rows, every price floored to the grid
// of `instrument`; volumes spread randomly from 0.9 to 2 times the average share.
// Throws std::runtime_error for a price the grid cannot hold.
void SynthesizeExportTicks(float open, float high, float low, float close, std::int32_t volume,
                           std::int32_t tickCount, const InstrumentSpec& instrument,
                           platform::Services& services, ExportTicks& ticks);

// The time a minute is written with: the stamp read back, rounded to the nearest
// whole minute, less one minute (the minute's start); seconds are always 00.
// Nothing for a stamp that is no valid date.
struct ExportTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
};
std::optional<ExportTime> ExportTimeOf(double julianDate);

// `ExportTimeOf` for one stamp after another, as the minute records come: the
// date of a day is split once, for its first stamp, and then only the time.
class ExportClock {
public:
  std::optional<ExportTime> TimeOf(double julianDate);

private:
  platform::JulianDateSplitter m_stamps;
  platform::JulianDateSplitter m_daysBefore;
};

// The name the save dialog proposes: "ES_2013_OneMinOHLC.csv", "ES_2013_Tick.csv".
std::string ExportFileName(const std::string& symbol, int year, ExportLayout layout);

using ProgressOpener = std::function<std::unique_ptr<ProgressReport>()>;

// One complete export in `layout`: the save dialog, the progress window, the file
// and the final message. A cancelled dialog ends it silently; a failure closes
// the progress window, leaves no file (an earlier file of that name unchanged)
// and shows text 1450 with the path and the reason.
void ExportMarketData(ExportLayout layout, const Program& program, platform::Services& services,
                      const ProgressOpener& openProgress);

// The choice dialog: the one-minute option preselected; Export sets exactly one
// of the two choices, Cancel and closing the window neither.
class frm_DoExport final : public ModalForm {
public:
  explicit frm_DoExport(QWidget* parent);

  bool ExportTickChosen() const { return m_tickChosen; }
  bool ExportMinuteChosen() const { return m_minuteChosen; }

protected:
  // Enter, as a click on Export.
  void OnOK() override { CommandExport_Click(); }

private:
  void Form_Load();
  void CommandExport_Click();

  QRadioButton* m_option1M = nullptr;
  QRadioButton* m_optionTick = nullptr;
  bool m_tickChosen = false;
  bool m_minuteChosen = false;
};

// The Export Data command: the choice dialog, then the chosen export.
void RunExportCommand();

}  // namespace kesto
