// The general template: a chart's display settings and its indicators, panel by
// panel, without price data or drawings, so that they can be put back over fresh
// data. A parameter naming the chart's symbol is stored as "GROUP" and bound to
// the symbol of the chart that reads the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "chartcontrol/files/template_file.h"

namespace plotvane {

inline constexpr std::int32_t kGeneralTemplateSignature = 1;

// A parameter text as it is read back onto a chart whose symbol is `symbol`:
// upper case; a price field (".OPEN", ".HIGH", ".LOW", ".CLOSE", ".VOL", the
// first of these that occurs) is moved to the chart's symbol (or keeps its own
// symbol when the chart has none), and "GROUP" becomes the chart's symbol.
std::string RebindParamText(std::string_view text, std::string_view symbol);

class GeneralTemplateSerializer final : public ChartSerializer {
public:
  using ChartSerializer::ChartSerializer;

protected:
  void WriteSignature() override;
  void WritePanelIndex(int index) override;

  void PrepareRead() override;
  void ReadSignature() override;
  // The panel index, then the block's series: those whose record and parameter
  // records the file holds whole are made, and a series it does not hold so
  // stops the reading; a block cut before its first series takes no panel.
  ChartPanel* ReadPanelSeries(const PanelFileRecord& record) override;
  void FinishRead(bool useHeaderRange) override;
  int HeaderPanelCount() override;
  bool SkipPanel(const ChartPanel& panel) override;
  bool SkipSeries(const ChartSeries& series) override;
  ChartSeries& CreateSeries(const SeriesFileRecord& record, int panelIndex) override;
  int SeriesCount(const ChartPanel& panel) override;

private:
  // The panel that takes the block stored for panel index `stored`: a panel the
  // chart does not show, or one holding a volume series, gives a newly shown
  // one; an index no chart has is the loading error.
  ChartPanel& PanelForIndex(std::int32_t stored);
};

}  // namespace plotvane
