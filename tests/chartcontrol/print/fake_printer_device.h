// A printer for printing tests: its page, resolutions, palette, bands and
// failures are set by the test, and what it is asked is recorded in a state that
// outlives the device (the control deletes its printer after the print).
#pragma once

#include <QImage>
#include <string>
#include <vector>

#include "chartcontrol/print/printer_device.h"

namespace plotvane::charttest {

struct FakePrinterState {
  // The device.
  int pageWidth = 3300;
  int pageHeight = 2550;
  int dpiX = 300;
  int dpiY = 300;
  bool palette = false;
  bool banding = false;
  // The bands handed out in turn while banding, then an empty one; the call
  // (from 0) that fails, -1 for none.
  std::vector<platform::canvas::Rect> bands;
  int failingBand = -1;
  int startResult = 1;
  bool pageStarts = true;
  int endResult = 1;
  int failingStretch = -1;

  // What it was asked.
  struct Stretch {
    platform::canvas::Rect destination;
    platform::canvas::Rect source;
  };
  std::vector<std::string> log;
  std::vector<Stretch> stretches;
  std::string documentName;
  QImage lastDib;  // the DIB of the last stretch, top row first
  int bandCalls = 0;
};

class FakePrinterDevice final : public PrinterDevice {
public:
  explicit FakePrinterDevice(FakePrinterState& state) : m_state(state) {}

  int pageWidth() const override { return m_state.pageWidth; }
  int pageHeight() const override { return m_state.pageHeight; }
  int dotsPerInchX() const override { return m_state.dpiX; }
  int dotsPerInchY() const override { return m_state.dpiY; }
  bool isPaletteDevice() const override { return m_state.palette; }
  bool usesBanding() const override { return m_state.banding; }
  bool nextBand(platform::canvas::Rect& band) override {
    const int call = m_state.bandCalls++;
    m_state.log.push_back("nextBand");
    if (call == m_state.failingBand) return false;
    const auto index = static_cast<std::size_t>(call);
    band = index < m_state.bands.size() ? m_state.bands[index] : platform::canvas::Rect{};
    return true;
  }
  void setLandscape() override { m_state.log.push_back("setLandscape"); }
  int startDocument(const std::string& name) override {
    m_state.log.push_back("startDocument");
    m_state.documentName = name;
    return m_state.startResult;
  }
  bool startPage() override {
    m_state.log.push_back("startPage");
    return m_state.pageStarts;
  }
  bool endPage() override {
    m_state.log.push_back("endPage");
    return true;
  }
  int endDocument() override {
    m_state.log.push_back("endDocument");
    return m_state.endResult;
  }
  bool stretchDib(const platform::canvas::Rect& destination, const platform::canvas::Rect& source,
                  const DibView& dib) override {
    const int call = static_cast<int>(m_state.stretches.size());
    m_state.log.push_back("stretchDib");
    m_state.stretches.push_back({destination, source});
    m_state.lastDib = dib.toImage();
    return call != m_state.failingStretch;
  }

private:
  FakePrinterState& m_state;
};

}  // namespace plotvane::charttest
