/*
 * Keeps the series, drawings and horizontal lines of one chart panel, and converts between values
 * or records and pixels. ComputeValueRange derives the value range from the visible records; the
 * semi-log test and the value mappings then rely on the range, logarithms and price flag it left,
 * so it has to run before them. Mouse and timer events go out through notifySeries and
 * notifyObjects, which keep removed items alive until the handlers are done. The owning ChartView
 * supplies the visible records, scale settings and deferred deletion; a panel without an owner
 * falls back to fixed answers. ChooseLabelStep stands apart and picks round steps for a value
 * scale.
 */
#include "chartcontrol/model/chart_panel.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/model/series_names.h"

namespace plotvane {

ChartPanel::ChartPanel() = default;

// Defaulted here, where chart_series.h has been included, because deleting through the unique_ptrs
// in m_series needs the complete ChartSeries.
ChartPanel::~ChartPanel() = default;

// ---------------------------------------------------------------------------
// Series

ChartSeries* ChartPanel::FindSeries(std::string_view name) const {
  for (const std::unique_ptr<ChartSeries>& series : m_series) {
    if (NameEquals(series->m_name, name)) return series.get();
  }
  return nullptr;
}

int ChartPanel::SeriesIndex(std::string_view name) const {
  for (std::size_t i = 0; i < m_series.size(); ++i) {
    if (NameEquals(m_series[i]->m_name, name)) return static_cast<int>(i);
  }
  return -1;
}

// Returns the number of series left, whether or not the name was found. The series is out of the
// list before the owner hears of the change, loses its name so that it no longer answers to it,
// and is then handed to the owner to retire. Without an owner it is destroyed on return.
int ChartPanel::RemoveSeries(std::string_view name) {
  const int index = SeriesIndex(name);
  if (index >= 0) {
    auto it = m_series.begin() + index;
    std::unique_ptr<ChartSeries> series = std::move(*it);
    m_series.erase(it);
    NoteSeriesLayoutChange();
    series->Rename({});
    if (m_owner != nullptr) m_owner->RetireSeries(std::move(series));
  }
  return SeriesCount();
}

// Takes ownership and returns a plain pointer to the series. The pointer outlasts growth of the
// list, since only the unique_ptrs move, not the series.
ChartSeries* ChartPanel::AppendSeries(std::unique_ptr<ChartSeries> series) {
  series->m_panel = this;
  m_series.push_back(std::move(series));
  NoteSeriesLayoutChange();
  return m_series.back().get();
}

// Compares addresses only and does not read through the pointer passed in.
bool ChartPanel::Holds(const ChartSeries* series) const {
  return std::any_of(m_series.begin(), m_series.end(),
                     [series](const auto& held) { return held.get() == series; });
}

bool ChartPanel::Holds(const PanelDrawing* drawing) const {
  const auto held = [drawing](const Drawings& list) {
    return std::any_of(list.begin(), list.end(),
                       [drawing](const auto& one) { return one.get() == drawing; });
  };
  return held(m_symbols) || held(m_studies) || held(m_texts);
}

// Gives ownership to the caller instead of retiring the series: name and panel pointer stay as
// they were, and AppendSeries of the receiving panel sets the latter anew. Null when this panel
// does not hold the series.
std::unique_ptr<ChartSeries> ChartPanel::TakeSeries(const ChartSeries* series) {
  const auto it = std::find_if(m_series.begin(), m_series.end(),
                               [series](const auto& held) { return held.get() == series; });
  if (it == m_series.end()) return nullptr;
  std::unique_ptr<ChartSeries> taken = std::move(*it);
  m_series.erase(it);
  NoteSeriesLayoutChange();
  return taken;
}

void ChartPanel::ReleaseSeries() {
  std::vector<std::unique_ptr<ChartSeries>> released;
  // The list is emptied first, so whatever the owner does while it retires the series finds a
  // panel without any.
  released.swap(m_series);
  NoteSeriesLayoutChange();
  for (std::unique_ptr<ChartSeries>& series : released) {
    if (m_owner != nullptr) m_owner->RetireSeries(std::move(series));
  }
}

void ChartPanel::SetVisible(bool visible) {
  m_shown = visible ? 1 : 0;
  NoteSeriesLayoutChange();
}

void ChartPanel::NoteSeriesLayoutChange() const {
  if (m_owner != nullptr) m_owner->NoteSeriesLayoutChange();
}

void ChartPanel::AddHorizontalLine(double value) {
  // A freed slot is used again before the list grows. With lines at 30 and 70, removing 30 and
  // adding 50 gives 50 and 70, and the line at 70 keeps its index.
  const auto free = std::find(m_horizontalLines.begin(), m_horizontalLines.end(), kFreeLineSlot);
  if (free != m_horizontalLines.end()) {
    *free = value;
  } else {
    m_horizontalLines.push_back(value);
  }
}

void ChartPanel::RemoveHorizontalLine(double value) {
  // Marks every slot holding exactly this value as free rather than erasing it, so the other lines
  // keep their indexes.
  std::replace(m_horizontalLines.begin(), m_horizontalLines.end(), value, kFreeLineSlot);
}

// ---------------------------------------------------------------------------
// Range and mapping

void ChartPanel::ComputeValueRange() {
  // With a fixed scale, or without an owner, the present range is kept; the price flag and
  // logarithms below are still brought up to date.
  if (!m_fixedScale && m_owner != nullptr) {
    ChartView& control = *m_owner;
    // An inverted start, so the first extent inside these limits replaces both ends. A maximum
    // still at -1e9 after a full scan means that no series raised it, and the range becomes 0 to
    // 1.
    m_max = -1e9;
    m_min = 1e9;
    bool stopped = false;
    for (const std::unique_ptr<ChartSeries>& series : m_series) {
      const std::vector<SeriesRecord>& records = series->DrawRecords();
      const int end = static_cast<int>(std::min<std::int64_t>(
          control.State().m_lastVisible, static_cast<std::int64_t>(records.size())));
      // A series without drawing records ends the scan: the series after it do
      // not count.
      if (end <= 0) {
        stopped = true;
        break;
      }
      // Has to come before m_firstVisible is read below, so that the extent is taken from the held
      // position.
      control.HoldFirstVisibleWithin(end);
      // The series keeps its own extent between updates; an equal value does not
      // replace the one found first, so taking the series' extents in order gives
      // what one scan of all their records would.
      const ChartSeries::ValueExtent extent =
          series->VisibleExtent(std::max(0, control.State().m_firstVisible), end);
      if (extent.min < m_min) m_min = extent.min;
      if (extent.max > m_max) m_max = extent.max;
    }
    if (!stopped && m_max == -1e9) {
      m_max = 1.0;
      m_min = 0.0;
    }
  }
  m_hasPriceSeries = std::any_of(m_series.begin(), m_series.end(), [](const auto& series) {
    return NameContains(series->m_name, ".close");
  });
  // The logarithms are worked out again only when an end of the range has changed. They may be
  // meaningless for ends of zero or less, but IsSemiLog keeps them out of use unless the minimum
  // is positive.
  if (!(m_max == m_loggedMax)) {
    m_logMax = std::log10(m_max);
    m_loggedMax = m_max;
  }
  if (!(m_min == m_loggedMin)) {
    m_logMin = std::log10(m_min);
    m_loggedMin = m_min;
  }
}

void ChartPanel::RefreshRanges() {
  // The panel's own range comes first, so that the series update against the new one.
  ComputeValueRange();
  for (std::size_t i = 0; i < m_series.size(); ++i) m_series[i]->UpdateValueRange();
}

// Semi-log needs more than the chart's setting: a positive minimum, as zero and below have no
// logarithm, and a ".close" series in the panel. Both come from the last ComputeValueRange.
bool ChartPanel::IsSemiLog() const {
  return m_owner != nullptr && m_owner->State().m_props.scaleType == 1 && m_min > 0.0 &&
         m_hasPriceSeries;
}

// On a semi-log scale `v` must already be a base-10 logarithm. For a range of 10 to 1000, the
// value 100 is passed as 2 and gives (2 - 1) / (3 - 1) = 0.5.
double ChartPanel::ValueFraction(double v) const {
  if (IsSemiLog()) return SafeFraction(v - m_logMin, m_logMax - m_logMin);
  return SafeFraction(v - m_min, m_max - m_min);
}

// The inverse of ValueFraction, so on a semi-log scale it gives a logarithm, which PixelToValue
// raises back to a value.
double ChartPanel::FractionToValue(double fraction) const {
  if (IsSemiLog()) return m_logMin + fraction * (m_logMax - m_logMin);
  return m_min + fraction * (m_max - m_min);
}

double ChartPanel::ValueToPixel(double v) const { return ValueToPixel(v, m_titleInset); }

// Pixels grow downwards, so the fraction is taken off the height below the title inset. With top
// 100, bottom 300, inset 20 and a linear range of 0 to 100, the height is 180 and the value 25
// lands at 180 - 45 + 20 + 100 = 255.
double ChartPanel::ValueToPixel(double v, std::int32_t titleInset) const {
  const double height = std::trunc(m_bottom - m_top) - titleInset;
  double y = 0.0;
  if (IsSemiLog()) {
    if (v <= 0.0) {
      y = m_bottom;
    } else {
      y = height - ValueFraction(std::log10(v)) * height + titleInset + m_top;
      // The last five pixels of a semi-log scale collapse onto the bottom, where values of zero or
      // less go too.
      if (y > m_bottom - 5.0) y = m_bottom;
    }
  } else {
    y = height - ValueFraction(v) * height + titleInset + m_top;
  }
  // Anything on the bottom pixel moves up by one to stay inside the panel: with the bottom at 300,
  // the minimum is drawn at 299.
  if (std::trunc(y) == std::trunc(m_bottom)) y = m_bottom - 1.0;
  return y;
}

double ChartPanel::PixelToValue(double y) const {
  const double height = std::trunc(m_bottom - m_top - m_titleInset);
  // A panel with no height to divide by answers -1, which is also a possible value on a linear
  // scale.
  if (height == 0.0) return -1.0;
  const double fraction = 1.0 - (y - m_top - m_titleInset) / height;
  const double value = FractionToValue(fraction);
  return IsSemiLog() ? std::pow(10.0, value) : value;
}

double ChartPanel::RecordToPixel(std::int64_t r, bool allowNegative) const {
  return RecordPixels().ToPixel(r, allowNegative);
}

RecordMapping ChartPanel::RecordPixels() const {
  RecordMapping map;
  if (m_owner == nullptr) return map;
  const ChartView& control = *m_owner;
  map.placed = true;
  if (control.State().m_working.priceStyle != 0) {
    // Points into the view's own vector without copying it, so a mapping must not be kept past a
    // change of m_priceStyleX.
    map.styleX = control.State().m_priceStyleX.data();
    map.styleXCount = static_cast<std::int64_t>(control.State().m_priceStyleX.size());
  }
  map.perRecord = control.PixelsPerRecord();
  map.shifted = control.State().m_props.scaleAlignment == 1;
  // With scale alignment 1 the records start right of the scale, five pixels clear of it;
  // PixelToRecord takes off the same shift.
  map.shift = control.State().m_scaleWidth + 5;
  return map;
}

double ChartPanel::PixelToRecord(double x) const {
  if (m_owner == nullptr) return -1.0;
  const ChartView& control = *m_owner;
  const std::vector<double>& table = control.State().m_priceStyleX;
  if (control.State().m_working.priceStyle != 0 && table.size() >= 2) {
    // With a price style the positions are uneven and have to be searched. For positions 10, 20
    // and 30, x = 5 gives 0, x = 15 gives 1, x = 20 still gives 1 as the first interval that fits,
    // and x = 35 gives -1.
    if (x <= table[0]) return 0.0;
    for (std::size_t i = 1; i < table.size(); ++i) {
      if (table[i - 1] <= x && x <= table[i]) return static_cast<double>(i);
    }
    return -1.0;
  }
  if (control.State().m_props.scaleAlignment == 1) x -= control.State().m_scaleWidth + 5;
  const double perRecord = control.PixelsPerRecord();
  if (perRecord == 0.0) return -1.0;
  // Rounds to the nearest record, halves upwards: at 8 pixels per record, x = 20 gives floor(2.5 +
  // 0.5) = 3.
  return std::floor(x / perRecord + 0.5);
}

// ---------------------------------------------------------------------------
// Notifications

template <typename Call>
void ChartPanel::notifySeries(Call call) {
  // A handler may fire an event whose host removes series: the list is read
  // afresh for every call, and a removed series lives on until the notification
  // is over.
  std::optional<ChartView::DeferDeletions> keep;
  if (m_owner != nullptr) keep.emplace(*m_owner);
  for (std::size_t i = 0; i < m_series.size(); ++i) call(*m_series[i]);
}

template <typename Call>
void ChartPanel::notifyObjects(Call call) {
  // An object's handler may fire an event whose host deletes objects: the list is
  // read afresh for every call, and a deleted object lives on until the
  // notification is over.
  std::optional<ChartView::DeferDeletions> keep;
  if (m_owner != nullptr) keep.emplace(*m_owner);
  // Counts nested notifications: a handler may set off another one on the same panel, and only the
  // end of the outermost frees the retired drawings. As a destructor does the counting down, it
  // also happens when a handler throws.
  struct Depth {
    ChartPanel& panel;
    explicit Depth(ChartPanel& p) : panel(p) { ++panel.m_objectNotifyDepth; }
    // A copy would count down at its end without having counted up.
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;
    ~Depth() {
      if (--panel.m_objectNotifyDepth == 0) {
        Drawings retired;
        // Swapped into locals first, so the panel's lists are already empty while the drawings are
        // being destroyed.
        retired.swap(panel.m_retiredObjects);
        Drawings retiredStudies;
        retiredStudies.swap(panel.m_retiredStudies);
        Drawings retiredTexts;
        retiredTexts.swap(panel.m_retiredTexts);
      }
    }
  } depth(*this);
  call(*this);
}

template <typename Call>
void ChartPanel::each(Drawings& list, Call call) {
  // Drawings that are waiting hear nothing. The size is read again on each pass because a handler
  // may add or remove drawings.
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i]->Waiting()) call(*list[i]);
  }
}

template <typename Call>
void ChartPanel::eachDrawing(Call call) {
  each(m_symbols, call);
  each(m_studies, call);
  each(m_texts, call);
}

// Passes a handler's answer on to the view; an empty one is dropped here, so callers need not
// test.
void ChartPanel::answer(const GestureAnswer& answer) const {
  if (!answer.Empty() && m_owner != nullptr) m_owner->Answer(answer);
}

void ChartPanel::OnMouseMove(int x, int y) {
  notifySeries([this, x, y](ChartSeries& series) { answer(series.OnMouseMove(x, y)); });
  notifyObjects([x, y](ChartPanel& panel) {
    panel.eachDrawing(
        [&panel, x, y](PanelDrawing& drawing) { panel.answer(drawing.OnMouseMove(x, y)); });
  });
}

void ChartPanel::OnMouseLeave() {
  notifyObjects([](ChartPanel& panel) {
    panel.eachDrawing([](PanelDrawing& drawing) { drawing.HideHover(); });
  });
}

void ChartPanel::OnLeftButtonDown(int x, int y) {
  notifySeries([this, x, y](ChartSeries& series) { answer(series.OnLeftButtonDown(x, y)); });
  notifyObjects([x, y](ChartPanel& panel) {
    panel.eachDrawing(
        [&panel, x, y](PanelDrawing& drawing) { panel.answer(drawing.OnLeftButtonDown(x, y)); });
  });
}

// The order is studies, series, symbols, texts, in three notifications. Unless an outer one is
// running, drawings deleted in the first are freed before the series are told.
void ChartPanel::OnLeftButtonUp(int x, int y) {
  // The line studies hear the release first.
  notifyObjects([x, y](ChartPanel& panel) {
    each(panel.m_studies,
         [&panel, x, y](PanelDrawing& study) { panel.answer(study.OnLeftButtonUp(x, y)); });
  });
  notifySeries([x, y](ChartSeries& series) { series.OnLeftButtonUp(x, y); });
  notifyObjects([x, y](ChartPanel& panel) {
    const auto release = [&panel, x, y](PanelDrawing& drawing) {
      panel.answer(drawing.OnLeftButtonUp(x, y));
    };
    each(panel.m_symbols, release);
    each(panel.m_texts, release);
  });
}

// Only the line studies are told of a release elsewhere; series, symbols and texts are not.
void ChartPanel::OnLeftButtonUpElsewhere(int x, int y) {
  notifyObjects([x, y](ChartPanel& panel) {
    each(panel.m_studies, [&panel, x, y](PanelDrawing& study) {
      panel.answer(study.OnLeftButtonUpElsewhere(x, y));
    });
  });
}

void ChartPanel::OnRightButtonUp(int x, int y) {
  // An error from a series also keeps the click from the drawings, as both notifications share the
  // block. The deferral and the depth count are undone before the error is caught.
  try {
    notifySeries([x, y](ChartSeries& series) { series.OnRightClick(x, y); });
    notifyObjects([x, y](ChartPanel& panel) {
      panel.eachDrawing([x, y](PanelDrawing& drawing) { drawing.OnRightClick(x, y); });
    });
  } catch (...) {
    // A handler's error ends the notification; the click has no one to tell.
  }
}

void ChartPanel::OnDoubleClick(int x, int y) {
  notifySeries([x, y](ChartSeries& series) { series.OnDoubleClick(x, y); });
  notifyObjects([x, y](ChartPanel& panel) {
    panel.eachDrawing([x, y](PanelDrawing& drawing) { drawing.OnDoubleClick(x, y); });
  });
}

// Timers reach symbols and studies, not texts.
void ChartPanel::OnTimer(const std::string& timerName, int timerId) {
  notifyObjects([&timerName, timerId](ChartPanel& panel) {
    const auto fire = [&timerName, timerId](PanelDrawing& drawing) {
      drawing.OnTimer(timerName, timerId);
    };
    each(panel.m_symbols, fire);
    each(panel.m_studies, fire);
  });
}

// ---------------------------------------------------------------------------
// Drawings

PanelDrawing* ChartPanel::drawingAt(const Drawings& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(index)].get();
}

void ChartPanel::adopt(Drawings& list, std::unique_ptr<PanelDrawing> drawing) {
  drawing->m_panel = this;
  list.push_back(std::move(drawing));
}

// Does nothing for an index outside the list. The drawing is out of the list before LeavePanel
// runs. During a notification it is parked in `retired`, since its own handler may still be
// running; otherwise it is destroyed on return.
void ChartPanel::removeAt(Drawings& list, Drawings& retired, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  const auto it = list.begin() + index;
  std::unique_ptr<PanelDrawing> drawing = std::move(*it);
  list.erase(it);
  drawing->LeavePanel(*this);
  if (m_objectNotifyDepth > 0) retired.push_back(std::move(drawing));
}

// Takes the last drawing each time, so nothing has to shift, and goes through the single removals
// so that each drawing leaves the panel properly.
void ChartPanel::ReleaseDrawings() {
  while (!m_texts.empty()) RemoveTextAt(TextCount() - 1);
  while (!m_studies.empty()) RemoveStudyAt(StudyCount() - 1);
  while (!m_symbols.empty()) RemoveSymbolAt(SymbolCount() - 1);
}

void ChartPanel::RefreshObjects() {
  // Pixels first: ShowMoved is to find the symbols at their new places.
  PlaceDrawings();
  for (std::size_t i = 0; i < m_symbols.size(); ++i) m_symbols[i]->ShowMoved();
}

// Unlike the notifications, this includes drawings that are still waiting.
void ChartPanel::PlaceDrawings() {
  for (std::size_t i = 0; i < m_studies.size(); ++i) m_studies[i]->UpdatePixels();
  for (std::size_t i = 0; i < m_symbols.size(); ++i) m_symbols[i]->UpdatePixels();
  for (std::size_t i = 0; i < m_texts.size(); ++i) m_texts[i]->UpdatePixels();
}

// Clears every selection and tells whether there was one.
bool ChartPanel::DeselectObjects() {
  bool any = false;
  for (Drawings* list : {&m_symbols, &m_studies, &m_texts}) {
    for (const std::unique_ptr<PanelDrawing>& drawing : *list) {
      any = any || drawing->m_selected;
      drawing->m_selected = false;
    }
  }
  return any;
}

int ChartPanel::CountSelectedObjects() const {
  const auto selected = [](const Drawings& list) {
    return std::count_if(list.begin(), list.end(),
                         [](const auto& drawing) { return drawing->m_selected; });
  };
  return static_cast<int>(selected(m_symbols) + selected(m_studies) + selected(m_texts));
}

// ---------------------------------------------------------------------------
// Value-scale labels

LabelStep ChooseLabelStep(double low, double high, std::int32_t count) {
  static constexpr double kSteps[] = {10, 12, 15, 16, 20,  25,  30, 40,
                                      50, 60, 75, 80, 100, 120, 150};
  if (low > high) std::swap(low, high);
  // A single value gets a range of its own: 50 becomes 50 to 55, and 0 becomes 0 to 1.
  if (low == high) high = low == 0.0 ? 1.0 : low + std::fabs(low) * 0.1;
  bool mirrored = false;
  // A range without positive values is solved as its mirror image: -97 to -3 is worked out as 3 to
  // 97, and the end of 100 becomes the start of -100.
  if (high <= 0.0) {
    const double mirroredLow = -high;
    high = -low;
    low = mirroredLow;
    mirrored = true;
  }
  const std::int64_t n = std::max<std::int32_t>(count, 2) - 1;
  LabelStep result{low, 0.0, false};
  // Finer steps are tried when none fits, while the label count stays. For -1 to 1 with 2 labels,
  // one interval starting on a multiple of its step ends at 0 at best; with two, the step 1 from
  // -1 reaches 1, and the labels stand 2 apart.
  for (std::int64_t multiple = 1; multiple <= 4; multiple *= 2) {
    const std::int64_t m = n * multiple;
    const double raw = (high - low) / static_cast<double>(m);
    // A range too wide or too narrow for doubles has no step; scaling it into
    // 10..100 would never end.
    if (!std::isfinite(raw) || !(raw > 0.0) || !std::isnormal(raw)) return result;
    double scaled = raw;
    while (scaled < 10.0) scaled *= 10.0;
    while (scaled > 100.0) scaled *= 0.1;
    // The power of ten taken out by the scaling: a raw step of 0.47 becomes 47 with a unit of
    // 0.01.
    const double unit = raw / scaled;
    for (const double entry : kSteps) {
      if (entry < scaled) continue;
      const double step = entry * unit;
      const double start = std::floor(low / step) * step;
      const double end = start + static_cast<double>(m) * step;
      result.start = start;
      result.step = step;
      // Rounding the start down can leave the end short, and then the next larger step is tried.
      // For 19 to 117 with 6 labels, 20 runs from 0 to 100 only, so 25, up to 125, is taken.
      if (end >= high) {
        if (mirrored) result.start = -end;
        result.step = step * static_cast<double>(m / n);
        result.found = true;
        return result;
      }
    }
  }
  return result;
}

// One volume series is enough to give the whole panel labels without decimals, whatever else it
// holds.
int ChartPanel::LabelDecimals() const {
  for (const std::unique_ptr<ChartSeries>& series : m_series) {
    if (NameContains(series->m_name, ".volume") || NameEquals(series->m_name, "volume")) return 0;
  }
  return m_owner != nullptr ? m_owner->State().m_working.scalePrecision : 0;
}

}  // namespace plotvane
