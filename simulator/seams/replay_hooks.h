// The work of other windows that the replay session calls into: the account
// displays, the value-scale fitting, the end-of-day and rewind dialogs, the
// progress window, the main window's message line and the control panel's
// buttons. A hook left empty does the sound default named beside it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kesto {

struct ReplayHooks {
  // Values the account and shows it. Default: the position of the live fills
  // becomes `NetPosition`, so the quote buttons and the day-end close see it.
  std::function<void()> UpdateAccountDisplays;
  // Colours the quote window's BUY, SELL and CLOSE buttons by the position
  // (negative while long). Default: nothing.
  std::function<void(std::int32_t netPosition)> colorQuoteButtons;
  // Fits the value scale of chart 1, 2 or 3 to its visible bars. Default: nothing.
  std::function<void(int chart)> FitPriceScale;
  // The records chart 1, 2 or 3 shows. Default: 100, as a chart window loads.
  std::function<std::int32_t(int chart)> recordsShown;
  // Chart 1, 2 or 3 shows its newest `recordsShown` records at once, not only
  // from the next tick on (a session entered paused gets none). Default: nothing.
  std::function<void(int chart)> showRecordsShown;
  // Whether the session hours make the replay intraday-only (a minute without
  // trading is then still drawn and paced). Default: false.
  std::function<bool()> IntradayMode;

  // Asks the end-of-day questions modally and stores the four answers in the
  // session. Default: the answers stand as they are.
  std::function<void()> endOfDayQuestions;
  // The rewind/fast-forward dialog, shown modally; its OK puts the order book
  // back to the chosen time, sets `RewindRequested` and returns true.
  // Default: no dialog, no rewind.
  std::function<bool()> rewindDialog;
  // Applies the chosen rewind target: templates saved, charts cleared, history
  // rebuilt (with `SessionFirstIndex` and `SessionLastIndex`), drawings loaded
  // back, `FastForwardTarget`, `ResumeTick` 0. Default: `ResumeTick` 0.
  std::function<void()> ApplyRewFF;
  // Saves or deletes the general chart templates as the end-of-day answer says.
  // Default: nothing.
  std::function<void()> ApplyEodChartConfigChoice;
  // Deletes the four saved general chart templates, before the program ends on
  // an unexpected error in the replay. Default: nothing.
  std::function<void()> deleteChartTemplates;

  // The fast-forward progress window: shown with its caption, its bar set to a
  // percentage, and closed. Defaults: nothing.
  std::function<void(const std::string& caption)> showProgressWindow;
  std::function<void(int percent)> setProgressValue;
  std::function<void()> closeProgressWindow;

  // The main window's red message line: its text, shown or hidden. Default: nothing.
  std::function<void(const std::string& text, bool visible)> setMessageLine;
  // Moves the control panel's Continue and green bar buttons into place and the
  // Pause and gray bar buttons out of view, and shows the paused caption.
  // Default: nothing.
  std::function<void()> showPausedButtons;
  // Whether the control panel's RT option is in its selected state, which lets
  // the real-time minute end a pass. Default: false.
  std::function<bool()> realTimeOptionSelected;
  // Resets what the chart windows, the control panel and the rewind dialog keep
  // for a session (hint time, value-scale bounds, move counters, speed colours,
  // the rewind date list). Default: nothing.
  std::function<void()> resetWindowState;
};

}  // namespace kesto
