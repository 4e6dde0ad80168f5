// The object template: the drawings of a chart (for each visible panel its
// texts, markers, line studies and horizontal lines), without series or display
// settings, so that a rebuilt chart gets them back. Loading adds the file's
// drawings to what the chart holds and removes nothing.
#pragma once

#include <cstdint>
#include <string>

#include "chartcontrol/files/template_file.h"
#include "chartcontrol/model/chart_bars.h"
#include "chartcontrol/model/panel_drawing.h"

namespace plotvane {

inline constexpr std::int32_t kObjectTemplateSignature = 2;

class ObjectTemplateSerializer final : public ChartSerializer {
public:
  using ChartSerializer::ChartSerializer;

  // Signature, version, the visible panel count, then each panel's four blocks.
  // Each drawing keeps the times of its points' bars.
  int Write() override;
  // Adds the drawings of as many panel blocks as the chart has visible panels. A
  // damaged file (a count below 0 or past the end of the file or of its block,
  // fewer panel blocks than the file says or bytes after the last, a drawing or
  // line at no number or at infinity, a marker picture too large) gives what it
  // holds before the damage and then the loading error, or the refusal of the too
  // large picture; nothing is made of bytes read out of step. A drawing that
  // keeps the times of its bars is put on the bars of those times; one whose bars
  // the chart does not hold waits for them unseen, and is saved as it was read.
  int Read() override;

protected:
  void WriteSignature() override;
  void WriteTexts(ChartPanel& panel) override;
  void WriteSymbols(ChartPanel& panel) override;
  void WriteLineStudies(ChartPanel& panel) override;
  void WriteHorizontalLines(ChartPanel& panel) override;

  void ReadSignature() override;
  void ReadTexts(ChartPanel& panel) override;
  void ReadSymbols(ChartPanel& panel) override;
  void ReadLineStudies(ChartPanel& panel) override;
  void ReadHorizontalLines(ChartPanel& panel) override;
  void FinishRead(bool useHeaderRange) override;
  ChartSeries& CreateSeries(const SeriesFileRecord& record, int panelIndex) override;

private:
  void WriteCount(std::size_t count);
  // The entries of a block, each read by `readOne`, which says false when the
  // file does not hold it whole; that, or the end of the file, ends the reading.
  template <typename ReadOne>
  void ReadEntries(ReadOne readOne);
  // The records of a block that the file holds: a record that would begin at or
  // after the end of the file is not there, whatever the count says, and bytes
  // that cannot be a record of the kind end the reading.
  template <typename Record, typename Add>
  void ReadBlock(Add add);
  // The horizontal-line values of a block.
  template <typename Add>
  void ReadLineValues(Add add);
  // Reads a panel block without adding anything.
  void SkipPanelBlocks();
  // A block's count; a count that is missing or below 0 marks the file damaged
  // and ends the reading (0 from then on).
  std::int32_t ReadCount();
  // Gives a drawing just read the times of its bars and puts it on them; one whose
  // bars the chart does not hold waits for them.
  void placeOnItsBars(PanelDrawing& drawing, PointTimes times);

  // The bars the drawings stand on, taken as a save or the reading of a panel
  // begins.
  ChartBars m_bars;

  // The file of the first marker picture refused as too large; empty when none.
  std::string m_tooLargePicture;
};

}  // namespace plotvane
