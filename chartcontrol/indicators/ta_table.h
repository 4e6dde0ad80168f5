// The data of the technical-analysis library: named columns of doubles numbered
// from 1, the tables that own them, and the record cursor the functions walk.
// Every indicator copies its inputs into columns, calls one function and reads
// the result columns back by name.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "chartcontrol/typelib/plotvane_typelib.h"

namespace plotvane {

// What a column answers for a value that is out of any sensible price range.
inline constexpr double kTaNullValue = typelib::dtNullValue;

// The storage of a column: a run of doubles. Large runs come from and go back to
// a pool of the thread's recently freed runs, so that the columns of one
// calculation after another reuse memory already in use instead of fresh pages.
class TaStorage {
public:
  TaStorage() = default;
  // `size` entries of unspecified values.
  explicit TaStorage(std::size_t size);
  ~TaStorage();
  TaStorage(const TaStorage&) = delete;
  TaStorage& operator=(const TaStorage&) = delete;

  std::size_t size() const { return m_size; }
  double* data() { return m_data; }
  const double* data() const { return m_data; }
  double& operator[](std::size_t i) { return m_data[i]; }
  double operator[](std::size_t i) const { return m_data[i]; }

private:
  double* m_data = nullptr;
  std::size_t m_size = 0;
  std::size_t m_capacity = 0;
};

// One column: records 1 to RecordCount, plus the spare entries 0 and
// RecordCount + 1, all 0.0 until written.
class TaColumn {
public:
  TaColumn(int recordCount, std::string name);
  // For a function that writes every record 1 to RecordCount before any is
  // read: only the spare entries start at 0.0.
  struct Unfilled {};
  TaColumn(int recordCount, std::string name, Unfilled);

  int RecordCount() const { return m_recordCount; }
  // Whether the column stores every position up to n, so that a single pass can read it
  // through AsRead, saving a reader's separate check of it.
  bool HoldsRecords(int n) const { return m_recordCount >= n; }
  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

  // Indexes outside 0 to RecordCount + 1 are not part of the column: a write
  // there is dropped and a read gives 0.0, like any entry never written.
  void SetValue(int index, double value) {
    if (Holds(index)) m_values[static_cast<std::size_t>(index)] = value;
  }
  // A stored value above 1e100, below -1e100 or not a number reads as
  // kTaNullValue; the bounds themselves read as stored.
  double Value(int index) const {
    return Holds(index) ? AsRead(m_values[static_cast<std::size_t>(index)]) : 0.0;
  }
  // What Value gives for a stored value.
  static double AsRead(double stored) { return std::fabs(stored) <= 1e100 ? stored : kTaNullValue; }

  // The stored entries 0 to RecordCount + 1, for loops that stay inside them
  // and read through AsRead.
  const double* Data() const { return m_values.data(); }
  double* Data() { return m_values.data(); }

private:
  bool Holds(int index) const {
    return static_cast<std::size_t>(static_cast<unsigned>(index)) < m_values.size();
  }

  std::string m_name;
  int m_recordCount;
  TaStorage m_values;
};

// Positions 0 to count + 1 of a column, read the way TaColumn::Value reads
// them: straight from the column's storage when it holds them all and every one
// reads as stored, otherwise from a copy of what Value gives (the positions past
// its end reading 0). Resolve once per call, then read each position through At
// or Data.
class TaColumnReader {
public:
  TaColumnReader(const TaColumn& column, int count);
  TaColumnReader(const TaColumnReader&) = delete;
  TaColumnReader& operator=(const TaColumnReader&) = delete;

  double At(int index) const { return m_data[index]; }
  // The values, already read as Value reads them.
  const double* Data() const { return m_data; }

private:
  std::vector<double> m_copy;
  const double* m_data;
};

// Columns numbered from 1 in the order they were added. The table owns them.
// Names compare exactly, with case; the first column of a name wins.
class TaTable {
public:
  TaTable() = default;
  TaTable(const TaTable&) = delete;
  TaTable& operator=(const TaTable&) = delete;

  // Appends the column as number ColumnCount() + 1 and gives it back.
  TaColumn& AddColumn(std::unique_ptr<TaColumn> column);

  int ColumnCount() const { return static_cast<int>(m_columns.size()); }
  // The number of the first column of that name; -1 when there is none.
  int IndexOf(std::string_view name) const;
  // "" for a number the table does not hold.
  std::string ColumnName(int number) const;

  // The first column of that name; for a name the table does not hold, an empty
  // column (no records, no name) of this table's own, never one of its columns.
  const TaColumn& Column(std::string_view name) const;
  // The first column of that name, or null. Resolve a column once with this and
  // read it per record, rather than looking the name up for every record.
  const TaColumn* Find(std::string_view name) const;
  TaColumn* Find(std::string_view name);

  // The named column's value at the index; -1 for a name the table does not hold.
  double Value(std::string_view name, int index) const;
  // Nothing for a name the table does not hold.
  void SetValue(std::string_view name, int index, double value);

  // Takes the first column of that name out of the table without destroying it
  // and hands it to the caller; the columns behind it move up one number. Null,
  // and the table unchanged, for a name the table does not hold.
  std::unique_ptr<TaColumn> RemoveColumn(std::string_view name);

  // Copies Value(1..its record count) of the named column into the destination
  // (so out-of-range values arrive as kTaNullValue); nothing for a missing name.
  void CopyColumnInto(TaColumn& destination, std::string_view name) const;

private:
  std::vector<std::unique_ptr<TaColumn>> m_columns;
  TaColumn m_missing{0, std::string()};
};

// A new column named `name` of the column's records from `start` + 1 on: its
// position q holds what the column stores at position q + start.
std::unique_ptr<TaColumn> SliceOfColumn(const TaColumn& column, int start, std::string name);

// A new column of that name and record count for a function that writes every
// position from `written` to the record count: only the positions before
// `written` (and the spare entries) start at 0.0.
std::unique_ptr<TaColumn> NewTaColumnWrittenFrom(int recordCount, std::string name, int written);

// A new table holding one new column of that name and record count, which
// `column` is set to.
std::unique_ptr<TaTable> NewTaTable(int recordCount, const std::string& name, TaColumn*& column);
// The same with the column of NewTaColumnWrittenFrom.
std::unique_ptr<TaTable> NewTaTableWrittenFrom(int recordCount, const std::string& name,
                                               int written, TaColumn*& column);

// A 1-based record position over a table. The record count is taken from the
// table's first column when the cursor is bound.
class TaCursor {
public:
  TaCursor() = default;

  void Bind(const TaTable& table);
  const TaTable* Table() const { return m_table; }

  int RecordCount() const { return m_recordCount; }
  int Position() const { return m_position; }
  // Positions of 0 or less are ignored; there is no upper bound.
  void SetPosition(int position) {
    if (position > 0) m_position = position;
  }
  void MoveNext() {
    if (m_position < kLastPosition) SetPosition(m_position + 1);
  }
  void MovePrevious() { SetPosition(m_position - 1); }
  void MoveFirst() { SetPosition(1); }

private:
  static constexpr int kLastPosition = 0x7fffffff;

  const TaTable* m_table = nullptr;
  int m_position = 1;
  int m_recordCount = 0;
};

}  // namespace plotvane
