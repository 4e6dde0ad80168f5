// Indexes of the technical-analysis library: volume-weighted running indexes,
// momentum and strength measures, and the swing, mass and volatility indexes.
// Each function takes n from the cursor and gives a new table whose result
// column has n positions; positions a function does not reach stay 0. Periods
// outside what the window needs compute nothing, and no function reads or
// writes beyond its columns whatever periods it is given.
#pragma once

#include <memory>
#include <string>

#include "chartcontrol/indicators/ta_table.h"

namespace plotvane {

class TaIndexes {
public:
  // --- Volume ---
  // The running sum of the volumes of rising records less those of falling
  // ones, from 0 at position 1. Cursor ends at 1 (so for every volume index).
  static std::unique_ptr<TaTable> OnBalanceVolume(TaCursor& cursor, const TaColumn& source,
                                                  const TaColumn& volume, const std::string& name);
  // The running sum of each record's volume times its relative change.
  static std::unique_ptr<TaTable> PriceVolumeTrend(TaCursor& cursor, const TaColumn& source,
                                                   const TaColumn& volume, const std::string& name);
  // From 1.0, the index follows the relative change on records whose volume rose
  // (positive) or fell (negative) and holds on the others. A change from a 0
  // source reads back as kTaNullValue and the next record builds on that.
  static std::unique_ptr<TaTable> PositiveVolumeIndex(TaCursor& cursor, const TaColumn& source,
                                                      const TaColumn& volume,
                                                      const std::string& name);
  static std::unique_ptr<TaTable> NegativeVolumeIndex(TaCursor& cursor, const TaColumn& source,
                                                      const TaColumn& volume,
                                                      const std::string& name);
  // The running sum of volumes signed by the direction of the last change larger
  // than the minimum tick; changes within the tick continue the last direction.
  static std::unique_ptr<TaTable> TradeVolumeIndex(TaCursor& cursor, const TaColumn& source,
                                                   const TaColumn& volume, double minimumTick,
                                                   const std::string& name);
  // From position P + 1: SV^2 * (SF / SV) over the window of P records, SV the
  // volumes' sum and SF the sum of each record's close location
  // ((C - L) - (H - C)) over its volume times range. The table holds "High",
  // "Low", "Close" and "Volume".
  static std::unique_ptr<TaTable> ChaikinMoneyFlow(TaCursor& cursor, const TaTable& table,
                                                   int periods, const std::string& name);
  // From position P + 1: 100 - 100 / (P / N + 1), P and N the rising and falling
  // typical prices weighted by volume (at least 1) over the P moves into the
  // window; a one-sided window leaves 0. Null for P outside 1 .. n.
  static std::unique_ptr<TaTable> MoneyFlowIndex(TaCursor& cursor, const TaTable& table,
                                                 int periods, const std::string& name);

  // --- Momentum and strength ---
  // Wilder's RSI from position P + 2 (the first averages sit at P + 1); an
  // average loss of 0 gives 50, and 0 / 0 reads back as kTaNullValue. A move
  // into a missing value counts as neither gain nor loss. Cursor ends at 1.
  static std::unique_ptr<TaTable> RelativeStrengthIndex(TaCursor& cursor, const TaColumn& x,
                                                        int periods, const std::string& name);
  // a / b at every position, kTaNullValue where the two are equal. Cursor ends at 1.
  static std::unique_ptr<TaTable> ComparativeRelativeStrength(TaCursor& cursor, const TaColumn& a,
                                                              const TaColumn& b,
                                                              const std::string& name);
  // The percent change from position 1. Cursor ends at 1.
  static std::unique_ptr<TaTable> PerformanceIndex(TaCursor& cursor, const TaColumn& x,
                                                   const std::string& name);
  // From position 2P: (TP - TPMA) / (M / P * 0.015), M the sum of |TP - TPMA|
  // over the P + 1 positions ending there, each against its own average. The
  // table holds "High", "Low" and "Close". Cursor ends at 1.
  static std::unique_ptr<TaTable> CommodityChannelIndex(TaCursor& cursor, const TaTable& table,
                                                        int periods, const std::string& name);
  // The close's distance from the middle of its %K-period range over half that
  // range, both smoothed by maType (over %K smoothing + 1, then over the double
  // smoothing when it exceeds 1), in percent, as "%K" from position %K periods
  // + 1; "%D", before it, is its average of %D MA type over %D periods when
  // those exceed 1. Where the quotient would be 100 or the range is 0, %K keeps
  // its last value (0 at the first position). Null for an MA type the averages
  // have no table for.
  static std::unique_ptr<TaTable> StochasticMomentumIndex(TaCursor& cursor, const TaTable& table,
                                                          int kPeriods, int kSmooth,
                                                          int kDoubleSmooth, int dPeriods,
                                                          int maType, int dMaType);

  // --- Swings, mass and volatility ---
  // Wilder's swing index with limit move m from position 2; null for m not
  // above 0. The table holds "Open", "High", "Low" and "Close". Cursor ends at 1.
  static std::unique_ptr<TaTable> SwingIndex(TaCursor& cursor, const TaTable& table,
                                             double limitMove, const std::string& name);
  // The running sum of the swing index; null for m not above 0.
  static std::unique_ptr<TaTable> AccumulativeSwingIndex(TaCursor& cursor, const TaTable& table,
                                                         double limitMove, const std::string& name);
  // From position 2P: the sum of the P ratios of the 9-period exponential
  // average of high - low to the same average of itself. Null for P outside
  // 1 .. n. The table holds "High" and "Low". Cursor ends at 1.
  static std::unique_ptr<TaTable> MassIndex(TaCursor& cursor, const TaTable& table, int periods,
                                            const std::string& name);
  // From position P + 1: sqrt(bar history) times D standard deviations of the
  // decimal logarithm of each record's change over the last P records.
  static std::unique_ptr<TaTable> HistoricalVolatility(TaCursor& cursor, const TaColumn& x,
                                                       int periods, int barHistory, int deviations,
                                                       const std::string& name);
};

}  // namespace plotvane
