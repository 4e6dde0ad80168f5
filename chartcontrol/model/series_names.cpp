/*
 * Compares, converts and searches series names without regard to case, and cuts the symbol off a
 * name. ASCII text is handled byte by byte; other text goes through QString, which knows the
 * letter cases of other scripts.
 */
#include "chartcontrol/model/series_names.h"

#include <QString>
#include <algorithm>

namespace plotvane {

namespace {

bool isAscii(std::string_view text) {
  // Where char is signed, bytes from 0x80 up are negative and would pass the test without the
  // cast.
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

QString toQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

bool NameEquals(std::string_view a, std::string_view b) {
  // Ticks look series up by name many times a second: plain ASCII names, the
  // usual case, are compared without making any text.
  if (isAscii(a) && isAscii(b)) {
    // The sizes are compared first because std::equal reads as many characters from b as a holds.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return lowerAscii(x) == lowerAscii(y);
           });
  }
  return toQString(a).compare(toQString(b), Qt::CaseInsensitive) == 0;
}

std::string LowerName(std::string_view name) {
  if (isAscii(name)) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), lowerAscii);
    return lower;
  }
  return toQString(name).toLower().toStdString();
}

std::string UpperName(std::string_view name) {
  if (isAscii(name)) {
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; });
    return upper;
  }
  return toQString(name).toUpper().toStdString();
}

bool NameContains(std::string_view name, std::string_view lowerPart) {
  // Needed for an empty name, where the search below would return the end and so report no match.
  if (lowerPart.empty()) return true;
  if (!isAscii(name)) return LowerName(name).find(lowerPart) != std::string::npos;
  return std::search(name.begin(), name.end(), lowerPart.begin(), lowerPart.end(),
                     [](char x, char y) { return lowerAscii(x) == y; }) != name.end();
}

std::string_view SymbolOf(std::string_view name) {
  const std::size_t dot = name.find('.');
  // The result points into the caller's text and must not outlive it. "ABC.x.y" gives "ABC";
  // ".close" and "close" both give an empty view.
  return dot == std::string_view::npos ? std::string_view() : name.substr(0, dot);
}

}  // namespace plotvane
