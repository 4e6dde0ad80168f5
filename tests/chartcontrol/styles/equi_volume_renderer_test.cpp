// Equivolume, equivolume shadow and candle volume: box widths by volume, the
// x positions, the shadow's fill, the candle body and wick, the colours by the
// close before, the Darvas boxes under the boxes, and windows without volume.
#include "chartcontrol/styles/equi_volume_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/chartcontrol/styles/price_style_fixture.h"

namespace plotvane::charttest {
namespace {

class EquiVolumeTest : public PriceStyleTest {
public:
  // Record 0 rises on its own open; record 1 closes below record 0's close
  // although above its own open.
  void buildTwo(double volume0 = 100, double volume1 = 300) {
    build({{10, 14, 9, 12, volume0}, {10, 13, 8, 11, volume1}});
  }
};

TEST_F(EquiVolumeTest, BoxesShareThePlotWidthByVolume) {
  buildTwo();
  control->m_priceStyleTable1 = {{1, 42}};  // what another style left
  draw(typelib::psEquiVolume);
  const int up = kUp;
  const int down = kDown;
  EXPECT_EQ(fills(), (std::vector<std::vector<int>>{{0, y(14), 125, y(9), up},
                                                    {125, y(13), 500, y(8), down}}));
  EXPECT_EQ(argsOf(dc, "Draw3dRect")[1], (std::vector<int>{125, y(13), 500, y(8)}));
  EXPECT_EQ(control->m_priceStyleX, (std::vector<double>{125, 500, 875, 1250}));
  EXPECT_EQ(table1(), std::vector<double>{42});
}

TEST_F(EquiVolumeTest, ShadowFillsPartOfTheRangeAndFramesAllOfIt) {
  buildTwo();
  draw(typelib::psEquiVolumeShadow);
  // Record 0 (close 12 above open 10): from the close down to the low; record 1
  // (close 11 above open 10 too): the same.
  EXPECT_EQ(argsOf(dc, "FillRect")[0], (std::vector<int>{0, y(12), 125, y(9)}));
  EXPECT_EQ(argsOf(dc, "Draw3dRect")[0], (std::vector<int>{0, y(14), 125, y(9)}));
}

TEST_F(EquiVolumeTest, ShadowOfAFallingRecordFillsFromTheHighToTheClose) {
  build({{12, 14, 9, 10, 100}, {10, 13, 8, 11, 300}});
  draw(typelib::psEquiVolumeShadow);
  EXPECT_EQ(argsOf(dc, "FillRect")[0], (std::vector<int>{0, y(14), 125, y(10)}));
}

TEST_F(EquiVolumeTest, CandleVolumeDrawsTheWickThenTheBody) {
  build({{11, 14, 9, 11, 100}, {10, 13, 8, 12, 300}});
  draw(typelib::psCandleVolume);
  // Open equal to close: a body 2 pixels tall.
  const std::vector<std::vector<int>> bodies = argsOf(dc, "FillRect");
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(bodies[0], (std::vector<int>{0, y(11) - 2, 125, y(11)}));
  EXPECT_EQ(bodies[1], (std::vector<int>{125, y(12), 500, y(10)}));
  EXPECT_EQ(segmentsOf(dc),
            (std::vector<std::vector<int>>{{62, y(14), 62, y(9)}, {312, y(13), 312, y(8)}}));
  EXPECT_EQ(dc.callsNamed("LineTo")[0].pen.color, 0x0000FFu);  // the series colour
  std::size_t wick = 0;
  std::size_t body = 0;
  for (std::size_t i = 0; i < dc.calls().size(); ++i) {
    if (dc.calls()[i].name == "LineTo" && wick == 0) wick = i;
    if (dc.calls()[i].name == "FillRect" && body == 0) body = i;
  }
  EXPECT_LT(wick, body);
}

TEST_F(EquiVolumeTest, NoVolumeToShareDrawsNothing) {
  struct Case {
    const char* what;
    double volume0, volume1;
  };
  for (const Case& c : {Case{"volumes of 0", 0, 0}, Case{"missing volumes", kNull, kNull}}) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    buildTwo(c.volume0, c.volume1);
    control->m_props.darvasBoxes = true;
    control->m_priceStyleTable1 = {{1, 42}};
    draw(typelib::psEquiVolume);
    EXPECT_TRUE(dc.calls().empty());
    EXPECT_EQ(control->m_priceStyleX, std::vector<double>(2, 0.0));
    EXPECT_EQ(table1(), std::vector<double>{42});  // no Darvas pass emptied it
  }

  // The program's currency charts have no volume series.
  TearDown();
  SetUp();
  build({{10, 14, 9, 12, 0}, {10, 13, 8, 11, 0}}, false);
  control->m_priceStyleX = {1, 2, 3};
  draw(typelib::psEquiVolume);
  EXPECT_TRUE(dc.calls().empty());
  EXPECT_EQ(control->m_priceStyleX, (std::vector<double>{1, 2, 3}));
}

TEST_F(EquiVolumeTest, DarvasBoxesLieUnderTheBoxesAtTheirEdges) {
  buildTwo();
  control->m_props.darvasBoxes = true;
  draw(typelib::psEquiVolume);
  // The Darvas pass draws first, placed by the boxes' right edges: the box
  // forming at the last record starts at record 1's edge.
  const std::vector<canvas::CanvasCall>& calls = dc.calls();
  const auto firstFill = std::find_if(
      calls.begin(), calls.end(), [](const canvas::CanvasCall& c) { return c.name == "FillRect"; });
  const auto stop = std::find_if(calls.begin(), calls.end(), [](const canvas::CanvasCall& c) {
    return c.name == "GradientFillVertical";
  });
  ASSERT_NE(stop, calls.end());
  EXPECT_LT(stop, firstFill);
  EXPECT_EQ(stop->args[0], 125);
}

TEST_F(EquiVolumeTest, BarColoursAndTheThreeDimensionalLook) {
  buildTwo();
  control->m_barColors = {0x112233, -1};
  control->m_barColorSeries = "ES.volume";  // flat boxes ignore colours given for volume
  draw(typelib::psEquiVolume);
  EXPECT_EQ(fills()[0][4], kUp);

  control->m_barColorSeries = "ES.close";
  draw(typelib::psEquiVolume);
  EXPECT_EQ(fills()[0][4], 0x112233);

  control->m_barColorSeries = "ES.volume";  // the 3-D look uses them whatever the name
  control->m_working.threeDStyle = true;
  draw(typelib::psEquiVolume);
  const std::vector<canvas::CanvasCall> gradients = dc.callsNamed("GradientFillVertical");
  ASSERT_EQ(gradients.size(), 2u);
  EXPECT_EQ(gradients[0].colors, (std::vector<canvas::Color>{0x112233, 0}));
  EXPECT_EQ(gradients[1].colors,
            (std::vector<canvas::Color>{0, static_cast<canvas::Color>(kDown)}));
}

}  // namespace
}  // namespace plotvane::charttest
