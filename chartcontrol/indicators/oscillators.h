// Oscillators of the technical-analysis library: measures that swing around a
// centre line, computed from named columns into a new table.
#pragma once

#include <memory>
#include <string>

#include "chartcontrol/indicators/ta_table.h"

namespace plotvane {

class TaOscillators {
public:
  // --- Against averages of itself ---
  // The exponential average of "Close" over the short cycle minus the one over
  // the long cycle (each reading 0 before its first value), as `name`, then the
  // exponential average of that line over the signal periods as name + "Signal".
  // Cursor ends at 1.
  static std::unique_ptr<TaTable> MACD(TaCursor& cursor, const TaTable& input, int signalPeriods,
                                       int longCycle, int shortCycle, const std::string& name);
  // The MACD line minus its signal line, as the only column `name`.
  static std::unique_ptr<TaTable> MACDHistogram(TaCursor& cursor, const TaTable& input,
                                                int signalPeriods, int longCycle, int shortCycle,
                                                const std::string& name);
  // From the long cycle + 1 on, (short average - long average) / long average * 100,
  // averages of the type code. A table without any column when the short cycle
  // is not below the long one. Cursor ends at 1.
  static std::unique_ptr<TaTable> PriceOscillator(TaCursor& cursor, const TaColumn& x,
                                                  int longCycle, int shortCycle, int maType,
                                                  const std::string& name);
  // From P + 1 on, x[i] minus the average at i - P / 2 - 1. Cursor ends at 1.
  static std::unique_ptr<TaTable> DetrendedPriceOscillator(TaCursor& cursor, const TaColumn& x,
                                                           int periods, int maType,
                                                           const std::string& name);
  // The percent change of a triple exponential average (each pass over the whole
  // previous one, lead-in zeros included); 0 where the previous value is 0.
  // Cursor ends at 1.
  static std::unique_ptr<TaTable> TRIX(TaCursor& cursor, const TaColumn& x, int periods,
                                       const std::string& name);
  // The sum of x minus its average over 2, 3, ... levels periods, divided by the
  // levels. Cursor ends at 1.
  static std::unique_ptr<TaTable> Rainbow(TaCursor& cursor, const TaColumn& x, int levels,
                                          int maType, const std::string& name);

  // --- Trend and volatility ---
  // From position 2 on, the largest of the bar's range (0 when not above 0) and
  // the gaps from the previous close to the high and the low. Cursor ends at 1.
  static std::unique_ptr<TaTable> TrueRange(TaCursor& cursor, const TaTable& input,
                                            const std::string& name);
  // The directional movement system: "ADX", "DX", "TRSum", "DI-" and "DI+". The
  // indexes are floored and the ADX rounded in doubles, so a zero true-range
  // average reads back as kTaNullValue. Cursor ends at 1.
  static std::unique_ptr<TaTable> DirectionalMovement(TaCursor& cursor, const TaTable& input,
                                                      int periods);
  // The stop-and-reverse points from position 2 on; the factor grows by the
  // minimum while below the maximum, so it may end above it by less than one
  // step. Cursor ends at 1.
  static std::unique_ptr<TaTable> ParabolicSAR(TaCursor& cursor, const TaColumn& high,
                                               const TaColumn& low, double minFactor,
                                               double maxFactor, const std::string& name);
  // The percent change over `rateOfChange` positions of the average range; the
  // last value is repeated where either average is 0. Cursor ends at 1.
  static std::unique_ptr<TaTable> ChaikinVolatility(TaCursor& cursor, const TaTable& input,
                                                    int periods, int rateOfChange, int maType,
                                                    const std::string& name);
  // The average of the midpoint move over the box ratio (volume per range) times
  // 10000; a bar without a range reuses the last box ratio. Cursor ends at 1.
  static std::unique_ptr<TaTable> EaseOfMovement(TaCursor& cursor, const TaTable& input,
                                                 int periods, int maType, const std::string& name);
  // Short minus long simple average of the volume: in points (mode 1), in
  // percent of the long one (mode 2, the last value repeated where it is not
  // above 0), or 0 for any other mode. Cursor ends at 1.
  static std::unique_ptr<TaTable> VolumeOscillator(TaCursor& cursor, const TaColumn& x,
                                                   int shortTerm, int longTerm, int pointsOrPercent,
                                                   const std::string& name);
  // From P + 1 on, |highest - lowest| of the last P values over the sum of their
  // moves, the highest not below 0. Cursor ends at 1.
  static std::unique_ptr<TaTable> VerticalHorizontalFilter(TaCursor& cursor, const TaColumn& x,
                                                           int periods, const std::string& name);

  // --- Within the range ---
  // "%K" (the close within the range of the last K bars, smoothed over the
  // slowing by the type code's average from 2 on) and "%D" (its average over D).
  // Cursor ends at 1.
  static std::unique_ptr<TaTable> Stochastic(TaCursor& cursor, const TaTable& input,
                                             int pctKPeriods, int pctKSlowing, int pctDPeriods,
                                             int maType);
  // From P + 1 on, (highest high - close) / (highest high - lowest low) * -100
  // over the last P bars, the highest not below 0. Cursor ends at 1.
  static std::unique_ptr<TaTable> WilliamsPctR(TaCursor& cursor, const TaTable& input, int periods,
                                               const std::string& name);
  // Buying pressure over true range for three cycles, weighted 4, 2 and 1,
  // times 14.285714285714285, from the largest cycle + 1 on. Cursor ends at 1.
  static std::unique_ptr<TaTable> Ultimate(TaCursor& cursor, const TaTable& input, int cycle1,
                                           int cycle2, int cycle3, const std::string& name);
  // "Aroon Up", "Aroon Down" and "Aroon Oscillator" from P + 1 on: how recent
  // the highest high and the lowest low of the last P + 1 bars are (the current
  // bar wins a tie, then the oldest). Cursor not moved.
  static std::unique_ptr<TaTable> Aroon(TaCursor& cursor, const TaTable& input, int periods);

  // --- Volume, momentum, fractals and primes ---
  // Williams accumulation/distribution from 0 at position 1: each record adds
  // its close less the true-range low on a rise, less the true-range high on a
  // fall. The table holds "High", "Low" and "Close". Cursor ends at 1.
  static std::unique_ptr<TaTable> WilliamsAccumulationDistribution(TaCursor& cursor,
                                                                   const TaTable& table,
                                                                   const std::string& name);
  // Momentum as a ratio in percent, x[i] / x[i - P] * 100 written as
  // ((x[i] - x[i - P]) / x[i - P] + 1) * 100, from position P + 2. Cursor ends at 1.
  static std::unique_ptr<TaTable> Momentum(TaCursor& cursor, const TaColumn& x, int periods,
                                           const std::string& name);
  // +1 where a peak two records back is confirmed, -1 where a trough is (-1 when
  // both are), 0 elsewhere. The table holds "High" and "Low"; the periods have no
  // effect. Cursor not moved.
  static std::unique_ptr<TaTable> FractalChaos(TaCursor& cursor, const TaTable& table, int periods,
                                               const std::string& name);
  // The signed distance from each value's whole part (times 10 below 10) to its
  // nearer prime, the one below on a tie. Cursor not moved.
  static std::unique_ptr<TaTable> PrimeNumber(TaCursor& cursor, const TaColumn& x,
                                              const std::string& name);

  // Chande momentum: at position k from p + 1 on, with U the rises and D the
  // falls of the p moves into positions k - p + 1 .. k, (U - D) * 100 / (U + D);
  // kTaNullValue for a flat window. Positions 1 to p stay 0; so does everything
  // for p below 1. The cursor ends at position 1.
  static std::unique_ptr<TaTable> ChandeMomentum(TaCursor& cursor, const TaColumn& x, int periods,
                                                 const std::string& name);
};

}  // namespace plotvane
