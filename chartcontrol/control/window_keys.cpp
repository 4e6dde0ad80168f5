/*
 * Translates Qt key codes, typed characters and key states into the numbers used by Windows
 * keyboard messages. The functions share no state and can be called in any order. A key without a
 * code gives 0, while a character outside Windows-1252 gives an empty optional, since 0 is itself
 * a valid character.
 */
#include "chartcontrol/control/window_keys.h"

#include <Qt>
#include <string>

#include "platform/text/cp1252.h"

namespace plotvane {

int windowKeyCode(int qtKey) {
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
    return qtKey;
  // Relies on Qt numbering the function keys consecutively: F5 gives 0x74.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 0x70 + (qtKey - Qt::Key_F1);
  struct Named {
    int qtKey, code;
  };
  static constexpr Named kNamed[] = {
      {Qt::Key_Backspace, 0x08},  {Qt::Key_Tab, 0x09},      {Qt::Key_Backtab, 0x09},
      {Qt::Key_Return, 0x0D},     {Qt::Key_Enter, 0x0D},    {Qt::Key_Shift, 0x10},
      {Qt::Key_Control, 0x11},    {Qt::Key_Alt, 0x12},      {Qt::Key_Pause, 0x13},
      {Qt::Key_CapsLock, 0x14},   {Qt::Key_Escape, 0x1B},   {Qt::Key_Space, 0x20},
      {Qt::Key_PageUp, 0x21},     {Qt::Key_PageDown, 0x22}, {Qt::Key_End, 0x23},
      {Qt::Key_Home, 0x24},       {Qt::Key_Left, 0x25},     {Qt::Key_Up, 0x26},
      {Qt::Key_Right, 0x27},      {Qt::Key_Down, 0x28},     {Qt::Key_Print, 0x2C},
      {Qt::Key_Insert, 0x2D},     {Qt::Key_Delete, 0x2E},   {Qt::Key_NumLock, 0x90},
      {Qt::Key_ScrollLock, 0x91},
  };
  for (const Named& named : kNamed) {
    if (named.qtKey == qtKey) return named.code;
  }
  return 0;
}

std::optional<int> typedCharacter(char32_t unicode) {
  // A typed question mark returns here, so a '?' from the conversion below can only be a
  // substitute.
  if (unicode < 0x80) return static_cast<int>(unicode);
  if (unicode > 0x10FFFF || (unicode >= 0xD800 && unicode <= 0xDFFF)) return std::nullopt;
  // The one character as UTF-8, then as Windows-1252.
  std::string utf8;
  if (unicode < 0x800) {
    utf8 = {static_cast<char>(0xC0 | (unicode >> 6)), static_cast<char>(0x80 | (unicode & 0x3F))};
  } else if (unicode < 0x10000) {
    // The euro sign U+20AC becomes E2 82 AC, which converts to the single byte 0x80.
    utf8 = {static_cast<char>(0xE0 | (unicode >> 12)),
            static_cast<char>(0x80 | ((unicode >> 6) & 0x3F)),
            static_cast<char>(0x80 | (unicode & 0x3F))};
  } else {
    utf8 = {static_cast<char>(0xF0 | (unicode >> 18)),
            static_cast<char>(0x80 | ((unicode >> 12) & 0x3F)),
            static_cast<char>(0x80 | ((unicode >> 6) & 0x3F)),
            static_cast<char>(0x80 | (unicode & 0x3F))};
  }
  const std::string bytes = platform::utf8ToCp1252(utf8);
  if (bytes.size() != 1 || bytes[0] == '?') return std::nullopt;
  // Without the unsigned step, bytes from 0x80 up would turn negative where char is signed.
  return static_cast<int>(static_cast<unsigned char>(bytes[0]));
}

int keyFlags(int scanCode, bool wasDown, bool released) {
  // Scan code 0x1E, released after being down, gives 0xC01E.
  return (scanCode & 0xFF) | (wasDown ? 0x4000 : 0) | (released ? 0x8000 : 0);
}

}  // namespace plotvane
