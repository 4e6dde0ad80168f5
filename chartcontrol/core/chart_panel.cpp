#include "chartcontrol/core/chart_panel.h"
