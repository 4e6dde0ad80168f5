// Finding a window's controls by their object names in tests; a missing control fails the test.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace kesto::testing {

template <class T>
T* control(QWidget& window, const char* name) {
  auto* found = window.findChild<T*>(name);
  EXPECT_NE(found, nullptr) << name;
  return found;
}

inline QLineEdit* box(QWidget& window, const char* name) { return control<QLineEdit>(window, name); }

inline QPushButton* button(QWidget& window, const char* name) {
  return control<QPushButton>(window, name);
}

}  // namespace kesto::testing
