#include "chartcontrol/objects/studies/study_kinds.h"

#include <array>
#include <utility>

#include "chartcontrol/objects/studies/trend_line.h"

namespace plotvane {

namespace {

template <typename Study>
std::unique_ptr<LineStudy> make(std::int32_t color, std::string key, ChartPanel* panel) {
  return std::make_unique<Study>(color, std::move(key), panel);
}

// In the order in which the object-template reader compares the type names.
constexpr std::array kStudyKinds = {
    StudyKind{kTrendLineStudyType, "TrendLine", &make<TrendLine>},
};

}  // namespace

const StudyKind* FindStudyKind(std::int32_t studyType) {
  for (const StudyKind& kind : kStudyKinds) {
    if (kind.studyType == studyType) return &kind;
  }
  return nullptr;
}

const StudyKind* FindStudyKindByName(std::string_view typeName) {
  for (const StudyKind& kind : kStudyKinds) {
    if (typeName == kind.typeName) return &kind;
  }
  return nullptr;
}

}  // namespace plotvane
