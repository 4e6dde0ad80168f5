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

// The kinds of file the dispatchers take.
enum FileKindNumber : std::int32_t {
  kSaveChartFile = 0,
  kLoadChartFile = 1,
  kSaveGeneralTemplate = 2,
  kLoadGeneralTemplate = 3,
  kSaveObjectTemplate = 4,
  kLoadObjectTemplate = 5,
};

// Whether a kind of file is written or read, and in which layout.
enum class FileAction { kSave, kLoad };
enum class FileLayout { kGeneralTemplate, kObjectTemplate };

struct FileKind {
  std::int32_t kind;
  FileAction action;
  FileLayout layout;
};

// The whole-chart file has the layout of the general template: the host never
// uses it, and the settings and indicators are what it can restore.
constexpr FileKind kFileKinds[] = {
    {kSaveChartFile, FileAction::kSave, FileLayout::kGeneralTemplate},
    {kLoadChartFile, FileAction::kLoad, FileLayout::kGeneralTemplate},
    {kSaveGeneralTemplate, FileAction::kSave, FileLayout::kGeneralTemplate},
    {kLoadGeneralTemplate, FileAction::kLoad, FileLayout::kGeneralTemplate},
    {kSaveObjectTemplate, FileAction::kSave, FileLayout::kObjectTemplate},
    {kLoadObjectTemplate, FileAction::kLoad, FileLayout::kObjectTemplate},
};

// The serializer of a kind that `action` applies to; null for any other kind.
std::unique_ptr<ChartSerializer> serializerFor(std::int32_t kind, FileAction action,
                                               CPlotvaneCtrl& control, ChartFileContext& context) {
  for (const FileKind& known : kFileKinds) {
    if (known.kind != kind || known.action != action) continue;
    if (known.layout == FileLayout::kObjectTemplate) {
      return std::make_unique<ObjectTemplateSerializer>(control, context);
    }
    return std::make_unique<GeneralTemplateSerializer>(control, context);
  }
  return nullptr;
}

}  // namespace

std::int32_t CPlotvaneCtrl::SaveChartData(const std::string& fileName, std::int32_t kind) {
  ChartFileContext context(*this);
  const std::unique_ptr<ChartSerializer> serializer =
      serializerFor(kind, FileAction::kSave, *this, context);
  if (serializer == nullptr) ThrowControlError(control_error::kSavingTypeNotSupported);
  const int result = context.Save(fileName, *serializer);
  if (result == 1) Changed = 0;
  return result;
}

std::int32_t CPlotvaneCtrl::LoadChartData(const std::string& fileName, std::int32_t kind) {
  ChartFileContext context(*this);
  const std::unique_ptr<ChartSerializer> serializer =
      serializerFor(kind, FileAction::kLoad, *this, context);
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
