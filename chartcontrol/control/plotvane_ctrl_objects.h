// The members of the chart control that place, find, change and remove the
// drawings of a chart (markers, texts, line studies), clear them, and reset the
// chart to empty panels.
#pragma once

#include "platform/automation/dispatch_table.h"

namespace plotvane {

class CPlotvaneCtrl;

// Binds those members, each with the tail that follows it.
void BindObjectMembers(platform::automation::DispatchTable<CPlotvaneCtrl>& table);

}  // namespace plotvane
