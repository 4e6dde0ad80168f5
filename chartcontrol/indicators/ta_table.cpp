/*
 * Stores columns of doubles and finds them by name. Large runs of storage circulate through a pool
 * of the current thread: a column takes one when it is built and gives it back when it is
 * destroyed, so a run can arrive holding old values, and the column constructors decide which
 * entries to clear. Columns keep raw values; out-of-range ones turn into the null value on
 * reading, through AsRead or a TaColumnReader. Tables own their columns through pointers, so a
 * column stays at its address when others are added or removed.
 */
#include "chartcontrol/indicators/ta_table.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plotvane {

namespace {

// Runs shorter than this come straight from the heap.
constexpr std::size_t kPooledEntries = 1 << 12;
// The most the pool keeps: a few columns of a million records.
constexpr std::size_t kPoolEntries = std::size_t{8} << 20;

// The capacity can exceed what the column asked for; it travels with the data so that the pool
// accounts for the run at its true size.
struct StorageRun {
  double* data;
  std::size_t capacity;
};

// Set when the thread's pool is gone, for columns destroyed after it.
thread_local bool tPoolClosed = false;

// Owns the runs it keeps. Take hands ownership to the caller and Give takes it back.
class StoragePool {
public:
  ~StoragePool() {
    for (const StorageRun& run : m_runs) delete[] run.data;
    tPoolClosed = true;
  }

  // The smallest kept run of at least `size` entries (and not more than twice
  // that), or a new one.
  StorageRun Take(std::size_t size) {
    // An index equal to the number of runs stands for no match so far.
    std::size_t best = m_runs.size();
    for (std::size_t i = 0; i < m_runs.size(); ++i) {
      const std::size_t capacity = m_runs[i].capacity;
      // The halving is an integer division: for 5000 entries a run of 10001 still fits, one of
      // 10002 does not. The limit keeps a short column from tying up a very long run.
      if (capacity >= size && capacity / 2 <= size &&
          (best == m_runs.size() || capacity < m_runs[best].capacity)) {
        best = i;
      }
    }
    // No initializer, so the entries of a fresh run are as unspecified as those of a reused one.
    if (best == m_runs.size()) return {new double[size], size};
    const StorageRun run = m_runs[best];
    m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(best));
    m_kept -= run.capacity;
    return run;
  }

  // Keeps the run, letting the oldest runs go while the pool would hold too much.
  void Give(StorageRun run) {
    // Without this exit the loop below would empty the pool for such a run and then call front()
    // on an empty vector.
    if (run.capacity > kPoolEntries) {
      delete[] run.data;
      return;
    }
    // Ends at the latest when the pool is empty, since m_kept is then 0 and the run fits by
    // itself.
    while (m_kept + run.capacity > kPoolEntries) {
      m_kept -= m_runs.front().capacity;
      delete[] m_runs.front().data;
      m_runs.erase(m_runs.begin());
    }
    m_runs.push_back(run);
    m_kept += run.capacity;
  }

private:
  // Oldest first: Give appends at the back and evicts from the front.
  std::vector<StorageRun> m_runs;
  // The sum of the capacities in m_runs; each insertion or removal must adjust it.
  std::size_t m_kept = 0;
};

// Built at a thread's first use. A column destroyed on another thread gives its run to that
// thread's pool, which works because each run is plain new[] memory.
StoragePool& storagePool() {
  thread_local StoragePool pool;
  return pool;
}

}  // namespace

TaStorage::TaStorage(std::size_t size) : m_size(size) {
  // The data pointer stays null, which the destructor takes as nothing to release.
  if (size == 0) return;
  // The flag must be tested before storagePool() is called, as the pool object no longer exists
  // once it is set.
  if (size < kPooledEntries || tPoolClosed) {
    m_data = new double[size];
    m_capacity = size;
    return;
  }
  const StorageRun run = storagePool().Take(size);
  m_data = run.data;
  m_capacity = run.capacity;
}

TaStorage::~TaStorage() {
  if (m_data == nullptr) return;
  // The same threshold as in the constructor, applied to the capacity: a run from the pool has at
  // least the requested size, so it passes here too.
  if (m_capacity < kPooledEntries || tPoolClosed) {
    delete[] m_data;
    return;
  }
  storagePool().Give({m_data, m_capacity});
}

// The storage size depends on m_recordCount, which is declared before m_values and so initialized
// first. Three records give five entries, 0 to 4; a negative count becomes 0 and leaves the two
// spare entries.
TaColumn::TaColumn(int recordCount, std::string name)
    : m_name(std::move(name)),
      m_recordCount(std::max(recordCount, 0)),
      m_values(static_cast<std::size_t>(m_recordCount) + 2) {
  std::fill_n(m_values.data(), m_values.size(), 0.0);
}

TaColumn::TaColumn(int recordCount, std::string name, Unfilled)
    : m_name(std::move(name)),
      m_recordCount(std::max(recordCount, 0)),
      m_values(static_cast<std::size_t>(m_recordCount) + 2) {
  // Reused storage may hold another column's values, so even the spare entries need an explicit
  // zero.
  m_values.data()[0] = 0.0;
  m_values.data()[m_recordCount + 1] = 0.0;
}

namespace {

// Whether every one of the values reads as stored. Checked a block at a time, so
// that the checks of a block run together (two values at once where the
// processor compares pairs of doubles).
bool AllReadAsStored(const double* values, int count) {
  constexpr int kBlock = 256;
  int start = 0;
#if defined(__SSE2__)
  // Clears the sign bit, which gives the absolute value of both doubles at once.
  const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
  const __m128d limit = _mm_set1_pd(1e100);
  for (; start + kBlock <= count; start += kBlock) {
    // Not (|x| <= 1e100): also true for a value that is not a number.
    __m128d outside = _mm_setzero_pd();
    for (int i = start; i < start + kBlock; i += 4) {
      const __m128d a = _mm_and_pd(_mm_loadu_pd(values + i), magnitude);
      const __m128d b = _mm_and_pd(_mm_loadu_pd(values + i + 2), magnitude);
      outside = _mm_or_pd(outside, _mm_or_pd(_mm_cmpnle_pd(a, limit), _mm_cmpnle_pd(b, limit)));
    }
    if (_mm_movemask_pd(outside) != 0) return false;
  }
#endif
  // Takes what the paired loop left over, fewer than 256 values, or the whole run where that loop
  // is not compiled.
  for (; start < count; start += kBlock) {
    const int end = std::min(start + kBlock, count);
    bool outside = false;
    // The negated comparison also catches a value that is not a number; there is no early exit
    // inside the block.
    for (int i = start; i < end; ++i) outside |= !(std::fabs(values[i]) <= 1e100);
    if (outside) return false;
  }
  return true;
}

}  // namespace

// The reader may point into the column's own storage, so the column must outlive it. For a count
// of 3 it needs positions 0 to 4; a column of 2 records stores 0 to 3, so a copy is made and
// position 4 stays 0.0.
TaColumnReader::TaColumnReader(const TaColumn& column, int count) : m_data(column.Data()) {
  const int positions = std::max(count, 0) + 2;
  const int stored = column.RecordCount() + 2;
  if (stored >= positions && AllReadAsStored(m_data, positions)) return;
  m_copy.assign(static_cast<std::size_t>(positions), 0.0);
  for (int i = 0; i < positions && i < stored; ++i) {
    m_copy[static_cast<std::size_t>(i)] = TaColumn::AsRead(column.Data()[i]);
  }
  m_data = m_copy.data();
}

// The column must not be null, since it is dereferenced at once. The reference stays valid while
// the table holds the column.
TaColumn& TaTable::AddColumn(std::unique_ptr<TaColumn> column) {
  m_columns.push_back(std::move(column));
  return *m_columns.back();
}

int TaTable::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < m_columns.size(); ++i) {
    if (m_columns[i]->Name() == name) return static_cast<int>(i) + 1;
  }
  return -1;
}

std::string TaTable::ColumnName(int number) const {
  if (number < 1 || number > ColumnCount()) return std::string();
  return m_columns[static_cast<std::size_t>(number) - 1]->Name();
}

const TaColumn* TaTable::Find(std::string_view name) const {
  const int number = IndexOf(name);
  return number < 0 ? nullptr : m_columns[static_cast<std::size_t>(number) - 1].get();
}

TaColumn* TaTable::Find(std::string_view name) {
  const int number = IndexOf(name);
  return number < 0 ? nullptr : m_columns[static_cast<std::size_t>(number) - 1].get();
}

const TaColumn& TaTable::Column(std::string_view name) const {
  const TaColumn* column = Find(name);
  return column ? *column : m_missing;
}

double TaTable::Value(std::string_view name, int index) const {
  const TaColumn* column = Find(name);
  return column ? column->Value(index) : -1.0;
}

void TaTable::SetValue(std::string_view name, int index, double value) {
  if (TaColumn* column = Find(name)) column->SetValue(index, value);
}

std::unique_ptr<TaColumn> TaTable::RemoveColumn(std::string_view name) {
  const int number = IndexOf(name);
  if (number < 0) return nullptr;
  const auto at = m_columns.begin() + (number - 1);
  // Ownership is moved out first, because erase destroys whatever the slot still holds.
  std::unique_ptr<TaColumn> column = std::move(*at);
  m_columns.erase(at);
  return column;
}

void TaTable::CopyColumnInto(TaColumn& destination, std::string_view name) const {
  const TaColumn* source = Find(name);
  if (!source) return;
  // As far as the destination's entries go (its spare entry after the last included).
  const int count = std::min(source->RecordCount(), destination.RecordCount() + 1);
  const double* from = source->Data();
  double* to = destination.Data();
  // Entry 0 and the entries past the count keep what the destination held before.
  for (int i = 1; i <= count; ++i) to[i] = TaColumn::AsRead(from[i]);
}

std::unique_ptr<TaTable> NewTaTable(int recordCount, const std::string& name, TaColumn*& column) {
  auto table = std::make_unique<TaTable>();
  column = &table->AddColumn(std::make_unique<TaColumn>(recordCount, name));
  return table;
}

std::unique_ptr<TaColumn> NewTaColumnWrittenFrom(int recordCount, std::string name, int written) {
  auto column = std::make_unique<TaColumn>(recordCount, std::move(name), TaColumn::Unfilled{});
  const int records = column->RecordCount();
  // With 5 records, written 2 clears position 1 alone, written 1 or less clears none, and written
  // 9 is clamped to 6 and clears 1 to 5.
  std::fill(column->Data() + 1, column->Data() + std::clamp(written, 1, records + 1), 0.0);
  return column;
}

std::unique_ptr<TaTable> NewTaTableWrittenFrom(int recordCount, const std::string& name,
                                               int written, TaColumn*& column) {
  auto table = std::make_unique<TaTable>();
  column = &table->AddColumn(NewTaColumnWrittenFrom(recordCount, name, written));
  return table;
}

// Of 10 records with start 4, six remain: stored positions 5 to 10 become 1 to 6. Values are
// copied as stored, not through AsRead. A start at or past the record count gives a column without
// records.
std::unique_ptr<TaColumn> SliceOfColumn(const TaColumn& column, int start, std::string name) {
  const int count = std::max(column.RecordCount() - std::max(start, 0), 0);
  auto slice = std::make_unique<TaColumn>(count, std::move(name));
  if (count > 0) {
    std::copy_n(column.Data() + start + 1, count, slice->Data() + 1);
  }
  return slice;
}

// Keeps a bare pointer, so the table must outlive its use through the cursor. The record count is
// taken once; columns added later do not change it.
void TaCursor::Bind(const TaTable& table) {
  m_table = &table;
  m_recordCount = table.ColumnCount() > 0 ? table.Column(table.ColumnName(1)).RecordCount() : 0;
  m_position = 1;
}

}  // namespace plotvane
