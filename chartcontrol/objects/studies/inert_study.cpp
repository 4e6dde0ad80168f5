#include "chartcontrol/objects/studies/inert_study.h"

#include <utility>

namespace plotvane {

InertStudy::InertStudy(std::int32_t color, std::string key, ChartPanel* panel) {
  // The type name is the record's, taken with the rest of it.
  InitStudy("", kNoStudyType, color, std::move(key), panel);
}

}  // namespace plotvane
