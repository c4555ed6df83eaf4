/*
 * Turns a written .xlsx into lines of text and finds where two such texts differ. WorkbookProbe
 * reads the style tables once, on construction, into a list of cell formats; a sheet's values and
 * its XML are each parsed on first request and kept in mutable maps. workbookSnapshot asks the
 * probe for each sheet in turn and writes three layout lines and two grids. snapshotEntries takes
 * that text apart again, so both sides must agree on tabs, brackets and escapes: a change in what
 * one writes needs the matching change in the other.
 */
#include "WorkbookSnapshot.h"

#include "engine/core/Db.h"
#include "engine/io/Rounding.h"

#include <QXmlStreamReader>

#include <cmath>

namespace {
// The writer's font (Calibri 11) has digits 7 pixels wide and columns 5 pixels of padding; the file
// stores the padded width.
double userWidth(double stored) {
    // The padding comes off in pixels and the rest goes back to characters: a stored 10.71 gives
    // (74.97 - 5) / 7 = 9.996, which rounds to 10.
    return roundTo((stored * 7 - 5) / 7, 1);
}

// Makes a text fit into one tab-separated field of one line. The backslash has to be replaced
// first: done later, it would also double the backslashes that the other replacements put in.
QString quoted(const QString& text) {
    QString q = text;
    q.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('"'), QLatin1String("\\\""))
        .replace(QLatin1Char('\t'), QLatin1String("\\t"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// A cell without a value gives an empty field, while an empty text gives two quotes, so the
// snapshot can tell them apart. Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as
// 0.3. A value that is neither a double nor a bool is written as quoted text.
QString valueText(const QVariant& v) {
    if (!v.isValid())
        return QString();
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    return quoted(v.toString());
}

QString number(double v) {
    return QString::number(v, 'g', 15);
}

// An absent attribute reads as an empty view, so a bare <b/> counts as on; "0" and "false" count
// as off.
bool isOn(QStringView v) {
    return v.isEmpty() || v == QLatin1String("1") || v == QLatin1String("true");
}
} // namespace

// Adds a part only for what departs from the default, in a fixed order, so equal formats give
// equal text and a default cell gives an empty field. Alignments keep just their first letter. The
// number format is not part of the code, so a test that cares about it has to read numberFormat.
QString ProbedStyle::code() const {
    QStringList parts;
    if (bold)
        parts << QStringLiteral("b");
    if (fontSize != 11)
        parts << QStringLiteral("s") + number(fontSize);
    if (!hAlign.isEmpty())
        parts << QStringLiteral("h") + hAlign.left(1);
    if (!vAlign.isEmpty() && vAlign != QLatin1String("bottom"))
        parts << QStringLiteral("v") + vAlign.left(1);
    if (wrap)
        parts << QStringLiteral("w");
    QString sideText;
    if (sides & SideLeft)
        sideText += QLatin1Char('L');
    if (sides & SideTop)
        sideText += QLatin1Char('T');
    if (sides & SideBottom)
        sideText += QLatin1Char('B');
    if (sides & SideRight)
        sideText += QLatin1Char('R');
    if (!sideText.isEmpty())
        parts << sideText;
    if (!fill.isEmpty())
        parts << QStringLiteral("f:") + fill;
    return parts.join(QLatin1Char(' '));
}

// Letters are digits of base 26 that run from 1 to 26 with no zero, hence the c - 1 in both
// places. Column 28 gives B (27 % 26 = 1), then c = 27 / 26 = 1 gives A in front: "AB". Column 26
// gives Z and stops, since 25 / 26 is 0. Zero or less gives an empty text.
QString columnLetters(int column) {
    QString letters;
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar('A' + (c - 1) % 26));
    return letters;
}

QString cellName(int row, int column) {
    return columnLetters(column) + QString::number(row);
}

// Makes one pass over styles.xml in document order. An xf entry points into the fonts, fills and
// borders by position, so those tables must already be filled when cellXfs is reached, as the
// format's element order ensures.
WorkbookProbe::WorkbookProbe(const QString& path) : reader_(path) {
    struct Font {
        bool bold = false;
        double size = 11;
    };
    std::vector<Font> fonts;
    std::vector<QString> fills;
    std::vector<unsigned> borders;
    // The built-in number formats a writer refers to by number, then the workbook's own.
    QMap<int, QString> numberFormats{{0, QStringLiteral("General")},
                                     {1, QStringLiteral("0")},
                                     {2, QStringLiteral("0.00")},
                                     {3, QStringLiteral("#,##0")},
                                     {4, QStringLiteral("#,##0.00")}};

    QXmlStreamReader xml(reader_.part(QStringLiteral("xl/styles.xml")));
    QString section;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("fonts") || name == QLatin1String("fills") ||
            name == QLatin1String("borders") || name == QLatin1String("cellXfs") ||
            name == QLatin1String("cellStyleXfs") || name == QLatin1String("dxfs")) {
            // Remembers the table being read, because the same element names occur in several: a
            // font or fill inside dxfs, or an xf inside cellStyleXfs, must not enter the lists, or
            // the positions after it would shift.
            section = name.toString();
        } else if (name == QLatin1String("numFmt")) {
            numberFormats.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                                 xml.attributes().value(QLatin1String("formatCode")).toString());
        } else if (section == QLatin1String("fonts") && name == QLatin1String("font")) {
            Font f;
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("b"))
                    f.bold = isOn(xml.attributes().value(QLatin1String("val")));
                else if (xml.name() == QLatin1String("sz"))
                    f.size = xml.attributes().value(QLatin1String("val")).toDouble();
                // readNextStartElement descends into an element, so each child has to be skipped
                // to its end before the next sibling can be read.
                xml.skipCurrentElement();
            }
            fonts.push_back(f);
        } else if (section == QLatin1String("fills") && name == QLatin1String("fill")) {
            QString rgb;
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("patternFill") &&
                    xml.attributes().value(QLatin1String("patternType")) == QLatin1String("solid")) {
                    // This inner loop runs to the end of patternFill by itself, so only the other
                    // branch skips the element. The colour is stored with alpha in front:
                    // "FF00FFFF" is kept as "00FFFF".
                    while (xml.readNextStartElement()) {
                        if (xml.name() == QLatin1String("fgColor"))
                            rgb = xml.attributes().value(QLatin1String("rgb")).toString().right(6).toUpper();
                        xml.skipCurrentElement();
                    }
                } else {
                    xml.skipCurrentElement();
                }
            }
            // Fills that are not solid are stored too, as an empty text, because fillId counts
            // them.
            fills.push_back(rgb);
        } else if (section == QLatin1String("borders") && name == QLatin1String("border")) {
            unsigned sides = 0;
            while (xml.readNextStartElement()) {
                // A side without a line is still present as an empty element, so the style
                // attribute decides, not the element.
                const bool drawn = !xml.attributes().value(QLatin1String("style")).isEmpty();
                if (drawn && xml.name() == QLatin1String("left"))
                    sides |= SideLeft;
                else if (drawn && xml.name() == QLatin1String("top"))
                    sides |= SideTop;
                else if (drawn && xml.name() == QLatin1String("bottom"))
                    sides |= SideBottom;
                else if (drawn && xml.name() == QLatin1String("right"))
                    sides |= SideRight;
                xml.skipCurrentElement();
            }
            borders.push_back(sides);
        } else if (section == QLatin1String("cellXfs") && name == QLatin1String("xf")) {
            const auto a = xml.attributes();
            ProbedStyle s;
            // A missing id reads as 0, the first entry; an id past the end of its table makes at()
            // throw std::out_of_range.
            const Font f = fonts.at(a.value(QLatin1String("fontId")).toUInt());
            s.bold = f.bold;
            s.fontSize = f.size;
            s.fill = fills.at(a.value(QLatin1String("fillId")).toUInt());
            s.sides = borders.at(a.value(QLatin1String("borderId")).toUInt());
            const int numFmtId = a.value(QLatin1String("numFmtId")).toInt();
            // An id that is in neither list stays visible by its number, as "(built-in 14)" for
            // 14.
            s.numberFormat = numberFormats.value(numFmtId, QStringLiteral("(built-in %1)").arg(numFmtId));
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("alignment")) {
                    const auto al = xml.attributes();
                    s.hAlign = al.value(QLatin1String("horizontal")).toString();
                    s.vAlign = al.value(QLatin1String("vertical")).toString();
                    // isOn would not do here: it takes an absent attribute as on, and a cell
                    // without wrapText does not wrap.
                    s.wrap = al.value(QLatin1String("wrapText")) == QLatin1String("1") ||
                             al.value(QLatin1String("wrapText")) == QLatin1String("true");
                }
                xml.skipCurrentElement();
            }
            // The position in this list is the style index that cells and rows refer to.
            cellFormats_.push_back(s);
        }
    }
    // Malformed XML also ends the loop, since atEnd() is then true, so the error has to be asked
    // for afterwards.
    if (xml.hasError())
        throw KovError(QStringLiteral("styles.xml: ") + xml.errorString());
}

// Parses the sheet on the first request. References into a std::map stay valid when other sheets
// are added, so callers may hold several at once.
const SheetValues& WorkbookProbe::sheet(int index) const {
    auto found = sheets_.find(index);
    if (found == sheets_.end())
        found = sheets_.emplace(index, reader_.sheet(index)).first;
    return found->second;
}

const WorkbookProbe::SheetXml& WorkbookProbe::sheetXml(int sheetIndex) const {
    const auto cached = sheetXml_.find(sheetIndex);
    if (cached != sheetXml_.end())
        return cached->second;
    SheetXml& out = sheetXml_[sheetIndex];
    QXmlStreamReader xml(reader_.part(reader_.sheetPart(sheetIndex)));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("col")) {
            // One col element covers a range: min 2 and max 4 store the same width for columns 2,
            // 3 and 4.
            for (int c = a.value(QLatin1String("min")).toInt(); c <= a.value(QLatin1String("max")).toInt();
                 ++c)
                out.widths[c] = userWidth(a.value(QLatin1String("width")).toDouble());
        } else if (xml.name() == QLatin1String("row")) {
            const int r = a.value(QLatin1String("r")).toInt();
            if (isOn(a.value(QLatin1String("customHeight"))) && !a.value(QLatin1String("ht")).isEmpty())
                out.heights[r] = a.value(QLatin1String("ht")).toDouble();
            // A row's style index counts only when the row is marked with customFormat; style()
            // falls back on it.
            if (a.value(QLatin1String("customFormat")) == QLatin1String("1"))
                out.rowStyles[r] = a.value(QLatin1String("s")).toInt();
        } else if (xml.name() == QLatin1String("mergeCell")) {
            out.merges << a.value(QLatin1String("ref")).toString();
        } else if (xml.name() == QLatin1String("pageSetUpPr")) {
            out.page.fitToPage = isOn(a.value(QLatin1String("fitToPage")));
        } else if (xml.name() == QLatin1String("pageSetup")) {
            out.page.landscape = a.value(QLatin1String("orientation")) == QLatin1String("landscape");
            // Absent attributes leave the defaults of ProbedPage in place, where toInt would turn
            // them into 0.
            if (a.hasAttribute(QLatin1String("fitToWidth")))
                out.page.fitToWidth = a.value(QLatin1String("fitToWidth")).toInt();
            if (a.hasAttribute(QLatin1String("fitToHeight")))
                out.page.fitToHeight = a.value(QLatin1String("fitToHeight")).toInt();
        } else if (xml.name() == QLatin1String("oddHeader")) {
            out.page.header = xml.readElementText();
        } else if (xml.name() == QLatin1String("oddFooter")) {
            out.page.footer = xml.readElementText();
        }
    }
    if (xml.hasError())
        throw KovError(reader_.sheetPart(sheetIndex) + QStringLiteral(": ") + xml.errorString());
    return out;
}

std::map<int, double> WorkbookProbe::columnWidths(int sheetIndex) const {
    return sheetXml(sheetIndex).widths;
}
std::map<int, double> WorkbookProbe::rowHeights(int sheetIndex) const {
    return sheetXml(sheetIndex).heights;
}
QStringList WorkbookProbe::merges(int sheetIndex) const {
    return sheetXml(sheetIndex).merges;
}
ProbedPage WorkbookProbe::page(int sheetIndex) const {
    // Works on a copy, so the repeated rows, read anew from workbook.xml on each call, do not
    // enter the cached sheet.
    ProbedPage page = sheetXml(sheetIndex).page;
    // The rows to repeat are a name of the workbook's, local to the sheet: "'Sheet'!$3:$3".
    QXmlStreamReader xml(reader_.part(QStringLiteral("xl/workbook.xml")));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("definedName"))
            continue;
        const auto a = xml.attributes();
        if (a.value(QLatin1String("name")) == QLatin1String("_xlnm.Print_Titles") &&
            a.value(QLatin1String("localSheetId")).toInt() == sheetIndex) {
            const QString ref = xml.readElementText();
            // Keeps what follows the last exclamation mark, since a sheet name may hold one
            // itself: "'Sheet'!$3:$3" gives "$3:$3".
            page.repeatedRows = ref.mid(ref.lastIndexOf(QLatin1Char('!')) + 1);
        }
    }
    return page;
}

// A negative index from the sheet means that the cell has no format of its own. The row's index is
// tried next, then 0, the first entry of cellXfs.
ProbedStyle WorkbookProbe::style(int sheetIndex, int row, int column) const {
    int index = sheet(sheetIndex).styleIndex(row, column);
    if (index < 0) {
        const auto& rows = sheetXml(sheetIndex).rowStyles;
        const auto found = rows.find(row);
        index = found == rows.end() ? 0 : found->second;
    }
    return cellFormats_.at(std::size_t(index));
}

QString workbookSnapshot(const QString& path) {
    WorkbookProbe probe(path);
    QStringList lines;
    const QStringList names = probe.reader().sheetNames();
    for (int i = 0; i < names.size(); ++i) {
        const QString tag = QLatin1Char('[') + names[i] + QLatin1Char(']');
        const SheetValues& sheet = probe.sheet(i);

        QStringList widths;
        for (const auto& [c, w] : probe.columnWidths(i))
            widths << columnLetters(c) + QLatin1Char('=') + number(w);
        // The tab is written even when there are no widths: snapshotEntries tells a layout line
        // from a grid heading by it.
        lines << tag + QStringLiteral(" columns\t") + widths.join(QLatin1Char('\t'));
        QStringList heights;
        for (const auto& [r, h] : probe.rowHeights(i))
            heights << QString::number(r) + QLatin1Char('=') + number(h);
        lines << tag + QStringLiteral(" rows\t") + heights.join(QLatin1Char('\t'));
        lines << tag + QStringLiteral(" merged\t") + probe.merges(i).join(QLatin1Char('\t'));

        // The grids reach as far as the outermost stored cells, so a format set only on a row
        // beyond them does not show.
        int lastRow = 0, lastColumn = 0;
        for (const auto& [key, cell] : sheet.cells()) {
            lastRow = std::max(lastRow, key.first);
            lastColumn = std::max(lastColumn, key.second);
        }
        for (const bool values : {true, false}) {
            lines << tag + (values ? QStringLiteral(" values") : QStringLiteral(" formats"));
            for (int r = 1; r <= lastRow; ++r) {
                QStringList fields;
                for (int c = 1; c <= lastColumn; ++c)
                    fields << (values ? valueText(sheet.value(r, c)) : probe.style(i, r, c).code());
                // Blank fields at the end go, while those in between stay to keep the columns in
                // place. A row left with nothing gets no line, which is why each line starts with
                // its row number.
                while (!fields.isEmpty() && fields.last().isEmpty())
                    fields.removeLast();
                if (!fields.isEmpty())
                    lines << QString::number(r) + QLatin1Char('\t') + fields.join(QLatin1Char('\t'));
            }
        }
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

namespace {
// Snapshot text -> "Sheet!A1 value" / "Sheet!A1 format" / "Sheet columns" ... -> text.
QMap<QString, QString> snapshotEntries(const QString& text) {
    QMap<QString, QString> entries;
    QString section;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Grid rows begin with a row number, so a leading bracket marks a layout line or a grid
        // heading.
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype tab = line.indexOf(QLatin1Char('\t'));
            if (tab < 0) {
                section = line; // "[Sheet] values" / "[Sheet] formats": a grid follows
            } else {
                entries.insert(line.left(tab), line.mid(tab + 1));
                section.clear();
            }
            continue;
        }
        const QStringList fields = line.split(QLatin1Char('\t'));
        const int row = fields.value(0).toInt();
        // For "[Data] values" the bracket closes at 5: mid(1, 4) gives "Data" and mid(7) gives
        // "values".
        const qsizetype close = section.indexOf(QLatin1Char(']'));
        const QString sheet = section.mid(1, close - 1);
        const QString kind = section.mid(close + 2);
        // Field 0 is the row number, so the field's position is the column: "4", "", "7" stores 7
        // for B4.
        for (int c = 1; c < fields.size(); ++c)
            if (!fields[c].isEmpty())
                entries.insert(sheet + QLatin1Char('!') + cellName(row, c) + QLatin1Char(' ') + kind,
                               fields[c]);
    }
    return entries;
}
} // namespace

// Compares over the keys of both snapshots, so cells present in only one are found too. A missing
// entry compares equal to an empty one. Keys sort as text, which puts A10 before A2.
QStringList snapshotDifferences(const QString& expected, const QString& actual) {
    const auto want = snapshotEntries(expected);
    const auto got = snapshotEntries(actual);
    QStringList differences;
    QStringList keys = want.keys() + got.keys();
    keys.removeDuplicates();
    keys.sort();
    for (const QString& key : keys)
        if (want.value(key) != got.value(key))
            differences << QStringLiteral("%1: expected %2, got %3")
                               .arg(key, want.value(key, QStringLiteral("(nothing)")),
                                    got.value(key, QStringLiteral("(nothing)")));
    return differences;
}
