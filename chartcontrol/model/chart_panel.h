// One of the 25 stacked bands of the chart control's plot area. A visible panel
// holds its series (and owns them), keeps the value range of the visible records,
// maps values and record numbers to pixels and back, and passes the control's
// mouse and timer notifications on to what it holds.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chartcontrol/model/interaction_state.h"
#include "chartcontrol/model/panel_drawing.h"

namespace plotvane {

class ChartView;
class ChartSeries;
class ChartObject;
class LineStudy;
class TextObject;

struct PixelRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The smallest rectangle holding both.
inline PixelRect Enclosing(const PixelRect& a, const PixelRect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// The panels' mapping of record positions to x pixels with the control's figures
// read once, for the loops of one paint: the pixels of ChartPanel::RecordToPixel.
struct RecordMapping {
  bool placed = false;  // false without a control: every record maps to 0
  // The price style's x of each record position, when the style places its own.
  const double* styleX = nullptr;
  std::int64_t styleXCount = 0;
  double perRecord = 0.0;
  bool shifted = false;  // the value scale on the left: records start past it
  double shift = 0.0;

  // The x pixel of record r of the visible window, counted from 1; a position
  // before the window is 0 unless `allowNegative`.
  double ToPixel(std::int64_t r, bool allowNegative = false) const {
    if ((r < 0 && !allowNegative) || !placed) return 0.0;
    if (styleX != nullptr && r > 0 && r < styleXCount && styleX[r - 1] > 0.0) return styleX[r - 1];
    double x = perRecord * (static_cast<double>(r) - 1.0);
    if (shifted) x += shift;
    return x;
  }
};

class ChartPanel {
public:
  ChartPanel();
  ChartPanel(const ChartPanel&) = delete;
  ChartPanel& operator=(const ChartPanel&) = delete;
  virtual ~ChartPanel();

  void Attach(ChartView* control) {
    m_owner = control;
    m_attached = 1;
  }
  ChartView* Control() const { return m_owner; }
  void SetDirty() { m_dirty = 1; }

  // --- Series ---
  int SeriesCount() const { return static_cast<int>(m_series.size()); }
  // The series at a position of the list; null outside it.
  ChartSeries* SeriesAt(int index) const {
    if (index < 0 || index >= SeriesCount()) return nullptr;
    return m_series[static_cast<std::size_t>(index)].get();
  }
  // The first series of that name, without regard to case; null when none.
  ChartSeries* FindSeries(std::string_view name) const;
  // The position of the first series of that name; -1 when none.
  int SeriesIndex(std::string_view name) const;
  // Deletes the first series of that name; returns the number of series left.
  int RemoveSeries(std::string_view name);
  // Puts a series at the end of the list and makes this panel its panel.
  ChartSeries* AppendSeries(std::unique_ptr<ChartSeries> series);
  // Takes that very series out of the list, keeping the order of the others.
  std::unique_ptr<ChartSeries> TakeSeries(const ChartSeries* series);
  // Whether the panel holds that very series or drawing now (a host's event
  // handler may have deleted it).
  bool Holds(const ChartSeries* series) const;
  bool Holds(const PanelDrawing* drawing) const;
  // Deletes every series of the panel.
  void ReleaseSeries();
  // Shows or hides the panel.
  void SetVisible(bool visible);
  // Deletes the panel's text objects, line studies and symbol objects.
  void ReleaseDrawings();

  // The markers are ChartObjects, the studies LineStudies and the texts
  // TextObjects, classes the panel only names: the accessors below take their
  // class where the caller knows it.
  // --- Symbol objects (markers), in the order they were added ---
  int SymbolCount() const { return static_cast<int>(m_symbols.size()); }
  // The object at a position of the list; null outside it.
  template <std::derived_from<ChartObject> Symbol = ChartObject>
  Symbol* SymbolAt(int index) const {
    return static_cast<Symbol*>(drawingAt(m_symbols, index));
  }
  // Puts an object at the end of the list and makes this panel its panel.
  template <std::derived_from<ChartObject> Symbol>
  Symbol* AppendSymbol(std::unique_ptr<Symbol> object) {
    return append(m_symbols, std::move(object));
  }
  // Deletes the object at that position; the later ones move up one place. An
  // object deleted while the panel is passing a notification to its objects lives
  // on until that is over.
  void RemoveSymbolAt(int index) { removeAt(m_symbols, m_retiredObjects, index); }
  // --- Line studies, in the order they were added ---
  int StudyCount() const { return static_cast<int>(m_studies.size()); }
  template <std::derived_from<LineStudy> Study = LineStudy>
  Study* StudyAt(int index) const {
    return static_cast<Study*>(drawingAt(m_studies, index));
  }
  // Puts a study at the end of the list (the study already names this panel).
  template <std::derived_from<LineStudy> Study>
  Study* AppendStudy(std::unique_ptr<Study> study) {
    return append(m_studies, std::move(study));
  }
  // Deletes the study at that position, as RemoveSymbolAt deletes objects.
  void RemoveStudyAt(int index) { removeAt(m_studies, m_retiredStudies, index); }

  // --- Text objects, in the order they were added ---
  int TextCount() const { return static_cast<int>(m_texts.size()); }
  template <std::derived_from<TextObject> Text = TextObject>
  Text* TextAt(int index) const {
    return static_cast<Text*>(drawingAt(m_texts, index));
  }
  template <std::derived_from<TextObject> Text>
  Text* AppendText(std::unique_ptr<Text> text) {
    return append(m_texts, std::move(text));
  }
  void RemoveTextAt(int index) { removeAt(m_texts, m_retiredTexts, index); }

  // The markers, line studies and texts as drawings of the panel, in their order.
  using DrawingList = std::vector<std::unique_ptr<PanelDrawing>>;
  const DrawingList& Symbols() const { return m_symbols; }
  const DrawingList& Studies() const { return m_studies; }
  const DrawingList& Texts() const { return m_texts; }

  // Every object's, study's and text's pixels worked out again, then each marker drawn
  // afresh.
  void RefreshObjects();
  // Every object's, study's and text's pixels worked out again, drawing nothing: for
  // a paint that has moved the records (a value scale grown wider).
  void PlaceDrawings();
  // Clears the selected mark of every object; true when one had it.
  bool DeselectObjects();
  int CountSelectedObjects() const;
  // A firing object timer, passed to every object.
  void OnTimer(const std::string& timerName, int timerId);

  // --- Horizontal lines: a slot holding exactly -1.0 is free ---
  void AddHorizontalLine(double value);
  void RemoveHorizontalLine(double value);

  // --- Range and mapping ---
  // The range of the visible records of the panel's series (or the fixed range).
  void ComputeValueRange();
  // The panel's range, then every series' range.
  void RefreshRanges();
  // True when values map on the semi-logarithmic scale.
  bool IsSemiLog() const;
  // Where a value lies in the range (0 at the minimum, 1 at the maximum; the caller
  // passes log10 of the value when the mapping is semi-logarithmic). A flat range
  // puts every value in the middle.
  double ValueFraction(double v) const;
  double FractionToValue(double fraction) const;
  double ValueToPixel(double v) const;
  // The same with a title row of `titleInset` pixels, as the scale lays it out.
  double ValueToPixel(double v, std::int32_t titleInset) const;
  // The value at a y pixel; -1 on a panel without height.
  double PixelToValue(double y) const;
  // The x pixel of record r of the visible window, counted from 1.
  double RecordToPixel(std::int64_t r, bool allowNegative) const;
  RecordMapping RecordPixels() const;
  // The 0-based offset within the visible window of the record at x; -1 when no
  // record is visible.
  double PixelToRecord(double x) const;

  // The top has passed the bottom, as it does for a moment while the panels are
  // arranged one edge at a time: the panel draws nothing and takes no clicks.
  bool IsInverted() const { return m_top > m_bottom; }
  // Decimals of the value labels and titles: none on a volume panel.
  int LabelDecimals() const;

  // --- Notifications passed on to the series (x, y in client pixels) ---
  void OnMouseMove(int x, int y);
  // The mouse has left the panel: its drawings' hover boxes go.
  void OnMouseLeave();
  void OnLeftButtonDown(int x, int y);
  void OnLeftButtonUp(int x, int y);
  // A release outside this panel, passed only to the studies that a press in it
  // left pressed, so that a drag ends wherever the button goes up.
  void OnLeftButtonUpElsewhere(int x, int y);
  // Handlers may change the list: it is read afresh before each call, and an
  // error from any handler ends the notification quietly.
  void OnRightButtonUp(int x, int y);
  void OnDoubleClick(int x, int y);

  // --- Fields ---
  std::int32_t m_titleInset = 0;
  PixelRect m_rect;
  PixelRect m_scaleRect;
  std::uint8_t m_fixedScale = 0;
  ChartView* m_owner = nullptr;
  std::uint8_t m_attached = 0;
  std::uint8_t m_dirty = 1;
  std::int32_t m_index = 0;
  double m_logMax = 0.0;
  double m_logMin = 0.0;
  double m_max = 0.0;
  double m_min = 0.0;
  double m_bottom = 0.0;
  double m_top = 0.0;
  // Whether the panel is shown, read-only: SetVisible changes it, so that the
  // chart's lookups by name learn of it.
  const std::uint8_t& m_visible = m_shown;
  std::uint8_t m_hasPriceSeries = 0;
  std::vector<double> m_horizontalLines;
  // The value of a horizontal-line slot that holds no line.
  static constexpr double kFreeLineSlot = -1.0;

private:
  using Drawings = DrawingList;

  // The range whose logarithms m_logMax and m_logMin hold, so that an update
  // that leaves the range as it was takes no logarithm.
  double m_loggedMax = std::numeric_limits<double>::quiet_NaN();
  double m_loggedMin = std::numeric_limits<double>::quiet_NaN();

  // The drawing at a position of a list; null outside it.
  static PanelDrawing* drawingAt(const Drawings& list, int index);
  template <class Drawing>
  Drawing* append(Drawings& list, std::unique_ptr<Drawing> drawing) {
    Drawing* appended = drawing.get();
    adopt(list, std::move(drawing));
    return appended;
  }
  // Puts a drawing at the end of a list and makes this panel its panel.
  void adopt(Drawings& list, std::unique_ptr<PanelDrawing> drawing);
  // Deletes the drawing at a position of a list, or keeps it in `retired` while
  // a notification is being passed on.
  void removeAt(Drawings& list, Drawings& retired, int index);
  // Hands what a series or drawing answered to a gesture to the chart.
  void answer(const GestureAnswer& answer) const;
  template <typename Call>
  void notifySeries(Call call);
  // Runs `call` (panel) while deleted objects, studies and texts live on.
  template <typename Call>
  void notifyObjects(Call call);
  // Passes each drawing of a list to `call`; the list is read afresh for every call.
  // A drawing waiting for its bars is passed over: nothing shows it.
  template <typename Call>
  static void each(Drawings& list, Call call);
  // The symbol objects, then the line studies, then the texts.
  template <typename Call>
  void eachDrawing(Call call);
  // Tells the chart that the series it can find by name may have changed.
  void NoteSeriesLayoutChange() const;

  std::uint8_t m_shown = 0;
  std::vector<std::unique_ptr<ChartSeries>> m_series;
  Drawings m_symbols;
  Drawings m_retiredObjects;
  Drawings m_studies;
  Drawings m_retiredStudies;
  Drawings m_texts;
  Drawings m_retiredTexts;
  int m_objectNotifyDepth = 0;
};

// The first label value and the step of a value scale showing `count` labels
// between `low` and `high`; false (with the last values tried) when no step of
// the table fits.
struct LabelStep {
  double start = 0.0;
  double step = 0.0;
  bool found = false;
};
LabelStep ChooseLabelStep(double low, double high, std::int32_t count);

// The places k in [0, count) of value-scale labels that can be seen between the
// pixel rows `visibleTop` and `visibleBottom`, as [first, end): `top(k)` is the top
// of label k, the tops running one way as k grows. One more place on either side
// is kept for tops that rounding puts a pixel out of order.
template <typename Top>
std::pair<int, int> SeenLabels(int count, Top top, int labelHeight, int visibleTop,
                               int visibleBottom) {
  if (count <= 0) return {0, 0};
  const auto below = [&](int k) { return top(k) >= visibleBottom; };
  const auto above = [&](int k) { return top(k) + labelHeight <= visibleTop; };
  // The first k of [low, high) where `holds` is true, `holds` false and then true.
  const auto firstWhere = [](int low, int high, const auto& holds) {
    while (low < high) {
      const int middle = low + (high - low) / 2;
      if (holds(middle)) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    return low;
  };
  int first = 0;
  int end = 0;
  if (top(count - 1) <= top(0)) {  // higher values higher up the window
    first = firstWhere(0, count, [&](int k) { return !below(k); });
    end = firstWhere(first, count, above);
  } else {
    first = firstWhere(0, count, [&](int k) { return !above(k); });
    end = firstWhere(first, count, below);
  }
  return {std::max(0, first - 1), std::min(count, end + 1)};
}

}  // namespace plotvane
