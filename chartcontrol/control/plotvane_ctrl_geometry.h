// The members of the chart control that arm a line study, read and set the
// anchor points and parameters of its drawings, tell what is selected and count
// objects, expose the mouse state (CurrentPanel, UserEditing), and move a series
// to another panel.
#pragma once

#include "platform/automation/dispatch_table.h"

namespace plotvane {

class CPlotvaneCtrl;

// Binds those members, each with the tail that follows it.
void BindGeometryMembers(platform::automation::DispatchTable<CPlotvaneCtrl>& table);

}  // namespace plotvane
