// Renko: equal bricks from the closes of the group. A new brick, one brick size
// above or below the current one, starts only when a close passes the current
// brick by more than a brick size; time plays no part.
#pragma once

#include <cstdint>

#include "chartcontrol/styles/price_style_renderer.h"

namespace plotvane {

class RenkoRenderer final : public PriceStyleRenderer {
public:
  void Draw(platform::canvas::Canvas& dc) override;
  // One brick from `top` down to `bottom` (values); `record` is the record at
  // which the next brick began, whose bar colour the brick takes.
  void DrawBrick(platform::canvas::Canvas& dc, int left, double width, double top, double bottom,
                 int direction, std::int64_t record);
};

}  // namespace plotvane
