/*
 * Maps study type numbers and type names to functions that create the matching study. Both lookups
 * walk one constant table, so a number and a name from the same entry lead to the same class. A
 * new kind of study needs an entry there before either lookup can find it; the array takes its
 * size from the entries.
 */
#include "chartcontrol/objects/studies/study_kinds.h"

#include <array>
#include <utility>

#include "chartcontrol/objects/studies/ellipse.h"
#include "chartcontrol/objects/studies/error_channel.h"
#include "chartcontrol/objects/studies/fibonacci_arcs.h"
#include "chartcontrol/objects/studies/fibonacci_fan.h"
#include "chartcontrol/objects/studies/fibonacci_retracements.h"
#include "chartcontrol/objects/studies/fibonacci_retracements_2pt.h"
#include "chartcontrol/objects/studies/fibonacci_time_zones.h"
#include "chartcontrol/objects/studies/gann_fan.h"
#include "chartcontrol/objects/studies/quadrant_lines.h"
#include "chartcontrol/objects/studies/raff_regression.h"
#include "chartcontrol/objects/studies/rectangle.h"
#include "chartcontrol/objects/studies/speed_lines.h"
#include "chartcontrol/objects/studies/tirone_levels.h"
#include "chartcontrol/objects/studies/trend_line.h"

namespace plotvane {

namespace {

// Gives every study class a creator with the same signature, so that its address fits in the
// table. Study must have a constructor taking the colour, key and panel in this order; the new
// object belongs to the caller through the returned pointer.
template <typename Study>
std::unique_ptr<LineStudy> make(std::int32_t color, std::string key, ChartPanel* panel) {
  return std::make_unique<Study>(color, std::move(key), panel);
}

// In the order in which the object-template reader compares the type names.
constexpr std::array kStudyKinds = {
    StudyKind{kTrendLineStudyType, "TrendLine", &make<TrendLine>},
    StudyKind{kEllipseStudyType, "Ellipse", &make<Ellipse>},
    StudyKind{kRectangleStudyType, "Rectangle", &make<Rectangle>},
    StudyKind{kSpeedLinesStudyType, "SpeedLines", &make<SpeedLines>},
    StudyKind{kGannFanStudyType, "GannFan", &make<GannFan>},
    StudyKind{kFibonacciArcsStudyType, "FibonacciArcs", &make<FibonacciArcs>},
    StudyKind{kFibonacciFanStudyType, "FibonacciFan", &make<FibonacciFan>},
    StudyKind{kFibonacciRetracementsStudyType, "FibonacciRetracements",
              &make<FibonacciRetracements>},
    StudyKind{kFibonacciRetracements2ptStudyType, "FibonacciRetracements2pt",
              &make<FibonacciRetracements2pt>},
    StudyKind{kFibonacciTimeZonesStudyType, "FibonacciTimeZones", &make<FibonacciTimeZones>},
    StudyKind{kTironeLevelsStudyType, "TironeLevels", &make<TironeLevels>},
    StudyKind{kQuadrantLinesStudyType, "QuadrantLines", &make<QuadrantLines>},
    StudyKind{kRaffRegressionStudyType, "RaffRegression", &make<RaffRegression>},
    StudyKind{kErrorChannelStudyType, "ErrorChannel", &make<ErrorChannel>},
};

}  // namespace

// The result points into the constant table, so it stays valid for the whole run and must not be
// deleted. An unknown type gives null, which callers have to check before creating a study.
const StudyKind* FindStudyKind(std::int32_t studyType) {
  for (const StudyKind& kind : kStudyKinds) {
    if (kind.studyType == studyType) return &kind;
  }
  return nullptr;
}

// The whole name must match, including case: "Rectangle" is found, while "rectangle" or an empty
// name gives null.
const StudyKind* FindStudyKindByName(std::string_view typeName) {
  for (const StudyKind& kind : kStudyKinds) {
    if (typeName == kind.typeName) return &kind;
  }
  return nullptr;
}

}  // namespace plotvane
