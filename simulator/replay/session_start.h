// The start and the end of a replay session: Play prepares the windows, the
// history and the session state and runs the replay inside its click handler;
// Stop saves the layout and asks; EndThePlot puts the panel back to idle, saves
// the setup and, when the user chose it, the day's trades.
#pragma once

#include <functional>
#include <string>

#include "platform/services/services.h"
#include "platform/text/locale_text.h"
#include "simulator/replay/replay_loop.h"
#include "simulator/seams/chart_calls.h"
#include "simulator/shared/program.h"

namespace kesto {

inline constexpr int kTextStopQuestion = 416;
inline constexpr int kTextChartMinuteBars = 422;
inline constexpr int kTextChartDailyBars = 424;
inline constexpr int kTextHistoryCaption = 426;
inline constexpr int kTextNoDailyData = 1298;
inline constexpr int kTextChooseAnotherDate = 1300;
// The start date has daily data, but the history building found no session on it.
inline constexpr int kTextSessionNotFound = 1444;

// What a session needs of the chart windows, the history and the shell's other
// windows. A function left empty is passed over (a chart set left empty has no
// charts), so tests give only what they watch.
struct SessionWindows {
  // The four chart windows: closed (the program allows it meanwhile), loaded anew.
  std::function<void()> UnloadChartWindows;
  std::function<void()> LoadChartWindows;
  // The window layout at Play: the user's saved one, or the tiled one.
  std::function<void()> ShowChildWindows;
  std::function<void()> RestoreWindowLayout;
  std::function<void()> ShowChartsNormal;
  std::function<void()> RestoreChartLayout;
  std::function<void()> TileWindows;
  std::function<void()> TileChartWindows;
  // Copies the places of every window into the setup record (not the file).
  std::function<void()> SaveWindowLayout;
  std::function<void()> SetMenusForPlay;
  std::function<void()> SetMenusForStop;
  // This run follows an installation: Play always tiles.
  std::function<bool()> FirstRun;

  // Chart window 1 to 4: its caption; its control's series records emptied
  // (`ClearAllSeries`), its drawings removed (`ClearDrawings`), its date axis
  // labelled for data that grows tick by tick (`RealTimeXLabels`).
  std::function<void(int chart, const std::string& caption)> SetChartCaption;
  std::function<void(int chart)> ClearAllSeries;
  std::function<void(int chart)> ClearDrawings;
  std::function<void(int chart)> SetRealTimeXLabels;
  // The controls of the chart windows loaded for this session, for the replay.
  std::function<ChartSet()> Charts;
  // Saves the general templates of charts 1 to 4.
  std::function<void()> SaveChartTemplates;
  // The program's exit, chosen while a replay ran, goes on once the handler that
  // ran it has returned: the windows close and the program ends.
  std::function<void()> ContinueExit;

  // Builds the history bars of charts 1 to 3 (setting `SessionFirstIndex` and
  // `SessionLastIndex`) and the daily chart 4, under a progress window with
  // this caption.
  std::function<void(const std::string& caption)> LoadHistory;

  // The trade log's two lists and the results window's position box emptied.
  std::function<void()> ClearTradingDisplays;
  // The quote window takes the focus.
  std::function<void()> FocusQuote;
  // The daily trade log window reads the log file again.
  std::function<void()> LoadDailyTradeLogView;
  // The quote window's BUY, Place, SELL, Delete and CLOSE buttons.
  std::function<void(bool enabled)> SetQuoteButtonsEnabled;

  // What the chart windows keep for a session (`ZoomActive`, `LastHintTime`,
  // `PriceScaleBounds`...) back to its start, at every fresh session; and the
  // zoom of every chart off, when the speed is reset.
  std::function<void()> ResetChartWindowState;
  std::function<void()> ClearZoomActive;
};

// What Play, Stop and EndThePlot change on the control panel itself.
class SessionPanel {
public:
  virtual ~SessionPanel() = default;
  // Stop at the Play place with the label "Stop" while `playing`; Play with the
  // label "Start" otherwise.
  virtual void ShowPlayingButtons(bool playing) = 0;
  virtual void SetDatePickerEnabled(bool enabled) = 0;
  virtual platform::CalendarDate DatePickerValue() const = 0;
  virtual void SetDatePickerValue(const platform::CalendarDate& date) = 0;
  // The speed back to 2X.
  virtual void ResetSpeed() = 0;
  // The quote window's BUY, Place, SELL, Delete and CLOSE buttons.
  virtual void SetQuoteButtonsEnabled(bool enabled) = 0;
  // Pause, the gray bar button and the "Pause" label back in place of Continue,
  // and the replay no longer paused.
  virtual void ResumeSession() = 0;
};

class SessionControl {
public:
  SessionControl(Program& program, platform::Services& services, ReplayEngine& engine,
                 SessionPanel& panel, SessionWindows windows = {});

  // Play: starts a session on the date picker's day and replays it inside this
  // call; returns when the session ends, pauses or is stopped.
  void CommandPlay();
  // Stop: saves the layout, the setup and the chart templates, then asks; on Yes
  // a running loop ends at its next check, and a replay that stands paused ends
  // its day where it stands (EndStoppedPausedDay). Refused while a session is
  // prepared or a rewind is applied (the charts are being rebuilt).
  void CommandStop();
  // File > Exit (or the main window closed) while a session is open, a replay
  // runs or a session is prepared: a playing session stops as a confirmed Stop
  // stops it, without the question, so that the loop asks the end-of-day
  // questions and returns; one that stands paused ends here where it stands; a
  // session being prepared is not started. The program ends once the handler
  // that ran the replay has returned (`FinishExit`).
  void StopForExit();
  // When an exit waits and no replay runs any more (nor a session is prepared or
  // a rewind applied): closes the session's day if it is still open, as Continue
  // would, then ends the program.
  void FinishExit();
  // A session stopped (by Stop or an exit) while its replay stands paused, and
  // no loop runs that could notice the stop: the day ends where it stands, as
  // the loop ends a stopped day. The end-of-day questions are asked, the day-end
  // close is made at the paused quote, and the day is closed (EndThePlot: the
  // log and the balance carried as answered). Nothing when the loop still runs
  // (the handler that ran it calls this once it has returned) or has ended the
  // day itself.
  void EndStoppedPausedDay();
  // Yes (true) or No to stopping the session.
  bool StopQuestion();
  // Puts the panel back to idle and writes the setup and, when the end-of-day
  // answer says so, the daily trade log; only once per session.
  void EndThePlot();
  // Whether a session was started and not yet closed by EndThePlot.
  bool SessionOpen() const { return m_sessionOpen; }
  // The session's trade tables were emptied (at Play or a data open): a session stopped
  // while paused has nothing left for EndThePlot to save.
  void DiscardSession() { m_sessionOpen = false; }
  // Play is preparing a session (its loading lets clicks run): nothing may start
  // a replay or another Play until its loop runs.
  bool Preparing() const { return m_program.Session.SessionPreparing; }

  SessionWindows& Windows() { return m_windows; }

private:
  // The history building found the session of the start date.
  bool sessionFound(const platform::CalendarDate& startDate) const;
  // EndThePlot's first step: the panel idle again.
  void showIdle();
  // What Stop does once the user has confirmed it.
  void stopConfirmed();
  void playFromStep6();
  std::string chartCaption(int chart) const;

  Program& m_program;
  platform::Services& m_services;
  ReplayEngine& m_engine;
  SessionPanel& m_panel;
  SessionWindows m_windows;
  bool m_sessionOpen = false;
  // A Stop or an exit stopped the playing session: if its replay stands paused,
  // the day ends there (`EndStoppedPausedDay`).
  bool m_stoppedPlay = false;
};

}  // namespace kesto
