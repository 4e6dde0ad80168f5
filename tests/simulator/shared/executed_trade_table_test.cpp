/*
 * Pins down the row numbering of two fixed-size tables: rows count from 1, the last row is valid,
 * and a number outside is refused both by hasRow() and, as std::out_of_range, by row(). It also
 * checks that clear() returns a used row to its blank state.
 */
#include "simulator/shared/executed_trade_table.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace kesto {
namespace {

TEST(ExecutedTradeTable, RowsAreOneTo501) {
  ExecutedTradeTable table;
  table.row(1).Contracts = 3;
  table.row(501).Contracts = 7;
  EXPECT_EQ(table.row(1).Contracts, 3);
  EXPECT_EQ(table.row(501).Contracts, 7);
  // row() is called through a const reference as well, because the const and non-const calls can
  // resolve to separate overloads, each needing its own range check.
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
  // The row gets non-blank values first, so anything clear() left behind would show below.
  table.row(12) = {2455271.0, "Sell", 1240.25, 2, 1, 12};
  table.clear();
  const ExecutedTrade& row = table.row(12);
  EXPECT_FALSE(row.isLive());
  EXPECT_EQ(row.Side, "");
  EXPECT_EQ(row.FillPrice, 0.0);
  EXPECT_EQ(row.TradeNumber, 0);
}

// Both tables share their row keeping; each keeps its own size and names its
// own rows when a number falls outside.
template <typename Table>
void expectRowsOneTo(std::int32_t lastRow, const std::string& message) {
  Table table;
  table.row(lastRow).Contracts = 4;
  EXPECT_EQ(std::as_const(table).row(lastRow).Contracts, 4);
  EXPECT_TRUE(Table::hasRow(lastRow));
  EXPECT_FALSE(Table::hasRow(lastRow + 1));
  try {
    table.row(lastRow + 1);
    // Reached when row() returns normally; without it a missing exception would let the test pass.
    ADD_FAILURE() << "no exception for row " << lastRow + 1;
  } catch (const std::out_of_range& error) {
    EXPECT_EQ(error.what(), message);
  }
}

TEST(ExecutedTradeTable, EachTableKeepsItsOwnRowsAndNamesThem) {
  expectRowsOneTo<ExecutedTradeTable>(
      501, "Trade number 502 is outside the trade table (rows 1 to 501)");
  expectRowsOneTo<PendingOrderTable>(201,
                                     "Order number 202 is outside the order table (rows 1 to 201)");
}

}  // namespace
}  // namespace kesto
