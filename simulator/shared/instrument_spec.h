// The instrument of the session: contract limits, point value, price grid,
// decimals, margin, volume and the texts that name it. Filled from the market
// data file's name when the file is opened.
#pragma once

#include <cstdint>
#include <string>

#include "simulator/shared/money.h"

namespace kesto {

struct InstrumentSpec {
  // The symbol as cut from the file name, in the case it has there.
  std::string Symbol;
  std::string InstrumentCaption;
  // The word for the traded unit (contracts or shares).
  std::string UnitName;
  std::int32_t MaxContracts = 0;
  std::int32_t DefaultQuantity = 0;
  // US-dollar value of a price move of 1.0 for one contract or share: the
  // exchange rate of the instrument's currency, as held, times a whole factor.
  Decimal8 PointValue;
  // The price grid: prices are multiples of TickNumerator / TickDenominator.
  std::int32_t TickNumerator = 0;
  std::int32_t TickDenominator = 1;
  // The quote's spread step, which is not the grid.
  double TickSize = 0.0;
  // Dollar value of one grid step per contract, as a double for the texts that
  // show it (TickValueMoney gives it exactly).
  double TickValue = 0.0;
  // Decimals of the charts' value scales, and 10 to the minus that.
  std::int32_t Decimals = 0;
  double PriceStep = 0.0;
  // Margin as a fraction of the position's value.
  double MarginFactor = 0.0;
  bool HasVolume = false;
  // Exactly one is true for a recognised instrument.
  bool IsFutures = false;
  bool IsCurrency = false;
  bool IsStock = false;
  // Tick size and tick value in words, for the Trading Setup dialog.
  std::string InstrumentDescription;
};

}  // namespace kesto
