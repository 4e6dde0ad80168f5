// The base of every series a chart panel holds: its dated records and the copy of
// them that drawing reads, its appearance and selection state, the folding of
// ticks into bars of a symbol group, the value range of the visible records and
// the mapping of values to pixels inside its panel.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "chartcontrol/model/interaction_state.h"
#include "chartcontrol/typelib/plotvane_typelib.h"

namespace plotvane {

// Selection marks on a series keep at least this many pixels between them.
inline constexpr int kMarkSpacing = 45;

// An offset into a range as a fraction of the range. A fraction that cannot be
// worked out (a flat range, or a range of missing values) puts the value in the middle.
inline double SafeFraction(double offset, double range) {
  if (range == 0.0) return 0.5;
  const double f = offset / range;
  return std::isfinite(f) ? f : 0.5;
}

class ChartPanel;
class ChartView;

// A series' mapping of values to y pixels with the panel's and the range's
// figures read once, for the loops of one paint: the pixels of
// ChartSeries::ValueToPixel, which maps through it.
struct ValueMapping {
  bool placed = false;   // false without a panel: every value maps to 0
  bool semiLog = false;  // the range below is then log10 of the values'
  double min = 0.0;
  double max = 0.0;
  double top = 0.0;     // the panel's top below its title
  double height = 0.0;  // the panel's drawing height
  double bottom = 0.0;  // the panel's bottom

  double Fraction(double v) const { return SafeFraction(v - min, max - min); }
  double ToPixel(double v) const {
    if (!placed) return 0.0;
    if (semiLog) return LogToPixel(v);
    return top + height - Fraction(v) * height + 2.0;
  }
  double LogToPixel(double v) const;
};

// A missing value, and what lookups that find nothing answer.
inline constexpr double kNullValue = typelib::dtNullValue;
// The type code of every indicator series.
inline constexpr std::int32_t kIndicatorType = typelib::otIndicator;

// One record of a series: the Julian date (for a bar, the date it begins) and the
// value.
struct SeriesRecord {
  double JDate = 0.0;
  double Value = 0.0;

  friend bool operator==(const SeriesRecord&, const SeriesRecord&) = default;
};

// The length of a bar of `barInterval` minutes in days, worked out in single
// precision as the bar building has always done it: 60 minutes give
// 0.0416666679084301 days, not 1/24.
double BarLengthDays(std::int32_t barInterval);

class SeriesPainter;

// The painter a series holds, with the way to free it: only painting knows what
// the painter is (paint/series_painter.h hands one over).
using HeldSeriesPainter = std::unique_ptr<SeriesPainter, void (*)(SeriesPainter*)>;

class ChartSeries {
public:
  ChartSeries(const ChartSeries&) = delete;
  ChartSeries& operator=(const ChartSeries&) = delete;
  virtual ~ChartSeries();

  // Indicators compute their records here and return true when done.
  virtual bool Calculate() { return false; }
  // Mouse notifications from the panel, in control client pixels. A move and a
  // press answer what they mean for the chart's interaction (hovering over the
  // selection, dragging the series away), which the panel hands to the chart.
  virtual void OnRightClick(int /*x*/, int /*y*/) {}
  virtual void OnDoubleClick(int /*x*/, int /*y*/) {}
  virtual GestureAnswer OnMouseMove(int /*x*/, int /*y*/) { return {}; }
  virtual void OnLeftButtonUp(int /*x*/, int /*y*/) {}
  virtual GestureAnswer OnLeftButtonDown(int /*x*/, int /*y*/) { return {}; }
  // Remembers the control that holds the series; called right after the control
  // has put the series into a panel.
  virtual void Attach(ChartView* control) { m_owner = control; }
  // The series' value range: the panel's when the panel's scale is fixed or the
  // series shares it, otherwise its own.
  virtual void UpdateValueRange();
  // Every indicator has read the changes of the chart's series and their marks
  // are cleared; `nextEpoch` numbers the marks that follow.
  virtual void OnChangesRead(std::uint64_t /*nextEpoch*/) { ClearChangedFrom(); }

  // The appearance and parameter fields back to their starting values.
  void Reset();

  // --- Records ---
  const std::vector<SeriesRecord>& Records() const { return m_records; }
  const std::vector<SeriesRecord>& DrawRecords() const { return m_drawRecords; }
  int RecordCount() const { return static_cast<int>(m_records.size()); }
  // Appends one record and, unless indicators are being calculated, makes the
  // control's window end at this series' record count.
  void AppendRecord(double jDate, double value);
  // Folds a tick into the bar of the symbol group it falls in, or starts a bar.
  void AppendTick(double jDate, double value);
  void EditValueByDate(double jDate, double value);
  void EditValueAt(std::int64_t index, double value);
  // Empties the records and the drawing copy.
  void ClearRecords();
  // Whether the dates never went down from one record to the next.
  bool DatesAscending() const { return m_datesAscending; }
  // The first record that a tick opened as a new bar (AppendTick), dated where
  // the bar begins; the records before it were appended whole. RecordCount()
  // when no tick opened one.
  std::size_t FirstBarOpenedByTick() const {
    return std::min(m_firstBarOpenedByTick, m_records.size());
  }
  // Gives the series another name (empty for a series taken out of the chart).
  void Rename(std::string name);
  // Exact date lookups: the first record of that date, else kNullValue.
  double ValueByDate(double jDate) const;
  double IndexByDate(double jDate) const;
  // kNullValue outside the records.
  double ValueAt(std::int64_t index) const;
  double DateAt(std::int64_t index) const;
  // Brings the drawing copy up to the records and, unless the caller refreshes
  // them once for the whole panel, the panel's ranges with it; a series without
  // records leaves both alone.
  void CopyToDrawing(bool refreshRanges = true);
  // Keeps records [0, from) and makes `tail` the records from there on, counting
  // the value texts in one pass. Records the tail gives back unchanged, bit for
  // bit, stay as they are and are not marked changed.
  void RewriteFrom(std::size_t from, const std::vector<SeriesRecord>& tail);

  // --- Change marks ---
  // The first record that an append, edit or removal touched since the chart's
  // indicators last read the series (RecordCount() when none did). The drawing
  // copy keeps a mark of its own, so bringing it up to date does not clear this.
  std::size_t ChangedFrom() const { return m_changedFrom; }
  // Called by the control once every indicator has read the series' changes.
  void ClearChangedFrom() { m_changedFrom = m_records.size(); }

  // --- Range and mapping ---
  // The lowest and the highest value of the drawing copy's records [first, end),
  // missing values and values that are not numbers left out, as one scan of them
  // in order finds them from a lowest of 1e9 and a highest of -1e9 (an equal value
  // does not replace the one found first). The extent of the records before the
  // newest few is kept between calls; the newest are read at every call, and the
  // older ones again only when the window moved or one of them that held an
  // extreme changed.
  struct ValueExtent {
    double min = 1e9;
    double max = -1e9;
  };
  ValueExtent VisibleExtent(std::int64_t first, std::int64_t end) const;
  // The lowest and the highest value of the drawing copy's records [first, end)
  // as one scan of them in order finds them from the value of record `first`,
  // missing values counted, values that are not numbers never replacing one found
  // (a first record that is not a number is then the answer). Kept between calls
  // as VisibleExtent keeps its extent; `first` must lie before `end`.
  ValueExtent ExtentFromFirst(std::int64_t first, std::int64_t end) const;
  // The range of the visible records of `target` (this series when null); a price
  // group's close series takes the range of its high and low series.
  void ComputeOwnRange(ChartSeries* target = nullptr);
  // Where `v` lies in the series' range, 0 at the minimum and 1 at the maximum
  // (the caller passes log10 of the value when the mapping is semi-logarithmic).
  // A flat range puts every value in the middle.
  double ValueFraction(double v) const;
  // The y pixel of value `v` inside the series' panel.
  double ValueToPixel(double v) const { return Mapping().ToPixel(v); }
  // The mapping ValueToPixel uses, as the series' range and panel stand now.
  ValueMapping Mapping() const;
  // The same with the bottom of the range at `min` (a price style that lays its
  // range out as it paints).
  ValueMapping MappingWithMin(double min) const;
  // True when the series maps its values on the semi-logarithmic scale.
  bool IsSemiLog() const;
  bool IsSemiLogWithMin(double min) const;

  // --- Lookups ---
  // The first series of that name in the chart's panels, hidden ones included.
  ChartSeries* FindSeriesByName(std::string_view name) const;
  // The series of this one's symbol group named symbol + "." + field.
  ChartSeries* FindSibling(std::string_view field) const;

  // The length of the longest two-decimal text among the record values above 0
  // (0 when there is none). The texts are counted as records come and go, so that
  // the value scale's width needs no scan of them; records appended since the last
  // call are counted now, so ticks folded into the last bar between two paints
  // cost no text work.
  int LongestValueText() const {
    CountNewValueTexts();
    return m_longestValueText;
  }
  // True when a record holds plus infinity, which outranks every other value.
  bool HoldsInfiniteValue() const {
    CountNewValueTexts();
    return m_infiniteValues > 0;
  }

  bool IsIndicator() const { return m_type == kIndicatorType; }
  ChartView* Control() const;

  // What draws the series: the painter of its kind, which whoever makes the
  // series hands it; null for a series that draws nothing. Asked on every paint,
  // so a plain call, not a cast.
  virtual SeriesPainter* Painter() { return m_painter.get(); }
  void SetPainter(HeldSeriesPainter painter) { m_painter = std::move(painter); }

  // --- Fields ---
  std::int32_t m_upColor = -1;
  std::int32_t m_downColor = -1;
  std::uint8_t m_calculated = 0;
  std::array<std::int32_t, 10> m_paramKinds{};
  std::array<std::string, 10> m_paramDefaults;
  std::vector<double> m_paramDoubles;
  std::vector<std::int16_t> m_paramInts;
  std::vector<std::string> m_paramTexts;
  std::string m_ownerKey;
  std::uint8_t m_removePending = 0;
  std::uint8_t m_dialogRequested = 0;
  std::int32_t m_groupSize = 1;
  std::uint8_t m_shareScale = 1;
  double m_logMax = 0.0;
  double m_logMin = 0.0;
  double m_max = 0.0;
  double m_min = 0.0;
  std::uint8_t m_userParams = 0;
  std::uint8_t m_selected = 0;
  std::uint8_t m_selectable = 1;
  std::uint8_t m_visible = 1;
  std::int32_t m_type = 0;
  std::int32_t m_indicatorType = -1;
  // The series' name, read-only: Rename changes it, so that the chart's lookups by
  // name learn of it.
  const std::string& m_name = m_nameText;
  std::string m_title;
  ChartPanel* m_panel = nullptr;
  std::int32_t m_color = 255;
  std::int32_t m_weight = 1;
  std::int32_t m_style = 0;
  // The other series of the symbol group, found by name on the first tick that
  // needs them. They are forgotten whenever the chart deletes a series, so a link
  // never reaches a deleted series.
  ChartSeries* m_high = nullptr;
  ChartSeries* m_low = nullptr;
  ChartSeries* m_open = nullptr;
  ChartSeries* m_volume = nullptr;
  ChartSeries* m_close = nullptr;
  ChartView* m_owner = nullptr;

protected:
  ChartSeries(std::string name, std::int32_t type, std::int32_t groupSize, ChartPanel* panel);

  // Whether the mouse may hover over series now: no separator is dragged, no
  // drawing is armed and no info-panel paint is held.
  static bool MayHover(const ChartView& control);
  // Whether the series is still in its panel: after an event, the host may have
  // deleted it, and then nothing more is done with it.
  bool InChart() const;
  // The hover over this series: tells the host of the item under a free mouse,
  // and answers the mouse coming to rest over a selected series or leaving it.
  GestureAnswer TrackHover(ChartView& control, bool hit, std::int32_t itemType);
  // The record of the drawing copy under x in the control's visible window; -1
  // when there is none (or no panel).
  std::int64_t RecordUnder(const ChartView& control, int x) const;
  // A mouse move over the series: the hover (TrackHover) of the record under x,
  // `hits(r)` telling whether the mouse is over it; nothing without records, a
  // control, a record under x, or while hovering is held off.
  template <typename Hits>
  GestureAnswer HoverAt(ChartView* control, int x, Hits hits, std::int32_t itemType) {
    if (m_drawRecords.empty() || control == nullptr || !MayHover(*control)) return {};
    const std::int64_t r = RecordUnder(*control, x);
    if (r < 0) return {};
    return TrackHover(*control, hits(r), itemType);
  }
  // A press on the series: a selected series starts to be dragged, the series
  // named moving with the release; an unselected one only holds the press.
  GestureAnswer PressAnswer(std::vector<std::string> moved) const;
  // A left release over the series' record: a hit selects this series alone and
  // tells the host; a miss deselects it while anything is selected. Either way
  // the chart is redrawn; with nothing selected a miss changes nothing. Nothing
  // at all after a press that a line study took.
  void SelectOnRelease(ChartView& control, bool hit);

private:
  // Finds the group links still missing, first forgetting them all when a series
  // has been deleted since they were found.
  void ResolveGroupLinks();
  // The record of the bar that holds `jDate`: the last one whose span holds it, or,
  // for a date exactly at the end of the last bar, that bar; -1 when none.
  std::int64_t FindBarOf(double jDate, double barLength) const;
  // The date of a new bar for a tick after the end of the last bar.
  static double NextBarDate(double lastDate, double jDate, double barLength);
  void MarkChangedFrom(std::size_t index);
  // Before the drawing copy takes records [from, end of the records) anew: forgets
  // the kept extent when one of its records that held an extreme changes.
  void NoteDrawingChange(std::size_t from);
  // Counts a record value in (delta 1) or out (delta -1) of the value texts.
  void CountValueText(double value, int delta) const;
  // Counts the records not yet counted.
  void CountNewValueTexts() const {
    if (m_textsCounted < m_records.size()) CountValueTextsTo(m_records.size());
  }
  void CountValueTextsTo(std::size_t end) const;
  // Takes records [index, end of the counted ones) out of the count.
  void UncountValueTextsFrom(std::size_t index);
  // Replaces the value of a record, keeping the value texts current.
  void SetRecordValue(std::size_t index, double value);

  std::vector<SeriesRecord> m_records;
  std::vector<SeriesRecord> m_drawRecords;
  // Records from this index on differ from the drawing copy.
  std::size_t m_drawFrom = 0;
  // The extent of records [first, split) of the drawing copy, kept by
  // VisibleExtent or ExtentFromFirst; records from `changedFrom` on were copied
  // anew since.
  struct KeptExtent {
    bool valid = false;
    std::int64_t first = 0;
    std::int64_t split = 0;
    ValueExtent extent;
    std::size_t changedFrom = 0;
  };
  // How many of the newest visible records VisibleExtent reads at every call.
  static constexpr std::int64_t kFreshRecords = 4;
  // The extent of records [first, end) found from `start`, its older records'
  // part kept in `kept`; missing values count when `countMissing`.
  ValueExtent KeptExtentOf(KeptExtent& kept, ValueExtent start, bool countMissing,
                           std::int64_t first, std::int64_t end) const;
  // Before the drawing copy takes records [from, end of the records) anew, for
  // one kept extent.
  void NoteDrawingChange(KeptExtent& kept, std::size_t from);
  // The visible extent without missing values, and the extent of the extreme
  // queries with them, kept apart.
  mutable KeptExtent m_keptExtent;
  mutable KeptExtent m_keptQueryExtent;
  // The extents without missing values of the drawing copy's whole blocks of
  // kExtentBlock records, from the first block on, each as one scan of its records
  // in order finds it. A change drops the blocks from the one it touches;
  // VisibleExtent takes the blocks completed since, so a window over the whole
  // history (a zoom reset) reads the blocks' extents rather than every record.
  static constexpr std::int64_t kExtentBlock = 256;
  mutable std::vector<ValueExtent> m_blockExtents;
  // Widens `extent` by the values of the drawing copy's records [first, end)
  // without missing values, as one scan of them in order would, reading whole
  // blocks through their extents.
  void WidenOverBlocks(ValueExtent& extent, std::int64_t first, std::int64_t end) const;
  // Records from this index on changed since the indicators last read them.
  std::size_t m_changedFrom = 0;
  // Dates never went down from one record to the next, so the bar search may stop
  // early.
  bool m_datesAscending = true;
  std::size_t m_firstBarOpenedByTick = kNoBarOpenedByTick;
  static constexpr std::size_t kNoBarOpenedByTick = static_cast<std::size_t>(-1);
  // Appends the record of a bar that a tick opens.
  void AppendBarOpenedByTick(double barDate, double value);
  std::uint64_t m_linkEpoch = 0;
  // How many values of records [0, m_textsCounted) above 0 have a two-decimal
  // text of each length, and how many are infinite.
  mutable std::vector<int> m_valueTextLengths;
  mutable int m_longestValueText = 0;
  mutable int m_infiniteValues = 0;
  mutable std::size_t m_textsCounted = 0;
  // The last value whose text was counted, and its text's length: an edit takes
  // out the value the edit before it put in.
  mutable double m_lastTextValue = 0.0;
  mutable std::size_t m_lastTextLength = 0;
  std::string m_nameText;
  // Whether the name makes the series its group's close or volume, found again at
  // each rename.
  bool m_closeRole = false;
  bool m_volumeRole = false;
  HeldSeriesPainter m_painter{nullptr, nullptr};
};

}  // namespace plotvane
