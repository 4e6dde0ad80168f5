/*
 * Builds the error for a row number outside a numbered table, and turns order texts into the codes
 * the engine tests. The match is exact, so a lower-case "buy" gives None.
 */
#include "simulator/shared/executed_trade_table.h"

#include <cctype>
#include <stdexcept>

namespace kesto {

void ThrowBeyondRows(std::string_view rowsName, std::int32_t number, std::int32_t lastRow) {
  std::string what(rowsName);
  // The cast keeps toupper defined for characters whose char value is negative; only the message's
  // first word gets the capital.
  if (!what.empty()) what[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(what[0])));
  throw std::out_of_range(what + " number " + std::to_string(number) + " is outside the " +
                          std::string(rowsName) + " table (rows 1 to " + std::to_string(lastRow) +
                          ")");
}

OrderSide OrderSideOf(std::string_view side) {
  if (side == "Buy") return OrderSide::Buy;
  if (side == "Sell") return OrderSide::Sell;
  return OrderSide::None;
}

RestingOrderType RestingOrderTypeOf(std::string_view type) {
  if (type == "Lmt") return RestingOrderType::Limit;
  if (type == "Stop") return RestingOrderType::Stop;
  if (type == "StopLmt") return RestingOrderType::StopLimit;
  if (type == "MIT") return RestingOrderType::MarketIfTouched;
  return RestingOrderType::None;
}

}  // namespace kesto
