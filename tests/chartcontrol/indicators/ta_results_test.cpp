// The technical-analysis functions give the same bits as they always have: the
// digests of their results on random tables (every result column's stored
// entries, missing values and spare entries included; tables with values out of
// range and with running sums beyond it) as the functions gave them before their
// columns came from reused storage and their reading skipped needless range checks.
#include <gtest/gtest.h>

#include <map>

#include "tests/chartcontrol/indicators/ta_results_digest.h"

namespace plotvane {
namespace {

TEST(TaResultsTest, EveryFunctionGivesTheBitsItGaveBefore) {
  const std::map<std::string, std::uint64_t> before = {
      {"ByType0", 0xa1e074c9684f514fULL},
      {"ByType1", 0x41466a1f26a70508ULL},
      {"ByType2", 0x8986104e65bc2b0fULL},
      {"ByType3", 0x999e51f67cd089ccULL},
      {"ByType4", 0x58886ece782bcde8ULL},
      {"ByType5", 0xb3d557ac3f4faa8cULL},
      {"ByType6", 0xa1e074c9684f514fULL},
      {"ByType7", 0x0d338c1d5f23bcf0ULL},
      {"ExponentialFrom", 0xf4b94fb207c1621fULL},
      {"WellesWilder", 0xd73a0986aaa83d3cULL},
      {"Regression", 0x9cbb8fb1e782b244ULL},
      {"OnBalanceVolume", 0xb72425e0b46c36b3ULL},
      {"PriceVolumeTrend", 0x421a4b6211edbaa1ULL},
      {"PositiveVolumeIndex", 0x0d7c1f02f296b217ULL},
      {"NegativeVolumeIndex", 0xc1377eb35aa258f7ULL},
      {"TradeVolumeIndex", 0x084ee8a9e89676bdULL},
      {"ChaikinMoneyFlow", 0x6d32e5007283a51dULL},
      {"MoneyFlowIndex", 0x4f9bcbc9870a63bcULL},
      {"RelativeStrengthIndex", 0xca2941c4c421e1c5ULL},
      {"ComparativeRelativeStrength", 0x039c27d4e131331eULL},
      {"PerformanceIndex", 0x349e5e07930e56b8ULL},
      {"CommodityChannelIndex", 0x0e72ad1037c00c61ULL},
      {"StochasticMomentumIndex", 0x2c2841c5441fa89fULL},
      {"SwingIndex", 0x8576bba353987188ULL},
      {"AccumulativeSwingIndex", 0x566841b137ef61c5ULL},
      {"MassIndex", 0x2de031bdd9d7dd1eULL},
      {"HistoricalVolatility", 0xab1bc66b4da2b676ULL},
      {"WilliamsAccumulationDistribution", 0xe360030e3a74f596ULL},
      {"Momentum", 0x4245ec6db35b7226ULL},
      {"FractalChaosOscillator", 0x3ca16aa9d524610fULL},
      {"ChandeMomentum", 0x9fefdf2bf4bf15b8ULL},
      {"MACD", 0x73790df59a14962cULL},
      {"MACDHistogram", 0x7ea8127d5065102cULL},
      {"TRIX", 0x7770b86e00484a66ULL},
      {"Bollinger", 0x1f6b1d02b3ef0292ULL},
      {"Envelope0", 0x4769e166a2d2d372ULL},
      {"Envelope1", 0x2a72fb628534ea84ULL},
      {"Envelope2", 0xdbb34e3b8a274a08ULL},
      {"Envelope3", 0x7c30a849db2b40bfULL},
      {"Envelope4", 0x2cad3228140c95a2ULL},
      {"Envelope5", 0x20f421d3f2a54691ULL},
      {"Envelope6", 0x4769e166a2d2d372ULL},
      {"Envelope7", 0xad4cb43fb6e62c98ULL},
      {"FractalChaosBands", 0x9a59529d13e48bebULL},
      {"HighLowBands", 0x59707daf61c867b9ULL},
  };
  const auto digests = tadigest::ResultDigests();
  ASSERT_EQ(digests.size(), before.size());
  for (const auto& [name, digest] : digests) {
    const auto found = before.find(name);
    ASSERT_NE(found, before.end()) << name;
    EXPECT_EQ(digest, found->second) << name;
  }
  // Twice in a row, the second time from storage the first one handed back.
  EXPECT_EQ(tadigest::ResultDigests(), digests);
}

}  // namespace
}  // namespace plotvane
