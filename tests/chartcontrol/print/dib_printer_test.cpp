/*
 * Tests how a picture, held as a DIB, is placed and stretched onto a printer page. SetBitmap
 * builds the DIB, the scale mode or a given rectangle decides the target, and Print opens the
 * document and page, then stretches the picture in one piece or, for a banding device, in strips.
 * The fake device takes its settings from a FakePrinterState and logs each request there, so the
 * tests compare both the geometry and the order of calls. Further tests read the DIB's bytes
 * directly and check the messages raised for unusable pictures.
 */
#include "chartcontrol/print/dib_printer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/chartcontrol/print/fake_printer_device.h"

namespace plotvane::charttest {
namespace {

using platform::canvas::Rect;

// Red changes with the column and green with the row, while blue stays at 90, so shifted or
// flipped rows and swapped channels show up in a comparison. Pixel (1, 1), for example, is red 40,
// green 70, blue 90.
QImage rgbImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 40 % 256, y * 70 % 256, 90));
  }
  return image;
}

// The message of what the call raised; empty when it raised nothing.
std::string raised(const std::function<void()>& call) {
  // Only runtime_error is turned into text; an exception of another type leaves this helper and
  // fails the test. A runtime_error with an empty message would look the same as no error.
  try {
    call();
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return {};
}

TEST(DibPrinterTest, StartsWithoutPictureNameOrTargetInModeThree) {
  DibPrinter printer;
  EXPECT_EQ(printer.GetScale(), DibPrinter::kUseTarget);
  EXPECT_EQ(printer.GetTargetRect(), Rect{});
  EXPECT_EQ(printer.GetDocumentName(), "");
  EXPECT_EQ(printer.Dib().info, nullptr);
  EXPECT_EQ(printer.Dib().bits, nullptr);
}

TEST(DibPrinterTest, ScaleModesAndTargetRectangle) {
  DibPrinter printer;
  for (const std::int32_t bad : {4, -1}) {
    // Mode 1 differs from the starting mode 3, so a rejected value that reset the mode would be
    // noticed.
    printer.SetScale(1);
    EXPECT_EQ(raised([&] { printer.SetScale(bad); }), "Invalid scale.") << bad;
    EXPECT_EQ(printer.GetScale(), 1) << bad;
  }
  for (std::int32_t mode = 0; mode <= 3; ++mode) {
    printer.SetScale(mode);
    EXPECT_EQ(printer.GetScale(), mode);
  }
  // Giving a rectangle also switches the mode to kUseTarget, here from 0. A caller that wants
  // another mode must therefore call SetScale after SetTargetRect.
  printer.SetScale(0);
  printer.SetTargetRect(Rect{10, 20, 300, 400});
  EXPECT_EQ(printer.GetTargetRect(), (Rect{10, 20, 300, 400}));
  EXPECT_EQ(printer.GetScale(), DibPrinter::kUseTarget);
}

TEST(DibPrinterTest, DocumentNameKeepsItsFirst259Characters) {
  DibPrinter printer;
  std::string name(300, 'x');
  // The letters repeat every 26 characters, so keeping the last 259 of the 300 instead of the
  // first would give a different string.
  for (std::size_t i = 0; i < name.size(); ++i) name[i] = static_cast<char>('a' + i % 26);
  printer.SetDocumentName(name);
  EXPECT_EQ(printer.GetDocumentName(), name.substr(0, 259));
  printer.SetDocumentName("Plotvane");
  EXPECT_EQ(printer.GetDocumentName(), "Plotvane");
}

// The picture is 800 by 600 and the page 3300 by 2550. Mode 0 takes the page width, and the height
// follows as 3300 * 600 / 800 = 2475; at 600 by 300 dots per inch it halves to 1237.5, rounded to
// 1238. Mode 1 takes the page height, so the width is 2550 * 800 / 600 = 3400 and may pass the
// page edge. Mode 2 fills the page whatever the resolution, and mode 3 leaves the given rectangle
// alone.
TEST(DibPrinterTest, TargetRectangleForEachModeAndResolution) {
  struct Case {
    int dpiX, dpiY;
    std::int32_t mode;
    Rect expected;
  };
  const Case cases[] = {
      {300, 300, 0, {0, 0, 3300, 2475}}, {300, 300, 1, {0, 0, 3400, 2550}},
      {300, 300, 2, {0, 0, 3300, 2550}}, {600, 300, 0, {0, 0, 3300, 1238}},
      {600, 300, 1, {0, 0, 6800, 2550}}, {600, 300, 2, {0, 0, 3300, 2550}},
      {300, 600, 0, {0, 0, 3300, 4950}}, {300, 600, 1, {0, 0, 1700, 2550}},
      {300, 600, 2, {0, 0, 3300, 2550}}, {300, 300, 3, {5, 6, 7, 8}},
  };
  for (const Case& c : cases) {
    FakePrinterState state;
    state.dpiX = c.dpiX;
    state.dpiY = c.dpiY;
    FakePrinterDevice device(state);
    DibPrinter printer;
    printer.SetBitmap(rgbImage(800, 600), nullptr);
    // This must come before SetScale, because setting a rectangle selects mode 3 and would
    // override the mode of the case.
    printer.SetTargetRect(Rect{5, 6, 7, 8});
    printer.SetScale(c.mode);
    printer.ComputeTargetRect(&device);
    EXPECT_EQ(printer.GetTargetRect(), c.expected) << c.dpiX << "/" << c.dpiY << " mode " << c.mode;
  }
}

// Both arguments are read and then overwritten: the strip is cut to the target, and the source
// becomes the matching part of the picture, rounded to the nearest pixel. Row 75 maps to 75 * 600
// / 2475 = 18.18, so 18, and row 2450 to 593.9, so 594. A strip that starts at the target's bottom
// edge, 2475, has nothing left and returns false.
TEST(DibPrinterTest, MapToSourceClipsTheStripAndScalesItBack) {
  struct Case {
    Rect strip;
    std::optional<Rect> clipped;
    Rect source;
  };
  const Case cases[] = {
      {{0, 75, 3300, 150}, Rect{0, 75, 3300, 150}, {0, 18, 800, 36}},
      {{0, 2450, 3300, 2525}, Rect{0, 2450, 3300, 2475}, {0, 594, 800, 600}},
      {{0, 2475, 3300, 2550}, std::nullopt, {}},
      {{1650, 0, 4000, 75}, Rect{1650, 0, 3300, 75}, {400, 0, 800, 18}},
  };
  DibPrinter printer;
  printer.SetTargetRect(Rect{0, 0, 3300, 2475});
  for (const Case& c : cases) {
    Rect destination = c.strip;
    Rect source{0, 0, 800, 600};
    const bool mapped = printer.MapToSource(destination, source);
    EXPECT_EQ(mapped, c.clipped.has_value()) << c.strip.top;
    if (!mapped) continue;
    EXPECT_EQ(destination, *c.clipped) << c.strip.top;
    EXPECT_EQ(source, c.source) << c.strip.top;
  }
}

// The checks of Print, PrintPage and PrintDib in their order, and what the job
// asked of the printer on the way.
TEST(DibPrinterTest, ChecksAndMessagesInTheirOrder) {
  enum class Call { Print, PrintPage, PrintDib };
  struct Case {
    const char* name;
    Call call;
    bool bitmap;
    std::int32_t mode;  // -1: left at 3 with no target rectangle; 3: a target set
    bool printer;
    std::function<void(FakePrinterState&)> setUp;
    const char* message;
    int result;
    std::vector<std::string> log;
  };
  // An error raised while the page is being drawn still closes the page and the document before it
  // reaches the caller, so these logs end like those of a successful job.
  const std::vector<std::string> pageWithoutPicture = {"startDocument", "startPage", "endPage",
                                                       "endDocument"};
  const std::vector<std::string> pageWithPicture = {"startDocument", "startPage", "stretchDib",
                                                    "endPage", "endDocument"};
  const auto nothing = [](FakePrinterState&) {};
  const auto paletteDevice = [](FakePrinterState& s) { s.palette = true; };
  // Where two things are wrong, the message shows which check comes first: the bitmap before the
  // printer, and the target rectangle before the palette. A document that does not start is not
  // ended, and its -1 is returned. A page that does not start gets no endPage, but the document is
  // still ended, and the result is what endDocument gave.
  const Case cases[] = {
      {"no picture, no printer",
       Call::Print,
       false,
       2,
       false,
       nothing,
       "No bitmap defined.",
       0,
       {}},
      {"no picture, page", Call::PrintPage, false, 2, true, nothing, "No bitmap defined.", 0, {}},
      {"no printer", Call::Print, true, 2, false, nothing, "Invalid printer DC.", 0, {}},
      {"no printer, page", Call::PrintPage, true, 2, false, nothing, "Invalid printer DC.", 0, {}},
      {"mode 3 without a target", Call::Print, true, -1, true, nothing, "Invalid target rectangle.",
       0, pageWithoutPicture},
      {"palette device without a target", Call::Print, true, -1, true, paletteDevice,
       "Invalid target rectangle.", 0, pageWithoutPicture},
      {"palette device", Call::Print, true, 2, true, paletteDevice, "Unsupported printer.", 0,
       pageWithoutPicture},
      {"no DIB for the picture",
       Call::PrintDib,
       false,
       3,
       true,
       nothing,
       "Error getting DIB info.",
       0,
       {}},
      {"stretch fails", Call::Print, true, 2, true,
       [](FakePrinterState& s) { s.failingStretch = 0; }, "Error printing DIB.", 0,
       pageWithPicture},
      {"document does not start",
       Call::Print,
       true,
       2,
       true,
       [](FakePrinterState& s) { s.startResult = -1; },
       nullptr,
       -1,
       {"startDocument"}},
      {"page does not start",
       Call::Print,
       true,
       2,
       true,
       [](FakePrinterState& s) { s.pageStarts = false; },
       nullptr,
       1,
       {"startDocument", "startPage", "endDocument"}},
      {"document does not end", Call::Print, true, 2, true,
       [](FakePrinterState& s) { s.endResult = 0; }, nullptr, 0, pageWithPicture},
      {"printed", Call::Print, true, 2, true, nothing, nullptr, 1, pageWithPicture},
      {"printed in bands whose first fails",
       Call::Print,
       true,
       2,
       true,
       [](FakePrinterState& s) {
         // A failing nextBand ends the drawing quietly: nothing is stretched, no message is
         // raised, and the job still returns 1.
         s.banding = true;
         s.failingBand = 0;
       },
       nullptr,
       1,
       {"startDocument", "startPage", "nextBand", "endPage", "endDocument"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePrinterState state;
    c.setUp(state);
    FakePrinterDevice device(state);
    PrinterDevice* printer = c.printer ? &device : nullptr;
    DibPrinter dibPrinter;
    dibPrinter.SetDocumentName("Plotvane");
    if (c.bitmap) dibPrinter.SetBitmap(rgbImage(80, 60), nullptr);
    if (c.mode == 3) dibPrinter.SetTargetRect(Rect{0, 0, 100, 100});
    if (c.mode >= 0 && c.mode < 3) dibPrinter.SetScale(c.mode);
    // Stays 0 when Print raises, and also for PrintPage and PrintDib, whose cases expect 0 for
    // that reason.
    int result = 0;
    const std::string message = raised([&] {
      switch (c.call) {
        case Call::Print: result = dibPrinter.Print(printer); break;
        case Call::PrintPage: dibPrinter.PrintPage(printer); break;
        case Call::PrintDib: dibPrinter.PrintDib(printer); break;
      }
    });
    EXPECT_EQ(message, c.message != nullptr ? c.message : "");
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(state.log, c.log);
    // The fake stores the name in startDocument, so there is none to compare when a check stopped
    // the job earlier.
    if (!state.log.empty()) {
      EXPECT_EQ(state.documentName, "Plotvane");
    }
  }
}

TEST(DibPrinterTest, PrintsThePictureOverTheWholeTarget) {
  FakePrinterState state;
  FakePrinterDevice device(state);
  DibPrinter printer;
  const QImage picture = rgbImage(80, 60);
  printer.SetBitmap(picture, nullptr);
  printer.SetScale(DibPrinter::kFillPage);
  ASSERT_EQ(printer.Print(&device), 1);
  ASSERT_EQ(state.stretches.size(), 1u);
  EXPECT_EQ(state.stretches[0].destination, (Rect{0, 0, 3300, 2550}));
  EXPECT_EQ(state.stretches[0].source, (Rect{0, 0, 80, 60}));
  // QImage equality also compares the format, so the 24-bit copy is converted before the
  // comparison.
  EXPECT_EQ(state.lastDib.convertToFormat(QImage::Format_RGB32), picture);
}

// A driver that takes the page in bands gets every row of each band, in strips
// of at most 75 rows, the last one cut at the band's bottom; rows outside the
// target rectangle are left out.
TEST(DibPrinterTest, BandedPrintingCoversEveryRowOfEveryBand) {
  struct Case {
    std::int32_t mode;
    std::vector<Rect> bands;
    int printedBottom;
  };
  // In the second case the 160-row band gives strips of 75, 75 and 10 rows, the next band a single
  // strip of 40, and the last 31 full strips and one of 25. In the third the target ends at 2475,
  // exactly 33 strips, and the strip below it is dropped.
  const Case cases[] = {
      {DibPrinter::kFillPage, {{0, 0, 3300, 1000}, {0, 1000, 3300, 2550}}, 2550},
      {DibPrinter::kFillPage, {{0, 0, 3300, 160}, {0, 160, 3300, 200}, {0, 200, 3300, 2550}}, 2550},
      {DibPrinter::kFitWidth, {{0, 0, 3300, 2550}}, 2475},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bands.size());
    FakePrinterState state;
    state.banding = true;
    state.bands = c.bands;
    FakePrinterDevice device(state);
    DibPrinter printer;
    printer.SetBitmap(rgbImage(800, 600), nullptr);
    printer.SetScale(c.mode);
    ASSERT_EQ(printer.Print(&device), 1);
    // The extra call is the one that hands back an empty band, which ends the loop.
    EXPECT_EQ(state.bandCalls, static_cast<int>(c.bands.size()) + 1);

    int nextRow = 0;
    for (const FakePrinterState::Stretch& s : state.stretches) {
      // Each strip must start where the one before ended, across bands too, so a gap or an overlap
      // fails here.
      EXPECT_EQ(s.destination.top, nextRow);
      EXPECT_LE(s.destination.height(), DibPrinter::kStripRows);
      EXPECT_GT(s.destination.height(), 0);
      EXPECT_EQ(s.destination.left, 0);
      EXPECT_EQ(s.destination.right, 3300);
      nextRow = s.destination.bottom;
      bool atBandEdge = false;
      for (const Rect& band : c.bands) {
        // No strip runs over a band's end.
        EXPECT_FALSE(s.destination.top < band.bottom && s.destination.bottom > band.bottom);
        atBandEdge = atBandEdge || s.destination.bottom == band.bottom;
      }
      // A strip may be short only where a band or the target ends.
      if (s.destination.height() < DibPrinter::kStripRows) {
        EXPECT_TRUE(atBandEdge || s.destination.bottom == c.printedBottom);
      }
    }
    EXPECT_EQ(nextRow, c.printedBottom);
  }
}

// A stretch of the whole picture cannot show this rule, since turning 0 to 600 upside down gives 0
// to 600 again. Two 75-row strips can: each edge becomes 600 minus its distance from the top, and
// the lower strip takes the smaller row numbers.
TEST(DibPrinterTest, BandedStripsTakeTheirRowsCountedFromTheBottomOfTheDib) {
  FakePrinterState state;
  state.banding = true;
  state.bands = {{0, 0, 3300, 150}};
  FakePrinterDevice device(state);
  DibPrinter printer;
  printer.SetBitmap(rgbImage(800, 600), nullptr);
  printer.SetTargetRect(Rect{0, 0, 3300, 2475});
  ASSERT_EQ(printer.Print(&device), 1);
  ASSERT_EQ(state.stretches.size(), 2u);
  // Rows 0 to 18 and 18 to 36 from the top are stored 582 to 600 and 564 to 582.
  EXPECT_EQ(state.stretches[0].source, (Rect{0, 582, 800, 600}));
  EXPECT_EQ(state.stretches[1].source, (Rect{0, 564, 800, 582}));
}

TEST(DibPrinterTest, ScreenPictureBecomesA24BitBottomUpDib) {
  const QImage picture = rgbImage(3, 2);
  DibPrinter printer;
  printer.SetBitmap(picture, nullptr);
  const DibView dib = printer.Dib();
  const DibHeader header = dib.header();
  EXPECT_EQ(header.size, 40u);
  EXPECT_EQ(header.width, 3);
  EXPECT_EQ(header.height, 2);
  EXPECT_EQ(header.planes, 1);
  EXPECT_EQ(header.bitCount, 24);
  EXPECT_EQ(header.compression, kDibRgb);
  EXPECT_EQ(header.clrUsed, 0u);
  // With no colour table the pixels follow the 40-byte header at once.
  EXPECT_EQ(dib.bits, dib.info + 40);
  // The bottom row first, blue green red, padded to 12 bytes.
  const QRgb bottomLeft = picture.pixel(0, 1);
  EXPECT_EQ(dib.bits[0], qBlue(bottomLeft));
  EXPECT_EQ(dib.bits[1], qGreen(bottomLeft));
  EXPECT_EQ(dib.bits[2], qRed(bottomLeft));
  EXPECT_EQ(dib.bits[12], qBlue(picture.pixel(0, 0)));
  EXPECT_EQ(dib.toImage().convertToFormat(QImage::Format_RGB32), picture);

  // A palette leaves the rows of a screen picture as they are.
  const PrintPalette palette = {0x0000FF, 0x00FF00};
  DibPrinter withPalette;
  withPalette.SetBitmap(picture, &palette);
  EXPECT_EQ(withPalette.Dib().toImage().convertToFormat(QImage::Format_RGB32), picture);
}

// Pictures already in a DIB-like format keep their depth, and their rows are copied unchanged
// apart from the bottom-up order. The indexed and mono pictures also bring their colour tables,
// which push the pixels back by 4 bytes an entry: 3 colours put them at 40 + 12 = 52.
TEST(DibPrinterTest, PicturesStoredAsDibsKeepTheirRowsAndColourTables) {
  QImage indexed(5, 3, QImage::Format_Indexed8);
  indexed.setColorTable({qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(10, 20, 30)});
  for (int y = 0; y < 3; ++y) {
    // Neighbouring rows differ, so rows stored in the wrong order do not compare equal.
    for (int x = 0; x < 5; ++x) indexed.setPixel(x, y, static_cast<uint>((x + y) % 3));
  }
  QImage mono(9, 4, QImage::Format_Mono);
  mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  // A new QImage has uninitialised pixels, so it is cleared before the single dots are set.
  mono.fill(0);
  for (int i = 0; i < 4; ++i) mono.setPixel(i * 2, i, 1);
  const QImage bgr = rgbImage(7, 3).convertToFormat(QImage::Format_BGR888);

  struct Case {
    const char* name;
    QImage picture;
    int bits;
    std::uint32_t colours;
  };
  for (const Case& c :
       {Case{"indexed", indexed, 8, 3}, Case{"mono", mono, 1, 2}, Case{"blue first", bgr, 24, 0}}) {
    SCOPED_TRACE(c.name);
    DibPrinter printer;
    printer.SetBitmap(c.picture, nullptr);
    const DibView dib = printer.Dib();
    const DibHeader header = dib.header();
    EXPECT_EQ(header.bitCount, c.bits);
    EXPECT_EQ(header.clrUsed, c.colours);
    EXPECT_EQ(header.height, c.picture.height());
    EXPECT_EQ(dib.bits, dib.info + 40 + c.colours * 4);
    if (c.colours > 0) {
      // Entries blue, green, red, 0.
      const QRgb first = c.picture.color(0);
      EXPECT_EQ(dib.info[40], qBlue(first));
      EXPECT_EQ(dib.info[42], qRed(first));
      EXPECT_EQ(dib.info[43], 0);
    }
    // The bottom row is stored first, as the picture holds it.
    const int stride = DibRowStride(c.picture.width(), c.bits);
    // Only the bytes that hold pixels are compared, since the padding up to the stride carries no
    // picture data. The 9-pixel mono row uses (9 + 7) / 8 = 2 bytes, and the 5-pixel indexed row
    // 5.
    const int rowBytes = (c.picture.width() * c.bits + 7) / 8;
    EXPECT_EQ(std::memcmp(dib.bits, c.picture.constScanLine(c.picture.height() - 1), rowBytes), 0);
    EXPECT_EQ(
        std::memcmp(dib.bits + stride, c.picture.constScanLine(c.picture.height() - 2), rowBytes),
        0);
    EXPECT_EQ(dib.toImage().convertToFormat(QImage::Format_RGB32),
              c.picture.convertToFormat(QImage::Format_RGB32));
  }
}

// Each entry point has its own message. FromDibSection turns down an RGB32 picture of the kind
// SetBitmap accepts, with the same message as for a null one. After these failures the printer
// still holds no DIB.
TEST(DibPrinterTest, PicturesThatCannotBeReadRaiseTheirMessages) {
  DibPrinter printer;
  EXPECT_EQ(raised([&] { printer.SetBitmap(QImage(), nullptr); }), "Invalid bitmap.");
  EXPECT_EQ(raised([&] { printer.FromDdb(QImage(), nullptr); }), "Error getting DDB info.");
  EXPECT_EQ(raised([&] { printer.FromDibSection(rgbImage(4, 4)); }),
            "Error getting DIB section info.");
  EXPECT_EQ(raised([&] { printer.FromDibSection(QImage()); }), "Error getting DIB section info.");
  EXPECT_EQ(printer.Dib().info, nullptr);

  // A new picture replaces the old one.
  printer.SetBitmap(rgbImage(4, 4), nullptr);
  printer.SetBitmap(rgbImage(6, 2), nullptr);
  EXPECT_EQ(printer.Dib().header().width, 6);
}

}  // namespace
}  // namespace plotvane::charttest
