/*
 * Makes and destroys the paint buffers here, where PaintBuffers is a complete type.
 */
#include "chartcontrol/paint/chart_surface.h"

#include "platform/canvas/font_metrics.h"
#include "platform/canvas/surface.h"

namespace plotvane {

// Member order matters: m_fontMetrics is set first because the buffers' construction dereferences
// it.
ChartSurface::ChartSurface()
    : m_fontMetrics(&platform::canvas::renderedFontMetrics()),
      m_buffers(std::make_unique<platform::canvas::PaintBuffers>(*m_fontMetrics)) {}

ChartSurface::~ChartSurface() = default;

}  // namespace plotvane
