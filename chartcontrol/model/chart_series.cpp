#include "chartcontrol/model/chart_series.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/model/series_names.h"
#include "chartcontrol/model/value_text.h"

namespace plotvane {

namespace {

// Gaps of more bars than this are crossed in one multiplication rather than bar by
// bar: a first bar left at Julian day 0 would otherwise take millions of steps to
// reach today. Shorter gaps (a night, a weekend, a holiday of one-minute bars) are
// stepped, so their bar dates are exactly those of repeated addition.
constexpr double kLongGapBars = 100000.0;

// Makes `records` hold `size` records, leaving room as appending one record at a
// time would: a drawing copy or a result written whole from an empty series then
// grows with the records it follows, instead of moving its whole history at the
// next bar.
void ResizeRecords(std::vector<SeriesRecord>& records, std::size_t size) {
  if (size > records.capacity()) records.reserve(std::bit_ceil(size));
  records.resize(size);
}

}  // namespace

double BarLengthDays(std::int32_t barInterval) {
  const float minutesPerDay = 1.0f / 1440.0f;
  const float length = static_cast<float>(barInterval) * minutesPerDay;
  return static_cast<double>(length);
}

ChartSeries::ChartSeries(std::string name, std::int32_t type, std::int32_t groupSize,
                         ChartPanel* panel)
    : m_groupSize(groupSize), m_type(type), m_panel(panel) {
  Reset();
  Rename(std::move(name));
}

ChartSeries::~ChartSeries() = default;

void ChartSeries::Reset() {
  m_upColor = -1;
  m_downColor = -1;
  m_calculated = 0;
  m_removePending = 0;
  m_dialogRequested = 0;
  m_userParams = 0;
  m_selected = 0;
  m_paramKinds.fill(-1);
  for (std::string& text : m_paramDefaults) text.clear();
  m_ownerKey.clear();
  m_title.clear();
  m_shareScale = 1;
  m_selectable = 1;
  m_visible = 1;
  m_max = 0.0;
  m_min = 0.0;
  m_indicatorType = -1;
  m_color = 255;
  m_weight = 1;
  m_style = 0;
  m_high = m_low = m_open = m_volume = m_close = nullptr;
}

bool ChartSeries::MayHover(const ChartView& control) {
  return !control.Interaction().separatorDrag && !control.Interaction().drawingArmed &&
         !control.State().m_holdPaint;
}

bool ChartSeries::InChart() const { return m_panel != nullptr && m_panel->Holds(this); }

GestureAnswer ChartSeries::TrackHover(ChartView& control, bool hit, std::int32_t itemType) {
  if (hit && control.Interaction().MouseFree()) {
    control.FireItemMouseMove(itemType, m_name);
    if (!InChart()) return {};
  }
  if (!m_selected) return {};
  if (hit && control.Interaction().MouseFree()) return {.intent = MouseIntent::kOverItem};
  if (!hit && control.Interaction().MouseOverItem()) return {.intent = MouseIntent::kOffItem};
  return {};
}

std::int64_t ChartSeries::RecordUnder(const ChartView& control, int x) const {
  if (m_panel == nullptr) return -1;
  const auto r =
      static_cast<std::int64_t>(m_panel->PixelToRecord(x) + control.State().m_firstVisible);
  if (r < 0 || r >= static_cast<std::int64_t>(m_drawRecords.size())) return -1;
  return r;
}

GestureAnswer ChartSeries::PressAnswer(std::vector<std::string> moved) const {
  if (!m_selected) return {.pressed = true};
  return {.intent = MouseIntent::kDrag, .pressed = true, .moveNames = std::move(moved)};
}

void ChartSeries::SelectOnRelease(ChartView& control, bool hit) {
  // A press that a line study took selected that study alone.
  if (control.Interaction().studyPressed) return;
  if (!hit && control.CountSelected() == 0) return;
  if (hit) control.DeselectAll();
  m_selected = hit ? 1 : 0;
  if (m_panel != nullptr) m_panel->SetDirty();
  if (hit) control.FireSelectSeries(m_name);
  control.RedrawChart();
}

ChartView* ChartSeries::Control() const {
  if (m_owner != nullptr) return m_owner;
  return m_panel != nullptr ? m_panel->Control() : nullptr;
}

// ---------------------------------------------------------------------------
// Records

void ChartSeries::AppendRecord(double jDate, double value) {
  if (!m_records.empty() && !(jDate >= m_records.back().JDate)) m_datesAscending = false;
  MarkChangedFrom(m_records.size());
  m_records.push_back({jDate, value});
  ChartView* control = Control();
  if (control != nullptr) control->FollowAppendedRecord(RecordCount());
}

void ChartSeries::AppendBarOpenedByTick(double barDate, double value) {
  m_firstBarOpenedByTick = std::min(m_firstBarOpenedByTick, m_records.size());
  AppendRecord(barDate, value);
}

void ChartSeries::MarkChangedFrom(std::size_t index) {
  m_changedFrom = std::min(m_changedFrom, index);
  m_drawFrom = std::min(m_drawFrom, index);
}

void ChartSeries::CountValueText(double value, int delta) const {
  if (!(value > 0.0)) return;
  if (std::isinf(value)) {
    m_infiniteValues += delta;
    return;
  }
  if (value != m_lastTextValue) {
    m_lastTextValue = value;
    m_lastTextLength = TwoDecimalTextLength(value);
  }
  const std::size_t length = m_lastTextLength;
  if (m_valueTextLengths.size() <= length) m_valueTextLengths.resize(length + 1, 0);
  m_valueTextLengths[length] += delta;
  if (delta > 0) {
    m_longestValueText = std::max(m_longestValueText, static_cast<int>(length));
  } else {
    while (m_longestValueText > 0 &&
           m_valueTextLengths[static_cast<std::size_t>(m_longestValueText)] == 0) {
      --m_longestValueText;
    }
  }
}

void ChartSeries::CountValueTextsTo(std::size_t end) const {
  for (std::size_t i = m_textsCounted; i < end; ++i) CountValueText(m_records[i].Value, 1);
  m_textsCounted = end;
}

void ChartSeries::UncountValueTextsFrom(std::size_t index) {
  for (std::size_t i = index; i < m_textsCounted; ++i) CountValueText(m_records[i].Value, -1);
  m_textsCounted = std::min(m_textsCounted, index);
}

void ChartSeries::SetRecordValue(std::size_t index, double value) {
  double& stored = m_records[index].Value;
  // An equal value has the same text, as when a tick repeats the last price. A
  // record not yet counted is counted with the value it holds then.
  if (!(stored == value) && index < m_textsCounted) {
    if (index + 1 == m_textsCounted) {
      UncountValueTextsFrom(index);
    } else {
      CountValueText(stored, -1);
      CountValueText(value, 1);
    }
  }
  stored = value;
  MarkChangedFrom(index);
}

void ChartSeries::EditValueByDate(double jDate, double value) {
  for (std::size_t i = 0; i < m_records.size(); ++i) {
    if (m_records[i].JDate == jDate) {
      SetRecordValue(i, value);
      return;
    }
  }
}

void ChartSeries::EditValueAt(std::int64_t index, double value) {
  if (index < 0 || index >= static_cast<std::int64_t>(m_records.size())) return;
  SetRecordValue(static_cast<std::size_t>(index), value);
}

void ChartSeries::Rename(std::string name) {
  m_nameText = std::move(name);
  m_closeRole = NameContains(m_nameText, ".close");
  m_volumeRole = NameContains(m_nameText, ".volume");
  if (ChartView* control = Control()) control->NoteSeriesLayoutChange();
}

void ChartSeries::ClearRecords() {
  m_records.clear();
  m_drawRecords.clear();
  m_keptExtent.valid = false;
  m_keptQueryExtent.valid = false;
  m_blockExtents.clear();
  m_valueTextLengths.clear();
  m_longestValueText = 0;
  m_infiniteValues = 0;
  m_textsCounted = 0;
  m_changedFrom = 0;
  m_drawFrom = 0;
  m_datesAscending = true;
  m_firstBarOpenedByTick = kNoBarOpenedByTick;
}

double ChartSeries::ValueByDate(double jDate) const {
  for (const SeriesRecord& record : m_records) {
    if (record.JDate == jDate) return record.Value;
  }
  return kNullValue;
}

double ChartSeries::IndexByDate(double jDate) const {
  for (std::size_t i = 0; i < m_records.size(); ++i) {
    if (m_records[i].JDate == jDate) return static_cast<double>(i);
  }
  return kNullValue;
}

double ChartSeries::ValueAt(std::int64_t index) const {
  if (index < 0 || index >= static_cast<std::int64_t>(m_records.size())) return kNullValue;
  return m_records[static_cast<std::size_t>(index)].Value;
}

double ChartSeries::DateAt(std::int64_t index) const {
  if (index < 0 || index >= static_cast<std::int64_t>(m_records.size())) return kNullValue;
  return m_records[static_cast<std::size_t>(index)].JDate;
}

void ChartSeries::CopyToDrawing(bool refreshRanges) {
  if (m_records.empty()) return;
  // Only the records changed since the last copy are copied again: between two
  // updates of a replay that is the last bar, not the whole history.
  const std::size_t from = std::min(m_drawFrom, m_drawRecords.size());
  NoteDrawingChange(from);
  ResizeRecords(m_drawRecords, m_records.size());
  std::copy(m_records.begin() + static_cast<std::ptrdiff_t>(from), m_records.end(),
            m_drawRecords.begin() + static_cast<std::ptrdiff_t>(from));
  m_drawFrom = m_records.size();
  if (refreshRanges && m_panel != nullptr) m_panel->RefreshRanges();
}

namespace {

bool SameRecordBits(const SeriesRecord& a, const SeriesRecord& b) {
  return std::memcmp(&a, &b, sizeof(SeriesRecord)) == 0;
}

bool SameValueBits(double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; }

// Widens an extent by the values of records [first, end), in order; missing
// values are left out unless they count.
template <bool CountMissing>
void WidenExtent(ChartSeries::ValueExtent& extent, const std::vector<SeriesRecord>& records,
                 std::int64_t first, std::int64_t end) {
  double low = extent.min;
  double high = extent.max;
  for (std::int64_t j = first; j < end; ++j) {
    const double v = records[static_cast<std::size_t>(j)].Value;
    if (!CountMissing && v == kNullValue) continue;
    if (v < low) low = v;
    if (v > high) high = v;
  }
  extent.min = low;
  extent.max = high;
}

}  // namespace

void ChartSeries::NoteDrawingChange(std::size_t from) {
  const auto blocksBefore = from / static_cast<std::size_t>(kExtentBlock);
  if (m_blockExtents.size() > blocksBefore) m_blockExtents.resize(blocksBefore);
  NoteDrawingChange(m_keptExtent, from);
  NoteDrawingChange(m_keptQueryExtent, from);
}

void ChartSeries::NoteDrawingChange(KeptExtent& kept, std::size_t from) {
  if (!kept.valid) return;
  kept.changedFrom = std::min(kept.changedFrom, from);
  // Only the kept records count, and only those that held an extreme. Each is
  // checked against what the kept extent saw, so a record changed twice before
  // the next call cannot slip through.
  const std::size_t first =
      std::max(from, static_cast<std::size_t>(std::max<std::int64_t>(kept.first, 0)));
  const std::size_t end = std::min(m_drawRecords.size(),
                                   static_cast<std::size_t>(std::max<std::int64_t>(kept.split, 0)));
  for (std::size_t i = first; i < end; ++i) {
    const double old = m_drawRecords[i].Value;
    if (old != kept.extent.min && old != kept.extent.max) continue;
    if (i >= m_records.size() || !SameValueBits(m_records[i].Value, old)) {
      kept.valid = false;
      return;
    }
  }
}

void ChartSeries::WidenOverBlocks(ValueExtent& extent, std::int64_t first, std::int64_t end) const {
  const std::int64_t firstBlock = (first + kExtentBlock - 1) / kExtentBlock;
  const std::int64_t endBlock =
      std::min(end / kExtentBlock, static_cast<std::int64_t>(m_blockExtents.size()));
  if (endBlock <= firstBlock) {
    WidenExtent<false>(extent, m_drawRecords, first, end);
    return;
  }
  WidenExtent<false>(extent, m_drawRecords, first, firstBlock * kExtentBlock);
  // A block's extent is the first lowest and the first highest of its records
  // (or the starting bounds): taking it where the scan would meet its records
  // replaces the running bounds exactly when one of its records would.
  double low = extent.min;
  double high = extent.max;
  for (std::int64_t b = firstBlock; b < endBlock; ++b) {
    const ValueExtent& block = m_blockExtents[static_cast<std::size_t>(b)];
    if (block.min < low) low = block.min;
    if (block.max > high) high = block.max;
  }
  extent.min = low;
  extent.max = high;
  WidenExtent<false>(extent, m_drawRecords, endBlock * kExtentBlock, end);
}

ChartSeries::ValueExtent ChartSeries::KeptExtentOf(KeptExtent& kept, ValueExtent start,
                                                   bool countMissing, std::int64_t first,
                                                   std::int64_t end) const {
  const auto widen = [&](ValueExtent& extent, std::int64_t from, std::int64_t to) {
    if (countMissing) {
      WidenExtent<true>(extent, m_drawRecords, from, to);
    } else {
      WidenOverBlocks(extent, from, to);
    }
  };
  end = std::min(end, static_cast<std::int64_t>(m_drawRecords.size()));
  first = std::max<std::int64_t>(first, 0);
  ValueExtent older = start;
  std::int64_t split = first;
  if (kept.valid && kept.first == first && kept.split <= end) {
    // The kept records before the first change are as the kept extent saw them.
    older = kept.extent;
    split = kept.split;
    const auto changed =
        static_cast<std::int64_t>(std::min(kept.changedFrom, static_cast<std::size_t>(split)));
    widen(older, std::max(first, changed), split);
  }
  const std::int64_t fresh = std::max(split, end - kFreshRecords);
  widen(older, split, fresh);
  kept = {true, first, fresh, older, m_drawRecords.size()};
  ValueExtent extent = older;
  widen(extent, fresh, end);
  return extent;
}

ChartSeries::ValueExtent ChartSeries::VisibleExtent(std::int64_t first, std::int64_t end) const {
  // The blocks completed since the last call (after a load, all of them; during
  // a replay, one in kExtentBlock new bars). The newest records, which ticks
  // change, are left to the scan, so a tick never drops a block.
  const auto settled = static_cast<std::int64_t>(m_drawRecords.size()) - kFreshRecords;
  const auto wholeBlocks =
      static_cast<std::size_t>(std::max<std::int64_t>(settled, 0) / kExtentBlock);
  while (m_blockExtents.size() < wholeBlocks) {
    const auto begin = static_cast<std::int64_t>(m_blockExtents.size()) * kExtentBlock;
    ValueExtent block;
    WidenExtent<false>(block, m_drawRecords, begin, begin + kExtentBlock);
    m_blockExtents.push_back(block);
  }
  return KeptExtentOf(m_keptExtent, ValueExtent{}, false, first, end);
}

ChartSeries::ValueExtent ChartSeries::ExtentFromFirst(std::int64_t first, std::int64_t end) const {
  // Folding from the first record's value gives what folding the rest from no
  // value at all and then weighing the first record against that gives: ties go
  // to the first record either way. The rest's extent is the one kept.
  const double head = m_drawRecords[static_cast<std::size_t>(first)].Value;
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const ValueExtent rest =
      KeptExtentOf(m_keptQueryExtent, ValueExtent{kInfinity, -kInfinity}, true, first + 1, end);
  return {rest.min < head ? rest.min : head, rest.max > head ? rest.max : head};
}

void ChartSeries::RewriteFrom(std::size_t from, const std::vector<SeriesRecord>& tail) {
  from = std::min(from, m_records.size());
  const std::size_t size = from + tail.size();
  // The leading records of the tail that are already there, bit for bit.
  std::size_t first = from;
  const std::size_t common = std::min(size, m_records.size());
  while (first < common && SameRecordBits(m_records[first], tail[first - from])) ++first;
  if (first == size && size == m_records.size()) return;

  UncountValueTextsFrom(first);
  ResizeRecords(m_records, size);
  if (first == 0) m_datesAscending = true;
  for (std::size_t i = first; i < size; ++i) {
    const SeriesRecord& record = tail[i - from];
    if (i > 0 && !(record.JDate >= m_records[i - 1].JDate)) m_datesAscending = false;
    m_records[i] = record;
  }
  MarkChangedFrom(first);
}

// ---------------------------------------------------------------------------
// Ticks

void ChartSeries::ResolveGroupLinks() {
  ChartView* control = Control();
  if (control == nullptr) return;
  if (m_linkEpoch != control->SeriesEpoch()) {
    m_open = m_high = m_low = m_close = m_volume = nullptr;
    m_linkEpoch = control->SeriesEpoch();
  }
  if (m_open == nullptr) m_open = FindSibling("open");
  if (m_high == nullptr) m_high = FindSibling("high");
  if (m_low == nullptr) m_low = FindSibling("low");
  if (m_close == nullptr) m_close = FindSibling("close");
  if (m_volume == nullptr) m_volume = FindSibling("volume");
}

std::int64_t ChartSeries::FindBarOf(double jDate, double barLength) const {
  // From the newest record back: the first match is the last match. When the
  // dates never went down, a bar that ends at or before the tick means that no
  // earlier bar can hold it either.
  for (std::size_t i = m_records.size(); i-- > 0;) {
    const double start = m_records[i].JDate;
    const double end = start + barLength;
    if (start <= jDate && jDate < end) return static_cast<std::int64_t>(i);
    if (m_datesAscending && end <= jDate) break;
  }
  // All ticks of a minute carry one date: a tick dated exactly at the end of the
  // last bar belongs to that bar, as the tick that opened it did.
  if (!m_records.empty() && jDate == m_records.back().JDate + barLength) {
    return static_cast<std::int64_t>(m_records.size()) - 1;
  }
  return -1;
}

double ChartSeries::NextBarDate(double lastDate, double jDate, double barLength) {
  double start = lastDate;
  const double bars = (jDate - start) / barLength;
  if (bars > kLongGapBars) start += (std::floor(bars) - 2.0) * barLength;
  while (barLength < jDate - start) {
    const double next = start + barLength;
    if (!(next > start)) break;  // dates so large that a bar no longer moves them
    start = next;
  }
  return start;
}

void ChartSeries::AppendTick(double jDate, double value) {
  const bool isClose = m_closeRole;
  const bool isVolume = m_volumeRole;
  if (!isClose && !isVolume) return;
  ChartView* control = Control();
  if (control == nullptr) return;
  ResolveGroupLinks();

  const double barLength = BarLengthDays(control->State().m_props.barInterval);
  std::int64_t bar = FindBarOf(jDate, barLength);

  if (isClose) {
    ChartSeries* close = m_close != nullptr ? m_close : this;
    bool startsBar = false;
    double barDate = 0.0;
    if (m_records.empty()) {
      startsBar = true;
      barDate = control->State().m_working.barStartTime;
    } else if (bar == -1 && m_records.back().JDate + barLength < jDate) {
      startsBar = true;
      barDate = NextBarDate(m_records.back().JDate, jDate, barLength);
    }
    if (startsBar) {
      for (ChartSeries* series : {m_open, m_high, m_low}) {
        if (series != nullptr) series->AppendBarOpenedByTick(barDate, value);
      }
      close->AppendBarOpenedByTick(barDate, value);
      if (m_volume != nullptr) m_volume->AppendBarOpenedByTick(barDate, 0.0);
      bar = close->RecordCount() - 1;
    }
  }

  if (isVolume && bar >= 0 && bar < RecordCount()) {
    const auto index = static_cast<std::size_t>(bar);
    SetRecordValue(index, m_records[index].Value + value);
  }

  if (isClose && bar >= 0) {
    for (const ChartSeries* series : {m_open, m_high, m_low}) {
      if (series != nullptr && series->RecordCount() != RecordCount()) return;
    }
    if (bar >= RecordCount()) return;
    const auto index = static_cast<std::size_t>(bar);
    if (m_high != nullptr) {
      const double high = m_high->m_records[index].Value;
      if (value > high || value == kNullValue) m_high->EditValueAt(bar, value);
    }
    if (m_low != nullptr) {
      const double low = m_low->m_records[index].Value;
      if (value < low || value == kNullValue) m_low->EditValueAt(bar, value);
    }
    EditValueAt(bar, value);
  }
}

// ---------------------------------------------------------------------------
// Range and mapping

void ChartSeries::UpdateValueRange() {
  if (m_panel != nullptr && (m_panel->m_fixedScale || m_shareScale)) {
    m_max = m_panel->m_max;
    m_min = m_panel->m_min;
    m_logMax = m_panel->m_logMax;
    m_logMin = m_panel->m_logMin;
    return;
  }
  ComputeOwnRange();
}

void ChartSeries::ComputeOwnRange(ChartSeries* target) {
  ChartSeries& t = target != nullptr ? *target : *this;
  t.m_min = 1e12;
  t.m_logMin = 1e12;
  t.m_max = 0.0;
  t.m_logMax = 0.0;

  if (NameContains(t.m_name, ".close")) {
    ChartSeries* high = t.FindSibling("high");
    ChartSeries* low = t.FindSibling("low");
    if (high != nullptr) ComputeOwnRange(high);
    if (low != nullptr) ComputeOwnRange(low);
    const double max = high != nullptr ? high->m_max : 0.0;
    const double logMax = high != nullptr ? high->m_logMax : 0.0;
    const double min = low != nullptr ? low->m_min : 0.0;
    const double logMin = low != nullptr ? low->m_logMin : 0.0;
    if (high != nullptr) {
      high->m_min = min;
      high->m_logMin = logMin;
    }
    if (low != nullptr) {
      low->m_max = max;
      low->m_logMax = logMax;
    }
    t.m_max = max;
    t.m_logMax = logMax;
    t.m_min = min;
    t.m_logMin = logMin;
    if (t.m_panel != nullptr) t.m_panel->m_hasPriceSeries = 1;
    return;
  }

  const ChartView* control = t.Control();
  if (control != nullptr) {
    const std::int64_t first = std::max(0, control->State().m_firstVisible);
    const std::int64_t end = std::min<std::int64_t>(
        control->State().m_lastVisible, static_cast<std::int64_t>(t.m_drawRecords.size()));
    for (std::int64_t i = first; i < end; ++i) {
      const double v = t.m_drawRecords[static_cast<std::size_t>(i)].Value;
      if (v == kNullValue) continue;
      if (v < t.m_min) {
        t.m_min = v;
      } else if (v > t.m_max) {
        t.m_max = v;
      }
    }
  }
  t.m_logMax = std::log10(t.m_max);
  t.m_logMin = std::log10(t.m_min);
}

bool ChartSeries::IsSemiLog() const { return IsSemiLogWithMin(m_min); }

bool ChartSeries::IsSemiLogWithMin(double min) const {
  const ChartView* control = Control();
  return control != nullptr && control->State().m_props.scaleType == 1 && min > 0.0 &&
         m_panel != nullptr && m_panel->m_hasPriceSeries;
}

double ChartSeries::ValueFraction(double v) const {
  if (IsSemiLog()) return SafeFraction(v - m_logMin, m_logMax - m_logMin);
  return SafeFraction(v - m_min, m_max - m_min);
}

double ValueMapping::LogToPixel(double v) const {
  if (v <= 0.0) return bottom + 2.0;
  double y = top + height - Fraction(std::log10(v)) * height;
  if (y > bottom - 5.0) y = bottom;
  return y + 2.0;
}

ValueMapping ChartSeries::Mapping() const { return MappingWithMin(m_min); }

ValueMapping ChartSeries::MappingWithMin(double min) const {
  ValueMapping map;
  if (m_panel == nullptr) return map;
  const ChartPanel& panel = *m_panel;
  const double margin = (m_type == typelib::stLineChart || m_type == kIndicatorType) ? 2.0 : 0.0;
  map.placed = true;
  map.semiLog = IsSemiLogWithMin(min);
  map.min = map.semiLog ? m_logMin : min;
  map.max = map.semiLog ? m_logMax : m_max;
  map.height = std::trunc(panel.m_bottom - panel.m_top - 2.0 - panel.m_titleInset - margin);
  map.top = panel.m_top + panel.m_titleInset;
  map.bottom = panel.m_bottom;
  return map;
}

// ---------------------------------------------------------------------------
// Lookups

ChartSeries* ChartSeries::FindSeriesByName(std::string_view name) const {
  const ChartView* control = Control();
  return control != nullptr ? control->FindSeriesInAnyPanel(name) : nullptr;
}

ChartSeries* ChartSeries::FindSibling(std::string_view field) const {
  if (m_name.find('.') == std::string::npos) return nullptr;
  std::string name(SymbolOf(m_name));
  name += '.';
  name += field;
  return FindSeriesByName(name);
}

}  // namespace plotvane
