#include "platform/canvas/qt_font.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QString>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/text/cp1252.h"

#include "platform/canvas/font_metrics.h"

namespace platform::canvas {
namespace {

// Fonts installed with the Liberation family, registered with Qt when fontconfig
// does not list them.
constexpr const char* kLiberationFiles[] = {
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf",
};

void registerLiberationFonts() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (QFontDatabase::families().contains(QStringLiteral("Liberation Sans"))) return;
    for (const char* file : kLiberationFiles)
      QFontDatabase::addApplicationFont(QString::fromLatin1(file));
  });
}

// Windows reports the average character width of these families as the average
// of the lower-case letters and the space, weighted by their frequency in
// English text (per thousand), not as the font file's own field.
constexpr std::pair<char, int> kLetterWeights[] = {
    {'a', 64}, {'b', 14}, {'c', 27}, {'d', 35}, {'e', 100}, {'f', 20}, {'g', 14},
    {'h', 42}, {'i', 63}, {'j', 3},  {'k', 6},  {'l', 35},  {'m', 20}, {'n', 56},
    {'o', 56}, {'p', 17}, {'q', 4},  {'r', 49}, {'s', 56},  {'t', 71}, {'u', 31},
    {'v', 10}, {'w', 18}, {'x', 3},  {'y', 18}, {'z', 2},   {' ', 166}};

// The weighted average width in em units (fractions of the pixel size).
double weightedAverageEm(const QFont& font) {
  static std::mutex mutex;
  static std::map<std::pair<QString, bool>, double> cache;
  const std::pair<QString, bool> key{font.family(), font.bold()};
  std::lock_guard lock(mutex);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  QFont large = font;
  constexpr int kDesignSize = 2048;
  large.setPixelSize(kDesignSize);
  large.setHintingPreference(QFont::PreferNoHinting);
  const QFontMetricsF metrics(large);
  double sum = 0;
  for (auto [letter, weight] : kLetterWeights)
    sum += weight * metrics.horizontalAdvance(QChar(letter));
  const double em = sum / 1000.0 / kDesignSize;
  cache.emplace(key, em);
  return em;
}

// The fonts made so far, each with its measurements, the widths of the texts
// measured in it and the labels laid out in it, kept from paint to paint: making
// a font, measuring it and shaping a text cost more than the drawing of most
// labels. They go when the application goes (fonts do not outlive it), or with
// this library.
class PreparedFonts {
public:
  ~PreparedFonts() { qRemovePostRoutine(clearAll); }

  static PreparedFonts& instance() {
    static PreparedFonts fonts;
    return fonts;
  }

  const PreparedFont& font(const Font& font) {
    const std::lock_guard lock(m_mutex);
    return entry(font).prepared;
  }

  int textWidth(const Font& font, std::string_view text) {
    const std::lock_guard lock(m_mutex);
    Entry& found = entry(font);
    if (const auto it = found.widths.find(text); it != found.widths.end()) return it->second;
    // Labels change with the prices; old ones are let go now and then.
    if (found.widths.size() >= kMaxTexts) found.widths.clear();
    const int width = found.prepared.metrics.horizontalAdvance(qtText(text));
    found.widths.emplace(std::string(text), width);
    return width;
  }

  // The text laid out once in the font, for texts of printable ASCII (labels,
  // numbers, dates); none for others.
  std::optional<QStaticText> laidOut(const Font& font, std::string_view text) {
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
      return std::nullopt;
    const std::lock_guard lock(m_mutex);
    Entry& found = entry(font);
    if (const auto it = found.texts.find(text); it != found.texts.end()) return it->second;
    if (found.texts.size() >= kMaxTexts) found.texts.clear();
    QStaticText laid(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    laid.setTextFormat(Qt::PlainText);
    laid.prepare(QTransform(), found.prepared.font);
    return found.texts.emplace(std::string(text), laid).first->second;
  }

private:
  static constexpr std::size_t kMaxTexts = 4096;

  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  struct Entry {
    Font key;
    PreparedFont prepared;
    std::unordered_map<std::string, int, TextHash, std::equal_to<>> widths;
    std::unordered_map<std::string, QStaticText, TextHash, std::equal_to<>> texts;
  };

  Entry& entry(const Font& font) {
    const int pixelSize = font.pixelSize();
    for (const std::unique_ptr<Entry>& e : m_entries) {
      if (e->key.bold == font.bold && e->key.pixelSize() == pixelSize && e->key.face == font.face)
        return *e;
    }
    if (m_entries.empty()) qAddPostRoutine(clearAll);
    const QFont qfont = toQFont(font);
    const QFontMetrics metrics(qfont);
    TextMetrics measures;
    measures.ascent = metrics.ascent();
    measures.descent = metrics.descent();
    measures.height = measures.ascent + measures.descent;
    measures.averageCharWidth =
        static_cast<int>(std::lround(weightedAverageEm(qfont) * pixelSize));
    m_entries.push_back(std::make_unique<Entry>(Entry{font, {qfont, metrics, measures}, {}, {}}));
    return *m_entries.back();
  }

  static void clearAll() {
    PreparedFonts& fonts = instance();
    const std::lock_guard lock(fonts.m_mutex);
    fonts.m_entries.clear();
  }

  std::mutex m_mutex;
  std::vector<std::unique_ptr<Entry>> m_entries;
};

class QtFontMetrics final : public FontMetrics {
public:
  TextMetrics metrics(const Font& font) const override {
    if (!fontsAvailable()) return scaledFallback(font);
    return PreparedFonts::instance().font(font).measures;
  }

  int textWidth(const Font& font, std::string_view text) const override {
    if (!fontsAvailable()) {
      return characterCount(text) * scaled(6, font);
    }
    return PreparedFonts::instance().textWidth(font, text);
  }

private:
  // The 8-point chart font's numbers, scaled to the font's pixel size.
  static int scaled(int value, const Font& font) {
    return std::max(1, static_cast<int>(std::lround(value * font.pixelSize() / 11.0)));
  }
  static TextMetrics scaledFallback(const Font& font) {
    TextMetrics result;
    result.ascent = scaled(10, font);
    result.descent = scaled(2, font);
    result.height = result.ascent + result.descent;
    result.averageCharWidth = scaled(5, font);
    return result;
  }
};

}  // namespace

bool fontsAvailable() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QString qtText(std::string_view text) {
  if (isUtf8(text)) return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const std::string shown = displayUtf8(text);
  return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

QString mappedFamily(const std::string& face) {
  const QString name = QString::fromStdString(face).trimmed();
  const QString lower = name.toLower();
  if (lower == QLatin1String("arial") || lower == QLatin1String("helvetica") ||
      lower == QLatin1String("ms sans serif") || lower.isEmpty()) {
    return QStringLiteral("Liberation Sans");
  }
  if (lower == QLatin1String("times new roman") || lower == QLatin1String("times")) {
    return QStringLiteral("Liberation Serif");
  }
  if (lower == QLatin1String("courier new") || lower == QLatin1String("courier")) {
    return QStringLiteral("Liberation Mono");
  }
  return name;
}

QFont toQFont(const Font& font) {
  registerLiberationFonts();
  QFont qfont(mappedFamily(font.face));
  qfont.setPixelSize(font.pixelSize());
  qfont.setBold(font.bold);
  qfont.setStyleStrategy(QFont::NoAntialias);
  qfont.setHintingPreference(QFont::PreferFullHinting);
  return qfont;
}

const PreparedFont& preparedFont(const Font& font) { return PreparedFonts::instance().font(font); }

std::optional<QStaticText> laidOutText(const Font& font, std::string_view text) {
  return PreparedFonts::instance().laidOut(font, text);
}

const FontMetrics& renderedFontMetrics() {
  static const QtFontMetrics metrics;
  return metrics;
}

}  // namespace platform::canvas
