// Each price style painted by the control on a generated sample market, as the
// program shows one: the figures fall inside the price panel's plot area, in
// the up and down colours. The pictures are saved for a look.
#include <gtest/gtest.h>

#include <QDir>
#include <iostream>

#include "tests/chartcontrol/control/chart_paint_fixture.h"

namespace plotvane::charttest {
namespace {

TEST_F(ChartPaintTest, EachPriceStyleDrawsTheSampleMarketInsideThePricePanel) {
  resizeControl(1000, 600);
  addGroup("ES", typelib::stCandleChart, true);
  appendSampleMarket("ES", 120);
  constexpr canvas::Color kUp = 0x00C000;
  constexpr canvas::Color kDown = 0x3030FF;
  put(dispid::UpColor, {Variant(static_cast<std::int32_t>(kUp))});
  put(dispid::DownColor, {Variant(static_cast<std::int32_t>(kDown))});
  put(dispid::XGrid, {Variant::boolean(true)});

  const char* const names[] = {"point-and-figure", "renko",      "kagi",
                               "three-line-break", "equivolume", "equivolume-shadow",
                               "candle-volume"};
  for (std::int32_t style = 1; style <= 7; ++style) {
    SCOPED_TRACE(names[style - 1]);
    put(dispid::PriceStyle, {Variant(style)});
    update();
    paint();
    const QString file =
        QDir::temp().filePath(QString("tarvento-style-%1.png").arg(names[style - 1]));
    ASSERT_TRUE(back().image().save(file, "PNG"));
    std::cout << "price style " << style << ": " << file.toStdString() << "\n";

    const int scaleLeft = 1000 - control->m_scaleWidth;
    const int priceBottom = static_cast<int>(panel(0).m_bottom);
    int up = 0;
    int down = 0;
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 1000; ++x) {
        const canvas::Color c = back().pixel(x, y);
        if (c != kUp && c != kDown) continue;
        (c == kUp ? up : down) += 1;
        ASSERT_LT(y, priceBottom) << x;
        ASSERT_LT(x, scaleLeft) << y;
      }
    }
    EXPECT_GT(up, 200);
    EXPECT_GT(down, 200);
  }
}

// Wherever the window of 100 records starts in a longer history, no style puts
// a pixel of the prices on the value scale: the columns that turned before the
// window do not change how many fit in it.
TEST_F(ChartPaintTest, EveryPriceStyleStaysInsideThePlotAreaWhereverTheWindowStarts) {
  resizeControl(1000, 600);
  addGroup("ES", typelib::stCandleChart, true);
  appendSampleMarket("ES", 300);
  constexpr canvas::Color kUp = 0x00C000;
  constexpr canvas::Color kDown = 0x3030FF;
  constexpr canvas::Color kBars = 0xC08000;
  put(dispid::UpColor, {Variant(static_cast<std::int32_t>(kUp))});
  put(dispid::DownColor, {Variant(static_cast<std::int32_t>(kDown))});
  put(dispid::SeriesColor, {Variant("ES.close"), Variant(static_cast<std::int32_t>(kBars))});

  struct Style {
    const char* name;
    std::int32_t priceStyle;
    std::int32_t seriesType;  // of the four price series under the standard style
  };
  const Style styles[] = {
      {"point and figure", typelib::psPointAndFigure, typelib::stCandleChart},
      {"renko", typelib::psRenko, typelib::stCandleChart},
      {"kagi", typelib::psKagi, typelib::stCandleChart},
      {"three line break", typelib::psThreeLineBreak, typelib::stCandleChart},
      {"equivolume", typelib::psEquiVolume, typelib::stCandleChart},
      {"equivolume shadow", typelib::psEquiVolumeShadow, typelib::stCandleChart},
      {"candle volume", typelib::psCandleVolume, typelib::stCandleChart},
      {"bars", typelib::psStandard, typelib::stStockBarChart},
      {"candles", typelib::psStandard, typelib::stCandleChart},
  };
  // Point and figure in boxes of 10 points turning on 3 of them.
  put(dispid::PriceStyleParam, {Variant(std::int32_t{1}), Variant(10.0)});
  put(dispid::PriceStyleParam, {Variant(std::int32_t{2}), Variant(3.0)});
  for (const Style& style : styles) {
    put(dispid::PriceStyle, {Variant(style.priceStyle)});
    for (const char* field : {"ES.open", "ES.high", "ES.low", "ES.close"}) {
      put(dispid::SeriesType, {Variant(field), Variant(style.seriesType)});
    }
    for (std::int32_t first = 1; first <= 201; first += 20) {
      SCOPED_TRACE(testing::Message()
                   << style.name << ", records " << first << " to " << first + 99);
      put(dispid::FirstVisibleRecord, {Variant(first)});
      put(dispid::LastVisibleRecord, {Variant(first + 99)});
      update();
      paint();
      const int scaleLeft = control->m_plotWidth - control->m_scaleWidth;
      int seen = 0;
      int past = 0;
      for (int y = 0; y < control->m_plotHeight; ++y) {
        for (int x = 0; x < control->m_plotWidth; ++x) {
          const canvas::Color c = back().pixel(x, y);
          if (c != kUp && c != kDown && c != kBars) continue;
          ++seen;
          if (x >= scaleLeft) ++past;
        }
      }
      EXPECT_GT(seen, 200);
      EXPECT_EQ(past, 0);
    }
  }
}

}  // namespace
}  // namespace plotvane::charttest
