/*
 * Draws the small chart toolbar pictures in code with QPainter and decides which button shows
 * which one. A button's index and chart number go through ToolbarButtonPicture to a picture value,
 * or to no picture. ToolbarIcon turns a picture value into an icon by way of DrawToolbarPicture,
 * which hands a painter on a fresh transparent image to the drawing helpers. Those helpers leave
 * pen, smoothing and even rotation changed, so a painter serves for one picture only.
 */
#include "simulator/chart_windows/chart_toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>

namespace kesto {

namespace {

const QColor kInk(0, 0, 0);
const QColor kBlue(0, 0, 192);
const QColor kRed(192, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kGrey(128, 128, 128);
const QColor kLightGrey(208, 208, 208);
const QColor kWhite(255, 255, 255);

// The outline has the same colour as the filling, so the pixels along the edge belong to the shape
// too. The brush is cleared afterwards but the pen keeps `colour`, so a caller that draws on must
// set its own.
void fillPolygon(QPainter& p, const QColor& colour, std::initializer_list<QPoint> points) {
  p.setPen(colour);
  p.setBrush(colour);
  p.drawPolygon(QPolygon(QList<QPoint>(points)));
  p.setBrush(Qt::NoBrush);
}

// A small square grip, as drawn objects show at their ends.
void grip(QPainter& p, int x, int y) { p.fillRect(x - 1, y - 1, 3, 3, kInk); }

// A smooth disc filled with `fill` and ringed in ink; the painter is left smoothing.
void inkedDisc(QPainter& p, const QRectF& bounds, const QColor& fill, double ring) {
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(kInk, ring));
  p.setBrush(fill);
  p.drawEllipse(bounds);
  p.setBrush(Qt::NoBrush);
}

void magnifier(QPainter& p, bool plus) {
  inkedDisc(p, QRectF(1.5, 1.5, 9, 9), kWhite, 1.5);
  p.setPen(QPen(kGrey, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(10, 10), QPointF(14, 14));
  // Smoothing goes off again so that the sign is made of crisp one-pixel strokes. Both strokes
  // cross at (6, 6), the centre of the disc.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(kBlue);
  p.drawLine(4, 6, 8, 6);
  if (plus) p.drawLine(6, 4, 6, 8);
}

// Two arrows pointing at (or away from) a bar in the middle; the vertical
// pictures are the same turned a quarter.
void squeezeArrows(QPainter& p, bool inwards, bool vertical) {
  // The quarter turn sends (x, y) to (size - y, x). Without the shift first, x would become -y and
  // the picture would fall off the left edge. The transform is not undone.
  if (vertical) {
    p.translate(kToolbarPictureSize, 0);
    p.rotate(90);
  }
  p.fillRect(7, 2, 2, 12, kGrey);
  p.setPen(kBlue);
  if (inwards) {
    p.drawLine(0, 8, 3, 8);
    p.drawLine(12, 8, 15, 8);
    // The tips stop at columns 6 and 9, either side of the bar, which fills columns 7 and 8.
    fillPolygon(p, kBlue, {{6, 8}, {3, 5}, {3, 11}});
    fillPolygon(p, kBlue, {{9, 8}, {12, 5}, {12, 11}});
  } else {
    p.drawLine(3, 8, 5, 8);
    p.drawLine(10, 8, 12, 8);
    fillPolygon(p, kBlue, {{0, 8}, {3, 5}, {3, 11}});
    fillPolygon(p, kBlue, {{15, 8}, {12, 5}, {12, 11}});
  }
}

// A little price chart with an arrow beside it, up or down.
void movedChart(QPainter& p, bool up) {
  p.setPen(kInk);
  p.setBrush(kWhite);
  p.drawRect(0, 3, 9, 10);
  p.setBrush(Qt::NoBrush);
  p.setPen(kGreen);
  p.drawPolyline(QPolygon(QList<QPoint>{{1, 10}, {3, 7}, {5, 9}, {8, 5}}));
  p.setPen(kRed);
  p.drawLine(13, 4, 13, 12);
  p.drawLine(12, 4, 12, 12);
  // The shaft meets the base of the head: rows 4 to 14 below a head based on row 4, or rows 1 to
  // 11 above one based on row 11.
  if (up) {
    fillPolygon(p, kRed, {{12, 0}, {15, 4}, {9, 4}});
    p.fillRect(12, 4, 2, 11, kRed);
  } else {
    fillPolygon(p, kRed, {{12, 15}, {15, 11}, {9, 11}});
    p.fillRect(12, 1, 2, 11, kRed);
  }
}

// Cases assume a newly opened painter and restore little of what they change. A value without a
// case would leave the image transparent.
void paint(QPainter& p, ToolbarPicture picture) {
  switch (picture) {
    case ToolbarPicture::TrendLine:
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(QPen(kBlue, 1.5));
      p.drawLine(QPointF(2.5, 13.5), QPointF(13.5, 2.5));
      p.setRenderHint(QPainter::Antialiasing, false);
      grip(p, 2, 13);
      grip(p, 13, 2);
      break;
    case ToolbarPicture::HorizontalLine:
      p.fillRect(1, 7, 14, 2, kRed);
      grip(p, 1, 7);
      grip(p, 14, 7);
      break;
    case ToolbarPicture::Text:
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
      p.drawPolyline(QPolygonF(QList<QPointF>{{2.5, 15}, {8, 1.5}, {13.5, 15}}));
      p.drawLine(QPointF(5, 10), QPointF(11, 10));
      break;
    case ToolbarPicture::Marker:
      fillPolygon(p, kGreen, {{8, 1}, {2, 8}, {14, 8}});
      p.fillRect(6, 8, 5, 7, kGreen);
      break;
    case ToolbarPicture::Rectangle:
      p.setPen(kBlue);
      // An outline from drawRect reaches one pixel beyond the given width and height: this one
      // spans columns 1 to 14, the next 2 to 13, together a frame two pixels thick.
      p.drawRect(1, 3, 13, 9);
      p.drawRect(2, 4, 11, 7);
      break;
    case ToolbarPicture::Ellipse:
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(QPen(kBlue, 1.5));
      p.drawEllipse(QRectF(1, 3, 14, 10));
      break;
    case ToolbarPicture::CrossHair:
      p.setPen(kInk);
      p.drawLine(8, 0, 8, 5);
      p.drawLine(8, 11, 8, 15);
      p.drawLine(0, 8, 5, 8);
      p.drawLine(11, 8, 15, 8);
      p.setPen(kRed);
      // The square covers 6 to 10 both ways, just between the arms, which end at 5 and resume at
      // 11.
      p.drawRect(6, 6, 4, 4);
      break;
    case ToolbarPicture::ZoomIn: magnifier(p, true); break;
    case ToolbarPicture::ZoomOut: magnifier(p, false); break;
    case ToolbarPicture::ScrollLeft:
      fillPolygon(p, kBlue, {{2, 8}, {9, 1}, {9, 15}});
      p.fillRect(9, 6, 5, 5, kBlue);
      break;
    case ToolbarPicture::ScrollRight:
      fillPolygon(p, kBlue, {{13, 8}, {6, 1}, {6, 15}});
      p.fillRect(2, 6, 5, 5, kBlue);
      break;
    case ToolbarPicture::CompressHorizontal: squeezeArrows(p, true, false); break;
    case ToolbarPicture::ExpandHorizontal: squeezeArrows(p, false, false); break;
    case ToolbarPicture::CompressVertical: squeezeArrows(p, true, true); break;
    case ToolbarPicture::ExpandVertical: squeezeArrows(p, false, true); break;
    case ToolbarPicture::ChartUp: movedChart(p, true); break;
    case ToolbarPicture::ChartDown: movedChart(p, false); break;
    case ToolbarPicture::Print:
      p.setPen(kInk);
      p.setBrush(kWhite);
      // Order matters: the body hides the foot of this upper sheet, and the lower sheet is then
      // painted over the body.
      p.drawRect(4, 0, 7, 6);
      p.setBrush(kLightGrey);
      p.drawRect(0, 5, 15, 6);
      p.setBrush(kWhite);
      p.drawRect(3, 9, 9, 6);
      p.setPen(kGrey);
      p.drawLine(5, 11, 10, 11);
      p.drawLine(5, 13, 10, 13);
      p.fillRect(12, 7, 2, 1, kGreen);
      break;
    case ToolbarPicture::Save:
      p.setPen(kInk);
      p.setBrush(kBlue);
      p.drawPolygon(QPolygon(QList<QPoint>{{0, 0}, {13, 0}, {15, 2}, {15, 15}, {0, 15}}));
      p.setBrush(kWhite);
      p.drawRect(3, 1, 9, 6);
      p.setBrush(kLightGrey);
      p.drawRect(4, 10, 7, 5);
      p.fillRect(5, 11, 2, 3, kBlue);
      break;
    case ToolbarPicture::Help: {
      // A white question mark on a blue disc.
      inkedDisc(p, QRectF(0.5, 0.5, 15, 15), kBlue, 1);
      p.setPen(QPen(kWhite, 2, Qt::SolidLine, Qt::RoundCap));
      QPainterPath hook;
      hook.moveTo(5.5, 6);
      // Qt counts angles anticlockwise, so -270 runs clockwise from the left side over the top to
      // the bottom at (8, 8), where the stem goes on down.
      hook.arcTo(QRectF(5.5, 3, 5, 5), 180, -270);
      hook.lineTo(8, 9.5);
      p.drawPath(hook);
      // With the two-unit pen still set, the dot would grow from 2 to 4 units across.
      p.setPen(Qt::NoPen);
      p.setBrush(kWhite);
      p.drawEllipse(QRectF(7, 11, 2, 2));
      break;
    }
  }
}

}  // namespace

// Indexes with no picture, such as 10 or 13, give nullopt. Chart 4 differs only from index 20 on:
// 20 is Print there but ChartUp elsewhere. No index leads to Help.
std::optional<ToolbarPicture> ToolbarButtonPicture(int index, int chartNumber) {
  using P = ToolbarPicture;
  if (chartNumber == 4) {
    if (index == 20) return P::Print;
    if (index == 21) return P::Save;
    // Without this, 23 and 24 would fall through to the shared table and give chart 4 Print and
    // Save a second time.
    if (index > 21) return std::nullopt;
  }
  switch (index) {
    case 1: return P::TrendLine;
    case 2: return P::HorizontalLine;
    case 3: return P::Text;
    case 4: return P::Marker;
    case 5: return P::Rectangle;
    case 6: return P::Ellipse;
    case 7: return P::CrossHair;
    case 8: return P::ZoomIn;
    case 9: return P::ZoomOut;
    case 11: return P::ScrollLeft;
    case 12: return P::ScrollRight;
    case 14: return P::CompressHorizontal;
    case 15: return P::ExpandHorizontal;
    case 17: return P::CompressVertical;
    case 18: return P::ExpandVertical;
    case 20: return P::ChartUp;
    case 21: return P::ChartDown;
    case 23: return P::Print;
    case 24: return P::Save;
    default: return std::nullopt;
  }
}

QImage DrawToolbarPicture(ToolbarPicture picture) {
  QImage image(kToolbarPictureSize, kToolbarPictureSize, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so it must be cleared before painting.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  paint(painter, picture);
  // Painting is finished before the image is handed out, as the painter must not outlive its use
  // of it.
  painter.end();
  return image;
}

// QPixmap needs a running QGuiApplication, so call this only once that exists; the QImage from
// DrawToolbarPicture does not depend on a pixmap.
QIcon ToolbarIcon(ToolbarPicture picture) {
  return QIcon(QPixmap::fromImage(DrawToolbarPicture(picture)));
}

}  // namespace kesto
