/*
 * Lets the user type a text straight onto the chart, paints it and moves it by dragging. The first
 * release fixes the position and starts the typing, OnChar edits the text and repaints it in the
 * back buffer, and Return or the next release ends it. Paint does more than draw: it saves the
 * background that OnChar puts back before each change, places the caret, and measures the text to
 * set m_x2, m_y2 and m_frame. A drag moves only m_frame; the release takes it over and converts it
 * to records and values.
 */
#include "chartcontrol/objects/text_object.h"

#include <algorithm>
#include <memory>

#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/paint/chart_surface.h"
#include "chartcontrol/paint/paint_util.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/image_canvas.h"
#include "platform/canvas/surface.h"

namespace plotvane {

namespace canvas = platform::canvas;

namespace {

// Separates the lines inside m_text. OnChar never stores one, because Return ends the typing
// there.
constexpr char kLineBreak = '\r';
// Above this size a dropped text repaints the whole chart.
constexpr std::int32_t kLargeFontSize = 88;

// The sums are made in 64 bits and then brought back by HeldPixel, so edges near the int limits do
// not overflow. Growing {10, 20, 50, 30} by 2, 2, 7, 2 gives {8, 18, 57, 32}.
PixelRect grown(const PixelRect& r, int left, int top, int right, int bottom) {
  return {HeldPixel(std::int64_t{r.left} - left), HeldPixel(std::int64_t{r.top} - top),
          HeldPixel(std::int64_t{r.right} + right), HeldPixel(std::int64_t{r.bottom} + bottom)};
}

// A frame with 2-pixel sides drawn as drag feedback.
void dragFrame(canvas::Canvas& dc, const PixelRect& frame) {
  dc.DrawDragRect(CanvasRect(frame), {2, 2}, nullptr, {2, 2}, nullptr, nullptr);
}

}  // namespace

TextObject::TextObject(int x, int y, ChartPanel* panel) : m_x1(x), m_y1(y), m_x2(x), m_y2(y) {
  m_panel = panel;
  // Without a panel there is no control, and painting, typing and the mouse handlers then return
  // at once.
  m_control = panel != nullptr ? panel->Control() : nullptr;
  if (m_control != nullptr) m_color = m_control->State().m_props.lineColor;
}

TextObject::~TextObject() {
  if (m_typing && m_control != nullptr) m_control->Answer({.typing = false});
}

std::int32_t TextObject::FontSizeInUse() const {
  // A size of 0 means the control's setting. The clamp comes last, so it limits both sources.
  const std::int32_t size =
      m_fontSize != 0 ? m_fontSize
                      : (m_control != nullptr ? m_control->State().m_working.textAreaFontSize : 0);
  return std::clamp(size, kLeastTextFontSize, kMostTextFontSize);
}

void TextObject::Paint(canvas::Canvas& dc) {
  if (m_control == nullptr) return;
  ChartView& control = *m_control;
  if (control.State().m_firstVisible > m_endRecord) return;
  const std::string& face = control.State().m_working.textAreaFontName;
  // Sizes are kept in tenths: 120 is passed to the font as 12.0.
  const canvas::Font oldFont =
      dc.SelectFont(canvas::Font{face.empty() ? "Arial" : face, FontSizeInUse() / 10.0, false});
  const int lineHeight = dc.GetTextMetrics().height + 1;

  m_textArea = {m_x1, m_y1, control.State().m_plotWidth - control.State().m_scaleWidth,
                control.State().m_plotHeight};
  if (control.State().m_props.scaleAlignment == 1 && m_x1 < control.State().m_scaleWidth + 5) {
    // The area gets no width, so a text whose background is not yet saved stops at the empty-area
    // test below.
    m_textArea.right = m_x1;
  }
  if (!m_backgroundSaved) {
    // What lies under the text area, as far as the back buffer reaches.
    const canvas::Surface& back = control.Surface().Buffers().backBuffer();
    // A QRect built from two points includes the second one, hence the -1 on right and bottom.
    const QRect area = QRect(QPoint(m_textArea.left, m_textArea.top),
                             QPoint(m_textArea.right - 1, m_textArea.bottom - 1))
                           .intersected(QRect(0, 0, back.width(), back.height()));
    if (area.isEmpty()) {
      dc.SelectFont(oldFont);
      return;
    }
    // Copied before the text is drawn, so that OnChar can wipe the old letters by putting it back.
    m_savedBackground = back.image().copy(area);
    if (m_savedBackground.isNull()) {
      dc.SelectFont(oldFont);
      return;
    }
    m_savedOrigin = area.topLeft();
    m_backgroundSaved = true;
  }

  // Only this copy gets line feeds for DrawText; m_text keeps its own breaks, which the line count
  // below relies on.
  std::string shown = m_text;
  std::replace(shown.begin(), shown.end(), kLineBreak, '\n');
  canvas::Rect area = CanvasRect(m_textArea);
  const canvas::Color oldColor = dc.SetTextColor(TextColorOf(m_control, m_color));
  const canvas::BkMode oldMode = dc.SetBkMode(canvas::TRANSPARENT);
  dc.DrawText(shown, area, canvas::DT_LEFT | canvas::DT_WORDBREAK);
  dc.SetBkMode(oldMode);
  dc.SetTextColor(oldColor);

  int lines = 0;
  std::string_view widest;
  std::string_view last;
  if (!m_text.empty()) {
    std::string_view rest = m_text;
    for (;;) {
      ++lines;
      const std::size_t end = rest.find(kLineBreak);
      const std::string_view line = rest.substr(0, end);
      // Lines are compared by length in bytes, and only the chosen one is measured in pixels. For
      // "AB", a break and "CDE" this ends with two lines and "CDE" as both widest and last; after
      // a closing break the last line is empty.
      if (line.size() > widest.size() || lines == 1) widest = line;
      last = line;
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + 1);
    }
  }
  const int widestWidth = dc.GetTextExtent(widest).cx;
  const int lastWidth = dc.GetTextExtent(last).cx;
  const int h = dc.GetTextExtent(m_text).cy;
  dc.SelectFont(oldFont);

  if (m_typing) {
    // The caret stands 2 pixels after the last line. With a text height of 14, a line height of 15
    // and two lines, its y is m_y1 + 7 + 14 - 7, which is 14 below the top.
    control.ShowTextCaret(HeldPixel(std::int64_t{m_x1} + lastWidth + 2),
                          HeldPixel(std::int64_t{m_y1} + lineHeight / 2 +
                                    std::int64_t{h} * std::max(lines - 1, 0) - 7));
  }
  m_x2 = HeldPixel(std::int64_t{m_x1} + widestWidth);
  m_y2 = HeldPixel(std::int64_t{m_y1} + (lines > 0 ? std::int64_t{lines} * h : h));
  // The wider right margin of 7 leaves room beyond the text's end, where the caret stands while
  // typing.
  m_frame = grown({m_x1, m_y1, m_x2, m_y2}, 2, 2, 7, 2);
  if (m_typing) m_lastFrame = m_frame;
  // The panel is painted afresh under it: the frame has nothing to erase here.
  if (m_selected) dragFrame(dc, m_frame);
}

void TextObject::OnChar(int code, int, int) {
  if (!m_typing || m_control == nullptr) return;
  ChartSurface& surface = m_control->Surface();
  canvas::Canvas* back = surface.Buffers().backCanvas();
  // The first keystroke may come before any paint saved a background.
  if (m_backgroundSaved && !m_savedBackground.isNull() && back != nullptr) {
    // The order matters from here on: the clean background goes back first, then the text changes,
    // then it is painted and copied to the window. Otherwise letters removed or moved would remain
    // visible.
    canvas::ImageCanvas saved(m_savedBackground, surface.FontMetricsInUse());
    back->BitBlt(m_savedOrigin.x(), m_savedOrigin.y(), m_savedBackground.width(),
                 m_savedBackground.height(), saved, 0, 0);
  }
  // Codes from 128 to 255 turn negative and match no branch below: 233 becomes -23 and leaves the
  // text unchanged.
  const auto c = static_cast<signed char>(code);
  // Return ends the typing, as a click does: no caret is left behind.
  const bool done = c == 13;
  if (c >= 32) {
    if (m_text.size() < kLongestText) m_text.push_back(static_cast<char>(c));
  } else if (c == 8) {
    if (!m_text.empty()) m_text.pop_back();
  }
  // An empty text needs no painting, since the restored background is already the right picture.
  if (!m_text.empty() && back != nullptr) Paint(*back);
  const PixelRect frame = grown(m_textArea, 5, 5, 5, 5);
  surface.BlitFromBuffer(frame.left, frame.top, frame.right, frame.bottom);
  if (done) EndTyping();
}

void TextObject::EndTyping() {
  if (!m_typing || m_control == nullptr) return;
  ChartView& control = *m_control;
  control.Answer({.typing = false});
  m_typing = false;
  // Keeps later releases from starting the typing again.
  m_placed = true;
  control.HideTextCaret();
  control.Surface().BlitFromBuffer(m_textArea.left, m_textArea.top, m_textArea.right,
                                   m_textArea.bottom);
}

std::optional<PixelRect> TextObject::OutlineBounds(Step step) const {
  const PixelRect& f = step == Step::kShown ? m_lastFrame : m_frame;
  return PixelRect{std::min(f.left, f.right), std::min(f.top, f.bottom), std::max(f.left, f.right),
                   std::max(f.top, f.bottom)};
}

void TextObject::TraceOutline(canvas::Canvas& dc, Step step) {
  dragFrame(dc, step == Step::kShown ? m_lastFrame : m_frame);
}

GestureAnswer TextObject::OnLeftButtonDown(int x, int y) {
  if (m_control == nullptr) return {};
  GestureAnswer answer;
  if (Inside(x, y) && m_selectable) {
    // Has to come before m_selected is set, or it would clear this text's selection as well.
    m_control->DeselectAll();
    m_dragStartX = x;
    m_dragStartY = y;
    m_selected = true;
    m_dragging = true;
    answer = {.intent = MouseIntent::kDrag};
  }
  m_buttonState = -1;
  return answer;
}

GestureAnswer TextObject::OnLeftButtonUp(int x, int y) {
  if (m_control == nullptr) return {};
  ChartView& control = *m_control;
  if (m_selected) {
    control.FireItemLeftClick(kTextObjectType, m_key);
    if (!InChart()) return {};
  }
  GestureAnswer answer;
  // Only a text neither placed nor being typed starts typing; a release during typing ends it
  // instead.
  if (!m_placed && !m_typing) {
    answer.typing = true;
    m_typing = true;
    PixelsToChart();
    control.ShowTextCaret(m_x1, m_y1);
  } else if (m_typing) {
    EndTyping();
  }
  if (m_dragging) {
    // The frame, not the mouse position, decides where the text lands, so it ends up where the
    // outline was last computed.
    m_x1 = m_frame.left;
    m_y1 = m_frame.top;
    m_x2 = m_frame.right;
    m_y2 = m_frame.bottom;
    if (m_panel != nullptr) m_panel->SetDirty();
    control.RedrawChart();
    PixelsToChart();
    answer.intent = MouseIntent::kDropped;
    m_lastFrame = {};
    m_dragging = false;
    if (FontSizeInUse() > kLargeFontSize) control.ForcePaint();
  }
  // Tested after the drop, so it applies to the text's new place: a release away from it ends the
  // selection.
  if (Inside(x, y)) {
    if (m_selectable) m_selected = true;
  } else {
    m_selected = false;
  }
  m_buttonState = 1;
  return answer;
}

GestureAnswer TextObject::OnMouseMove(int x, int y) {
  // One answer, built where it is returned.
  GestureAnswer answer;
  if (m_control == nullptr) return answer;
  ChartView& control = *m_control;
  const bool inside = Inside(x, y);
  if (inside) {
    control.FireItemMouseMove(kTextObjectType, m_key);
    if (!InChart()) return answer;
  }
  if (!m_selectable) return answer;
  if (m_dragging) {
    // The text's own pixels do not change during the drag, so the offset counts from the press.
    // For a text at {80, 45, 140, 60} dragged from (100, 50) to (130, 40), the frame is {110, 35,
    // 177, 54}.
    const std::int64_t dx = std::int64_t{x} - m_dragStartX;
    const std::int64_t dy = std::int64_t{y} - m_dragStartY;
    m_frame = {HeldPixel(m_x1 + dx), HeldPixel(m_y1 + dy), HeldPixel(m_x2 + dx + 7),
               HeldPixel(m_y2 + dy + 4)};
    control.Surface().ShowOutline(*this);
    // Set after ShowOutline, which still needs the former frame to erase it.
    m_lastFrame = m_frame;
  }
  if (!inside) {
    if (!m_dragging && control.Interaction().MouseOverItem()) answer.intent = MouseIntent::kOffItem;
  } else if (m_buttonState == 1 && control.Interaction().MouseFree()) {
    answer.intent = MouseIntent::kOverItem;
  }
  return answer;
}

void TextObject::OnRightClick(int, int) {
  if (m_selected && m_control != nullptr) m_control->FireItemRightClick(kTextObjectType, m_key);
}

void TextObject::OnDoubleClick(int, int) {
  if (m_selected && m_control != nullptr) m_control->FireItemDoubleClick(kTextObjectType, m_key);
}

void TextObject::PixelsToChart() {
  if (m_panel == nullptr || m_control == nullptr) return;
  const ChartPanel& panel = *m_panel;
  const int first = m_control->State().m_firstVisible;
  m_startRecord = panel.PixelToRecord(m_x1) + first + 1;
  m_endRecord = panel.PixelToRecord(m_x2) + first;
  m_startValue = panel.PixelToValue(std::int64_t{m_y1} + 2);
  m_endValue = panel.PixelToValue(m_y2);
  // A short text can start and end in the same record. With first visible 50 and PixelToRecord
  // giving 4 for both edges, the start is 55 and the end 54, so the end is raised to 55.
  if (!(m_endRecord > m_startRecord)) m_endRecord = m_startRecord;
  // Moves the pixels to the positions that the stored records and values give.
  UpdatePixels();
}

void TextObject::UpdatePixels() {
  if (m_panel == nullptr || m_control == nullptr) return;
  const ChartPanel& panel = *m_panel;
  const int first = m_control->State().m_firstVisible;
  // Records are stored independently of scrolling, so the first visible one is subtracted before
  // asking the panel for a pixel.
  m_x1 = PixelOf(panel.RecordToPixel(RecordPositionOf(m_startRecord - first), true));
  m_x2 = PixelOf(panel.RecordToPixel(RecordPositionOf(m_endRecord - first), true));
  m_y1 = PixelOf(panel.ValueToPixel(m_startValue));
  m_y2 = PixelOf(panel.ValueToPixel(m_endValue));
}

}  // namespace plotvane
