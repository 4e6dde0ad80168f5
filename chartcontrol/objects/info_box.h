// The framed box of text lines that floats over the chart next to the mouse. The
// control keeps one as its information panel (the date, record and value under
// the mouse and the values of the panel's series); every marker keeps one as its
// hover box with a text of its own. The box is composed off screen from the back
// buffer and copied to the window in one step, and erased by copying the back
// buffer back.
#pragma once

#include <string>

#include "chartcontrol/objects/chart_object.h"

namespace plotvane {

class ChartView;

class InfoBox : public ChartObject {
public:
  InfoBox();
  ~InfoBox() override;

  // Draws the box at its new place and takes it away from its old place in the
  // same copy.
  void Show();
  void Erase();
  void Hide(bool flag);

  // The box's rectangle from its top-left corner (x1, y1): sized to the text, or,
  // for the information panel (empty text), composed from the panel under the
  // mouse, moved up near the bottom and kept inside the right edge.
  PixelRect GetBounds() override;
  // Onto a canvas whose origin is the box's top-left corner.
  void Paint(platform::canvas::Canvas& dc) override;

  // The text is m_text: lines separated by line feeds; empty makes the box the
  // information panel.
  bool m_fixedSize = false;  // the caller's rectangle is used unchanged
  std::string m_displayText;
  int m_height = 0;
  int m_width = 0;
  bool m_hasContent = false;

private:
  PixelRect TextBounds();
  PixelRect InfoPanelBounds();
};

}  // namespace plotvane
