// What the two regression channels share: the fitted line over the closes of the
// records between the two points, drawn record by record with a dotted channel
// line above and below it; the corners of the channel as grab points; and the
// conversion that puts the box's rows on the channel after a drawing or a drag.
// The classes differ only in the channel's half-width.
//
// A fit over fewer than three records, or a panel without the symbol's close,
// high and low series, draws no channel (only the range marks while the study is
// drawn or moved). Its figure lines then lie on the study's own diagonal, so the
// handles, grab points and conversion keep the rows of its points, but they do
// not count as hits: such a study is hit through its box alone.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "chartcontrol/objects/studies/line_study_box.h"
#include "chartcontrol/objects/studies/price_range.h"

namespace plotvane {

class RegressionChannel : public BoxStudy {
public:
  // The lower channel line, the fitted line and the upper channel line.
  enum : int { kLowerLine = 0, kFittedLine = 1, kUpperLine = 2 };

  void Paint(platform::canvas::Canvas& dc) override;
  void DrawFigure(platform::canvas::Canvas& dc, const StudyRect& rect) override;
  bool IsOnStudy() const override;
  void ConvertPixels() override;
  int DragModeAt(int x, int y) const override;
  bool NearGrabPoint(int x, int y) const override;

  // The lines as last drawn, running from the left to the right column.
  std::array<FigureLine, 3> m_lines{};
  // Whether the last drawing drew a channel.
  bool m_channelDrawn = false;

protected:
  // The price series the channel reads, found once per drawing.
  struct Prices {
    const std::vector<SeriesRecord>* closes = nullptr;
    const std::vector<SeriesRecord>* highs = nullptr;
    const std::vector<SeriesRecord>* lows = nullptr;
  };
  // The half-width of the channel around the fitted line over the range.
  virtual double ChannelWidth(const Prices& prices, RecordRange range,
                              const RegressionLine& line) const = 0;

private:
  // The grab points: the left and right ends of the upper line, then of the
  // lower line, in the order of the drag modes they pick (2, 3, 5, 4).
  std::array<std::array<double, 2>, 4> GrabPoints() const;
};

}  // namespace plotvane
