// Bands of the technical-analysis library: lines drawn above and below a
// price, from its moving average, its fractal peaks and troughs, or the prime
// numbers around it. Each function takes n from the cursor and gives a new
// table whose columns have n positions; positions a band does not reach stay 0.
#pragma once

#include <memory>
#include <string_view>

#include "chartcontrol/indicators/ta_table.h"

namespace plotvane {

inline constexpr std::string_view kBollingerMedian = "Bollinger Band Median";
inline constexpr std::string_view kBollingerBottom = "Bollinger Band Bottom";
inline constexpr std::string_view kBollingerTop = "Bollinger Band Top";
inline constexpr std::string_view kEnvelopeTop = "Envelope Top";
inline constexpr std::string_view kEnvelopeBottom = "Envelope Bottom";
inline constexpr std::string_view kHighLowTop = "High Low Bands Top";
inline constexpr std::string_view kHighLowMedian = "High Low Bands Median";
inline constexpr std::string_view kHighLowBottom = "High Low Bands Bottom";
inline constexpr std::string_view kFractalHigh = "Fractal High";
inline constexpr std::string_view kFractalLow = "Fractal Low";
inline constexpr std::string_view kPrimeTop = "Prime Bands Top";
inline constexpr std::string_view kPrimeBottom = "Prime Bands Bottom";

// VIDYA's R2 scale for the high/low bands.
inline constexpr double kHighLowBandsR2Scale = 0.8;

class TaBands {
public:
  // The average of the MA type over P as "Bollinger Band Median" (the average's
  // own columns before it), then "Bollinger Band Bottom" and "Bollinger Band
  // Top": from position P + 1, the median less and plus D times the deviation
  // of the last P values about the median, divided by P. Null for an MA type the
  // averages have no table for.
  static std::unique_ptr<TaTable> Bollinger(TaCursor& cursor, const TaColumn& x, int periods,
                                            int deviations, int maType);
  // The average of the MA type over P as "Temp" (its own columns before it),
  // then "Envelope Top" and "Envelope Bottom", shift percent above and below it
  // at every position. Null for an MA type the averages have no table for.
  static std::unique_ptr<TaTable> Envelope(TaCursor& cursor, const TaColumn& x, int periods,
                                           int maType, double shift);
  // "High Low Bands Top", "High Low Bands Median" and "High Low Bands Bottom":
  // VIDYA at R2 scale 0.8 of the high over P, of the close over P / 2 and of the
  // low over P. Cursor ends at 1.
  static std::unique_ptr<TaTable> HighLow(TaCursor& cursor, const TaColumn& high,
                                          const TaColumn& low, const TaColumn& close, int periods);
  // "Fractal High" and "Fractal Low": the high of the latest confirmed peak and
  // the low of the latest confirmed trough, stepped; a position where both are
  // confirmed moves only the upper band, and a band of exactly 0 after position
  // 1 is kTaNullValue. The periods enter through the average of (H + L) / 3
  // that marks the peaks. The table holds "High" and "Low". Cursor ends at 1.
  static std::unique_ptr<TaTable> FractalChaos(TaCursor& cursor, const TaTable& table, int periods);
  // "Prime Bands Top", the prime at or above each high's whole part, and "Prime
  // Bands Bottom", the prime at or below each low's (whole parts below 10 taken
  // times 10). A high whose whole part is 0 repeats the previous top. Cursor
  // not moved.
  static std::unique_ptr<TaTable> PrimeNumber(TaCursor& cursor, const TaColumn& high,
                                              const TaColumn& low);
};

}  // namespace plotvane
