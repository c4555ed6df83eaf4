/*
 * Draws the program's button pictures in code, so that no image files are needed. A picture's
 * number goes from commonIcon to render, which makes a transparent square pixmap and scales a
 * painter to it, and then to draw, which paints the shape on a canvas of 24 by 24 units. This is
 * done once for 24 pixels and once for 16, and both go into one QIcon, from which Qt picks by the
 * size asked for. Nothing is cached: each call paints anew.
 */
#include "windows/forms/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
const QColor Green(46, 139, 87);
const QColor Red(200, 50, 50);
const QColor Blue(40, 90, 170);
const QColor Grey(110, 110, 110);

// Draws on a 24-unit canvas; the painter is scaled for other sizes.
void draw(QPainter& p, int index) {
    p.setRenderHint(QPainter::Antialiasing);
    // Only the tray of pictures 8 and 9 uses this pen; the other cases set their own. The brush
    // starts as none, so a shape drawn before any setBrush is an outline.
    QPen pen(Grey, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (index) {
    case 0: // add
        p.setPen(QPen(Green, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(12, 4, 12, 20);
        p.drawLine(4, 12, 20, 12);
        break;
    case 1: { // edit: pencil
        p.setPen(QPen(QColor(120, 80, 20), 1.5));
        p.setBrush(QColor(240, 190, 60));
        // The three parts share corners so that no gap shows: the body meets the point at (5,16)
        // and (8,19), and the other end at (15,6) and (18,9).
        QPolygonF body({{5, 16}, {15, 6}, {18, 9}, {8, 19}});
        p.drawPolygon(body);
        p.setBrush(QColor(80, 80, 80));
        p.drawPolygon(QPolygonF({{5, 16}, {8, 19}, {3.5, 20.5}}));
        p.setBrush(QColor(220, 120, 120));
        p.drawPolygon(QPolygonF({{15, 6}, {17, 4}, {20, 7}, {18, 9}}));
        break;
    }
    case 2: // delete
        p.setPen(QPen(Red, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(6, 6, 18, 18);
        p.drawLine(18, 6, 6, 18);
        break;
    case 3: // continue: tick
        p.setPen(QPen(Green, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({{4, 13}, {10, 19}, {20, 6}}));
        break;
    case 4: // cancel: crossed circle
        p.setPen(QPen(Red, 2.5));
        p.drawEllipse(QPointF(12, 12), 8, 8);
        // The stroke runs 5.5 units each way from the centre, about 7.8 along the diagonal, so it
        // ends just inside the circle of radius 8.
        p.drawLine(QPointF(6.5, 17.5), QPointF(17.5, 6.5));
        break;
    case 5: // save: diskette
        p.setPen(QPen(Blue.darker(130), 1.2));
        p.setBrush(Blue);
        p.drawRoundedRect(QRectF(4, 4, 16, 16), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 4, 10, 6));
        p.setBrush(QColor(220, 220, 220));
        p.drawRect(QRectF(7, 13, 10, 7));
        break;
    case 6: // print
        p.setPen(QPen(Grey.darker(130), 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 3, 10, 7));
        p.setBrush(Grey);
        // Painted between the two sheets: it covers the foot of the upper one (y 9 to 10) and is
        // itself covered by the lower one from y 14.
        p.drawRoundedRect(QRectF(3, 9, 18, 8), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 14, 10, 7));
        break;
    case 7: // spare
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(180, 180, 180));
        p.drawEllipse(QPointF(12, 12), 3, 3);
        break;
    case 8:   // export: arrow out of a tray
    case 9: { // import: arrow into a tray
        p.setPen(pen);
        p.drawPolyline(QPolygonF({{4, 14}, {4, 20}, {20, 20}, {20, 14}}));
        p.setPen(QPen(index == 8 ? Green : Blue, 2.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Both pictures share the tray and this shaft; only the colour and the end that carries
        // the head differ: the top (12,3) for 8, the bottom (12,16) for 9.
        p.drawLine(12, 3, 12, 16);
        if (index == 8)
            p.drawPolyline(QPolygonF({{7, 8}, {12, 3}, {17, 8}}));
        else
            p.drawPolyline(QPolygonF({{7, 11}, {12, 16}, {17, 11}}));
        break;
    }
    case 10: // report editor: sheet with lines
        p.setPen(QPen(Grey, 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5, 3, 14, 18));
        p.setPen(QPen(Blue, 1.5));
        for (int y = 7; y <= 17; y += 3)
            p.drawLine(8, y, 16, y);
        break;
    case 11: // calculation: calculator
        p.setPen(QPen(Grey.darker(140), 1.2));
        p.setBrush(QColor(90, 90, 100));
        p.drawRoundedRect(QRectF(5, 2, 14, 20), 2, 2);
        p.setBrush(QColor(200, 230, 200));
        p.drawRect(QRectF(7, 4, 10, 5));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // Nine keys at a step of 3.3 units: the columns start at 7.5, 10.8 and 14.1, so the last
        // key ends at 16.3, inside the body's right edge at 19.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                p.drawRect(QRectF(7.5 + c * 3.3, 11 + r * 3.3, 2.2, 2.2));
        break;
    // The named pictures share this switch with the plain numbers, so a new CommonIcon value must
    // not repeat one already used here; a repeated case does not compile.
    case CommonIcon::Compare: // two columns side by side
        p.setPen(QPen(Blue.darker(130), 1.2));
        p.setBrush(Blue);
        p.drawRect(QRectF(4, 9, 6, 12));
        p.setBrush(Green);
        p.drawRect(QRectF(14, 4, 6, 17));
        p.setPen(QPen(Grey, 1.5));
        // Both bars end at y 21 (9 + 12 and 4 + 17), so the base line goes over their lower edges.
        p.drawLine(2, 21, 22, 21);
        break;
    case CommonIcon::Normative: // a ruler
        p.setPen(QPen(QColor(120, 80, 20), 1.2));
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(QRectF(2, 8, 20, 8));
        p.setPen(QPen(QColor(120, 80, 20), 1.2));
        // The step of 3 flips between odd and even x, which makes the marks alternate: long at 5,
        // 11 and 17, short at 8 and 14.
        for (int x = 5; x <= 19; x += 3)
            p.drawLine(QPointF(x, 8), QPointF(x, x % 2 ? 12 : 11));
        break;
    case CommonIcon::Approve: // a seal with a tick
        p.setPen(QPen(Green.darker(120), 1.5));
        p.setBrush(QColor(220, 240, 225));
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.setPen(QPen(Green, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({{7.5, 12.5}, {11, 16}, {17, 8.5}}));
        break;
    case CommonIcon::Withdraw: { // an arrow turning back
        p.setPen(QPen(Red, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Qt fills an open path as if it were closed, so a brush here would turn the arrow's bend
        // into a solid shape.
        p.setBrush(Qt::NoBrush);
        QPainterPath arc;
        arc.moveTo(7, 9);
        arc.lineTo(14, 9);
        arc.cubicTo(22, 9, 22, 20, 14, 20);
        arc.lineTo(8, 20);
        p.drawPath(arc);
        p.drawPolyline(QPolygonF({{10, 5}, {6, 9}, {10, 13}}));
        break;
    }
    case CommonIcon::Folder:
        p.setPen(QPen(QColor(150, 110, 30), 1.2));
        p.setBrush(QColor(235, 190, 80));
        p.drawPolygon(QPolygonF({{2, 6}, {9, 6}, {11, 8}, {22, 8}, {22, 20}, {2, 20}}));
        // The lighter front covers the back from y 10 down, leaving the tab and a strip of the
        // back visible above it.
        p.setBrush(QColor(250, 215, 120));
        p.drawRect(QRectF(2, 10, 20, 10));
        break;
    case CommonIcon::Key: // a key: ring and bit
        p.setPen(QPen(QColor(150, 110, 30), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(7.5, 12), 4.5, 4.5);
        // The shaft starts at x 12, where the ring ends (7.5 + 4.5).
        p.drawLine(QPointF(12, 12), QPointF(21, 12));
        p.drawLine(QPointF(18, 12), QPointF(18, 16));
        p.drawLine(QPointF(21, 12), QPointF(21, 15));
        break;
    // An unknown number draws nothing: the caller gets an icon of two transparent pixmaps, not a
    // null icon.
    default:
        break;
    }
}

QPixmap render(int index, int size) {
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined, so it must be cleared before painting; transparent
    // lets the button show through.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Pen widths scale with the shapes: at 16 pixels a pen of 4 units comes out about 2.7 pixels
    // wide.
    p.scale(size / 24.0, size / 24.0);
    draw(p, index);
    return pixmap;
}
} // namespace

QIcon commonIcon(int index) {
    QIcon icon;
    icon.addPixmap(render(index, 24));
    icon.addPixmap(render(index, 16));
    return icon;
}
