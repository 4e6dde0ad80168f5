// The chart as the file formats see it: the view every part of the chart reads,
// and the few edits that loading a template or a chart file makes (panels and
// series added and removed, colours, the layout and the update afterwards). The
// control implements it; the readers and writers of files never see the control.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "chartcontrol/model/chart_view.h"

namespace plotvane {

class ChartDocument : public ChartView {
public:
  // The update engine: recalculates marked indicators, drops empty panels, checks
  // the series lengths (unless `skipLengthCheck`) and asks for a repaint.
  virtual void UpdateChart(bool skipLengthCheck) = 0;
  // The layout of the panels applied again at the current size.
  virtual void Relayout() = 0;
  // Deletes the drawing objects of every panel; with `everything`, also the info
  // panel, every series and the panels themselves.
  virtual void ReleaseAll(bool everything) = 0;
  virtual void FitValueScaleWidth() = 0;
  virtual void SetSeriesColor(const std::string& name, std::int32_t color) = 0;
  // Adds a panel as the member of the same name does, and gives its index.
  virtual int AddChartPanel() = 0;
  virtual void RemoveSeries(const std::string& name) = 0;
  // A new indicator of that number at the end of a panel's series (false: refused).
  virtual bool AddIndicatorSeries(std::int32_t indicatorType, const std::string& key,
                                  std::int32_t panel, bool userParams) = 0;

  // --- The edits of the chart's state that reading a file makes ---
  // The record window as a file names it (or as it was before the file was read);
  // KeepWindowInOrder puts it in order afterwards.
  void RestoreRecordWindow(int first, int last) {
    m_firstVisible = first;
    m_lastVisible = last;
  }
  void RestoreRightDrawingSpace(std::int32_t pixels) {
    RightDrawingSpacePixels = HeldRightDrawingSpace(pixels);
  }
  // The properties and their working copies, replaced whole by those a file's
  // header gives (worked out from State()'s).
  void RestoreProperties(PropertyMembers properties, WorkingCopies working) {
    m_props = std::move(properties);
    m_working = std::move(working);
  }
  // A file that restores the standard price style drops the other styles' x
  // positions.
  void ClearPriceStyleX() { m_priceStyleX.clear(); }
  // The bar colours follow the records a file kept: `records` entries, the new
  // ones without a colour (-1).
  void KeepBarColorCount(std::size_t records) { m_barColors.resize(records, -1); }
  // A chart just read is unchanged.
  void ClearChanged() { Changed = 0; }

  std::int32_t PriceColor() const { return m_priceColor; }
  void RestorePriceColor(std::int32_t color) { m_priceColor = color; }

protected:
  ChartDocument() = default;
  ~ChartDocument() = default;

  // The colour last given through `SeriesColor` to a series whose name contains
  // ".close" after its first character.
  std::int32_t m_priceColor = 0xFF00;
};

}  // namespace plotvane
