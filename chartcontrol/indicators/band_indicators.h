// The indicators that draw bands around a price: Bollinger bands, high/low
// bands and the moving-average envelope; the fractal chaos bands and oscillator;
// the prime number bands and oscillator. A band indicator keeps one line in its
// own series and the others in extra lines named by its key and a suffix.
#pragma once

#include <string>
#include <vector>

#include "chartcontrol/indicators/multi_input_indicator.h"

namespace plotvane {

// Source, Periods (14), Standard Dev (2, 0 to 10) and MA Type (Simple): the
// median in its own series, key + " Top" and key + " Bottom"; the first Periods
// records of all three are null.
class BollingerBands final : public MultiInputIndicator {
public:
  BollingerBands(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel);

protected:
  void DefineParams() override;
  bool CheckParams(int recordCount) override;
  std::vector<Input> Inputs() const override;
  bool Show(SourceTable& inputs, int recordCount) override;
};

// Symbol and Periods (14, at least 6): the median in its own series, key +
// " Top" and key + " Bottom"; the first Periods records are null.
class HighLowBands final : public MultiInputIndicator {
public:
  HighLowBands(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel);

protected:
  void DefineParams() override;
  bool CheckParams(int recordCount) override;
  std::vector<Input> Inputs() const override;
  bool Show(SourceTable& inputs, int recordCount) override;
};

// Source, Periods (14), MA Type (Simple) and Shift (5 percent, 0 to 100): the
// bottom band in its own series, titled key + " Bottom", and key + " Top"; the
// first 2 x Periods records are null.
class MovingAverageEnvelope final : public MultiInputIndicator {
public:
  MovingAverageEnvelope(std::string key, std::int32_t type, std::int32_t groupSize,
                        ChartPanel* panel);

protected:
  void DefineParams() override;
  bool CheckParams(int recordCount) override;
  std::vector<Input> Inputs() const override;
  bool Show(SourceTable& inputs, int recordCount) override;
};

// Symbol and Periods (10, 1 to the record count) over the symbol's high and low,
// dated by the high; the first Periods records are null.
class FractalChaosIndicator : public MultiInputIndicator {
protected:
  FractalChaosIndicator(std::string key, std::int32_t type, std::int32_t groupSize,
                        ChartPanel* panel, std::int32_t indicatorType);
  void DefineParams() override;
  bool CheckParams(int recordCount) override;
  std::vector<Input> Inputs() const override;
  int Periods() const { return ParamInt(1); }
};

// The lower band in its own series, titled key + " Low", and key + " High".
class FractalChaosBands final : public FractalChaosIndicator {
public:
  FractalChaosBands(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel);

protected:
  bool Show(SourceTable& inputs, int recordCount) override;
};

// +1 at a confirmed peak, -1 at a confirmed trough; the periods only set the
// lead-in.
class FractalChaosOscillator final : public FractalChaosIndicator {
public:
  FractalChaosOscillator(std::string key, std::int32_t type, std::int32_t groupSize,
                         ChartPanel* panel);

protected:
  bool Show(SourceTable& inputs, int recordCount) override;
};

// The prime at or above the symbol's high in its own series, titled key +
// " Top", and the prime at or below its low as key + " Bottom"; no lead-in.
class PrimeNumberBands final : public MultiInputIndicator {
public:
  PrimeNumberBands(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel);

protected:
  void DefineParams() override;
  std::vector<Input> Inputs() const override;
  bool Show(SourceTable& inputs, int recordCount) override;
};

// The signed distance of a source to its nearer prime; no lead-in.
class PrimeNumberOscillator final : public MultiInputIndicator {
public:
  PrimeNumberOscillator(std::string key, std::int32_t type, std::int32_t groupSize,
                        ChartPanel* panel);

protected:
  void DefineParams() override;
  std::vector<Input> Inputs() const override;
  bool Show(SourceTable& inputs, int recordCount) override;
};

}  // namespace plotvane
