// The chart control's dispatch interface as the control serves it: the member
// table of the type library turned into call signatures once, and the binding of
// identifiers to the control's members, each with the tail that follows it.
// Members without a binding answer "member not found".
#pragma once

#include "platform/automation/dispatch_table.h"

namespace plotvane {

class CPlotvaneCtrl;

// The type library's members as call signatures: colours, handles, pixel positions
// and enumerations become Long; properties marked read-only refuse puts.
const platform::automation::InterfaceDescription& PlotvaneInterface();

const platform::automation::DispatchTable<CPlotvaneCtrl>& PlotvaneDispatchTable();

}  // namespace plotvane
