// The chart file and template members of the chart control: the two dispatchers
// that pick the writer or reader for a kind of file, run it inside a file context
// and keep the changed mark and the busy flag right.
#include <memory>

#include "chartcontrol/control/plotvane_ctrl.h"
#include "chartcontrol/files/general_template.h"
#include "chartcontrol/files/object_template.h"
#include "chartcontrol/files/template_file.h"

namespace plotvane {

namespace {

// The file kinds of the dispatchers.
enum FileKind : std::int32_t {
  kSaveChartFile = 0,
  kLoadChartFile = 1,
  kSaveGeneralTemplate = 2,
  kLoadGeneralTemplate = 3,
  kSaveObjectTemplate = 4,
  kLoadObjectTemplate = 5,
};

// The whole-chart file has the layout of the general template: the host never
// uses it, and the settings and indicators are what it can restore.
std::unique_ptr<ChartSerializer> serializerFor(std::int32_t kind, CPlotvaneCtrl& control,
                                               ChartFileContext& context) {
  switch (kind) {
    case kSaveChartFile:
    case kLoadChartFile:
    case kSaveGeneralTemplate:
    case kLoadGeneralTemplate: return std::make_unique<GeneralTemplateSerializer>(control, context);
    case kSaveObjectTemplate:
    case kLoadObjectTemplate: return std::make_unique<ObjectTemplateSerializer>(control, context);
    default: return nullptr;
  }
}

}  // namespace

std::int32_t CPlotvaneCtrl::SaveChartData(const std::string& fileName, std::int32_t kind) {
  ChartFileContext context(*this);
  const std::unique_ptr<ChartSerializer> serializer =
      kind % 2 == 0 ? serializerFor(kind, *this, context) : nullptr;
  if (serializer == nullptr) ThrowControlError(control_error::kSavingTypeNotSupported);
  const int result = context.Save(fileName, *serializer);
  if (result == 1) Changed = 0;
  return result;
}

std::int32_t CPlotvaneCtrl::LoadChartData(const std::string& fileName, std::int32_t kind) {
  ChartFileContext context(*this);
  const std::unique_ptr<ChartSerializer> serializer =
      kind % 2 == 1 ? serializerFor(kind, *this, context) : nullptr;
  if (serializer == nullptr) ThrowControlError(control_error::kLoadingTypeNotSupported);
  // The busy flag holds off recalculation, empty-panel removal and the length
  // check for the whole load; the next update calculates whatever the load left,
  // also after a failed load.
  struct BusyScope {
    CPlotvaneCtrl& control;
    explicit BusyScope(CPlotvaneCtrl& c) : control(c) { control.m_fileBusy = 1; }
    ~BusyScope() {
      control.m_fileBusy = 0;
      control.m_needsRecalc = 1;
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
  } busy(*this);
  const int result = context.Load(fileName, *serializer);
  Changed = 0;
  return result;
}

}  // namespace plotvane
