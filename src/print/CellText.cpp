#include "print/CellText.h"

#include "engine/io/WorkbookFit.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {
// The spreadsheet's default font size, which the layout's heights are given for.
constexpr double LayoutFontSize = 11;
// A digit of Calibri 11 is 7 pixels of a 96 dpi screen, whose 11 points are 14 2/3 pixels: the unit of
// the layout's widths, in ems.
constexpr double DigitEm = 7.0 / (LayoutFontSize * 96 / 72);
// A text is never made smaller than this part of its size: a word wider still is broken.
constexpr double SmallestShrink = 0.5;
// Lines are wrapped a little inside the cell, so that the glyphs set at the page's size, which round
// differently from those measured, stay inside.
constexpr double WrapRoom = 0.99;

// What the layout's sizes are checked on: headings, articles and amounts as the reports hold them.
const QString Sample = QStringLiteral(
    "Организация деятельности клубных формирований и формирований самодеятельного народного творчества "
    "Заработная плата Начисления на выплаты по оплате труда КОСГУ Статья Итого 1 974 487,11 596 295,10");

QString installedFamily() {
    const QStringList installed = QFontDatabase::families();
    for (const QString& wanted :
         {QStringLiteral("Carlito"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")})
        if (installed.contains(wanted))
            return wanted;
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

// The painter's units per device pixel are given by its transform; reports are painted unrotated.
double deviceUnitsPerUnit(const QPainter& p) {
    return p.transform().m11();
}

double devicePerPoint(const QPaintDevice& device) {
    return device.logicalDpiY() / 72.0;
}

// The font that sets `size` points of the painter's units at their true size on its device.
QFont deviceFont(const QPainter& p, const PrintFont& font, double size, bool bold) {
    return font.font(size * deviceUnitsPerUnit(p) / devicePerPoint(*p.device()), bold);
}

QString trimmedEnd(QString line) {
    while (!line.isEmpty() && line.back().isSpace())
        line.chop(1);
    return line;
}

// The lines of `text` at `font` in `room` device pixels, and the widest of them.
QStringList layOut(const QString& text, const QFont& font, bool wrap, bool anywhere, double room,
                   QPaintDevice& device, double& widest) {
    const QFontMetricsF metrics(font, &device);
    QStringList lines;
    widest = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        if (!wrap || paragraph.isEmpty()) {
            lines << paragraph;
            widest = std::max(widest, metrics.horizontalAdvance(paragraph));
            continue;
        }
        QTextLayout layout(paragraph, font, &device);
        QTextOption option;
        option.setWrapMode(anywhere ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(room);
            const QString shown = trimmedEnd(paragraph.mid(line.textStart(), line.textLength()));
            lines << shown;
            widest = std::max(widest, metrics.horizontalAdvance(shown));
        }
        layout.endLayout();
    }
    return lines;
}
} // namespace

const PrintFont& PrintFont::standard() {
    static const PrintFont font = of(installedFamily());
    return font;
}

PrintFont PrintFont::of(const QString& family) {
    PrintFont printFont{family, 1};
    QFont measured(family);
    measured.setPixelSize(1000);
    measured.setHintingPreference(QFont::PreferNoHinting);
    const double ownEm = QFontMetricsF(measured).horizontalAdvance(Sample) / 1000;
    const double layoutEm = WorkbookFit::textWidth(Sample) * DigitEm;
    if (ownEm > 0)
        printFont.scale = std::min(1.0, layoutEm / ownEm);
    return printFont;
}

QFont PrintFont::font(double size, bool bold) const {
    QFont f(family);
    f.setPointSizeF(std::max(0.1, size));
    f.setBold(bold);
    // Outlines at their design widths, so that a text measured at one size keeps its lines at another.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double SetText::height() const {
    return WorkbookFit::linesHeight(int(std::max<qsizetype>(1, lines.size())), layoutSize / LayoutFontSize);
}

SetText setText(const QString& text, double size, bool bold, bool wrap, double width, const PrintFont& font,
                QPaintDevice& device) {
    const double room = std::max(1.0, width) * devicePerPoint(device) * WrapRoom;
    double shrink = 1;
    double widest = 0;
    QStringList lines = layOut(text, font.font(size * font.scale, bold), wrap, false, room, device, widest);
    if (widest > room) {
        shrink = std::max(SmallestShrink, room / widest);
        lines = layOut(text, font.font(size * font.scale * shrink, bold), wrap, false, room, device, widest);
        if (widest > room && wrap)
            lines =
                layOut(text, font.font(size * font.scale * shrink, bold), wrap, true, room, device, widest);
    }
    return SetText{lines, size * font.scale * shrink, size * shrink, widest / devicePerPoint(device)};
}

void drawSetText(QPainter& p, const QRectF& rect, const SetText& text, bool bold, Qt::Alignment align,
                 const PrintFont& font) {
    if (text.lines.isEmpty())
        return;
    const double scale = text.layoutSize / LayoutFontSize;
    const double firstLine = WorkbookFit::LinePoints * scale;
    const double block = text.height();
    const double pitch = text.lines.size() > 1 ? (block - firstLine) / double(text.lines.size() - 1) : 0;
    const double top = (align & Qt::AlignVCenter) ? rect.center().y() - block / 2
                       : (align & Qt::AlignTop)   ? rect.top()
                                                  : rect.bottom() - block;
    const QTransform toDevice = p.transform();
    const QFont deviceSized = deviceFont(p, font, text.size, bold);
    p.save();
    p.resetTransform();
    p.setFont(deviceSized);
    const Qt::Alignment horizontal = align & Qt::AlignHorizontal_Mask;
    for (qsizetype i = 0; i < text.lines.size(); ++i) {
        const QRectF line(rect.left(), top + double(i) * pitch, rect.width(), firstLine);
        p.drawText(toDevice.mapRect(line), int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine),
                   text.lines[i]);
    }
    p.restore();
}

void drawBandText(QPainter& p, const QRectF& rect, const QString& text, double size, Qt::Alignment align,
                  const PrintFont& font) {
    const QTransform toDevice = p.transform();
    const QRectF onDevice = toDevice.mapRect(rect);
    const QFont deviceSized = deviceFont(p, font, size * font.scale, false);
    const QString shown =
        QFontMetricsF(deviceSized, p.device()).elidedText(text, Qt::ElideRight, onDevice.width());
    p.save();
    p.resetTransform();
    p.setFont(deviceSized);
    p.drawText(onDevice, int(align | Qt::TextSingleLine), shown);
    p.restore();
}

double bandTextWidth(QPainter& p, const QString& text, double size, const PrintFont& font) {
    const QFont deviceSized = deviceFont(p, font, size * font.scale, false);
    return QFontMetricsF(deviceSized, p.device()).horizontalAdvance(text) / deviceUnitsPerUnit(p);
}
