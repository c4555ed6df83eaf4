/*
 * Paints the main window's backdrop: a gradient, seven bars with a line running above them, and
 * two texts. It all follows from the widget's size and palette at the moment of painting, so
 * nothing is stored between repaints. Later steps draw over earlier ones, and a pen, brush or font
 * stays in force until the next one is set.
 */
#include "windows/core/MainPicture.h"

#include <QLinearGradient>
#include <QPainter>

MainPicture::MainPicture(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void MainPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    const QColor base = palette().color(QPalette::Window);
    // Lightness runs from 0 to 255: a window colour of 240 picks the light colours, one of 50 the
    // dark ones.
    const bool dark = base.lightness() < 110;

    QLinearGradient sky(r.topLeft(), r.bottomRight());
    sky.setColorAt(0, dark ? base.lighter(115) : QColor(226, 236, 248));
    sky.setColorAt(1, dark ? base.darker(110) : QColor(247, 250, 253));
    p.fillRect(r, sky);

    // A bar chart of services with a share line: what the program is about.
    const qreal w = r.width(), h = r.height();
    // At 1000 by 500 the base line lies at y = 410, a bar is 55 wide, and the seventh starts at
    // 400 + 6 * 55 * 1.45 = 878.5.
    const qreal baseY = h * 0.82, barW = w * 0.055;
    const qreal heights[] = {0.22, 0.34, 0.27, 0.45, 0.31, 0.52, 0.38};
    const QColor bar = dark ? QColor(70, 120, 180, 160) : QColor(60, 120, 190, 90);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
        const qreal x = w * 0.40 + i * barW * 1.45;
        p.setBrush(bar);
        p.drawRoundedRect(QRectF(x, baseY - h * heights[i], barW, h * heights[i]), 3, 3);
    }
    p.setPen(QPen(dark ? QColor(230, 170, 80) : QColor(225, 120, 40, 170), 3));
    QPolygonF line;
    for (int i = 0; i < 7; ++i)
        line << QPointF(w * 0.40 + i * barW * 1.45 + barW / 2, baseY - h * heights[i] - h * 0.06);
    p.drawPolyline(line);
    p.setPen(QPen(dark ? QColor(150, 150, 150) : QColor(120, 140, 170), 1.5));
    p.drawLine(QPointF(w * 0.38, baseY), QPointF(w * 0.94, baseY));

    QFont title = font();
    // The floor keeps the title readable in a low window: a height of 120 would give 10 points, so
    // 18 is used.
    title.setPointSizeF(qMax(18.0, h / 12));
    title.setBold(true);
    p.setFont(title);
    p.setPen(dark ? QColor(220, 225, 235) : QColor(35, 70, 120));
    p.drawText(QRectF(w * 0.06, h * 0.10, w * 0.6, h * 0.2), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("KOV"));
    QFont sub = font();
    sub.setPointSizeF(qMax(10.0, h / 40));
    p.setFont(sub);
    p.drawText(QRectF(w * 0.06, h * 0.28, w * 0.5, h * 0.2), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Расчет нормативных затрат на оказание услуг"));
}
