// A deterministic fuzz of the market data check and readers: a small generated
// file cut short, with bits flipped and with dates, prices and counts replaced by
// hostile values. The check answers for every file; a file it passes is read and
// replayed a little without any error; one it refuses is read anyway and the
// readers either read it or stop with their own error. Run under the sanitizers,
// no conversion out of range nor read past a buffer may happen on the way.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>

#include "simulator/files/market_data_file.h"
#include "simulator/replay/tick_synthesis.h"
#include "simulator/shared/date_helpers.h"
#include "tests/support/scripted_app.h"
#include "tools/marketgen/market_generator.h"
#include "tools/marketgen/tv1_writer.h"

namespace kesto {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 400;

class MarketDataFuzzTest : public testing::ScriptedAppTest {
protected:
  void SetUp() override {
    ScriptedAppTest::SetUp();
    useBundledLanguageFile();
    const auto market =
        marketgen::GenerateMarket(*marketgen::ProfileForSymbol("ES"), {{2012, 3, 9}, 2, 7});
    m_good = marketgen::EncodeTv1(market.days, market.minutes);
    m_days = static_cast<std::int32_t>(market.days.size());
    m_minutes = static_cast<std::int32_t>(market.minutes.size());
  }

  // The offset of a random field of a random record: a date (8 bytes) or a price
  // (4 bytes), in the day or the minute records.
  struct Field {
    std::size_t offset;
    bool isDate;
  };
  Field randomField(std::mt19937& random) {
    const bool day = random() % 2 == 0;
    const std::size_t record = day ? random() % static_cast<std::uint32_t>(m_days)
                                   : random() % static_cast<std::uint32_t>(m_minutes);
    const std::size_t start = day ? 20 + 28 * record : 21000 + 28 * record;
    switch (random() % 5) {
      case 0: return {start, true};
      case 1: return {start + 8, false};                 // open
      case 2: return {start + 12, false};                // high
      case 3: return {start + 16, false};                // low
      default: return {start + (day ? 20 : 24), false};  // close
    }
  }

  std::string mutate(std::mt19937& random) {
    static const double kDates[] = {std::numeric_limits<double>::quiet_NaN(),
                                    std::numeric_limits<double>::infinity(),
                                    -std::numeric_limits<double>::infinity(),
                                    1e300,
                                    -1e300,
                                    std::numeric_limits<double>::max(),
                                    -1.0,
                                    3e9,
                                    5373484.5,
                                    0.0};
    static const float kPrices[] = {std::numeric_limits<float>::quiet_NaN(),
                                    std::numeric_limits<float>::infinity(),
                                    -std::numeric_limits<float>::infinity(),
                                    std::numeric_limits<float>::max(),
                                    -std::numeric_limits<float>::max(),
                                    3e9f,
                                    0.0f,
                                    -1.0f};
    static const std::int32_t kCounts[] = {0,
                                           -1,
                                           1,
                                           749,
                                           750,
                                           std::numeric_limits<std::int32_t>::max(),
                                           std::numeric_limits<std::int32_t>::min()};
    std::string bytes = m_good;
    const int kinds = 1 + static_cast<int>(random() % 3);
    for (int k = 0; k < kinds; ++k) {
      switch (random() % 5) {
        case 0:  // cut short
          bytes.resize(random() % (bytes.size() + 1));
          break;
        case 1:  // bits flipped
          for (int flips = 1 + static_cast<int>(random() % 8); flips > 0 && !bytes.empty();
               --flips) {
            bytes[random() % bytes.size()] ^= static_cast<char>(1u << (random() % 8));
          }
          break;
        case 2: {  // a hostile date or price
          const Field field = randomField(random);
          if (field.offset + 8 > bytes.size()) break;
          if (field.isDate) {
            const double date = kDates[random() % std::size(kDates)];
            std::memcpy(bytes.data() + field.offset, &date, sizeof date);
          } else {
            const float price = kPrices[random() % std::size(kPrices)];
            std::memcpy(bytes.data() + field.offset, &price, sizeof price);
          }
          break;
        }
        case 3: {  // a hostile count
          if (bytes.size() < 9) break;
          const std::int32_t count = kCounts[random() % std::size(kCounts)];
          std::memcpy(bytes.data() + (random() % 2 == 0 ? 1 : 5), &count, sizeof count);
          break;
        }
        default: {  // random bytes over a record
          if (bytes.size() < 28) break;
          const std::size_t at = random() % (bytes.size() - 27);
          for (std::size_t i = 0; i < 28; ++i) bytes[at + i] = static_cast<char>(random());
          break;
        }
      }
    }
    return bytes;
  }

  // The four readers in the program's order; false when they stopped with their
  // error (a refused file only).
  bool readAll(const fs::path& path, MarketData& data) {
    try {
      DataFileReader reader;
      reader.OpenDataFile(path);
      reader.ReadDataFileHeader(data);
      reader.ReadDayRecords(data);
      reader.ReadMinuteRecords(data);
      return true;
    } catch (const platform::ProgramEnded&) {
    } catch (const DataFileError&) {
    }
    return false;
  }

  std::string m_good;
  std::int32_t m_days = 0;
  std::int32_t m_minutes = 0;
};

TEST_F(MarketDataFuzzTest, CheckAndReadersStandEveryDamagedFile) {
  std::mt19937 random(20121209);
  const fs::path path = folder() / "ES-Mar-2012.tv1";
  int usable = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    const std::string bytes = mutate(random);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    m_services.clearMessages();

    const DataFileCheck check = CheckDataFile(path);
    EXPECT_EQ(check.usable, check.reason.empty());
    MarketData data;
    const bool read = readAll(path, data);
    if (!check.usable) continue;
    ++usable;
    ASSERT_TRUE(read);
    EXPECT_TRUE(m_services.messages().empty());
    // What the session does first with the data: the day checks and the ticks of
    // the first minutes (a price beyond the grid ends the program, as it must).
    for (const DayRecord& day : data.DayRecords) {
      AutomationDayOf(day.Date);
      IsSameDay(day.Date, data.LastDay);
    }
    try {
      for (std::size_t i = 0; i < std::min<std::size_t>(data.MinuteRecords.size(), 20); ++i) {
        SynthesizeMinuteTicks(data.MinuteRecords[i], 25, 100);
      }
    } catch (const platform::ProgramEnded&) {
    }
  }
  // The mutations leave both kinds in good number.
  EXPECT_GT(usable, kRounds / 20);
  EXPECT_LT(usable, kRounds);
}

}  // namespace
}  // namespace kesto
