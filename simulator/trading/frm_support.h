// What the trading windows share: captions and tool tips from the language table,
// places in twips, and the back colour of a box or a button.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace kesto {

// Applies language text `number`; a text that cannot be had leaves the designer's
// caption as it is.
void ApplyText(int number, const std::function<void(const QString&)>& apply);

// Places `widget` at `left`, `top` with `width` x `height`, all in twips.
void PlaceTwips(QWidget* widget, int left, int top, int width, int height);

// The back colour (blue-green-red) of a box, a button or a window's content.
void SetBackColor(QWidget* widget, std::int32_t bgr);
std::int32_t BackColor(const QWidget* widget);

// The font of the trading windows' labels and boxes.
QFont TradingFont(bool bold = false);

}  // namespace kesto
