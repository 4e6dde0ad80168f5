// What the chart's own windows stand on: the program's services, through which
// their message boxes, colour choice and help go, and the window they are shown
// over. The control hands it to the parts that open a window of their own (an
// indicator's parameter dialog); the chart's view shows no box itself.
#pragma once

#include <string>

#include "platform/services/services.h"

class QWidget;

namespace plotvane {

struct ChartDialogs {
  platform::Services& services;
  // The window dialogs are shown over; null without one.
  QWidget* owner = nullptr;

  // An error that reached a boundary with no caller, in a box titled "Error:".
  void ShowErrorBox(const std::string& text) const {
    services.messageBox(text, platform::kMbOkOnly, "Error:");
  }
};

}  // namespace plotvane
