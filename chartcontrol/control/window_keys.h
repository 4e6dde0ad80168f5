// What the chart's key events carry: the key number of a released key, the
// 8-bit character of a typed one, and the flags word of both (scan code in the
// low byte, 0x4000 when the key was already down, 0x8000 on release).
#pragma once

#include <optional>

namespace plotvane {

// The key number of a Qt key: letters and digits as their upper-case character
// code, the named keys as the system's key numbers; 0 when the key has none.
int windowKeyCode(int qtKey);

// The 8-bit character (Windows-1252) of a typed Unicode character; none for
// characters outside that set.
std::optional<int> typedCharacter(char32_t unicode);

int keyFlags(int scanCode, bool wasDown, bool released);

}  // namespace plotvane
