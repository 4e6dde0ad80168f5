#include "simulator/shared/executed_trade_table.h"

#include <cctype>
#include <stdexcept>

namespace kesto {

void ThrowBeyondRows(std::string_view rowsName, std::int32_t number, std::int32_t lastRow) {
  std::string what(rowsName);
  if (!what.empty()) what[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(what[0])));
  throw std::out_of_range(what + " number " + std::to_string(number) + " is outside the " +
                          std::string(rowsName) + " table (rows 1 to " + std::to_string(lastRow) +
                          ")");
}

}  // namespace kesto
