/*
 * Drives the control's PrintChart through its automation call and checks both what reaches the
 * printer and what the window looks like afterwards. The control gets its device from a chooser;
 * the default one here makes recording devices that write to one shared state, which the tests
 * read once the call has returned. Page pictures are judged against a reference the window painted
 * in white and black beforehand, so a test takes that reference first, then sets the screen
 * colours, then prints. Other tests end the print early by a cancelled choice, a failing printer,
 * a missing window, a failing series or a paint already under way.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPrinter>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "chartcontrol/objects/studies/fibonacci_retracements_2pt.h"
#include "chartcontrol/paint/series_painter.h"
#include "chartcontrol/print/qt_printer_device.h"
#include "platform/files/file_util.h"
#include "platform/services/scripted_services.h"
#include "tests/chartcontrol/control/chart_paint_fixture.h"
#include "tests/chartcontrol/print/fake_printer_device.h"
#include "tests/support/scripted_app.h"

namespace plotvane::charttest {
namespace {

namespace fs = std::filesystem;

// Colours are held with red in the low byte: this one is red 0x10, green 0x20, blue 0x30, the
// reverse of the order qRgb takes its arguments in.
constexpr std::int32_t kScreenBack = 0x302010;
constexpr std::int32_t kScreenFore = 0x40C0E0;

// A chart of four panels (prices and three lines) in its screen colours,
// printed on a recording printer unless a test chooses another.
class PrintChartTest : public ChartPaintTest {
protected:
  void SetUp() override {
    ChartPaintTest::SetUp();
    // Each print makes a new device, but all of them record into the same state, so the log runs
    // on over several prints until a test resets it.
    control->SetPrinterChooser(
        [this](QWidget*) { return std::make_unique<FakePrinterDevice>(printer); });
  }

  // The price group takes one panel and each line adds its own, which makes the four asserted at
  // the end. That assertion leaves this function only; a test that calls it goes on.
  void buildChart() {
    resizeControl(400, 300);
    addGroup("ES", typelib::stCandleChart, false);
    appendBars("ES", 20);
    for (const char* name : {"Line A", "Line B", "Line C"}) {
      addSeries(name, typelib::stLineChart, addPanel());
      // Records an hour apart that zigzag 50, 57, 51, 58 and so on, between 50 and 62, so each
      // line has a visible shape.
      for (int i = 0; i < 20; ++i) append(name, 2455000.5 + i / 24.0, 50.0 + (i * 7) % 13);
    }
    setColours(kScreenBack, kScreenFore);
    ASSERT_EQ(control->VisiblePanelCount(), 4);
  }
  void setColours(std::int32_t back, std::int32_t fore) {
    put(dispid::ChartBackColor, {Variant(back)});
    put(dispid::ChartForeColor, {Variant(fore)});
  }
  // What the window shows after a fresh paint.
  QImage screen() {
    // The update comes first so that the paint shows current data. The copy detaches the picture
    // from the back buffer, which later paints draw into again.
    update();
    paint();
    return back().image().copy();
  }
  automation::HResult print() { return invoke(dispid::PrintChart, automation::kInvokeMethod, {}); }

  void expectScreenColours() {
    EXPECT_EQ(intProperty(dispid::ChartBackColor), kScreenBack);
    EXPECT_EQ(intProperty(dispid::ChartForeColor), kScreenFore);
  }

  FakePrinterState printer;
};

TEST_F(PrintChartTest, PrintsEveryPanelAndTheDateAxisInWhiteAndBlackOverTheWholePage) {
  buildChart();
  // The reference is painted while the window itself is white and black; the screen colours return
  // before the print, so the print has to switch colours by itself.
  setColours(0xFFFFFF, 0);
  const QImage inPrintColours = screen();
  setColours(kScreenBack, kScreenFore);
  const QImage before = screen();

  ASSERT_EQ(print(), automation::kOk) << exception.description;

  EXPECT_EQ(printer.log, (std::vector<std::string>{"setLandscape", "startDocument", "startPage",
                                                   "stretchDib", "endPage", "endDocument"}));
  EXPECT_EQ(printer.documentName, "Plotvane");
  ASSERT_EQ(printer.stretches.size(), 1u);
  // The picture fills the page rather than keeping its proportions: 400 to 3300 is a factor of
  // 8.25 across, 300 to 2550 one of 8.5 down.
  EXPECT_EQ(printer.stretches[0].destination, (canvas::Rect{0, 0, 3300, 2550}));
  EXPECT_EQ(printer.stretches[0].source, (canvas::Rect{0, 0, 400, 300}));
  // The picture is the chart as the window shows it in white and black: all four
  // panels and the date axis.
  const QImage printed = printer.lastDib.convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(printed, inPrintColours);
  EXPECT_EQ(printed.pixel(5, 5), qRgb(255, 255, 255));
  // Equality with the reference would also hold for two blank pictures, so the date axis in the
  // bottom 20 rows and then each panel are checked for something drawn.
  int blackInAxis = 0;
  for (int y = 280; y < 300; ++y) {
    for (int x = 0; x < 400; ++x) blackInAxis += printed.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
  }
  EXPECT_GT(blackInAxis, 20);
  for (int p = 0; p < 4; ++p) {
    // Two pixels are left out at the top and bottom so that whatever lies on a panel's edge does
    // not count as its drawing.
    const int top = static_cast<int>(panel(p).m_top) + 2;
    const int bottom = static_cast<int>(panel(p).m_bottom) - 2;
    bool drawn = false;
    for (int y = top; y < bottom && !drawn; ++y) {
      for (int x = 0; x < 400 && !drawn; ++x) drawn = printed.pixel(x, y) != qRgb(255, 255, 255);
    }
    EXPECT_TRUE(drawn) << "panel " << p;
  }

  // The window keeps its colours.
  expectScreenColours();
  EXPECT_EQ(screen(), before);
}

// The program's charts have a dark background gradient: the page is white and its
// texts black all the same, exactly as the chart looks in white and black without
// the gradient, and the window keeps its gradient.
TEST_F(PrintChartTest, APageIsWhiteWithBlackTextsUnderTheScreensGradient) {
  buildChart();
  put(dispid::DisplayTitles, {Variant::boolean(true)});
  put(dispid::SeriesColor, {Variant("Line A"), Variant(std::int32_t{0x00FFFF})});  // yellow
  setColours(0xFFFFFF, 0);
  // White and black alone would leave the yellow series' title yellow; the flag makes the
  // reference paint treat texts as a print does. It must be 0 again before the window's own
  // picture is taken.
  control->m_printing = 1;  // the titles in black
  const QImage inPrintColours = screen();
  control->m_printing = 0;
  const std::int32_t darkBlue = 0x600000;
  const std::int32_t darkerBlue = 0x200000;
  put(dispid::BackGradientTop, {Variant(darkBlue)});
  put(dispid::BackGradientBottom, {Variant(darkerBlue)});
  setColours(kScreenBack, kScreenFore);
  const QImage before = screen();
  // Makes sure the window really is dark here; otherwise a white page would prove nothing.
  ASSERT_NE(before.pixel(5, 5), qRgb(255, 255, 255));

  ASSERT_EQ(print(), automation::kOk) << exception.description;
  const QImage printed = printer.lastDib.convertToFormat(QImage::Format_RGB32);
  printed.save(
      QString::fromStdString((fs::temp_directory_path() / "i37c_printed_page.png").string()));
  EXPECT_EQ(printed, inPrintColours);
  int white = 0;
  for (int y = 0; y < printed.height(); ++y) {
    for (int x = 0; x < printed.width(); ++x) white += printed.pixel(x, y) == qRgb(255, 255, 255);
  }
  // Of 400 x 300 pixels more than 60000 must be white, so a reference that wrongly carried a dark
  // background cannot pass by matching the page.
  EXPECT_GT(white, printed.width() * printed.height() / 2);

  EXPECT_EQ(intProperty(dispid::BackGradientTop), darkBlue);
  EXPECT_EQ(intProperty(dispid::BackGradientBottom), darkerBlue);
  EXPECT_EQ(screen(), before);
}

// Every text on the page is black, whatever its colour on the screen: a series'
// title ("Flat = 50.00") and a Fibonacci study's price labels, though they stand out
// from white in the series' and the study's purple; the lines keep their colour.
TEST_F(PrintChartTest, EveryTextOnThePageIsBlack) {
  resizeControl(400, 300);
  const int p = addPanel();
  addSeries("Flat", typelib::stLineChart, p);
  // A white line from 0 to 100 gives the panel its range and shows nothing.
  addSeries("Range", typelib::stLineChart, p);
  // The range runs from 0 to 100 at the last record (19 * 100 / 19), which puts the flat line at
  // 50 in the middle of the panel, away from the title at its top.
  for (int i = 0; i < 20; ++i) {
    append("Flat", 2455000.5 + i, 50.0);
    append("Range", 2455000.5 + i, i * 100.0 / 19);
  }
  constexpr std::int32_t kPurple = 0xB48588;  // #8885B4
  put(dispid::SeriesColor, {Variant("Flat"), Variant(kPurple)});
  put(dispid::SeriesColor, {Variant("Range"), Variant(std::int32_t{0xFFFFFF})});
  put(dispid::DisplayTitles, {Variant::boolean(true)});
  // The panel's bounds, read below to place the study, come from this layout.
  update();
  paint();
  ChartPanel& where = panel(p);
  LineStudy& fibonacci =
      *where.AppendStudy(std::make_unique<FibonacciRetracements2pt>(kPurple, "f", &where));
  fibonacci.Attach(control.get());
  const int top = static_cast<int>(where.m_top);
  const int bottom = static_cast<int>(where.m_bottom);
  fibonacci.m_x1 = 60;
  fibonacci.m_x2 = 80;
  fibonacci.m_y1 = top + 30;
  fibonacci.m_y2 = bottom - 30;
  // The corners were set in pixels; this turns them into chart positions, so it has to follow the
  // four assignments.
  fibonacci.PixelsToChart(true);

  ASSERT_EQ(print(), automation::kOk) << exception.description;
  const QImage printed = printer.lastDib.convertToFormat(QImage::Format_RGB32);
  printed.save(QString::fromStdString((fs::temp_directory_path() / "printed_texts.png").string()));
  const QRgb purple = qRgb(0x88, 0x85, 0xB4);
  // Smoothed black text on white gives greys, whose three channels are equal; a pixel with unequal
  // channels, such as 88 85 B4, comes from coloured drawing.
  const auto tinted = [](QRgb c) { return qRed(c) != qGreen(c) || qGreen(c) != qBlue(c); };
  // The rows the flat line and the levels cross at the page's left.
  std::vector<bool> lineRow(static_cast<std::size_t>(printed.height()), false);
  // A row counts as a line's row if any pixel strictly between the study's two ends, 60 and 80, is
  // exactly purple. Those rows are skipped below because the lines may keep their colour.
  for (int y = 0; y < printed.height(); ++y) {
    for (int x = 61; x < 80; ++x)
      lineRow[static_cast<std::size_t>(y)] =
          lineRow[static_cast<std::size_t>(y)] || printed.pixel(x, y) == purple;
  }
  ASSERT_GT(std::count(lineRow.begin(), lineRow.end(), true), 5) << "the lines are printed";
  // Two counts are needed: no tinted pixel shows that no text is coloured, and more than ten dark
  // ones show that there is a text in the area at all.
  const auto expectBlackTexts = [&](const char* what, int left, int right, int from, int to) {
    int tint = 0;
    int dark = 0;
    for (int y = from; y < to; ++y) {
      if (lineRow[static_cast<std::size_t>(y)]) continue;
      for (int x = left; x < right; ++x) {
        tint += tinted(printed.pixel(x, y)) ? 1 : 0;
        dark += qRed(printed.pixel(x, y)) < 128 ? 1 : 0;
      }
    }
    EXPECT_EQ(tint, 0) << what;
    EXPECT_GT(dark, 10) << what;
  };
  expectBlackTexts("title", 0, 150, top + 1, top + 16);
  // The labels stand right of the levels' right end.
  const int right = static_cast<FibonacciRetracements2pt&>(fibonacci).m_lines[0].endX;
  // Keeps the label area clear of the title's, which covers the first 150 columns.
  ASSERT_GT(right, 150);
  expectBlackTexts("labels", right + 5, std::min(right + 100, printed.width()), top + 20,
                   bottom - 20);
}

TEST_F(PrintChartTest, PrintsOneLandscapePageToAPdfFile) {
  buildChart();
  paint();
  const fs::path folder = kesto::testing::makeTemporaryFolder("chart-print");
  const fs::path file = folder / "chart.pdf";
  control->SetPrinterChooser([&](QWidget*) {
    auto pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
    pdf->setOutputFormat(QPrinter::PdfFormat);
    pdf->setOutputFileName(QString::fromStdString(file.string()));
    // Portrait is chosen on purpose: the wide page found below can then only come from the print
    // itself.
    pdf->setPageOrientation(QPageLayout::Portrait);
    return std::make_unique<QtPrinterDevice>(std::move(pdf));
  });
  ASSERT_EQ(print(), automation::kOk) << exception.description;

  // An unreadable file becomes an empty text and fails the check of the first five bytes. The
  // folder is removed before the checks, so a failing one leaves nothing behind.
  const std::string pdf = platform::readFileBytes(file).value_or("");
  fs::remove_all(folder);
  ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
  // The word boundary keeps the page tree's "/Type /Pages" out of the count.
  const std::regex page(R"(/Type\s*/Page\b)");
  EXPECT_EQ(
      std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()), 1);
  std::smatch box;
  ASSERT_TRUE(
      std::regex_search(pdf, box, std::regex(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+))")));
  EXPECT_GT(std::stod(box[1]), std::stod(box[2]));  // landscape
  // The document's name is the file's title, in UTF-16.
  std::string title = "/Title (\xFE\xFF";
  // Each letter is preceded by a zero byte, so "P" becomes 00 50. Appending a list of characters
  // keeps the zeros, which a C string would end at.
  for (const char c : std::string("Plotvane")) title += {'\0', c};
  EXPECT_NE(pdf.find(title + ")"), std::string::npos);
  expectScreenColours();
}

TEST_F(PrintChartTest, CancellingTheChoicePrintsNothing) {
  buildChart();
  // A chooser that returns no device stands for a cancelled choice, which is a success for the
  // caller and not an error.
  control->SetPrinterChooser([](QWidget*) { return std::unique_ptr<PrinterDevice>(); });
  ASSERT_EQ(print(), automation::kOk) << exception.description;
  expectScreenColours();

  // The print dialog itself, run through the services and cancelled.
  platform::ScriptedServices services;
  services.scriptNextDialog({{}, {}, platform::kAnswerCancel});
  control->SetMessageServices(&services);
  // Without a chooser the control falls back on its own print dialog, which the scripted services
  // answer with Cancel.
  control->SetPrinterChooser(nullptr);
  ASSERT_EQ(print(), automation::kOk) << exception.description;
  // The services live on this function's stack, so the control must let go of them before the test
  // ends.
  control->SetMessageServices(nullptr);
  EXPECT_EQ(services.shownDialogs(), std::vector<std::string>{"PrintDialog"});
  EXPECT_TRUE(printer.log.empty());
  expectScreenColours();
}

TEST_F(PrintChartTest, PrinterFailuresReachTheCallerAsControlErrors) {
  struct Case {
    const char* name;
    void (*setUp)(FakePrinterState&);
    const char* message;
  };
  const Case cases[] = {
      {"palette device", [](FakePrinterState& s) { s.palette = true; }, "Unsupported printer."},
      {"stretch fails", [](FakePrinterState& s) { s.failingStretch = 0; }, "Error printing DIB."},
      {"document does not start", [](FakePrinterState& s) { s.startResult = 0; },
       "The chart could not be printed."},
      {"document does not end", [](FakePrinterState& s) { s.endResult = -1; },
       "The chart could not be printed."},
  };
  buildChart();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The devices share this state, so without the reset one case's fault would still be set in
    // the next.
    printer = FakePrinterState();
    c.setUp(printer);
    EXPECT_EQ(print(), automation::kException);
    EXPECT_EQ(static_cast<std::uint32_t>(exception.scode), 0x800A03F2u);
    EXPECT_EQ(exception.description, c.message);
    expectScreenColours();
  }
}

TEST_F(PrintChartTest, BeforeTheFirstPaintTheWindowsSizeIsPrinted) {
  resizeControl(300, 200);
  addGroup("ES", typelib::stCandleChart, false);
  appendBars("ES", 10);
  update();
  // No paint has happened, so there is no back buffer whose size the print could take; the size
  // must come from the window.
  ASSERT_TRUE(back().isNull());
  ASSERT_EQ(print(), automation::kOk) << exception.description;
  ASSERT_EQ(printer.stretches.size(), 1u);
  EXPECT_EQ(printer.stretches[0].source, (canvas::Rect{0, 0, 300, 200}));
  EXPECT_EQ(printer.lastDib.pixel(5, 5), qRgb(255, 255, 255));
}

TEST_F(PrintChartTest, AControlWithoutItsWindowRaisesInvalidBitmapWithoutTheDialog) {
  CPlotvaneCtrl bare;
  ASSERT_EQ(bare.initNew(), automation::kOk);
  bare.SetPrinterChooser([this](QWidget*) { return std::make_unique<FakePrinterDevice>(printer); });
  // Invoked on the bare control directly, because print() goes to the fixture's control, which has
  // a window.
  EXPECT_EQ(bare.invoke(dispid::PrintChart, automation::kInvokeMethod, {}, &result, &exception),
            automation::kException);
  EXPECT_EQ(exception.description, "Invalid bitmap.");
  EXPECT_TRUE(printer.log.empty());
}

// An indicator that fails while it is calculated, or while it is painted.
class FailingIndicator final : public ChartSeries, public SeriesPainter {
public:
  FailingIndicator(ChartPanel* panel, bool failPaint)
      : ChartSeries("Failing", kIndicatorType, 1, panel), m_failPaint(failPaint) {
    m_indicatorType = 0;
  }
  bool Calculate() override {
    // With failPaint false the failure comes here, before anything is painted; with true the
    // calculation succeeds and leaves the failure to Paint.
    if (!m_failPaint) Control()->ThrowControlError(5208, "cannot calculate");
    m_calculated = 1;
    return true;
  }
  SeriesLayout Paint(canvas::Canvas&) override {
    // Fails only on a white background, which the chart has during the print. Paints in the
    // window's own colours succeed, so the test can paint again afterwards.
    if (m_failPaint && Control()->State().m_props.chartBackColor == 0xFFFFFF)
      throw std::runtime_error("cannot paint");
    return {};
  }
  void DrawSelection(canvas::Canvas&) override {}
  // The series is its own painter, so the pointer is valid as long as the series and carries no
  // ownership.
  SeriesPainter* Painter() override { return this; }

private:
  bool m_failPaint;
};

class PrintChartFailureTest : public PrintChartTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PrintChartFailureTest, TheScreenKeepsItsColoursWhenTheUpdateOrThePaintFails) {
  const bool failPaint = GetParam();
  buildChart();
  const QImage before = screen();
  ChartPanel& target = panel(2);
  target.AppendSeries(std::make_unique<FailingIndicator>(&target, failPaint))
      ->Attach(control.get());
  // Makes the print's update calculate the indicator just added.
  control->m_needsRecalc = 1;

  EXPECT_NE(print(), automation::kOk);
  EXPECT_EQ(exception.description, failPaint ? "cannot paint" : "cannot calculate");
  EXPECT_TRUE(printer.log.empty());
  // The mark of a running paint must be cleared even when an exception leaves the paint midway.
  EXPECT_EQ(control->m_painting, 0);
  expectScreenColours();
  // The window is painted afresh in its own colours.
  EXPECT_EQ(control->m_bufferInvalid, 1);
  // A paint alone, not screen(), which would also update while the indicator that cannot calculate
  // is still in its panel.
  paint();
  EXPECT_EQ(back().pixel(5, 5), static_cast<canvas::Color>(kScreenBack));
  // Sizes are compared rather than pictures, since the chart now holds one more series than
  // before.
  EXPECT_EQ(back().image().size(), before.size());
}

INSTANTIATE_TEST_SUITE_P(UpdateOrPaint, PrintChartFailureTest, ::testing::Bool());

// The page is laid out as the window's paint lays out the chart: when its value
// scale grows wider than the window last showed it (a volume spike after the
// last paint) or the window has not painted it yet, the page's vertical grid
// stands at the page's own date labels.
class PrintGridTest : public PrintChartTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PrintGridTest, TheGridStandsAtThePagesDateLabelsAfterTheScaleWidens) {
  const bool paintedBefore = GetParam();
  buildTwoDigitChart();
  if (paintedBefore) {
    paint();
    // The spike widens the scale from 57 to 72 pixels, which takes 15 from the plot's width and
    // moves the dates; a grid left from the old layout would miss the new labels.
    ASSERT_EQ(control->m_scaleWidth, 57);
  }
  appendVolumeSpike();

  ASSERT_EQ(print(), automation::kOk) << exception.description;
  ASSERT_EQ(printer.stretches.size(), 1u);
  EXPECT_EQ(control->m_scaleWidth, 72);
  const QImage page = printer.lastDib.convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(page.size(), QSize(600, 300));
  const GridAndTicks found = gridAndTicksOf(page, 0x000000);
  // Guards the comparison below, which two empty lists would also pass.
  EXPECT_GE(found.ticks.size(), 5u);
  EXPECT_EQ(found.grid, found.ticks);
}

INSTANTIATE_TEST_SUITE_P(PaintedOrNot, PrintGridTest, ::testing::Bool());

TEST_F(PrintChartTest, APrintAskedForDuringAPaintIsIgnored) {
  buildChart();
  int prints = 0;
  // The handler runs inside the control's paint and asks for a print from there. The counter
  // proves that it ran, so the empty log means the request was ignored and not that it was never
  // made.
  handlers[eventid::Paint] = [&](std::span<const Variant>) {
    ++prints;
    control->PrintChart();
  };
  paint();
  EXPECT_GT(prints, 0);
  EXPECT_TRUE(printer.log.empty());
}

}  // namespace
}  // namespace plotvane::charttest
