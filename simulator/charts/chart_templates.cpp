/*
 * Names, loads, sets aside and deletes the chart template files, and empties a chart's series.
 * Paths are built from the cleaned symbol, and loading and deleting both lift a read-only mark
 * first. Emptying a chart relies on its enumeration event: ClearChartValues asks for the series,
 * CollectEnumeratedSeries appends each one to the shared list, and the list is then worked
 * through.
 */
#include "simulator/charts/chart_templates.h"

#include <optional>
#include <system_error>

#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/files/file_util.h"

namespace kesto {

namespace dispid = plotvane::typelib::dispid;
using platform::automation::Variant;

namespace {

std::string chartSuffix(int chart, const char* extension) {
  return "_chart" + std::to_string(chart) + "_Info" + extension;
}

// The most names tried for one damaged file.
constexpr int kMostDamagedNames = 99;

void makeWritable(const std::filesystem::path& file) {
  if (platform::isReadOnly(file)) platform::setReadOnly(file, false);
}

void loadTemplate(ChartControl& chart, const std::filesystem::path& file, const char* member) {
  if (!platform::fileExists(file)) return;
  makeWritable(file);
  chart.callByName(member, {Variant(file.string())});
}

// The panel number is accepted as a short, a long or a double, the last cut toward zero (2.7 gives
// 2); a value of another kind counts as panel 0.
std::int32_t panelOf(const Variant& value) {
  switch (value.kind()) {
    case platform::automation::VariantKind::Short: return value.shortValue();
    case platform::automation::VariantKind::Long: return value.longValue();
    case platform::automation::VariantKind::Double:
      return static_cast<std::int32_t>(value.doubleValue());
    default: return 0;
  }
}

}  // namespace

std::string SymbolFileNamePart(const std::string& symbol) {
  std::string part = symbol;
  for (char& c : part) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative, fall below 0x20
    // and turn accented letters into "_". "A/B:C" becomes "A_B_C".
    const bool forbidden = c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
                           c == '<' || c == '>' || c == '|' || static_cast<unsigned char>(c) < 0x20;
    if (forbidden) c = '_';
  }
  return part;
}

std::filesystem::path GeneralTemplatePath(const std::filesystem::path& programFolder,
                                          const InstrumentSpec& instrument, int chart) {
  const std::string prefix = instrument.IsStock ? "stock" : SymbolFileNamePart(instrument.Symbol);
  return programFolder / (prefix + chartSuffix(chart, ".tpl"));
}

std::filesystem::path ObjectTemplatePath(const std::filesystem::path& programFolder,
                                         const std::string& symbol, int chart) {
  return programFolder / (SymbolFileNamePart(symbol) + chartSuffix(chart, ".otp"));
}

void LoadChartTemplate(ChartControl& chart, const std::filesystem::path& file) {
  loadTemplate(chart, file, "LoadGeneralTemplate");
}

void LoadChartObjectTemplate(ChartControl& chart, const std::filesystem::path& file) {
  loadTemplate(chart, file, "LoadObjectTemplate");
}

std::optional<std::filesystem::path> KeepDamagedFile(const std::filesystem::path& file) {
  for (int number = 1; number <= kMostDamagedNames; ++number) {
    std::filesystem::path kept = file;
    // Added to the whole name, extension included: "ES_chart1_Info.tpl" becomes
    // "ES_chart1_Info.tpl.damaged", then "ES_chart1_Info.tpl.damaged2".
    kept += number == 1 ? std::string(".damaged") : ".damaged" + std::to_string(number);
    const std::error_code error = platform::renameWithoutReplacing(file, kept);
    if (!error) return kept;
    // Only a taken name is worth another number; after a different error the next name is not
    // tried and the file stays where it is.
    if (error != std::errc::file_exists) return std::nullopt;
  }
  return std::nullopt;
}

void DeleteChartTemplate(const std::filesystem::path& file) {
  if (!platform::fileExists(file)) return;
  // Windows refuses to delete a read-only file, so the mark has to go first.
  makeWritable(file);
  std::filesystem::remove(file);
}

void ClearChartValues(ChartControl& chart, std::vector<EnumeratedSeriesEntry>& enumerated) {
  // The handler only appends, so names left from an earlier enumeration, perhaps of another chart,
  // would otherwise be cleared on this one.
  enumerated.clear();
  const std::int32_t count = chart.get(dispid::SeriesCount).longValue();
  // Only spares the list from growing step by step; the test keeps a negative count from becoming
  // a huge size.
  if (count > 0) enumerated.reserve(static_cast<std::size_t>(count));
  // The handler must be connected to this same list and have run by the time the call returns,
  // since the copy is taken right after it.
  chart.call(dispid::EnumSeries);
  // A copy: clearing a series could in principle start another enumeration.
  const std::vector<EnumeratedSeriesEntry> series = enumerated;
  for (const EnumeratedSeriesEntry& entry : series) {
    chart.call(dispid::ClearValues, {Variant(entry.Name)});
  }
  chart.call(dispid::Update);
}

void CollectEnumeratedSeries(std::vector<EnumeratedSeriesEntry>& enumerated,
                             std::span<const Variant> args) {
  EnumeratedSeriesEntry entry;
  // Arguments that are missing or of another kind leave the defaults, so an event still adds
  // exactly one entry, if need be with an empty name and panel 0.
  if (!args.empty() && args[0].kind() == platform::automation::VariantKind::String) {
    entry.Name = args[0].stringValue();
  }
  if (args.size() > 1) entry.Panel = panelOf(args[1]);
  enumerated.push_back(std::move(entry));
}

}  // namespace kesto
