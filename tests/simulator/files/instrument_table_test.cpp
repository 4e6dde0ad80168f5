/*
 * Pins down how a file's name becomes an instrument: the text before the first dash is the symbol,
 * and the matching row or stock prefix, the exchange rates and the value-scale precision together
 * fill the spec, a caption and a description. Tests that compare numbered texts share a fixture
 * that loads the bundled language file first, and its recorded message boxes show whether a name
 * was refused. The last two tests check the table and the symbol cutting directly and need no app.
 */
#include "simulator/files/instrument_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/text/locale_text.h"
#include "simulator/files/language_table.h"
#include "tests/support/scripted_app.h"

namespace kesto {
namespace {

std::string text(int n) { return Lexo_RTString(n); }

class InstrumentTableTest : public testing::ScriptedAppTest {
protected:
  void SetUp() override {
    ScriptedAppTest::SetUp();
    useBundledLanguageFile();
  }

  // A refused name fails the test but does not stop it, so the caller then compares a spec that
  // was never filled. Tests that need the caption call IdentifyInstrument themselves.
  InstrumentSpec identify(const std::string& fileTitle, const InstrumentSettings& settings = {}) {
    InstrumentSpec spec;
    std::string caption;
    EXPECT_TRUE(IdentifyInstrument(fileTitle, settings, spec, caption)) << fileTitle;
    return spec;
  }
};

TEST_F(InstrumentTableTest, FillsTheSpecFromTheFileName) {
  // One expected kind stands for three flags: each flag is compared with it below, so a spec with
  // two flags set, or none, fails.
  enum Kind { Futures, Currency, Stock };
  // In each row the tick value equals point value times numerator over denominator: 50 x 25 / 100
  // = 12.5 for ES. The point value already includes the exchange rate: FGBL 1000 x 1.3206 =
  // 1320.6, USDJPY 100000 x 0.0122 = 1220. The tick size is a separate value and may differ from
  // the fraction: 0.0003 for EURUSD, whose fraction is 0.0001.
  struct Case {
    const char* file;
    const char* symbol;
    Kind kind;
    std::int32_t maxContracts, defaultQuantity;
    bool volume;
    double pointValue;
    std::int32_t tickNumerator, tickDenominator;
    double tickSize, tickValue;
    std::int32_t decimals;
    double priceStep, margin;
  };
  // Default exchange rates: EUR 1.3206, BRL 0.5777, JPY 0.0122; value-scale precision 1.
  // clang-format off
  const Case cases[] = {
      {"ES-Jun-2012.tv1", "ES", Futures, 200, 1, true, 50, 25, 100, 0.25, 12.5, 2, 0.01, 0.05},
      {"es-Jun-2012.tv1", "es", Futures, 200, 1, true, 50, 25, 100, 0.25, 12.5, 2, 0.01, 0.05},
      {"Es-Jun-2012.tv1", "Es", Futures, 200, 1, true, 50, 25, 100, 0.25, 12.5, 2, 0.01, 0.05},
      {"Ym-Sep-2012.tv1", "Ym", Futures, 1000, 1, false, 5, 1, 1, 1, 5, 2, 0.01, 0.05},
      {"TF-Dec-2012.tv1", "TF", Futures, 1000, 1, false, 100, 1, 100, 0.01, 1, 2, 0.01, 0.05},
      {"ZB-Dec-2012.tv1", "ZB", Futures, 1000, 1, false, 1000, 125, 100000, 0.00125, 1.25, 2, 0.01, 0.05},
      {"NK-Dec-2012.tv1", "NK", Futures, 1000, 1, false, 5, 5, 1, 5, 25, 2, 0.01, 0.05},
      {"FGBL-Dec-2012.tv1", "FGBL", Futures, 1000, 1, false, 1320.6, 1, 100, 0.01, 13.206, 2, 0.01, 0.05},
      {"IND-Dec-2012.tv1", "IND", Futures, 1000, 1, false, 0.5777, 5, 1, 5, 2.8885, 2, 0.01, 0.05},
      {"EURUSD-2012.tv1", "EURUSD", Currency, 1000, 1, false, 100000, 1, 10000, 0.0003, 10, 4, 0.0001, 0.01},
      {"USDJPY-2012.tv1", "USDJPY", Currency, 1000, 1, false, 1220, 1, 100, 0.03, 12.2, 2, 0.01, 0.01},
      {"6e-Dec-2012.tv1", "6e", Currency, 1000, 1, false, 125000, 1, 10000, 0.0003, 12.5, 4, 0.0001, 0.01},
      {"EC-Dec-2012.tv1", "EC", Currency, 1000, 1, true, 125000, 1, 10000, 0.0003, 12.5, 4, 0.0001, 0.01},
      {"_IBM-2012.tv1", "_IBM", Stock, 100000, 1000, true, 1, 1, 100, 0.01, 0.01, 2, 0.01, 0.25},
      {"BS_PETR4-2012.tv1", "BS_PETR4", Stock, 100000, 1000, true, 0.5777, 1, 100, 0.01, 0.005777, 2, 0.01, 0.25},
      {"bs_VALE3-2012.tv1", "bs_VALE3", Stock, 100000, 1000, true, 0.5777, 1, 100, 0.01, 0.005777, 2, 0.01, 0.25},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const InstrumentSpec spec = identify(c.file);
    // The symbol keeps the letter case of the file name, so "es" stays "es" although its values
    // are those of "ES".
    EXPECT_EQ(spec.Symbol, c.symbol);
    EXPECT_EQ(spec.IsFutures, c.kind == Futures);
    EXPECT_EQ(spec.IsCurrency, c.kind == Currency);
    EXPECT_EQ(spec.IsStock, c.kind == Stock);
    EXPECT_EQ(spec.MaxContracts, c.maxContracts);
    EXPECT_EQ(spec.DefaultQuantity, c.defaultQuantity);
    EXPECT_EQ(spec.HasVolume, c.volume);
    EXPECT_EQ(spec.PointValue, Decimal8::nearest(c.pointValue));
    EXPECT_EQ(spec.TickNumerator, c.tickNumerator);
    EXPECT_EQ(spec.TickDenominator, c.tickDenominator);
    EXPECT_DOUBLE_EQ(spec.TickSize, c.tickSize);
    EXPECT_DOUBLE_EQ(spec.TickValue, c.tickValue);
    EXPECT_EQ(spec.Decimals, c.decimals);
    EXPECT_DOUBLE_EQ(spec.PriceStep, c.priceStep);
    EXPECT_DOUBLE_EQ(spec.MarginFactor, c.margin);
    EXPECT_EQ(spec.UnitName, text(c.kind == Stock ? 1200 : 1180));
  }
  EXPECT_TRUE(m_services.messages().empty());
}

// Only the caption loses the prefix; the symbol keeps it, as the cases above expect "_IBM" for the
// same file.
TEST_F(InstrumentTableTest, StockCaptionDropsThePrefix) {
  EXPECT_EQ(identify("_IBM-2012.tv1").InstrumentCaption, "IBM");
  EXPECT_EQ(identify("BS_PETR4-2012.tv1").InstrumentCaption, "PETR4");
  EXPECT_EQ(identify("ES-Jun-2012.tv1").InstrumentCaption, text(1146));
  EXPECT_EQ(identify("EURUSD-2012.tv1").InstrumentCaption, "Spot FX EUR-USD");
}

// Names that name no instrument, or that would smuggle a folder or an extension
// into the series and template names built from the symbol.
TEST_F(InstrumentTableTest, RefusesUnknownOrUnsafeNamesAndKeepsThePrevious) {
  // "ES" is accepted as "ES", "es" and "Es" but not as "eS", and the stock prefix as "BS_" or
  // "bs_" but not "Bs_". The others are an unknown symbol, names without a dash, a dash in first
  // place, and dots or slashes before the first dash.
  const char* const names[] = {
      "eS-Jun-2012.tv1", "Bs_PETR4-2012.tv1", "XX-2012.tv1",
      "ES.tv1",          "ESJun2012.tv1",     "",
      "-2012.tv1",       "../ES-2012.tv1",    "..\\ES-2012.tv1",
      "E.S-2012.tv1",    "ES/x-2012.tv1",     "_IB\\M-2012.tv1",
  };
  const InstrumentSettings settings;
  InstrumentSpec spec;
  std::string caption;
  // The spec and caption must hold real values first; otherwise output left alone could not be
  // told from output that was cleared.
  ASSERT_TRUE(IdentifyInstrument("ES-Jun-2012.tv1", settings, spec, caption));
  const InstrumentSpec before = spec;
  const std::string captionBefore = caption;
  const std::string message = text(1204) + "\r\n" + text(1206) + "\r\n" + text(1208);

  for (const char* name : names) {
    SCOPED_TRACE(name);
    // Both calls below refuse the name, yet one box is expected in all; clearing keeps earlier
    // names' boxes out of that count.
    m_services.clearMessages();
    EXPECT_FALSE(DescribeInstrument(name, settings, 0.5).has_value());
    EXPECT_FALSE(IdentifyInstrument(name, settings, spec, caption));
    ASSERT_EQ(m_services.messages().size(), 1u);
    EXPECT_EQ(m_services.messages()[0].text, message);
    EXPECT_EQ(m_services.messages()[0].style, platform::kMbOkOnly);
    EXPECT_EQ(spec.Symbol, before.Symbol);
    EXPECT_EQ(spec.InstrumentDescription, before.InstrumentDescription);
    EXPECT_EQ(spec.PointValue, before.PointValue);
    EXPECT_EQ(caption, captionBefore);
  }
}

// Decimals are the instrument's own offset plus the precision: EURUSD 3 + 1 = 4, USDJPY 1 + 0 = 1.
// The price step is ten to the minus decimals, so four decimals give 0.0001.
TEST_F(InstrumentTableTest, DecimalsFollowTheValueScalePrecision) {
  struct Case {
    const char* file;
    int precision;
    std::int32_t decimals;
    double priceStep;
  };
  const Case cases[] = {
      {"ES-1.tv1", 1, 2, 0.01},       {"ES-1.tv1", 0, 1, 0.1},
      {"EURUSD-1.tv1", 1, 4, 0.0001}, {"EURUSD-1.tv1", 0, 3, 0.001},
      {"USDJPY-1.tv1", 1, 2, 0.01},   {"USDJPY-1.tv1", 0, 1, 0.1},
      {"_IBM-1.tv1", 0, 1, 0.1},      {"EURUSD-1.tv1", 3, 6, 0.000001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.file << " precision " << c.precision);
    InstrumentSettings settings;
    settings.yScalePrecision = c.precision;
    const InstrumentSpec spec = identify(c.file, settings);
    EXPECT_EQ(spec.Decimals, c.decimals);
    EXPECT_DOUBLE_EQ(spec.PriceStep, c.priceStep);
  }
}

// Precisions 4 and -4 give EURUSD 3 + 4 = 7 and 3 - 4 = -1 decimals. These are stored even so, but
// no price step is computed, and the 0.25 set beforehand stays. The test above shows that 6
// decimals still get a step.
TEST_F(InstrumentTableTest, PriceStepStaysWhenDecimalsAreOutOfRange) {
  for (int precision : {4, -4}) {
    InstrumentSettings settings;
    settings.yScalePrecision = precision;
    InstrumentSpec spec;
    spec.PriceStep = 0.25;
    std::string caption;
    ASSERT_TRUE(IdentifyInstrument("EURUSD-1.tv1", settings, spec, caption));
    EXPECT_EQ(spec.Decimals, precision + 3);
    EXPECT_EQ(spec.PriceStep, 0.25);
  }
}

// A rate multiplies the point value of a contract in that currency: FGBL 1000 x 2.0 = 2000, USDCHF
// 100000 x 1.25 = 125000. ES and _IBM keep 50 and 1 although the dollar rate is set to 3.0.
TEST_F(InstrumentTableTest, ExchangeRatesConvertForeignMoney) {
  InstrumentSettings settings;
  settings.exchangeRates[static_cast<int>(RateCurrency::EUR)] = 2.0;
  settings.exchangeRates[static_cast<int>(RateCurrency::HKD)] = 0.5;
  settings.exchangeRates[static_cast<int>(RateCurrency::CHF)] = 1.25;
  // A rate the table never names for a dollar-priced instrument changes nothing.
  settings.exchangeRates[static_cast<int>(RateCurrency::USD)] = 3.0;
  EXPECT_EQ(identify("FGBL-1.tv1", settings).PointValue, Decimal8::whole(2000));
  EXPECT_DOUBLE_EQ(identify("DA-1.tv1", settings).TickValue, 25.0);
  EXPECT_EQ(identify("HSM-1.tv1", settings).PointValue, Decimal8::whole(5));
  EXPECT_EQ(identify("USDCHF-1.tv1", settings).PointValue, Decimal8::whole(125000));
  EXPECT_EQ(identify("ES-1.tv1", settings).PointValue, Decimal8::whole(50));
  EXPECT_EQ(identify("_IBM-1.tv1", settings).PointValue, Decimal8::whole(1));
}

TEST_F(InstrumentTableTest, CaptionAndDescriptionTexts) {
  struct Case {
    const char* file;
    std::string caption;
    std::string description;
  };
  // The expected caption is the longer one returned beside the spec, which starts with text 1182
  // and contains the instrument's own caption. The stock's ends after the name, without tick size
  // or value. Numbers are written without trailing zeros, so a tick value of 10 is "10". EURUSD's
  // contract value is 1.3206 x 100000 = 132060.
  const Case cases[] = {
      {"ES-Jun-2012.tv1",
       text(1182) + text(1146) + text(1184) + "0.25" + " (" + text(1181) + "12.5" + text(1186),
       text(1188) + text(1146) + text(1190) + "0.25" + text(1192) + text(1181) + "12.5"},
      // The tick value rounded down to four decimals: 13.206.
      {"FGBL-Dec-2012.tv1",
       text(1182) + "Euro bund futures" + text(1184) + "0.01" + " (" + text(1181) + "13.206" +
           text(1186),
       text(1188) + "Euro bund futures" + text(1190) + "0.01" + text(1192) + text(1181) + "13.206"},
      // The contract value: GBP 1.583 x 62500, rounded up to cents.
      {"BP-Dec-2012.tv1",
       text(1182) + text(1174) + text(1194) + "0.0001" + " (" + text(1181) + "6.25" + text(1186),
       text(1188) + text(1174) + text(1190) + "0.0001" + text(1196) + "6.25" + "." + "\r\n" +
           text(1198) + text(1181) + "98937.5" + "."},
      {"EURUSD-2012.tv1",
       text(1182) + "Spot FX EUR-USD" + text(1194) + "0.0001" + " (" + text(1181) + "10" +
           text(1186),
       text(1188) + "Spot FX EUR-USD" + text(1190) + "0.0001" + text(1196) + "10" + "." + "\r\n" +
           text(1198) + text(1181) + "132060" + "."},
      {"_IBM-2012.tv1", text(1182) + "IBM",
       text(1188) + "IBM" + text(1190) + "0.01" + text(1196) + text(1181) + "0.01" + "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    InstrumentSpec spec;
    std::string caption;
    ASSERT_TRUE(IdentifyInstrument(c.file, InstrumentSettings{}, spec, caption));
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(spec.InstrumentDescription, c.description);
  }
}

// The separator comes from the current text locale, not from the settings, so the locale is
// switched before the call that builds the texts.
TEST_F(InstrumentTableTest, NumbersInTextsUseTheLocalesSeparator) {
  platform::TextLocale comma = platform::TextLocale::englishUnitedStates();
  comma.decimalSeparator = ',';
  platform::setCurrentTextLocale(comma);
  const auto found = DescribeInstrument("ES-Jun-2012.tv1", InstrumentSettings{}, 0.0);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->spec.InstrumentDescription,
            text(1188) + text(1146) + text(1190) + "0,25" + text(1192) + text(1181) + "12,5");
}

TEST(InstrumentTable, HoldsTwentyFourFuturesAndTwentyOnePairsAllFindable) {
  int futures = 0;
  int currencies = 0;
  std::set<std::string> symbols;
  for (const InstrumentRow& row : InstrumentTable()) {
    SCOPED_TRACE(row.symbol);
    futures += row.kind == InstrumentKind::Futures ? 1 : 0;
    currencies += row.kind == InstrumentKind::Currency ? 1 : 0;
    EXPECT_TRUE(symbols.insert(row.symbol).second);
    // Comparing addresses proves that the lookup returns this very row, not a copy or another row.
    EXPECT_EQ(FindInstrumentRow(row.symbol), &row);
    EXPECT_GT(row.tickNumerator, 0);
    EXPECT_GT(row.tickDenominator, 0);
    EXPECT_GT(row.tickSize, 0.0);
    if (row.kind == InstrumentKind::Currency) {
      // Pairs quoted in yen show two decimals fewer.
      EXPECT_EQ(row.decimalsOffset, row.tickDenominator == 100 ? 1 : 3);
      EXPECT_GT(row.contractFactor, 0.0);
    }
  }
  EXPECT_EQ(futures, 24);
  EXPECT_EQ(currencies, 21);
}

// Two results differ here: a dash in first place gives an empty symbol, while a missing dash, or a
// dot or slash before the first dash, gives no value at all. What follows the first dash may hold
// dots and more dashes.
TEST(SymbolFromFileName, CutsBeforeTheFirstDash) {
  EXPECT_EQ(SymbolFromFileName("ES-Jun-2012.tv1"), "ES");
  EXPECT_EQ(SymbolFromFileName("BS_PETR4-2012-b.tv1"), "BS_PETR4");
  EXPECT_EQ(SymbolFromFileName("-2012.tv1"), "");
  EXPECT_EQ(SymbolFromFileName("ES.tv1"), std::nullopt);
  EXPECT_EQ(SymbolFromFileName("../x/ES-2012.tv1"), std::nullopt);
  EXPECT_EQ(SymbolFromFileName("C:\\ES-2012.tv1"), std::nullopt);
  EXPECT_EQ(SymbolFromFileName("ES.x-2012.tv1"), std::nullopt);
}

}  // namespace
}  // namespace kesto
