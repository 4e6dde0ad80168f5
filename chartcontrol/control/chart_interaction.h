// The chart's interaction as the control holds it: the mouse mode and the flags
// read by the chart's parts, and the one place their answers to a gesture are
// applied.
#pragma once

#include "chartcontrol/model/interaction_state.h"

namespace plotvane {

class ChartInteraction : public InteractionState {
public:
  void Apply(const GestureAnswer& answer) {
    if (answer.mouseMode) mouseMode = *answer.mouseMode;
    if (answer.cursorId) cursorId = *answer.cursorId;
    if (answer.seriesDrag) seriesDrag = *answer.seriesDrag;
    if (answer.objectEditing) objectEditing = *answer.objectEditing;
    if (answer.textTyping) textTyping = *answer.textTyping;
    if (answer.hoverBoxShown) hoverBoxShown = *answer.hoverBoxShown;
    if (answer.symbolPressed) symbolPressed = 1;
    if (answer.studyPressed) studyPressed = 1;
    if (answer.studyEnded) {
      currentStudy = nullptr;
      studyInProgress = 0;
    }
    if (answer.newMoveList) moveList.clear();
    moveList.insert(moveList.end(), answer.moveNames.begin(), answer.moveNames.end());
  }
};

}  // namespace plotvane
