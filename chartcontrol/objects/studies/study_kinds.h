// The table of line-study kinds: each StudyType with the type name that object
// templates write and read, and the factory that makes a study of the kind.
// The control's drawing tools and the object-template reader both create
// studies through it; a new study class is one more row (study_kinds.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "chartcontrol/objects/studies/line_study.h"

namespace plotvane {

struct StudyKind {
  std::int32_t studyType;
  const char* typeName;
  std::unique_ptr<LineStudy> (*make)(std::int32_t color, std::string key, ChartPanel* panel);
};

// The kind of a StudyType, or of a type name (exact comparison, in the order of
// the table); null when none.
const StudyKind* FindStudyKind(std::int32_t studyType);
const StudyKind* FindStudyKindByName(std::string_view typeName);

}  // namespace plotvane
