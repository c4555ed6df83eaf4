#pragma once

// Workbook files built byte by byte in the tests, the way other producers (or damage) shape them: zip
// packages for .xlsx, compound files and BIFF records for Excel 97-2003 .xls.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

using Parts = QList<QPair<QString, QByteArray>>; // name -> bytes, in this order

// A zip package of the given parts.
QByteArray zipPackage(const Parts& parts);

// A compound file (version 3, 512-byte sectors) with the given streams under its root. Streams are
// padded with zero bytes to 4608 bytes, so none lives in the mini stream.
QByteArray compoundFile(const Parts& streams);

namespace biff {
QByteArray record(quint16 type, const QByteArray& payload);

// Cell records of a BIFF8 sheet; rows and columns count from 1.
QByteArray number(int row, int column, double value, quint16 xf = 0);
QByteArray rk(int row, int column, quint32 rkValue);
QByteArray mulRk(int row, int firstColumn, const QList<quint32>& rkValues);
QByteArray label(int row, int column, const QString& text);
// A cell showing text number `index` of the shared strings.
QByteArray labelSst(int row, int column, quint32 index);
// The shared strings (for the globals). With `continueAfter` > 0 the last text breaks after that many
// characters and goes on in a Continue record, as long texts do.
QByteArray sharedStrings(const QStringList& texts, int continueAfter = 0);
QByteArray boolErr(int row, int column, quint8 value, bool isError);
QByteArray formulaNumber(int row, int column, double value);
// A formula whose result is a boolean (kind 1), an error code (2) or an empty text (3).
QByteArray formulaSpecial(int row, int column, quint8 kind, quint8 value);
// A formula with a text result: the Formula record and the String record after it; the text is
// stored one byte a character when it fits Latin-1.
QByteArray formulaText(int row, int column, const QString& text);

struct Sheet {
    QString name;
    QByteArray records; // cell records, between the sheet's BOF and EOF
};

// A BIFF8 "Workbook" stream: the globals (BOF, `globalsExtra`, two cell formats — 0 general, 1 a date —,
// the sheet list, EOF), then each sheet with its size.
QByteArray workbookStream(const QList<Sheet>& sheets, const QByteArray& globalsExtra = {});
} // namespace biff
