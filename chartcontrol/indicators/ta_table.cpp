#include "chartcontrol/indicators/ta_table.h"

#include <algorithm>

namespace plotvane {

TaColumn::TaColumn(int recordCount, std::string name)
    : m_name(std::move(name)),
      m_recordCount(std::max(recordCount, 0)),
      m_values(static_cast<std::size_t>(m_recordCount) + 2, 0.0) {}

TaColumnReader::TaColumnReader(const TaColumn& column, int count) : m_data(column.Data()) {
  const int positions = std::max(count, 0) + 2;
  const int stored = column.RecordCount() + 2;
  if (stored >= positions) {
    bool plain = true;
    for (int i = 0; i < positions && plain; ++i) plain = std::fabs(m_data[i]) <= 1e100;
    if (plain) return;
  }
  m_copy.assign(static_cast<std::size_t>(positions), 0.0);
  for (int i = 0; i < positions && i < stored; ++i) {
    m_copy[static_cast<std::size_t>(i)] = TaColumn::AsRead(column.Data()[i]);
  }
  m_data = m_copy.data();
}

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
  std::unique_ptr<TaColumn> column = std::move(*at);
  m_columns.erase(at);
  return column;
}

void TaTable::CopyColumnInto(TaColumn& destination, std::string_view name) const {
  const TaColumn* source = Find(name);
  if (!source) return;
  for (int i = 1; i <= source->RecordCount(); ++i) destination.SetValue(i, source->Value(i));
}

std::unique_ptr<TaTable> NewTaTable(int recordCount, const std::string& name, TaColumn*& column) {
  auto table = std::make_unique<TaTable>();
  column = &table->AddColumn(std::make_unique<TaColumn>(recordCount, name));
  return table;
}

std::unique_ptr<TaColumn> SliceOfColumn(const TaColumn& column, int start, std::string name) {
  const int count = std::max(column.RecordCount() - std::max(start, 0), 0);
  auto slice = std::make_unique<TaColumn>(count, std::move(name));
  if (count > 0) {
    std::copy_n(column.Data() + start + 1, count, slice->Data() + 1);
  }
  return slice;
}

void TaCursor::Bind(const TaTable& table) {
  m_table = &table;
  m_recordCount = table.ColumnCount() > 0 ? table.Column(table.ColumnName(1)).RecordCount() : 0;
  m_position = 1;
}

}  // namespace plotvane
