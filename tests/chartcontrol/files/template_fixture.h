// A chart of the symbol "ES" with price bars, a folder of its own for template
// files, and the members that save and load them as a host calls them. Files can
// also be built record by record, to feed the reader what no writer makes.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "chartcontrol/files/general_template.h"
#include "chartcontrol/files/template_file.h"
#include "tests/chartcontrol/indicators/indicator_fixture.h"
#include "tests/support/little_endian.h"

namespace plotvane::charttest {

class TemplateChartTest : public IndicatorChartTest {
public:
  void SetUp() override {
    IndicatorChartTest::SetUp();
    static std::atomic<int> serial{0};
    m_folder =
        std::filesystem::temp_directory_path() /
        ("plotvane-templates-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    buildChart();
  }
  void TearDown() override {
    IndicatorChartTest::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }

  // The price group "ES" in panel 0 with `bars` hourly bars, no volume.
  void buildChart(int bars = 30) {
    put(dispid::Symbol, {Variant(std::string("ES"))});
    addGroup("ES", typelib::stCandleChart, false);
    appendBars("ES", bars);
    update();
  }

  // A new control in place of the old one, as a chart window makes it afresh.
  void freshControl() {
    control->SetMessageServices(nullptr);
    control.reset();
    control = std::make_unique<CPlotvaneCtrl>();
    control->setClientSite(&site);
    ASSERT_EQ(control->initNew(), automation::kOk);
    ASSERT_EQ(control->createWindow(host.get()), automation::kOk);
    ASSERT_EQ(control->advise(&sink, &cookie), automation::kOk);
    control->SetMessageServices(&services);
  }

  std::string path(const std::string& name) const { return (m_folder / name).string(); }

  automation::HResult save(const std::string& file,
                           automation::DispId member = dispid::SaveGeneralTemplate) {
    return invoke(member, automation::kInvokeMethod, {Variant(file)});
  }
  automation::HResult load(const std::string& file,
                           automation::DispId member = dispid::LoadGeneralTemplate) {
    return invoke(member, automation::kInvokeMethod, {Variant(file)});
  }

  static std::string readAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  static void writeAll(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  static std::string int32Bytes(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
      bytes[static_cast<std::size_t>(i)] = static_cast<char>(bits >> (8 * i));
    return bytes;
  }
  static std::int32_t int32At(const std::string& bytes, std::size_t offset) {
    return static_cast<std::int32_t>(kesto::testing::LittleEndianAt(bytes, offset, 4));
  }

  // One indicator of a file built by hand.
  struct StoredIndicator {
    std::int32_t type = typelib::indSimpleMovingAverage;
    std::string key;
    std::vector<std::string> params;
    std::int32_t seriesType = typelib::otIndicator;
  };
  struct StoredPanel {
    std::int32_t index = 0;
    std::vector<StoredIndicator> indicators;
  };
  // Signature, version, a header of that version's length and the panel blocks.
  static std::string templateBytes(const std::vector<StoredPanel>& panels,
                                   std::int32_t version = kTemplateVersion,
                                   std::int32_t signature = kGeneralTemplateSignature) {
    ChartFileHeader header;
    header.symbol = "ES";
    header.panelCount = static_cast<std::int32_t>(panels.size());
    std::string bytes = int32Bytes(signature) + int32Bytes(version);
    bytes += header.Encode().substr(0, ChartFileHeader::SizeOnDisk(version));
    for (const StoredPanel& panel : panels) {
      PanelFileRecord record;
      record.seriesCount = static_cast<std::int32_t>(panel.indicators.size());
      bytes += record.Encode() + int32Bytes(panel.index);
      for (const StoredIndicator& indicator : panel.indicators) {
        SeriesFileRecord series;
        series.name = indicator.key;
        series.seriesType = indicator.seriesType;
        series.indicatorType = indicator.type;
        series.paramCount = static_cast<std::int32_t>(indicator.params.size());
        bytes += series.Encode();
        for (const std::string& text : indicator.params) {
          ParamFileRecord param;
          param.text = text;
          bytes += param.Encode();
        }
      }
    }
    return bytes;
  }

  // Keys of the indicators of the visible panels, panel by panel.
  std::vector<std::vector<std::string>> indicatorLayout() const {
    std::vector<std::vector<std::string>> layout;
    for (int p = 0; p < control->VisiblePanelCount(); ++p) {
      std::vector<std::string> keys;
      const ChartPanel& held = *control->m_panels[static_cast<std::size_t>(p)];
      for (int i = 0; i < held.SeriesCount(); ++i) {
        if (held.SeriesAt(i)->IsIndicator()) keys.push_back(held.SeriesAt(i)->m_name);
      }
      layout.push_back(keys);
    }
    return layout;
  }

  std::filesystem::path m_folder;
};

}  // namespace plotvane::charttest
