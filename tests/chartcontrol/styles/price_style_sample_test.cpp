// Each price style painted by the control on a generated sample market, as the
// program shows one: the figures fall inside the price panel's plot area, in
// the up and down colours. The pictures are saved for a look.
#include <gtest/gtest.h>

#include <QDir>
#include <iostream>

#include "tests/chartcontrol/chart_paint_fixture.h"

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

}  // namespace
}  // namespace plotvane::charttest
