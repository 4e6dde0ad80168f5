// A recorded session of the mouse and keyboard over a chart as the program's
// charts are (candles and volume in two panels, a moving average over the
// prices, two indicators in lower panels, the time grid on): hovering, pressing,
// dragging and releasing series, markers, texts and every kind of line study,
// placing them, typing, the zoom band and the panel separator, right presses,
// double clicks and keys. After each step one line says what a user or the host
// can see: the back buffer, the front surface and the window on the screen (by
// hash), the cursor shown, the events fired with their arguments, and which
// series and drawings are selected. At the end come the files the control writes
// for that chart: the chart file, both templates and a saved bitmap.
//
// The lines are compared with tests/fixtures/interaction_script.txt; the first
// step that differs is named with both lines. A change that is meant to change
// what the chart shows is recorded afresh with
//
//   TARVENTO_RECORD_INTERACTION=1 build/tests/tarvento_tests
//       --gtest_filter='InteractionScriptTest.*'
//
// which rewrites the golden file instead of comparing (look at the difference
// before committing it). With TARVENTO_INTERACTION_FRAMES=<folder> the window as
// the screen shows it after each step is also written there as a picture
// (0001.png, ... by line), to see what a differing step shows.
//
// Nothing depends on the time: the window's pending paints run between the steps
// without the event loop's timers, and the control's timers (the text caret, the
// hover boxes, the delayed updates) fire only where a step says the mouse rests.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "chartcontrol/control/control_window.h"
#include "chartcontrol/objects/studies/ellipse.h"
#include "chartcontrol/objects/studies/fibonacci_arcs.h"
#include "chartcontrol/objects/studies/line_study.h"
#include "chartcontrol/objects/studies/trend_line.h"
#include "chartcontrol/objects/symbol_object.h"
#include "chartcontrol/objects/text_object.h"
#include "platform/files/file_util.h"
#include "tests/chartcontrol/objects/drawing_fixture.h"

namespace plotvane::charttest {
namespace interaction_script {

namespace fs = std::filesystem;

constexpr const char* kGolden = "tests/fixtures/interaction_script.txt";
constexpr const char* kRecordVariable = "TARVENTO_RECORD_INTERACTION";
constexpr const char* kFramesVariable = "TARVENTO_INTERACTION_FRAMES";
constexpr const char* kSymbol = "ES";
// The timers the control starts: the caret, the delayed updates, the parameter
// dialog's cancel and the drawings' hover boxes.
constexpr int kTimerIds[] = {1, 2, 3, 4};
constexpr int kFirstHoverTimer = 600;
constexpr int kLastHoverTimer = 699;

// FNV-1a over the colour of every pixel (its alpha left out), two pixels a step,
// row by row, and the size.
std::string hashOf(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  const int width = rgb.width();
  const int height = rgb.height();
  std::uint64_t hash = 1469598103934665603ULL;
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y));
    int x = 0;
    for (; x + 1 < width; x += 2) {
      const std::uint64_t pair =
          (std::uint64_t{line[x] & 0xFFFFFFu} << 32) | (line[x + 1] & 0xFFFFFFu);
      hash = (hash ^ pair) * 1099511628211ULL;
    }
    if (x < width) hash = (hash ^ (line[x] & 0xFFFFFFu)) * 1099511628211ULL;
  }
  char text[40];
  std::snprintf(text, sizeof text, "%dx%d:%016llx", width, height,
                static_cast<unsigned long long>(hash));
  return text;
}

// The hash of one surface step after step: worked out again only when the
// pixels changed since the last step.
class FrameHash {
public:
  const std::string& of(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    if (m_hash.empty() || rgb != m_last) {
      m_last = rgb.copy();
      m_hash = hashOf(m_last);
    }
    return m_hash;
  }

private:
  QImage m_last;
  std::string m_hash;
};

std::string bytesHash(const std::string& bytes) {
  std::uint64_t hash = 1469598103934665603ULL;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  char text[48];
  std::snprintf(text, sizeof text, "%zu bytes %016llx", bytes.size(),
                static_cast<unsigned long long>(hash));
  return text;
}

std::string numberText(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::string variantText(const Variant& value) {
  using automation::VariantKind;
  switch (value.kind()) {
    case VariantKind::Empty: return "empty";
    case VariantKind::Short: return std::to_string(value.shortValue());
    case VariantKind::Long: return std::to_string(value.longValue());
    case VariantKind::Double: return numberText(value.doubleValue());
    case VariantKind::String: return '"' + value.stringValue() + '"';
    case VariantKind::Bool: return value.boolValue() ? "true" : "false";
    case VariantKind::DoubleArray: {
      std::string text = "[";
      for (const double d : value.doubles()) text += (text.size() > 1 ? "," : "") + numberText(d);
      return text + "]";
    }
  }
  return "?";
}

std::string eventName(automation::DispId id) {
  for (const typelib::EventInfo& event : typelib::Events()) {
    if (event.dispid == id) return std::string(event.name);
  }
  return "event" + std::to_string(id);
}

class InteractionScriptTest : public DrawingTest {
protected:
  struct Step {
    std::string name;
    std::function<void()> act;
  };

  void SetUp() override {
    DrawingTest::SetUp();
    resizeControl(800, 500);
    // The window is shown on the screen before any timer of the control runs.
    QCoreApplication::processEvents();
    useFixedFont();
    m_folder = fs::temp_directory_path() /
               ("interaction_script_" + std::to_string(QCoreApplication::applicationPid()));
    fs::create_directories(m_folder);
    buildChart();
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
    DrawingTest::TearDown();
  }

  // The chart as a chart window sets it up: candles and volume, the program's
  // colours, titles and separators, the time grid, a 10-bar moving average over
  // the closes, and the RSI and the momentum added as bottom studies (each in a
  // new panel above the volume), the lower panels 100 pixels high.
  void buildChart() {
    const std::string s = kSymbol;
    const int prices = addPanel();
    for (const char* field : {".open", ".high", ".low", ".close"}) {
      addSeries(s + field, typelib::stCandleChart, prices);
    }
    put(dispid::SeriesColor, {Variant(s + ".close"), Variant(std::int32_t{0x00FF00})});
    addSeries(s + ".volume", typelib::stVolumeChart, addPanel());
    put(dispid::SeriesColor, {Variant(s + ".volume"), Variant(std::int32_t{0xFF0000})});
    put(dispid::SeriesWeight, {Variant(s + ".volume"), Variant(std::int32_t{3})});
    appendSampleMarket(s, 60);
    put(dispid::ThreeDStyle, {Variant::boolean(true)});
    put(dispid::UpColor, {Variant(std::int32_t{0x00FF00})});
    put(dispid::DownColor, {Variant(std::int32_t{0x0000FF})});
    put(dispid::DisplayTitles, {Variant::boolean(true)});
    put(dispid::HorizontalSeparators, {Variant::boolean(true)});
    put(dispid::XGrid, {Variant::boolean(true)});
    put(dispid::YGrid, {Variant::boolean(true)});
    addIndicator(typelib::indSimpleMovingAverage, "SMA", prices, 10);
    addBottomStudy(typelib::indRelativeStrengthIndex, "RSI", 14);
    addBottomStudy(typelib::indMomentumOscillator, "Momentum", 12);
    update();
    const int panels = intProperty(dispid::PanelCount);
    const int plot = control->m_plotHeight;
    for (int g = 1; g < panels; ++g) {
      put(dispid::PanelY1,
          {Variant(std::int32_t{g}), Variant(std::int32_t{plot - 100 * (panels - g)})});
      update();
    }
    ready();
    settle();
    restTimers();
    settle();
    heard.clear();
  }
  void addIndicator(std::int32_t code, const std::string& key, int inPanel, std::int16_t periods) {
    call(dispid::AddIndicatorSeries,
         {Variant(code), Variant(key), Variant(std::int32_t{inPanel}), Variant::boolean(false)});
    put(dispid::IndPropStr,
        {Variant(key), Variant(std::int16_t{1}), Variant(kSymbol + std::string(".close"))});
    put(dispid::IndPropInt, {Variant(key), Variant(std::int16_t{2}), Variant(periods)});
  }
  // A new panel moves the volume down into it: the study takes the panel the
  // volume left, drawn in yellow two pixels wide.
  void addBottomStudy(std::int32_t code, const std::string& key, std::int16_t periods) {
    int where = addPanel();
    const std::string volume = kSymbol + std::string(".volume");
    if (where > 0 && call(dispid::GetPanelBySeriesName, {Variant(volume)}).longValue() == where) {
      --where;
    }
    addIndicator(code, key, where, periods);
    put(dispid::SeriesColor, {Variant(key), Variant(std::int32_t{0x00FFFF})});
    put(dispid::SeriesWeight, {Variant(key), Variant(std::int32_t{2})});
  }

  // --- The window as the user drives it ---
  QWidget* window() { return control->window(); }
  void send(QEvent& event) { QCoreApplication::sendEvent(window(), &event); }
  void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    const QPointF local(at);
    const QPointF global(window()->mapToGlobal(at));
    QMouseEvent event(type, local, global, button, held, Qt::NoModifier);
    send(event);
    m_at = at;
  }
  void moveTo(QPoint at) { mouse(QEvent::MouseMove, at, Qt::NoButton, m_held); }
  void press(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    m_held |= button;
    mouse(QEvent::MouseButtonPress, at, button, m_held);
  }
  void release(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    m_held &= ~Qt::MouseButtons(button);
    mouse(QEvent::MouseButtonRelease, at, button, m_held);
  }
  // The window reports a move before every press, as the mouse gets there.
  void clickAt(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    moveTo(at);
    press(at, button);
    release(at, button);
  }
  void doubleClickAt(QPoint at) {
    clickAt(at);
    m_held |= Qt::LeftButton;
    mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, m_held);
    release(at);
  }
  void leave() {
    QEvent event(QEvent::Leave);
    send(event);
  }
  void key(int qtKey, const QString& text = {}) {
    QKeyEvent down(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    send(down);
    QKeyEvent up(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
    send(up);
  }
  void type(const std::string& text) {
    for (const char c : text) key(Qt::Key_A + (std::toupper(c) - 'A'), QString(QChar(c)));
  }
  // The paints the steps asked for are done; the timers are not run.
  void settle() { QCoreApplication::sendPostedEvents(); }
  // The mouse rests: every timer the control has pending fires, in the order of
  // their ids.
  void restTimers() {
    for (const int id : kTimerIds) {
      if (control->TimerPending(id)) control->OnTimer(id);
    }
    for (int id = kFirstHoverTimer; id <= kLastHoverTimer; ++id) {
      if (control->TimerPending(id)) control->OnTimer(id);
    }
  }

  // --- Where things are ---
  ChartPanel& panelOf(const std::string& name) { return *series(name).m_panel; }
  int top(int p) { return static_cast<int>(panel(p).m_top); }
  int bottom(int p) { return static_cast<int>(panel(p).m_bottom); }
  // The pixel column of a record index (from 0).
  int column(int record) {
    return static_cast<int>(panel(0).RecordToPixel(record + 1 - control->m_firstVisible, false));
  }
  int rowOf(const std::string& name, double v) {
    return static_cast<int>(series(name).ValueToPixel(v));
  }
  // A point on the series' line or bar at a record.
  QPoint on(const std::string& name, int record) {
    return {column(record), rowOf(name, value(name, record))};
  }
  // Where the window shows a line of the colour (red, green, blue) in the
  // series' panel at a record's column: the first such pixel from the top.
  QPoint shownOn(const std::string& name, int record, QRgb colour) {
    const ChartPanel& where = panelOf(name);
    const QImage& shown = front().image();
    const int x = column(record);
    for (int y = static_cast<int>(where.m_top) + 1; y < static_cast<int>(where.m_bottom); ++y) {
      if ((shown.pixel(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu)) return {x, y};
    }
    ADD_FAILURE() << name << " is not shown at record " << record;
    return {x, static_cast<int>(where.m_top + where.m_bottom) / 2};
  }
  QPoint onBar(int record) { return on(std::string(kSymbol) + ".close", record); }
  LineStudy& studyKeyed(const std::string& key) {
    for (int p = 0; p < static_cast<int>(control->m_panels.size()); ++p) {
      for (int i = 0; i < panel(p).StudyCount(); ++i) {
        if (panel(p).StudyAt(i)->m_key == key) return *panel(p).StudyAt(i);
      }
    }
    ADD_FAILURE() << "no study " << key;
    return *panel(0).StudyAt(0);
  }
  template <typename Object>
  Object& objectKeyed(const std::string& key) {
    for (const auto& p : control->m_panels) {
      if constexpr (std::is_same_v<Object, TextObject>) {
        for (int i = 0; i < p->TextCount(); ++i) {
          if (p->TextAt(i)->m_key == key) return *p->TextAt(i);
        }
      } else {
        for (int i = 0; i < p->SymbolCount(); ++i) {
          if (p->template SymbolAt<SymbolObject>(i)->m_key == key)
            return *p->template SymbolAt<SymbolObject>(i);
        }
      }
    }
    throw std::runtime_error("no object " + key);
  }

  // --- What is seen after a step ---
  QImage onScreen() {
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(host->winId()).toImage();
    return screen.copy(QRect(window()->mapTo(host.get(), QPoint(0, 0)), window()->size()));
  }
  std::string cursorShown() {
    if (!window()->testAttribute(Qt::WA_SetCursor)) return "arrow";
    const QCursor shown = window()->cursor();
    auto* controlWindow = ControlWindowOf(window());
    for (const int id : {0, CPlotvaneCtrl::kWaitCursor, 208, 209, 212, 214, 216, 217, 219, 220, 224,
                         225, 226, 235, 237}) {
      const QCursor candidate = controlWindow->cursorOf(id);
      if (candidate.shape() != shown.shape()) continue;
      if (shown.shape() == Qt::BitmapCursor &&
          candidate.pixmap().cacheKey() != shown.pixmap().cacheKey()) {
        continue;
      }
      return std::to_string(id);
    }
    return "shape " + std::to_string(static_cast<int>(shown.shape()));
  }
  std::string eventsHeard() {
    std::string text;
    for (const Heard& h : heard) {
      if (!text.empty()) text += ' ';
      text += eventName(h.event) + '(';
      for (std::size_t i = 0; i < h.args.size(); ++i) {
        text += (i > 0 ? "," : "") + variantText(h.args[i]);
      }
      text += ')';
    }
    heard.clear();
    return text.empty() ? "-" : text;
  }
  std::string selection() {
    std::string text;
    const auto add = [&text](int p, const std::string& what) {
      text += (text.empty() ? "" : " ") + std::to_string(p) + ':' + what;
    };
    for (int p = 0; p < static_cast<int>(control->m_panels.size()); ++p) {
      const ChartPanel& where = panel(p);
      if (!where.m_visible) continue;
      for (int i = 0; i < where.SeriesCount(); ++i) {
        if (where.SeriesAt(i)->m_selected) add(p, where.SeriesAt(i)->m_name);
      }
      for (int i = 0; i < where.StudyCount(); ++i) {
        if (where.StudyAt(i)->m_selected) add(p, "study " + where.StudyAt(i)->m_key);
      }
      for (int i = 0; i < where.SymbolCount(); ++i) {
        if (where.SymbolAt<SymbolObject>(i)->m_selected)
          add(p, "marker " + where.SymbolAt<SymbolObject>(i)->m_key);
      }
      for (int i = 0; i < where.TextCount(); ++i) {
        if (where.TextAt(i)->m_selected) add(p, "text " + where.TextAt(i)->m_key);
      }
    }
    return text.empty() ? "-" : text;
  }
  std::string observe(const std::string& name) {
    if (const char* folder = std::getenv(kFramesVariable)) {
      char file[16];
      std::snprintf(file, sizeof file, "%04d.png", ++m_observed);
      onScreen().save(QString::fromStdString((fs::path(folder) / file).string()));
    }
    std::ostringstream line;
    line << name << " @" << m_at.x() << ',' << m_at.y() << " | back "
         << m_backHash.of(back().image()) << " front " << m_frontHash.of(front().image())
         << " screen " << m_screenHash.of(onScreen()) << " | cursor " << cursorShown()
         << " | events " << eventsHeard() << " | selected " << selection();
    return line.str();
  }
  std::string fileLine(const std::string& what, const fs::path& file) {
    const std::optional<std::string> bytes = platform::readFileBytes(file);
    return "file " + what + " | " + (bytes ? bytesHash(*bytes) : std::string("missing"));
  }

  // --- The script ---
  std::vector<Step> script();
  void studySteps(std::vector<Step>& steps, std::int32_t kind);

  fs::path m_folder;
  FrameHash m_backHash;
  FrameHash m_frontHash;
  FrameHash m_screenHash;
  QPoint m_at;
  int m_observed = 0;
  Qt::MouseButtons m_held = Qt::NoButton;
};

std::vector<InteractionScriptTest::Step> InteractionScriptTest::script() {
  const std::string close = std::string(kSymbol) + ".close";
  const std::string volume = std::string(kSymbol) + ".volume";
  // An empty stretch of the price panel: above the bars at its left end.
  const auto emptyPrice = [this] { return QPoint(column(3), top(0) + 6); };
  std::vector<Step> steps = {
      // Hover
      {"hover over a bar", [=, this] { moveTo(onBar(30)); }},
      {"hover over another bar", [=, this] { moveTo(onBar(31)); }},
      {"hover over the moving average", [=, this] { moveTo(on("SMA", 40)); }},
      {"hover over the volume", [=, this] { moveTo(on(volume, 40) + QPoint(0, 3)); }},
      {"hover over the RSI", [=, this] { moveTo(on("RSI", 45)); }},
      {"hover over the momentum", [=, this] { moveTo(on("Momentum", 45)); }},
      {"hover over the dates below the panels",
       [=, this] {
         moveTo({column(20), control->m_plotHeight + 8});
       }},
      {"hover over the value scale",
       [=, this] {
         moveTo({control->m_plotWidth - 10, top(0) + 40});
       }},
      {"the mouse leaves the window", [=, this] { leave(); }},
      // Presses on nothing and on series
      {"press on nothing",
       [=, this] {
         moveTo(emptyPrice());
         press(emptyPrice());
       }},
      {"release on nothing", [=, this] { release(emptyPrice()); }},
      {"click a bar: the prices are selected", [=, this] { clickAt(onBar(30)); }},
      {"hover over the selected prices", [=, this] { moveTo(onBar(32)); }},
      {"right press on the selected prices",
       [=, this] {
         moveTo(onBar(32));
         press(onBar(32), Qt::RightButton);
       }},
      {"right release on the selected prices", [=, this] { release(onBar(32), Qt::RightButton); }},
      {"double click on the selected prices", [=, this] { doubleClickAt(onBar(32)); }},
      {"click on nothing deselects", [=, this] { clickAt(emptyPrice()); }},
      {"click the RSI: it is selected", [=, this] { clickAt(on("RSI", 45)); }},
      {"right click on the selected RSI", [=, this] { clickAt(on("RSI", 45), Qt::RightButton); }},
      {"double click on the selected RSI", [=, this] { doubleClickAt(on("RSI", 45)); }},
      {"click the moving average", [=, this] { clickAt(on("SMA", 40)); }},
      {"right click on nothing", [=, this] { clickAt(emptyPrice(), Qt::RightButton); }},
      {"click on nothing", [=, this] { clickAt(emptyPrice()); }},
      // Keys with nothing typed into
      {"key Delete", [=, this] { key(Qt::Key_Delete); }},
      {"key Escape", [=, this] { key(Qt::Key_Escape, QString(QChar(27))); }},
      {"key Left", [=, this] { key(Qt::Key_Left); }},
      {"key Right", [=, this] { key(Qt::Key_Right); }},
      {"key Up", [=, this] { key(Qt::Key_Up); }},
      {"key Down", [=, this] { key(Qt::Key_Down); }},
      {"key x", [=, this] { type("x"); }},
  };

  // Markers placed with the mouse, hovered, pressed, dragged, clicked.
  struct Marker {
    std::int32_t type;
    const char* key;
    const char* text;
    int record;
    double offset;  // from the bar's close, in price
  };
  const Marker markers[] = {
      {1, "buy", "Bought 2 at the open", 12, -6.0},
      {2, "sell", "Sold 2", 18, 6.0},
      {3, "exit", "", 24, 0.0},
      {7, "signal", "Crossed the average", 50, 8.0},
  };
  for (const Marker& m : markers) {
    const std::string name = std::string("marker ") + m.key;
    const auto at = [this, m, close] {
      return QPoint(column(m.record), rowOf(close, value(close, m.record) + m.offset));
    };
    steps.push_back(
        {"arm " + name, [this, m] {
           call(dispid::AddUserSymbolObject,
                {Variant(m.type), Variant(std::string(m.key)), Variant(std::string(m.text))});
         }});
    steps.push_back({"move to place " + name, [this, at] { moveTo(at() + QPoint(-20, 10)); }});
    steps.push_back({"press to place " + name, [this, at] {
                       moveTo(at());
                       press(at());
                     }});
    steps.push_back({"release places " + name, [this, at] { release(at()); }});
    steps.push_back({"paint after placing " + name, [this] { update(); }});
  }
  const auto marker = [this](const char* key) {
    const SymbolObject& m = objectKeyed<SymbolObject>(key);
    return QPoint((m.m_bounds.left + m.m_bounds.right) / 2,
                  (m.m_bounds.top + m.m_bounds.bottom) / 2);
  };
  const std::vector<Step> markerSteps = {
      {"hover over marker buy: its box shows", [=, this] { moveTo(marker("buy")); }},
      {"hover beside marker buy", [=, this] { moveTo(marker("buy") + QPoint(3, 1)); }},
      {"hover off marker buy: its box goes", [=, this] { moveTo(marker("buy") + QPoint(60, 0)); }},
      {"hover over marker exit (no text)", [=, this] { moveTo(marker("exit")); }},
      {"hover over marker signal", [=, this] { moveTo(marker("signal")); }},
      {"rest over marker signal", [=, this] { restTimers(); }},
      {"press on marker sell",
       [=, this] {
         moveTo(marker("sell"));
         press(marker("sell"));
       }},
      {"release on marker sell: selected", [=, this] { release(marker("sell")); }},
      {"hover over selected marker sell", [=, this] { moveTo(marker("sell") + QPoint(1, 0)); }},
      {"right click on marker sell", [=, this] { clickAt(marker("sell"), Qt::RightButton); }},
      {"double click on marker sell", [=, this] { doubleClickAt(marker("sell")); }},
      {"press on selected marker sell",
       [=, this] {
         moveTo(marker("sell"));
         press(marker("sell"));
       }},
      {"drag marker sell", [=, this] { moveTo(m_at + QPoint(15, 12)); }},
      {"drag marker sell further", [=, this] { moveTo(m_at + QPoint(20, 16)); }},
      {"drop marker sell", [=, this] { release(m_at); }},
      {"paint after the drop", [=, this] { settle(); }},
      {"press on marker buy, drag it and drop",
       [=, this] {
         const QPoint from = marker("buy");
         moveTo(from);
         press(from);
         release(from);
         press(from);
         moveTo(from + QPoint(-30, 20));
         release(from + QPoint(-30, 20));
       }},
      {"click on nothing after the markers", [=, this] { clickAt(emptyPrice()); }},
  };
  steps.insert(steps.end(), markerSteps.begin(), markerSteps.end());

  // A text placed, typed into and dragged.
  const auto textAt = [this] { return QPoint(column(8), top(2) + 20); };
  const auto text = [this](const char* key) {
    const TextObject& t = objectKeyed<TextObject>(key);
    return QPoint(t.m_x1 + 4, (t.m_y1 + t.m_y2) / 2);
  };
  const std::vector<Step> textSteps = {
      {"arm a text", [=, this] { call(dispid::AddUserDefinedText, {Variant("note")}); }},
      {"move to place the text", [=, this] { moveTo(textAt() + QPoint(10, 5)); }},
      {"press to place the text",
       [=, this] {
         moveTo(textAt());
         press(textAt());
       }},
      {"release places the text", [=, this] { release(textAt()); }},
      {"the caret shows", [=, this] { restTimers(); }},
      {"type Hi", [=, this] { type("Hi"); }},
      {"type a space and there",
       [=, this] {
         key(Qt::Key_Space, " ");
         type("there");
       }},
      {"backspace", [=, this] { key(Qt::Key_Backspace, QString(QChar(8))); }},
      {"type e", [=, this] { type("e"); }},
      {"escape while typing", [=, this] { key(Qt::Key_Escape, QString(QChar(27))); }},
      {"enter ends the typing", [=, this] { key(Qt::Key_Return, "\r"); }},
      {"paint after the typing", [=, this] { update(); }},
      {"hover over the text", [=, this] { moveTo(text("note")); }},
      {"press on the text", [=, this] { press(text("note")); }},
      {"drag the text", [=, this] { moveTo(m_at + QPoint(25, 10)); }},
      {"drag the text further", [=, this] { moveTo(m_at + QPoint(25, 10)); }},
      {"drop the text", [=, this] { release(m_at); }},
      {"click the text: selected", [=, this] { clickAt(text("note")); }},
      {"right click on the text", [=, this] { clickAt(text("note"), Qt::RightButton); }},
      {"double click on the text", [=, this] { doubleClickAt(text("note")); }},
      {"click on nothing after the text", [=, this] { clickAt(emptyPrice()); }},
      {"arm a second text", [=, this] { call(dispid::AddUserDefinedText, {Variant("second")}); }},
      {"click places the second text", [=, this] { clickAt(textAt() + QPoint(200, 30)); }},
      {"type ok", [=, this] { type("ok"); }},
      {"a release below the panels ends its typing",
       [=, this] {
         clickAt({column(30), control->m_plotHeight + 6});
       }},
  };
  steps.insert(steps.end(), textSteps.begin(), textSteps.end());

  for (std::int32_t kind = 0; kind <= 13; ++kind) studySteps(steps, kind);

  // Series moved with the mouse.
  const std::vector<Step> seriesSteps = {
      // A series drags once selected: a click selects it, the next press takes it.
      {"click the moving average to drag it", [=, this] { clickAt(on("SMA", 44)); }},
      {"press on the selected moving average", [=, this] { press(on("SMA", 44)); }},
      {"drag the moving average within its panel", [=, this] { moveTo(m_at + QPoint(20, -15)); }},
      {"release within its panel", [=, this] { release(m_at); }},
      {"paint after the release", [=, this] { settle(); }},
      {"click the RSI to drag it", [=, this] { clickAt(on("RSI", 45)); }},
      {"press on the selected RSI", [=, this] { press(on("RSI", 45)); }},
      {"drag the RSI below the panels",
       [=, this] {
         moveTo({column(45), control->m_plotHeight + 8});
       }},
      {"drop the RSI below the panels", [=, this] { release(m_at); }},
      {"paint after the move", [=, this] { settle(); }},
      {"click the momentum to drag it",
       [=, this] { clickAt(shownOn("Momentum", 40, qRgb(255, 255, 0))); }},
      {"press on the selected momentum", [=, this] { press(m_at); }},
      {"drag the momentum within its panel", [=, this] { moveTo(m_at + QPoint(10, 8)); }},
      {"drag the momentum over the RSI panel",
       [=, this] {
         const ChartPanel& rsi = panelOf("RSI");
         moveTo({column(40), static_cast<int>(rsi.m_top + rsi.m_bottom) / 2});
       }},
      {"drop the momentum on the RSI panel", [=, this] { release(m_at); }},
      {"paint after the second move", [=, this] { settle(); }},
      // The separator between the prices and the volume.
      {"hover over the separator",
       [=, this] {
         moveTo({column(25), bottom(0)});
       }},
      {"press on the separator", [=, this] { press(m_at); }},
      {"drag the separator down", [=, this] { moveTo(m_at + QPoint(0, 20)); }},
      {"drag the separator further", [=, this] { moveTo(m_at + QPoint(0, 15)); }},
      {"drop the separator", [=, this] { release(m_at); }},
      {"paint after the separator", [=, this] { settle(); }},
      // The zoom band.
      {"arm the zoom band", [=, this] { call(dispid::ZoomUserDefined); }},
      {"hover with the zoom armed",
       [=, this] {
         moveTo({column(10), top(0) + 50});
       }},
      {"first press of the zoom band", [=, this] { press(m_at); }},
      {"first release of the zoom band", [=, this] { release(m_at); }},
      {"the band follows the mouse",
       [=, this] {
         moveTo({column(25), top(0) + 60});
       }},
      {"the band follows further",
       [=, this] {
         moveTo({column(40), top(0) + 80});
       }},
      {"second press of the zoom band", [=, this] { press(m_at); }},
      {"second release zooms", [=, this] { release(m_at); }},
      {"paint after the zoom", [=, this] { settle(); }},
      {"hover over a bar zoomed in", [=, this] { moveTo(onBar(20)); }},
      {"zoom out", [=, this] { call(dispid::ZoomOut, {Variant(std::int32_t{10})}); }},
      {"paint after the zoom out", [=, this] { settle(); }},
      {"hover over a bar zoomed out", [=, this] { moveTo(onBar(26)); }},
      {"rest: the timers fire", [=, this] { restTimers(); }},
  };
  steps.insert(steps.end(), seriesSteps.begin(), seriesSteps.end());
  return steps;
}

// One kind of line study: armed, drawn with the mouse (with moves between the
// clicks), hovered until its hover box shows, dragged whole, by its first point
// and by its second, selected, right-clicked and double-clicked, then deleted as
// the host deletes it.
void InteractionScriptTest::studySteps(std::vector<Step>& steps, std::int32_t kind) {
  const std::string studyKey = "study" + std::to_string(kind);
  const std::string name = "study " + std::to_string(kind);
  // The clicks: from a bar high in the panel down to the right; the three-point
  // retracements take a swing low between them.
  const auto first = [this] { return QPoint(column(16), top(0) + 30); };
  const auto second = [this] { return QPoint(column(34), top(0) + 130); };
  const auto third = [this] { return QPoint(column(24), top(0) + 160); };
  const auto add = [&steps, &name](const std::string& what, std::function<void()> act) {
    steps.push_back({name + ": " + what, std::move(act)});
  };
  add("armed", [this, kind, studyKey] {
    call(dispid::DrawLineStudy, {Variant(kind), Variant(studyKey)});
  });
  add("hover before the first click", [=, this] { moveTo(first() + QPoint(-8, -4)); });
  add("first click", [=, this] { clickAt(first()); });
  add("rubber band", [=, this] { moveTo((first() + second()) / 2); });
  add("rubber band further", [=, this] { moveTo(second() + QPoint(6, 8)); });
  if (kind == 7) {
    add("second click", [=, this] { clickAt(second()); });
    add("move to the third point", [=, this] { moveTo(third() + QPoint(-5, -10)); });
    add("third click", [=, this] { clickAt(third()); });
  } else {
    add("second click", [=, this] { clickAt(second()); });
  }
  add("paint after drawing", [=, this] { settle(); });

  // Where a press takes the study: a point of its figure away from its corners,
  // its first point and its second.
  const auto whole = [this, studyKey, kind] {
    const LineStudy& s = studyKeyed(studyKey);
    const int left = std::min(s.m_x1, s.m_x2);
    const int upper = std::min(s.m_y1, s.m_y2);
    const int lower = std::max(s.m_y1, s.m_y2);
    if (kind == kTrendLineStudyType) return QPoint((s.m_x1 + s.m_x2) / 2, (s.m_y1 + s.m_y2) / 2);
    // Outside the ellipse, inside its box.
    if (kind == kEllipseStudyType || kind == kFibonacciArcsStudyType)
      return QPoint(left + 17, upper + 6);
    return QPoint(left + 2, (upper + lower) / 2);
  };
  const auto end1 = [this, studyKey] {
    const LineStudy& s = studyKeyed(studyKey);
    return QPoint(s.m_x1, s.m_y1);
  };
  const auto end2 = [this, studyKey] {
    const LineStudy& s = studyKeyed(studyKey);
    return QPoint(s.m_x2, s.m_y2);
  };
  add("hover over it", [=, this] { moveTo(whole()); });
  add("rest over it: its hover box", [=, this] { restTimers(); });
  add("hover off it: the box goes", [=, this] { moveTo(whole() + QPoint(-40, 0)); });
  struct Drag {
    const char* how;
    std::function<QPoint()> from;
    QPoint by;
  };
  const Drag drags[] = {
      {"whole", whole, {24, 18}},
      {"by its first point", end1, {-14, 10}},
      {"by its second point", end2, {20, -12}},
  };
  for (const Drag& d : drags) {
    const std::string how = d.how;
    const auto from = d.from;
    const QPoint by = d.by;
    add("press " + how, [=, this] {
      moveTo(from());
      press(from());
    });
    add("drag " + how, [=, this] { moveTo(m_at + by / 2); });
    add("drag " + how + " further", [=, this] { moveTo(m_at + by / 2); });
    add("drop " + how, [=, this] { release(m_at); });
    add("paint after the drop " + how, [=, this] { settle(); });
  }
  add("click selects it", [=, this] { clickAt(whole()); });
  add("right click on it", [=, this] { clickAt(whole(), Qt::RightButton); });
  add("double click on it", [=, this] { doubleClickAt(whole()); });
  add("key Delete while selected", [=, this] { key(Qt::Key_Delete); });
  add("the host removes it", [this, studyKey] {
    call(dispid::RemoveObject, {Variant(kLineStudyObjectType), Variant(studyKey)});
  });
  add("click on nothing", [=, this] { clickAt({column(3), top(0) + 6}); });
}

// The whole script, step by step, against the golden record; the files the chart
// then writes at the end.
TEST_F(InteractionScriptTest, TheRecordedSessionShowsWhatItShowedBefore) {
  std::vector<std::string> lines = {observe("the chart as built")};
  for (const Step& step : script()) {
    step.act();
    settle();
    lines.push_back(observe(step.name));
  }
  const fs::path chartFile = m_folder / "chart.dat";
  const fs::path general = m_folder / "chart.tpl";
  const fs::path objects = m_folder / "chart.otp";
  const fs::path bitmap = m_folder / "chart.bmp";
  call(dispid::SaveFile, {Variant(chartFile.string())});
  call(dispid::SaveGeneralTemplate, {Variant(general.string())});
  call(dispid::SaveObjectTemplate, {Variant(objects.string())});
  call(dispid::SaveChartBitmap, {Variant(bitmap.string())});
  lines.push_back(fileLine("chart", chartFile));
  lines.push_back(fileLine("general template", general));
  lines.push_back(fileLine("object template", objects));
  lines.push_back(fileLine("bitmap", bitmap));

  const fs::path golden = fs::path(TARVENTO_SOURCE_DIR) / kGolden;
  const char* record = std::getenv(kRecordVariable);
  if (record != nullptr && std::string(record) == "1") {
    std::ofstream out(golden, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << '\n';
    ASSERT_TRUE(out.good()) << golden;
    GTEST_SKIP() << "recorded " << lines.size() << " lines into " << golden;
  }
  std::vector<std::string> expected;
  {
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in.good()) << "no golden record " << golden << "; record it with "
                           << kRecordVariable << "=1";
    for (std::string line; std::getline(in, line);) expected.push_back(line);
  }
  for (std::size_t i = 0; i < std::max(lines.size(), expected.size()); ++i) {
    const std::string got = i < lines.size() ? lines[i] : "(no more steps)";
    const std::string want = i < expected.size() ? expected[i] : "(no more steps)";
    if (got != want) {
      FAIL() << "step " << i << " differs from the golden record\n  was: " << want
             << "\n  now: " << got;
    }
  }
}

}  // namespace interaction_script
}  // namespace plotvane::charttest
