// Windows whose texts come from the language table keep the places of the English
// design; a language with longer words widens the controls that need it.
#pragma once

#include <QWidget>

namespace kesto {

// Widens the labels, buttons, options, check boxes, read-only text boxes and frames
// of `form` (a window's content) whose texts do not fit them: a control grows by
// what it lacks, what stands to the right of it moves over by as much and what
// spans across its right edge grows with it, so that the columns stay aligned and
// nothing overlaps; frames grow around their contents. Returns the width `form`
// then needs to hold its controls, with a margin at the right as wide as the one
// at the left (the caller sizes the window), or 0 when every text fits as it
// stands.
int WidenControlsToTheirTexts(QWidget* form);

}  // namespace kesto
