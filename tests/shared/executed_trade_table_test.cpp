/*
 * Checks the row bounds of the trade table and that clearing it blanks a row written before.
 */
#include "simulator/shared/executed_trade_table.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kesto {
namespace {

TEST(ExecutedTradeTable, RowsAreOneTo501) {
  ExecutedTradeTable table;
  table.row(1).Contracts = 3;
  table.row(501).Contracts = 7;
  EXPECT_EQ(table.row(1).Contracts, 3);
  EXPECT_EQ(table.row(501).Contracts, 7);
  // The const overload of row() is checked as well, so reading outside 1 to 501 must throw just as
  // writing does.
  const ExecutedTradeTable& readOnly = table;
  for (std::int32_t outside : {0, -1, 502}) {
    SCOPED_TRACE(outside);
    EXPECT_FALSE(ExecutedTradeTable::hasRow(outside));
    EXPECT_THROW(table.row(outside), std::out_of_range);
    EXPECT_THROW(readOnly.row(outside), std::out_of_range);
  }
}

TEST(ExecutedTradeTable, ClearLeavesEveryRowNeverWritten) {
  ExecutedTradeTable table;
  // Filled first, so the blank values read below come from clear() and not from construction.
  table.row(12) = {2455271.0, "Sell", 1240.25, 2, 1, 12};
  table.clear();
  const ExecutedTrade& row = table.row(12);
  EXPECT_FALSE(row.isLive());
  EXPECT_EQ(row.Side, "");
  EXPECT_EQ(row.FillPrice, 0.0);
  EXPECT_EQ(row.TradeNumber, 0);
}

}  // namespace
}  // namespace kesto
