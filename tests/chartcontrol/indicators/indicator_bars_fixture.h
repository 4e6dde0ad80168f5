// An indicator chart with a symbol's bars (its ".open", ".high", ".low",
// ".close" and ".volume" series), for the indicators that read a symbol, and a
// check that a calculation is refused with a message while the records stay.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "chartcontrol/indicators/moving_averages.h"
#include "tests/chartcontrol/indicators/indicator_fixture.h"

namespace plotvane::charttest {

struct Bar {
  double open, high, low, close, volume;
};

// Wavy bars with no flat stretch and volumes that rise and fall.
inline std::vector<Bar> WavyBars(int n) {
  std::vector<Bar> bars;
  for (int i = 0; i < n; ++i) {
    const double close = 100.0 + 7.0 * std::sin(i * 0.37) + 0.25 * i + 2.0 * std::cos(i * 1.3);
    const double open = close - 0.6 * std::sin(i * 0.9);
    bars.push_back({open, std::max(open, close) + 0.5 + 0.3 * std::cos(i * 0.5),
                    std::min(open, close) - 0.4 - 0.2 * std::sin(i * 0.7), close,
                    1000.0 + 300.0 * std::sin(i * 0.21) + (i % 7) * 40.0});
  }
  return bars;
}

class IndicatorBarsTest : public IndicatorChartTest {
public:
  void addBars(const std::string& symbol, const std::vector<Bar>& bars) {
    std::vector<double> open, high, low, close, volume;
    for (const Bar& bar : bars) {
      open.push_back(bar.open);
      high.push_back(bar.high);
      low.push_back(bar.low);
      close.push_back(bar.close);
      volume.push_back(bar.volume);
    }
    addSource(symbol + ".open", open);
    addSource(symbol + ".high", high);
    addSource(symbol + ".low", low);
    addSource(symbol + ".close", close);
    addSource(symbol + ".volume", volume);
  }

  // Writes each parameter's default as the dialog stores it, by its kind; the
  // series parameters name the series of `symbol`.
  void writeParamDefaults(const std::string& key, const std::string& symbol) {
    IndicatorSeries& made = indicator(key);
    // With a first parameter the preparation defines the parameters and asks
    // for nothing.
    setStr(key, 1, symbol);
    ASSERT_TRUE(made.PrepareIndicator());
    for (int slot = 0; slot < made.ParamCount(); ++slot) {
      const int kind = made.m_paramKinds[static_cast<std::size_t>(slot)];
      const std::string text = made.m_paramDefaults[static_cast<std::size_t>(slot)];
      const auto n = static_cast<std::int16_t>(slot + 1);
      switch (kind) {
        case typelib::ptMAType:
        case typelib::ptPctDMAType:
          setInt(key, n, static_cast<std::int16_t>(MaTypeCode(text)));
          break;
        case typelib::ptSymbol: setStr(key, n, symbol); break;
        case typelib::ptSource:
        case typelib::ptSource1: setStr(key, n, symbol + ".close"); break;
        case typelib::ptSource2: setStr(key, n, symbol + ".high"); break;
        case typelib::ptSource3: setStr(key, n, symbol + ".low"); break;
        case typelib::ptVolume: setStr(key, n, symbol + ".volume"); break;
        case typelib::ptPointsOrPercent: setInt(key, n, text == "Percent" ? 2 : 1); break;
        case typelib::ptR2Scale:
        case typelib::ptMinAF:
        case typelib::ptMaxAF:
        case typelib::ptShift:
        case typelib::ptFactor:
        case typelib::ptLimitMoveValue:
        case typelib::ptMinTickVal: setDbl(key, n, std::stod(text)); break;
        default: setInt(key, n, static_cast<std::int16_t>(std::stoi(text))); break;
      }
    }
  }

  // The update fails with control error `error` and that text, and the
  // indicator's records are those it had before.
  void expectRefused(const std::string& key, std::int32_t error, const std::string& text) {
    const std::vector<double> before = values(key);
    EXPECT_EQ(tryUpdate(), automation::kException);
    EXPECT_EQ(exception.scode, automation::controlError(error));
    EXPECT_EQ(exception.description, text);
    EXPECT_EQ(values(key), before);
  }

  // Equal within a relative tolerance of about 1e-12.
  static void expectClose(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
      const double scale = std::max(std::fabs(actual[i]), std::fabs(expected[i]));
      EXPECT_LE(std::fabs(actual[i] - expected[i]), 1e-12 * scale)
          << "record " << i << ": " << actual[i] << " is not " << expected[i];
    }
  }
};

}  // namespace plotvane::charttest
