// What painting lays out and the chart keeps after it: the date axis' label
// positions (where the vertical grid lines stand), the price style's x positions
// of the visible records and its three value tables, the close series last drawn
// in a price style, and whether a value scale has been drawn whole. The painters
// return the pieces as values (a series' SeriesLayout, the date axis' positions, a
// panel's PanelLayout); the chart keeps them as its layout, and the mapping, the
// mouse, the queries and the painters after them read it from the chart's state.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_series.h"

namespace plotvane {

struct ChartLayout {
  // The close series last painted in a price style other than bars and candles.
  ChartSeries* m_priceSeries = nullptr;
  // The date axis' label positions: one entry per visible record, or with the
  // vertical grid one per label and one more.
  std::vector<int> m_labelX;
  // The price styles' x positions of the visible records, and their value tables.
  std::vector<double> m_priceStyleX;
  std::vector<SeriesRecord> m_priceStyleTable1;
  std::vector<SeriesRecord> m_priceStyleTable2;
  std::vector<SeriesRecord> m_priceStyleTable3;
  // A panel's value scale has been drawn completely (cleared while one is drawn).
  std::uint8_t m_scaleDrawn = 0;
};

// The three value tables of a price style.
struct PriceStyleTables {
  std::vector<SeriesRecord> table1;
  std::vector<SeriesRecord> table2;
  std::vector<SeriesRecord> table3;
};

// What one paint of a series lays out: a price group drawn in a style other
// than bars and candles lays out the style's positions and tables (Darvas boxes
// empty the tables); other series lay out nothing. A part left empty is not
// laid out by the paint: the chart keeps what it had.
struct SeriesLayout {
  // The close series drew its group in a style other than bars and candles.
  bool styleDrawn = false;
  std::optional<std::vector<double>> x = std::nullopt;
  std::optional<PriceStyleTables> tables = std::nullopt;
  // The ten price style parameters as the style used them (a value out of its
  // range replaced by the style's own).
  std::optional<std::vector<double>> params = std::nullopt;
  // The bottom of the close series' value range as the style laid it out, so
  // that its lowest figure shows above the panel's bottom.
  std::optional<double> closeMin = std::nullopt;
};

// What the paint of a panel lays out for the mouse and the mapping: the panel's
// rectangle, the value scale's rectangle and the title row's inset, and for the
// chart the title row's height and whether the scale was drawn whole. Empty:
// not laid out by this paint.
struct PanelLayout {
  std::optional<PixelRect> rect = std::nullopt;
  std::optional<PixelRect> scaleRect = std::nullopt;
  std::optional<int> titleInset = std::nullopt;
  std::optional<bool> scaleDrawn = std::nullopt;
  std::optional<int> titleBorderHeight = std::nullopt;
};

}  // namespace plotvane
