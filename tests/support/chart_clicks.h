// Clicks on a chart window's control as a user makes them: the mouse moves to the
// point, then the left button is pressed and released there.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

#include "simulator/chart_windows/chart_window.h"

namespace kesto::testing {

// A left click at `at` of the chart's control area.
inline void ClickChartAt(ChartWindow& chart, QPoint at) {
  QWidget* window = chart.ControlArea()->childAt(at);
  ASSERT_NE(window, nullptr);
  const QPointF local = window->mapFrom(chart.ControlArea(), QPointF(at));
  QMouseEvent move(QEvent::MouseMove, local, local, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QMouseEvent press(QEvent::MouseButtonPress, local, local, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, local, local, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(window, &move);
  QCoreApplication::sendEvent(window, &press);
  QCoreApplication::sendEvent(window, &release);
}

}  // namespace kesto::testing
