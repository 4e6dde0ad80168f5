/*
 * Carries the stored setup over to a chart control: colours, price style, scale and grid. The
 * price style is spread over several control properties, so ApplyPriceStyle writes them together
 * for a menu item and PriceStyleItemOf reads them back to find the item. Bars and candles share
 * one standard style and differ only in the type of the price series. ApplyChartColors and
 * ApplyPriceStyle finish with an Update call, after their properties are put.
 */
#include "simulator/charts/chart_appearance.h"

#include "chartcontrol/typelib/plotvane_typelib.h"
#include "simulator/charts/value_scale_fitting.h"

namespace kesto {

namespace dispid = plotvane::typelib::dispid;
namespace typelib = plotvane::typelib;
using platform::automation::Variant;

namespace {

void putColor(ChartControl& chart, platform::automation::DispId member, const SetupColor& color) {
  chart.put(member, Variant(color.bgr));
}

void putStyleParam(ChartControl& chart, std::int32_t index, double value) {
  chart.put(dispid::PriceStyleParam, {Variant(index), Variant(value)});
}

// All four price series get the same type, which is why PriceStyleItemOf can judge by the close
// series alone.
void putPriceSeriesType(ChartControl& chart, const std::string& symbol, std::int32_t type) {
  for (const char* field : {".open", ".high", ".low", ".close"}) {
    chart.put(dispid::SeriesType, {Variant(symbol + field), Variant(type)});
  }
}

}  // namespace

// A solid background is a gradient with the same colour at both ends, so the solid choice writes
// one colour twice. The info panel works the same way. Update comes once, after the last colour.
void ApplyChartColors(ChartControl& chart, const SetupRecord& setup, const std::string& symbol) {
  if (setup.BackSolid == kSetupTrue) {
    putColor(chart, dispid::BackGradientTop, setup.BackSolidColor);
    putColor(chart, dispid::BackGradientBottom, setup.BackSolidColor);
  } else {
    putColor(chart, dispid::BackGradientTop, setup.BackGradientTopColor);
    putColor(chart, dispid::BackGradientBottom, setup.BackGradientBottomColor);
  }
  if (setup.InfoPanelSolid == kSetupTrue) {
    putColor(chart, dispid::ValueViewGradientTop, setup.InfoPanelSolidColor);
    putColor(chart, dispid::ValueViewGradientBottom, setup.InfoPanelSolidColor);
  } else {
    putColor(chart, dispid::ValueViewGradientTop, setup.InfoPanelTopColor);
    putColor(chart, dispid::ValueViewGradientBottom, setup.InfoPanelBottomColor);
  }
  putColor(chart, dispid::ChartForeColor, setup.ScaleForeColor);
  putColor(chart, dispid::ChartBackColor, setup.ScaleBackColor);
  putColor(chart, dispid::Gridcolor, setup.ChartGridColor);
  putColor(chart, dispid::UpColor, setup.UptickColor);
  putColor(chart, dispid::DownColor, setup.DowntickColor);
  chart.put(dispid::SeriesColor, {Variant(symbol + ".close"), Variant(setup.PriceSeriesColor.bgr)});
  putColor(chart, dispid::LineColor, setup.LineStudiesColor);
  putColor(chart, dispid::HorizontalSeparatorColor, setup.PanelSeparatorColor);
  chart.putBool(dispid::UseVolumeUpDownColors, setup.VolumeUpDownColors != 0);
  chart.call(dispid::Update);
}

// The numbered parameters are shared between styles: number 1 is a box size for Renko, a reversal
// size for Kagi and a line count for three line break. Each style that uses them therefore writes
// its own values before it is switched on, so it does not start with those of the previous style.
// An item not listed changes no property, but Update still runs.
void ApplyPriceStyle(ChartControl& chart, const SetupRecord& setup, int checkedItem) {
  switch (checkedItem) {
    case kPointAndFigureItem:
      putStyleParam(chart, 1, setup.PfBoxSize);
      putStyleParam(chart, 2, setup.PfReversalSize);
      chart.put(dispid::PriceStyle, Variant(std::int32_t{typelib::psPointAndFigure}));
      break;
    case kRenkoItem:
      putStyleParam(chart, 1, setup.RenkoBoxSize);
      chart.put(dispid::PriceStyle, Variant(std::int32_t{typelib::psRenko}));
      break;
    case kKagiItem:
      // Parameter 2 tells Kagi how to read its reversal size: 2 for percent, 1 otherwise. Point
      // and figure uses the same number for its reversal size, so it must be written again here.
      putStyleParam(chart, 2, setup.KagiPercent == kSetupTrue ? 2.0 : 1.0);
      putStyleParam(chart, 1, setup.KagiReversalSize);
      chart.put(dispid::PriceStyle, Variant(std::int32_t{typelib::psKagi}));
      break;
    case kThreeLineBreakItem:
      putStyleParam(chart, 1, static_cast<double>(setup.TlbNumberOfLines));
      chart.put(dispid::PriceStyle, Variant(std::int32_t{typelib::psThreeLineBreak}));
      break;
    case kEquivolumeItem:
      chart.put(dispid::PriceStyle, Variant(std::int32_t{typelib::psEquiVolume}));
      break;
    case kEquivolumeShadowItem:
      chart.put(dispid::PriceStyle, Variant(std::int32_t{typelib::psEquiVolumeShadow}));
      break;
    case kCandleVolumeItem:
      chart.put(dispid::PriceStyle, Variant(std::int32_t{typelib::psCandleVolume}));
      break;
    case kOhlcBarItem: {
      chart.put(dispid::PriceStyle, Variant(std::int32_t{typelib::psStandard}));
      // For bars a larger width gives narrower bars.
      chart.put(dispid::BarWidth, Variant(std::int32_t{setup.OhlcNarrow == kSetupTrue ? 5 : 1}));
      // The series names are built from the chart's own symbol, so this works without the caller
      // passing one.
      const std::string symbol = chart.get(dispid::Symbol).stringValue();
      chart.put(dispid::SeriesWeight, {Variant(symbol + ".close"), Variant(setup.OhlcWidth)});
      putPriceSeriesType(chart, symbol, typelib::stStockBarChart);
      break;
    }
    case kCandleStickItem: {
      chart.put(dispid::PriceStyle, Variant(std::int32_t{typelib::psStandard}));
      const std::string symbol = chart.get(dispid::Symbol).stringValue();
      putPriceSeriesType(chart, symbol, typelib::stCandleChart);
      // For candles a larger width gives wider bodies.
      chart.put(dispid::BarWidth, Variant(std::int32_t{setup.CandleNarrow == kSetupTrue ? 1 : 7}));
      chart.put(dispid::SeriesWeight, {Variant(symbol + ".close"), Variant(setup.CandleWidth)});
      // The flag is inverted: the 3D look is on unless the setup asks for flat candles.
      chart.putBool(dispid::ThreeDStyle, setup.CandleFlat != kSetupTrue);
      break;
    }
    default: break;
  }
  chart.call(dispid::Update);
}

// Reverses ApplyPriceStyle. The special styles are known from the style number alone; anything
// else is told apart by the type of the close series. Both bar types, with and without the open,
// give the OHLC item, and every other type counts as candlestick.
int PriceStyleItemOf(ChartControl& chart) {
  switch (chart.get(dispid::PriceStyle).longValue()) {
    case typelib::psPointAndFigure: return kPointAndFigureItem;
    case typelib::psRenko: return kRenkoItem;
    case typelib::psKagi: return kKagiItem;
    case typelib::psThreeLineBreak: return kThreeLineBreakItem;
    case typelib::psEquiVolume: return kEquivolumeItem;
    case typelib::psEquiVolumeShadow: return kEquivolumeShadowItem;
    case typelib::psCandleVolume: return kCandleVolumeItem;
    default: break;
  }
  const std::string close = chart.get(dispid::Symbol).stringValue() + ".close";
  const std::int32_t type = chart.get(dispid::SeriesType, {Variant(close)}).longValue();
  return type == typelib::stStockBarChart || type == typelib::stStockBarChartHLC ? kOhlcBarItem
                                                                                 : kCandleStickItem;
}

// Only a ScaleAlignLeft of exactly 1 puts the scale on the left; other values put it on the right.
// The grid and cross hair flags count any nonzero value as on.
void ApplyScaleAndGrid(ChartControl& chart, const SetupRecord& setup) {
  chart.put(dispid::ScaleAlignment,
            Variant(std::int32_t{setup.ScaleAlignLeft == 1 ? typelib::stAlignLeft
                                                           : typelib::stAlignRight}));
  if (setup.ScaleLinear == 0) {
    chart.put(dispid::ScaleType, Variant(std::int32_t{typelib::stSemiLogScale}));
  }
  // Each grid follows its label: the value grid draws the horizontal lines at
  // the value labels, the time grid the vertical lines at the date labels.
  chart.putBool(dispid::YGrid, setup.ValueGrid != 0);
  chart.putBool(dispid::XGrid, setup.TimeGrid != 0);
  chart.putBool(dispid::CrossHairs, setup.ShowCrossHair != 0);
}

// Only the exact text "up" lowers the counter; any other direction raises it. From 0, "up" gives
// -10 and a following "down" brings it back to 0. The price scale is then fitted again with the
// bounds kept in the state.
void MoveChartUpDown(ChartControl& chart, const std::string& direction, const std::string& symbol,
                     ChartState& state) {
  state.MoveCounter += direction == "up" ? -10 : 10;
  FitPriceScale(chart, symbol, state.Bounds);
}

}  // namespace kesto
