// Technical-analysis columns, tables and cursors: the null reading rule, exact
// first-match names, taking columns out of a table, and the cursor's bounds.
#include "chartcontrol/indicators/ta_table.h"

#include <gtest/gtest.h>

#include <limits>

#include "chartcontrol/indicators/ta_math_util.h"

namespace plotvane {
namespace {


// Records are numbered from 1, so a column of five records has entries 0 to 6, of which 0 and 6
// are the spare ones.
TEST(TaColumnTest, NewColumnReadsZeroAtRecordsAndSpareEntries) {
  const TaColumn column(5, "Close");
  EXPECT_EQ(column.RecordCount(), 5);
  EXPECT_EQ(column.Name(), "Close");
  for (int i = 0; i <= 6; ++i) EXPECT_EQ(column.Value(i), 0.0) << i;
}

TEST(TaColumnTest, SpareEntriesHoldWhatIsWritten) {
  TaColumn column(3, "x");
  column.SetValue(0, 1.5);
  column.SetValue(4, 2.5);
  EXPECT_EQ(column.Value(0), 1.5);
  EXPECT_EQ(column.Value(4), 2.5);
}

// For three records the valid indexes are 0 to 4. A write outside them is dropped and a read gives
// 0.0. The extreme ints are tried because arithmetic on them in a bounds check could overflow.
TEST(TaColumnTest, IndexesOutsideTheColumnAreNeitherReadNorWritten) {
  TaColumn column(3, "x");
  for (int index :
       {-1, 5, 6, 1000, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
    column.SetValue(index, 7.0);
    EXPECT_EQ(column.Value(index), 0.0) << index;
  }
  // The dropped writes must not have been moved to the nearest entry either.
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(column.Value(i), 0.0) << i;
}

TEST(TaColumnTest, NegativeRecordCountMakesAnEmptyColumn) {
  const TaColumn column(-4, "x");
  EXPECT_EQ(column.RecordCount(), 0);
  // With no records, index 1 is the upper spare entry, which starts at zero like the others.
  EXPECT_EQ(column.Value(1), 0.0);
}

// The limit itself is still in range: 1e100 and -1e100 read as themselves, 2e100 reads as null.
// NaN needs care because it compares false with every bound, so a plain "greater than the limit"
// test would let it through. The null value reads back as itself and is an ordinary number that
// EXPECT_EQ can compare.
TEST(TaColumnTest, ValuesBeyondPriceRangeReadAsNull) {
  struct Case {
    double stored;
    double reads;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {2e100, kTaNullValue},   {-2e100, kTaNullValue}, {std::numeric_limits<double>::quiet_NaN(), kTaNullValue},
      {inf, kTaNullValue},     {-inf, kTaNullValue},   {1e100, 1e100},
      {-1e100, -1e100}, {kTaNullValue, kTaNullValue},  {-3.25, -3.25},
  };
  TaColumn column(1, "x");
  for (const Case& c : cases) {
    column.SetValue(1, c.stored);
    EXPECT_EQ(column.Value(1), c.reads) << c.stored;
  }
}

// A table of "Close", "High", "Close", "Low": the name "Close" appears twice.
class TaTableTest : public ::testing::Test {
protected:
  // AddColumn takes ownership and returns a reference to the stored column. The tests depend on
  // these addresses staying valid while further columns are added. Record 1 differs in every
  // column, so a value read by name shows which column it came from.
  void SetUp() override {
    firstClose = &table.AddColumn(std::make_unique<TaColumn>(4, "Close"));
    high = &table.AddColumn(std::make_unique<TaColumn>(4, "High"));
    secondClose = &table.AddColumn(std::make_unique<TaColumn>(4, "Close"));
    low = &table.AddColumn(std::make_unique<TaColumn>(4, "Low"));
    firstClose->SetValue(1, 10.0);
    high->SetValue(1, 12.0);
    secondClose->SetValue(1, 20.0);
    low->SetValue(1, 9.0);
  }

  TaTable table;
  // Pointers into columns the table owns; once a column is removed, they last only as long as the
  // unique_ptr that RemoveColumn returned.
  TaColumn* firstClose = nullptr;
  TaColumn* high = nullptr;
  TaColumn* secondClose = nullptr;
  TaColumn* low = nullptr;
};

TEST_F(TaTableTest, NamesAreExactAndTheFirstMatchWins) {
  struct Case {
    const char* name;
    int number;
    double value;
  };
  // Column numbers start at 1, and "Low" is 4 because the second "Close" still takes up number 3.
  // A name that is not found gives -1 both as number and as value, unlike an index outside a
  // column, which reads 0.0.
  const Case cases[] = {
      {"Close", 1, 10.0},  {"High", 2, 12.0},    {"Low", 4, 9.0},
      {"close", -1, -1.0}, {"Close ", -1, -1.0}, {"", -1, -1.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(table.IndexOf(c.name), c.number) << c.name;
    EXPECT_EQ(table.Value(c.name, 1), c.value) << c.name;
  }
  EXPECT_EQ(&table.Column("Close"), firstClose);
  EXPECT_EQ(table.Find("Close"), firstClose);
  // Find reports a missing name with a null pointer, whereas Column returns a reference in every
  // case.
  EXPECT_EQ(table.Find("close"), nullptr);
}

TEST_F(TaTableTest, ColumnNamesByNumber) {
  EXPECT_EQ(table.ColumnCount(), 4);
  EXPECT_EQ(table.ColumnName(1), "Close");
  EXPECT_EQ(table.ColumnName(4), "Low");
  for (int number : {0, -1, 5}) EXPECT_EQ(table.ColumnName(number), "") << number;
}

TEST_F(TaTableTest, MissingNamesChangeNothing) {
  // Writing to an unknown name is dropped and does not create a column.
  table.SetValue("Volume", 1, 99.0);
  table.SetValue("Close", 2, 11.0);
  EXPECT_EQ(table.ColumnCount(), 4);
  EXPECT_EQ(firstClose->Value(2), 11.0);
  EXPECT_EQ(secondClose->Value(2), 0.0);

  // A missing name yields a nameless column without records, distinct from all the table's own, so
  // callers can read from it without checking first.
  const TaColumn& missing = table.Column("Volume");
  EXPECT_EQ(missing.RecordCount(), 0);
  EXPECT_EQ(missing.Name(), "");
  for (const TaColumn* column : {firstClose, high, secondClose, low}) {
    EXPECT_NE(&missing, column);
  }

  // Copying from a missing column leaves the destination as it was and does not clear it.
  TaColumn destination(4, "d");
  destination.SetValue(1, 5.0);
  table.CopyColumnInto(destination, "Volume");
  EXPECT_EQ(destination.Value(1), 5.0);
}

// The caller receives ownership of the removed column, and the columns after it move up one
// number: "High" goes from 2 to 1. Column numbers obtained before a removal are therefore out of
// date after it.
TEST_F(TaTableTest, RemoveColumnTakesOutOnlyTheFirstOfItsName) {
  std::unique_ptr<TaColumn> removed = table.RemoveColumn("Close");
  ASSERT_EQ(removed.get(), firstClose);
  EXPECT_EQ(table.ColumnCount(), 3);
  EXPECT_EQ(table.ColumnName(1), "High");
  EXPECT_EQ(table.ColumnName(2), "Close");
  EXPECT_EQ(table.ColumnName(3), "Low");
  EXPECT_EQ(table.Find("Close"), secondClose);
  EXPECT_EQ(table.Value("Close", 1), 20.0);

  // The returned pointer is a temporary, so the column is destroyed at the end of this statement
  // and secondClose must not be used afterwards.
  EXPECT_EQ(table.RemoveColumn("Close").get(), secondClose);
  EXPECT_EQ(table.ColumnCount(), 2);
  EXPECT_EQ(table.IndexOf("Close"), -1);

  EXPECT_EQ(table.RemoveColumn("Volume"), nullptr);
  EXPECT_EQ(table.ColumnCount(), 2);
}

TEST(TaTableMoveTest, RemovedColumnOutlivesItsTable) {
  TaTable result;
  {
    TaTable work;
    work.AddColumn(std::make_unique<TaColumn>(2, "Temp"));
    TaColumn& moved = work.AddColumn(std::make_unique<TaColumn>(2, "Band"));
    moved.SetValue(2, 4.5);
    // Hands the column from one table to the other without copying its entries. When the scope
    // ends, `work` destroys only "Temp", which it still owns.
    result.AddColumn(work.RemoveColumn("Band"));
    EXPECT_EQ(work.ColumnCount(), 1);
  }
  EXPECT_EQ(result.Value("Band", 2), 4.5);
}

// Only records 1 to 3 are copied: the 8.0 and 9.0 in the source's spare entries stay behind, and
// the out-of-range 5e100 reads as null in the copy.
TEST(TaTableCopyTest, CopyColumnIntoReadsThroughTheNullRule) {
  TaTable table;
  TaColumn& source = table.AddColumn(std::make_unique<TaColumn>(3, "Source"));
  source.SetValue(0, 8.0);
  source.SetValue(1, 1.0);
  source.SetValue(2, 5e100);
  source.SetValue(3, 3.0);
  source.SetValue(4, 9.0);
  TaColumn destination(3, "Copy");
  table.CopyColumnInto(destination, "Source");
  EXPECT_EQ(destination.Value(0), 0.0);
  EXPECT_EQ(destination.Value(1), 1.0);
  EXPECT_EQ(destination.Value(2), kTaNullValue);
  EXPECT_EQ(destination.Value(3), 3.0);
  EXPECT_EQ(destination.Value(4), 0.0);

  // A shorter destination takes what fits.
  TaColumn shorter(1, "Short");
  // A one-record column has entries 0 to 2, so the source's record 2 lands in the upper spare
  // entry, while record 3 falls outside and is dropped.
  table.CopyColumnInto(shorter, "Source");
  EXPECT_EQ(shorter.Value(1), 1.0);
  EXPECT_EQ(shorter.Value(2), kTaNullValue);
  EXPECT_EQ(shorter.Value(3), 0.0);
}

// The count comes from the first column alone, 7 here although the second has 9. Binding also
// returns the position to 1, which is why it is set to 5 beforehand. An empty table gives no
// records, yet still position 1.
TEST(TaCursorTest, BindTakesTheFirstColumnsRecordCount) {
  TaTable empty;
  TaCursor cursor;
  cursor.Bind(empty);
  EXPECT_EQ(cursor.RecordCount(), 0);
  EXPECT_EQ(cursor.Position(), 1);

  TaTable table;
  table.AddColumn(std::make_unique<TaColumn>(7, "Open"));
  table.AddColumn(std::make_unique<TaColumn>(9, "Close"));
  cursor.SetPosition(5);
  cursor.Bind(table);
  EXPECT_EQ(cursor.RecordCount(), 7);
  EXPECT_EQ(cursor.Position(), 1);
  // The cursor refers to the table itself, so the table has to outlive the cursor's use of it.
  EXPECT_EQ(cursor.Table(), &table);
}

TEST(TaCursorTest, PositionNeverDropsBelowOneAndHasNoUpperBound) {
  TaTable table;
  table.AddColumn(std::make_unique<TaColumn>(5, "x"));
  TaCursor cursor;
  cursor.Bind(table);

  cursor.SetPosition(3);
  // A position below 1 is ignored, not clamped: the cursor stays at 3 and does not go to 1.
  cursor.SetPosition(0);
  EXPECT_EQ(cursor.Position(), 3);
  cursor.SetPosition(-3);
  EXPECT_EQ(cursor.Position(), 3);

  cursor.MoveFirst();
  cursor.MovePrevious();
  EXPECT_EQ(cursor.Position(), 1);
  cursor.MoveNext();
  EXPECT_EQ(cursor.Position(), 2);

  // Position 15 is accepted on a table of five records, so a loop over the records has to compare
  // with RecordCount() itself.
  cursor.SetPosition(15);
  EXPECT_EQ(cursor.Position(), 15);
  cursor.SetPosition(std::numeric_limits<int>::max());
  // At the largest int MoveNext stays put, since one more step would be signed overflow.
  cursor.MoveNext();
  EXPECT_EQ(cursor.Position(), std::numeric_limits<int>::max());
}

TEST(TaMathUtilTest, LargerOf) {
  EXPECT_EQ(TaMathUtil::LargerOf(2.5, 2.5), 2.5);
  EXPECT_EQ(TaMathUtil::LargerOf(-1, -3), -1);
  EXPECT_EQ(TaMathUtil::LargerOf(-3, -1), -1);
  EXPECT_EQ(TaMathUtil::LargerOfInt(4, 9), 9);
  EXPECT_EQ(TaMathUtil::LargerOfInt(9, 4), 9);
}

}  // namespace
}  // namespace plotvane

namespace plotvane {
namespace {

// The first column holds two values that read as null, 1e101 and NaN, and one exactly at the
// limit; the second has only plain values.
TEST(TaColumnReaderTest, ReadsEveryPositionAsValueDoes) {
  TaColumn odd(4, "Odd");
  const double values[] = {1.5, 1e101, std::numeric_limits<double>::quiet_NaN(), -1e100};
  for (int i = 1; i <= 4; ++i) odd.SetValue(i, values[i - 1]);
  TaColumn plain(4, "Plain");
  for (int i = 1; i <= 4; ++i) plain.SetValue(i, i * 2.0);
  for (const TaColumn* column : {&odd, &plain}) {
    // Counts below, equal to and above the column's four records. With 7 the loop reads up to
    // index 8, past the last entry at 5, where the reader must give 0.0 just as Value() does.
    for (const int count : {2, 4, 7}) {
      const TaColumnReader reader(*column, count);
      for (int i = 0; i <= count + 1; ++i) {
        EXPECT_EQ(reader.At(i), column->Value(i)) << column->Name() << " " << count << " " << i;
      }
    }
  }
}

}  // namespace
}  // namespace plotvane
