#include "simulator/shared/executed_trade_table.h"

#include <stdexcept>

namespace kesto {

namespace {

[[noreturn]] void throwBeyondTable(std::int32_t tradeNumber) {
  throw std::out_of_range("Trade number " + std::to_string(tradeNumber) +
                          " is outside the trade table (rows 1 to 501)");
}

[[noreturn]] void throwBeyondOrderTable(std::int32_t orderNumber) {
  throw std::out_of_range("Order number " + std::to_string(orderNumber) +
                          " is outside the order table (rows 1 to 201)");
}

}  // namespace

ExecutedTrade& ExecutedTradeTable::row(std::int32_t tradeNumber) {
  if (!hasRow(tradeNumber)) throwBeyondTable(tradeNumber);
  return m_rows[static_cast<std::size_t>(tradeNumber - kFirstRow)];
}

const ExecutedTrade& ExecutedTradeTable::row(std::int32_t tradeNumber) const {
  if (!hasRow(tradeNumber)) throwBeyondTable(tradeNumber);
  return m_rows[static_cast<std::size_t>(tradeNumber - kFirstRow)];
}

void ExecutedTradeTable::clear() { m_rows.fill(ExecutedTrade{}); }

PendingOrder& PendingOrderTable::row(std::int32_t orderNumber) {
  if (!hasRow(orderNumber)) throwBeyondOrderTable(orderNumber);
  return m_rows[static_cast<std::size_t>(orderNumber - kFirstRow)];
}

const PendingOrder& PendingOrderTable::row(std::int32_t orderNumber) const {
  if (!hasRow(orderNumber)) throwBeyondOrderTable(orderNumber);
  return m_rows[static_cast<std::size_t>(orderNumber - kFirstRow)];
}

void PendingOrderTable::clear() { m_rows.fill(PendingOrder{}); }

}  // namespace kesto
