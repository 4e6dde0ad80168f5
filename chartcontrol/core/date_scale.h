// The date axis under the chart panels; it draws the date labels and the vertical
// grid positions once it has content.
#pragma once

namespace plotvane {

class DateScale {
public:
  DateScale() = default;
};

}  // namespace plotvane
