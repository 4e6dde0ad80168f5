// Routines every window of the program uses: keep a dialog on top, grey out a
// window's Close command, and open the help file at a topic.
#pragma once

#include <QWidget>

namespace kesto {

// The Close command's identifier, and the one that stands in for it while the
// command is greyed out.
inline constexpr int kCloseCommandId = 0xF060;
inline constexpr int kGreyedCloseCommandId = -10;

// Results of HideCloseButton.
inline constexpr int kCloseButtonDone = 0;
inline constexpr int kCloseButtonNotAWindow = -1;
inline constexpr int kCloseButtonIdNotChanged = -2;
inline constexpr int kCloseButtonStateNotChanged = -3;

// Makes a dialog a topmost window without moving or sizing it.
void KeepOnTop(QWidget* window);

// Greys out (restore false) or gives back (restore true) the Close command of a
// window's system menu, and with it the close button of its frame. Returns 0 when
// done or when there was nothing to change (the command already in that state),
// -1 when `window` is not a window (null, or a control inside one).
int HideCloseButton(QWidget* window, bool restore);

// Whether the window's Close command is greyed out.
bool IsCloseCommandGreyed(const QWidget* window);

// Help topics of the windows that have a Help command.
inline constexpr int kHelpTopicContent = 5010;
inline constexpr int kHelpTopicTradingSetup = 5080;

// Opens the help file "ta.chm" of the program folder, whatever the case of its
// name's letters, at `topic`. A missing file is told as every Help button tells
// it; any other failure shows its description. The program goes on.
void ShowHelpTopic(int topic);

}  // namespace kesto
