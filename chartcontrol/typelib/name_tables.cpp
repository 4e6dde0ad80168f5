/*
 * Keeps the display names of the indicators and price styles in two constant arrays and hands them
 * out as spans. A name's position is its number in the type library, so the order of the entries
 * matters as much as their text. Static assertions tie each array's length to the library's
 * constants.
 */
#include "chartcontrol/typelib/name_tables.h"

#include <iterator>

#include "chartcontrol/typelib/plotvane_typelib.h"

namespace plotvane {
namespace {

// Two swapped entries would still compile, and each would then stand under the other's number.
constexpr std::string_view kIndicatorNames[] = {
    "Simple Moving Average",
    "Exponential Moving Average",
    "Time Series Moving Average",
    "Triangular Moving Average",
    "Variable Moving Average",
    "VIDYA Moving Average",
    "Welles Wilder Smoothing",
    "Weighted Moving Average",
    "Williams %R",
    "Williams Accumulation Distribution",
    "Volume Oscillator",
    "Vertical Horizontal Filter",
    "Ultimate Oscillator",
    "True Range",
    "TRIX",
    "Rainbow Oscillator",
    "Price Oscillator",
    "Parabolic SAR",
    "Momentum Oscillator",
    "MACD",
    "Ease Of Movement",
    "Directional Movement System",
    "Detrended Price Oscillator",
    "Chande Momentum Oscillator",
    "Chaikin Volatility",
    "Aroon",
    "Aroon Oscillator",
    "Linear Regression R-Squared",
    "Linear Regression Forecast",
    "Linear Regression Slope",
    "Linear Regression Intercept",
    "Price Volume Trend",
    "Performance Index",
    "Commodity Channel Index",
    "Chaikin Money Flow",
    "Weighted Close",
    "Volume ROC",
    "Typical Price",
    "Standard Deviation",
    "Price ROC",
    "Median Price",
    "High Minus Low",
    "Bollinger Bands",
    "Fractal Chaos Bands",
    "High/Low Bands",
    "Moving Average Envelope",
    "Swing Index",
    "Accumulative Swing Index",
    "Comparative RSI",
    "Mass Index",
    "Money Flow Index",
    "Negative Volume Index",
    "On Balance Volume",
    "Positive Volume Index",
    "Relative Strength Index",
    "Trade Volume Index",
    "Stochastic Oscillator",
    "Stochastic Momentum Index",
    "Fractal Chaos Oscillator",
    "Prime Number Oscillator",
    "Prime Number Bands",
    "Historical Volatility",
    "MACD Histogram",
};
// Compares the length, not the order: the names fill 0 to 62, so their count equals the custom
// indicator's number, 63.
static_assert(std::size(kIndicatorNames) == typelib::indCustomIndicator);

constexpr std::string_view kPriceStyleNames[] = {
    "Standard",   "Point & Figure",    "Renko",         "Kagi", "Three Line Break",
    "Equivolume", "Equivolume Shadow", "Candle Volume",
};
// Numbering starts at 0, so the last style's number plus one, 7 + 1, is the count of 8.
static_assert(std::size(kPriceStyleNames) == typelib::psCandleVolume + 1);

}  // namespace

// The span takes its length from the array and points at static storage, so a caller may keep it.
std::span<const std::string_view> IndicatorDisplayNames() { return kIndicatorNames; }

std::span<const std::string_view> PriceStyleDisplayNames() { return kPriceStyleNames; }

}  // namespace plotvane
