// Small helpers for the technical-analysis function tests: an input table of
// named columns with its cursor, a result column read back as a vector, and a
// comparison within a relative tolerance.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "chartcontrol/indicators/ta_table.h"

namespace plotvane::tatest {

inline constexpr double kNull = -987654321.0;
inline constexpr int kIntMin = std::numeric_limits<int>::min();
inline constexpr int kIntMax = std::numeric_limits<int>::max();

// The input columns of one call, all of one length, and a cursor bound to them.
struct TaInput {
  TaTable table;
  TaCursor cursor;

  const TaColumn& add(const std::string& name, const std::vector<double>& values) {
    TaColumn& column =
        table.AddColumn(std::make_unique<TaColumn>(static_cast<int>(values.size()), name));
    for (std::size_t i = 0; i < values.size(); ++i)
      column.SetValue(static_cast<int>(i) + 1, values[i]);
    cursor.Bind(table);
    return column;
  }
  const TaColumn& operator[](const std::string& name) const { return *table.Find(name); }
};

// Positions 1 .. record count of the named column, as read back.
inline std::vector<double> ColumnValues(const TaTable& table, std::string_view name) {
  std::vector<double> out;
  const TaColumn* column = table.Find(name);
  if (column == nullptr) return out;
  for (int i = 1; i <= column->RecordCount(); ++i) out.push_back(column->Value(i));
  return out;
}

// The names of a table's columns, in order.
inline std::vector<std::string> ColumnNames(const TaTable& table) {
  std::vector<std::string> names;
  for (int i = 1; i <= table.ColumnCount(); ++i) names.push_back(table.ColumnName(i));
  return names;
}

// Equal within a relative tolerance of about 1e-12 (exactly for 0 and nulls).
inline ::testing::AssertionResult Close(double actual, double expected) {
  const double scale = std::max(std::fabs(actual), std::fabs(expected));
  if (actual == expected || std::fabs(actual - expected) <= 1e-12 * scale) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << actual << " is not " << expected;
}

inline void ExpectValues(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i)
    EXPECT_TRUE(Close(actual[i], expected[i])) << "at " << i;
}

// Within 1e-12 of the expected value: relative above 1, absolute below.
inline bool Near(double actual, double expected) {
  return std::fabs(actual - expected) <= 1e-12 * std::max(1.0, std::fabs(expected));
}

inline void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected,
                       std::string_view what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(Near(actual[i], expected[i]))
        << what << " at position " << i + 1 << ": " << actual[i] << " vs " << expected[i];
  }
}

// A wavy positive series with no flat stretch.
inline std::vector<double> Wave(int n, double base = 100.0, double phase = 0.0) {
  std::vector<double> out;
  for (int i = 0; i < n; ++i) {
    out.push_back(base + 7.0 * std::sin(i * 0.37 + phase) + 0.25 * i + 2.0 * std::cos(i * 1.3));
  }
  return out;
}

}  // namespace plotvane::tatest
