// A line study of a kind this control does not draw, read from a drawings file
// (written by a newer control, say): it keeps every value of its record, draws
// nothing and answers no mouse, so that the next save writes it back as it was,
// as an unknown marker kind is kept.
#pragma once

#include <cstdint>
#include <string>

#include "chartcontrol/objects/studies/line_study.h"

namespace plotvane {

// The StudyType of a study no kind of the table has.
inline constexpr std::int32_t kNoStudyType = -1;

class InertStudy final : public LineStudy {
public:
  InertStudy(std::int32_t color, std::string key, ChartPanel* panel);

  void OnRightClick(int, int) override {}
  void OnDoubleClick(int, int) override {}
  void OnTimer(const std::string&, int) override {}
  void UpdatePixels() override {}
  bool IsOnStudy() const override { return false; }
  void ShowInfoBox() override {}
  DrawingPainter* Painter() override { return nullptr; }
  // Placed nowhere: its records and their times are written back as read.
  DrawingPoints Points() override { return {}; }
};

}  // namespace plotvane
