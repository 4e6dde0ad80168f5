// The chart's state as its parts read it: the panels, the visible record window,
// the plot and scale geometry, the update flags, the properties and their working
// copies, and what painting lays out for the input and the queries after it. The
// chart's view holds it and hands it out read only (ChartView::State()); the
// control changes it, and the view's requests change it for the chart's parts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chartcontrol/model/chart_layout.h"
#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_series.h"

namespace plotvane {

inline constexpr int kPanelCount = 25;
inline constexpr int kPriceStyleParamCount = 10;

// The members the container reads and writes through the property members; the
// ones that are persisted are named in DoPropExchange. The boolean notify members
// keep the integer the container wrote (1 for True): their change handlers turn
// a flag on only for the value 1.
struct PropertyMembers {
  std::int32_t horizontalSeparatorColor = 0;
  std::int32_t valuePanelColor = 0;
  std::int32_t chartBackColor = 0;
  std::int32_t chartForeColor = 0;
  std::int32_t gridColor = 0;  // the `Gridcolor` member
  std::int32_t upColor = 0;
  std::int32_t downColor = 0;
  std::int32_t lineColor = 0;
  std::int32_t valueViewGradientTop = 0;
  std::int32_t valueViewGradientBottom = 0;
  std::int32_t backGradientTop = 0;
  std::int32_t backGradientBottom = 0;
  std::int32_t candleUpOutlineColor = 0;
  std::int32_t candleDownOutlineColor = 0;
  std::int32_t scaleAlignment = 0;
  std::int32_t scaleType = 0;
  std::int32_t scalePrecision = 0;
  std::int32_t priceStyle = 0;
  std::int32_t realTimeXLabels = 0;
  std::int32_t showRecordsForXLabels = 0;
  double darvasStopPercent = 0.0;
  std::int32_t horizontalSeparators = 0;
  std::int32_t displayTitleBorder = 0;
  std::int32_t yGrid = 0;
  std::int32_t xGrid = 0;

  std::int32_t barInterval = 0;
  double barStartTime = 0.0;
  std::int32_t maxDisplayRecords = 0;
  std::int32_t mousePointer = 0;
  std::int32_t crossHairs = 0;
  double yScaleMinTick = 0.0;
  std::int32_t textAreaFontSize = 0;
  std::string textAreaFontName;
  std::string version;
  std::int32_t barWidth = 0;
  bool darvasBoxes = false;
  std::int32_t useLineSeriesUpDownColors = 0;
  std::int32_t displayTitles = 0;
  std::int32_t useVolumeUpDownColors = 0;
  std::int32_t threeDStyle = 0;
  std::int32_t displayInfoText = 0;
  std::int32_t ignoreSeriesLengthErrors = 0;
  std::string id;
  std::string volumePostfixLetter;
  std::string symbol;
};

// The run-time copies of properties that drawing reads; each property's change
// handler refreshes its copy.
struct WorkingCopies {
  double barStartTime = 0.0;
  std::int32_t scalePrecision = 0;
  double yScaleMinTick = 0.0;
  std::int32_t textAreaFontSize = 0;
  std::string textAreaFontName;
  std::string version;
  std::int32_t priceStyle = 0;
  bool realTimeXLabels = false;
  bool showRecordsForXLabels = false;
  bool horizontalSeparators = false;
  bool displayTitles = false;
  bool useLineSeriesUpDownColors = false;
  bool useVolumeUpDownColors = false;
  bool threeDStyle = false;
  std::int32_t horizontalSeparatorColor = 0;
  bool yGrid = false;
  bool xGrid = false;
  bool displayInfoText = false;
  std::int32_t candleUpOutlineColor = 0;
  std::int32_t candleDownOutlineColor = 0;
  std::int32_t valueViewGradientTop = 0;
  std::int32_t valueViewGradientBottom = 0;
  std::int32_t backGradientTop = 0;
  std::int32_t backGradientBottom = 0;
  std::int32_t titleBorderStyle = 0;  // set by DisplayTitleBorder: 15 or 0
};

// What painting lays out (ChartLayout) is part of the state: the chart keeps the
// layout its painters return.
struct ChartState : ChartLayout {
  // The 25 panels exist from the window's creation until the chart is torn down.
  std::vector<std::unique_ptr<ChartPanel>> m_panels;
  int m_plotHeight = 0;
  int m_plotWidth = 0;
  int m_scaleWidth = 30;
  int RightDrawingSpacePixels = 70;
  int m_firstVisible = 0;
  int m_lastVisible = 0;
  std::vector<int> m_barColors;
  // The series that the per-record bar colours belong to (the name last given to
  // `BarColor`).
  std::string m_barColorSeries;
  std::vector<double> m_priceStyleParams;

  // Update and state flags.
  std::uint8_t Changed = 0;
  std::uint8_t m_calculating = 0;
  std::uint8_t m_paramDialogOpen = 0;
  std::uint8_t m_holdPaint = 0;

  // The chart is being drawn for a printed page: every text in the foreground
  // colour.
  std::uint8_t m_printing = 0;

  // Some drawing may wait for the bars of its points (PanelDrawing::Waiting), and
  // the bars they were last looked for on: how many, and the newest one's date.
  bool m_drawingsWaiting = false;
  int m_waitingTriedBars = -1;
  double m_waitingTriedLastDate = 0.0;

  // Property members and their working copies.
  PropertyMembers m_props;
  WorkingCopies m_working;
};

}  // namespace plotvane
