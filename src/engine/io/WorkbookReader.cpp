/*
 * Opens a workbook file and gives its cells to callers as text or checked numbers. The
 * WorkbookReader constructor chooses a source by the file's first bytes, and later reads of
 * sheets, rows and parts go through that source. A sheet comes back as SheetValues, which holds
 * its cells in their stored form and converts one only when text, number or wholeNumber asks for
 * it. Failures are thrown as KovError, and conversion errors name the workbook, sheet and cell so
 * that a user can find the place.
 */
#include "engine/io/WorkbookReader.h"

#include "engine/core/KovError.h"
#include "engine/core/StoredNumber.h"
#include "engine/io/CompoundFile.h"
#include "engine/io/Rounding.h"
#include "engine/io/WorkbookSources.h"
#include "engine/platform/FileOpening.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <limits>
#include <optional>

namespace {
// Its length is also the number of bytes the constructor reads first. An empty zip archive starts
// with another signature, so it ends as "not a workbook".
const QByteArray ZipSignature("PK\x03\x04", 4);
// The largest workbook file taken at all; a cost workbook of a month is a few hundred kilobytes.
constexpr qint64 MaxWorkbookFileSize = qint64(256) << 20;

// Blanks of every kind (the no-break space of exported amounts too) and control characters.
bool isTrimmed(QChar c) {
    return c.unicode() <= 0x20 || c.isSpace() || c.category() == QChar::Other_Control;
}

// Only the ends are cut: blanks between characters stay. For a text of blanks alone the first loop
// reaches last and the result is empty.
QString trimmed(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isTrimmed(text[first]))
        ++first;
    while (last > first && isTrimmed(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

QString numberText(double v) {
    // Whole numbers go through qint64 to come out as plain digits, where 'g' may choose an
    // exponent. The bound keeps the cast in range; infinity and NaN fail the test and take the
    // other path.
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// A numeric text: digits with an optional sign, decimal point or comma and exponent; no group
// separators, since "1,234" would be ambiguous.
std::optional<double> numberFromText(const QString& text) {
    QString t = text;
    // The comma becomes a point only when the text has no point: "1,5" gives 1.5, while "1,234.5"
    // keeps its comma and is refused below as grouped. "1,234" therefore reads as 1.234.
    if (!t.contains(QLatin1Char('.')))
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = c.toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString cellName(int row, int column) {
    QString letters;
    // Letters have no zero digit, hence the c - 1. Column 28: 27 % 26 = 1 gives B, then 27 / 26 =
    // 1 gives A, so "AB". Column 26 gives Z and stops, since 25 / 26 = 0.
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row);
}
// Opens the workbook without blocking (a pipe named like a workbook would wait for a writer forever) and
// takes only a regular file no larger than the limit, before reading a byte of it.
void openRegularFile(const QString& path, QFile& file) {
    const QString shown = workbookfile::nativePath(path);
    const FileOpening::Result opened = FileOpening::openRegularFileToRead(path, file);
    QString refusal;
    switch (opened.status) {
    case FileOpening::Status::Missing:
        throw KovError(QStringLiteral("Файл %1 не найден").arg(shown));
    case FileOpening::Status::Folder:
        refusal = QStringLiteral("это папка, а не файл");
        break;
    case FileOpening::Status::NotRegularFile:
        refusal = QStringLiteral("это не обычный файл (устройство, канал или сокет)");
        break;
    case FileOpening::Status::Taken:
    case FileOpening::Status::Failed:
        refusal = opened.reason;
        break;
    case FileOpening::Status::Done:
        // A file of exactly the limit still passes.
        if (opened.size > MaxWorkbookFileSize) {
            file.close();
            refusal = QStringLiteral("файл занимает %1 МБ, книга для загрузки может занимать не более %2 МБ")
                          .arg(opened.size >> 20)
                          .arg(MaxWorkbookFileSize >> 20);
        }
        break;
    }
    if (!refusal.isEmpty())
        throw KovError(QStringLiteral("Не удалось открыть файл %1: %2").arg(shown, refusal));
}
} // namespace

namespace workbookfile {
QString nativePath(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// Has to throw on every path: Package::damaged is declared noreturn and relies on it.
void throwDamaged(const QString& path, const QString& detail) {
    throw KovError(
        QStringLiteral("Файл %1 поврежден или записан не полностью (%2)").arg(nativePath(path), detail));
}

void throwNotWorkbook(const QString& path) {
    throw KovError(
        QStringLiteral("Файл %1 не является книгой Excel (.xlsx, .xlsm, .xls)").arg(nativePath(path)));
}

void throwPasswordProtected(const QString& path) {
    throw KovError(QStringLiteral("Книга %1 защищена паролем: снимите пароль в Excel, сохраните книгу и "
                                  "выберите ее снова")
                       .arg(nativePath(path)));
}
} // namespace workbookfile

using namespace workbookfile;

// SheetValues

SheetValues::SheetValues(const QString& path, const QString& name, Cells cells)
    : path_(path), name_(name), cells_(std::move(cells)) {
    // Only cells with a value widen the used area. With a number in A1 and mere formatting in D9,
    // the last row and column are those of A1. A formula without a result does not count either.
    for (const auto& [at, cell] : cells_) {
        if (cell.value.isValid()) {
            lastRow_ = std::max(lastRow_, at.first);
            lastColumn_ = std::max(lastColumn_, at.second);
        }
    }
}

// Does not call checkHasValue, so a formula without a result looks the same here as an absent
// cell.
QVariant SheetValues::value(int row, int column) const {
    const auto found = cells_.find({row, column});
    return found == cells_.end() ? QVariant() : found->second.value;
}

// -1 tells an absent cell from one that has style 0.
int SheetValues::styleIndex(int row, int column) const {
    const auto found = cells_.find({row, column});
    return found == cells_.end() ? -1 : found->second.styleIndex;
}

void SheetValues::checkHasValue(int row, int column) const {
    const auto found = cells_.find({row, column});
    if (found != cells_.end() && found->second.valueMissing)
        throw KovError(
            QStringLiteral("В книге %1 на листе «%2» в ячейке %3 формула без вычисленного значения: "
                           "откройте книгу и сохраните ее")
                .arg(nativePath(path_), name_, cellName(row, column)));
}

QString SheetValues::text(int row, int column) const {
    checkHasValue(row, column);
    const QVariant v = value(row, column);
    switch (v.typeId()) {
    case QMetaType::Double:
        return numberText(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("ИСТИНА") : QStringLiteral("ЛОЖЬ");
    case QMetaType::QString:
        return trimmed(v.toString());
    default:
        return QString();
    }
}

// Empty cells and blank texts count as 0, so a caller that must tell them from a real 0 has to
// look at value() or text(). The size of the number is not limited here; number and wholeNumber
// each add their own check.
double SheetValues::numberOf(int row, int column) const {
    checkHasValue(row, column);
    const QVariant v = value(row, column);
    switch (v.typeId()) {
    case QMetaType::Double:
        return v.toDouble();
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::QString: {
        const QString t = trimmed(v.toString());
        if (t.isEmpty())
            return 0;
        if (const auto n = numberFromText(t))
            return *n;
        throw KovError(QStringLiteral("В книге %1 на листе «%2» в ячейке %3 не число: «%4»")
                           .arg(nativePath(path_), name_, cellName(row, column), v.toString()));
    }
    default:
        return 0;
    }
}

double SheetValues::number(int row, int column) const {
    const double v = numberOf(row, column);
    if (!isStorableNumber(v))
        throw KovError(
            QStringLiteral("В книге %1 на листе «%2» в ячейке %3 число вне допустимого диапазона "
                           "(по модулю не более 10^15): «%4»")
                .arg(nativePath(path_), name_, cellName(row, column), value(row, column).toString()));
    return v;
}

int SheetValues::wholeNumber(int row, int column) const {
    // The range is tested after rounding, on the very value that is cast: 2147483647.2 becomes
    // 2147483647 and passes. Casting a double outside int would be undefined, and NaN needs its
    // own test because it compares false with both limits.
    const double rounded = roundTo(numberOf(row, column), 0);
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<int>::min() ||
        rounded > std::numeric_limits<int>::max())
        throw KovError(QStringLiteral("В книге %1 на листе «%2» в ячейке %3 слишком большое число: %4")
                           .arg(nativePath(path_), name_, cellName(row, column), numberText(rounded)));
    return int(rounded);
}

// WorkbookReader

QByteArray WorkbookReader::Source::part(const QString& partName) const {
    Q_UNUSED(partName);
    throw KovError(QStringLiteral("Книга Excel 97-2003 не делится на части"));
}

QString WorkbookReader::Source::sheetPart(int index) const {
    Q_UNUSED(index);
    throw KovError(QStringLiteral("Книга Excel 97-2003 не делится на части"));
}

void WorkbookReader::Source::readRows(int index, const QString& path,
                                      const WorkbookReader::RowHandler& handler) const {
    const QString name = sheetNames().at(index);
    // Loads the whole sheet and then splits it, unlike Package's override, which hands rows over
    // while parsing. The split relies on Cells iterating row by row; rows without cells get no
    // call.
    const SheetValues::Cells cells = readSheet(index);
    const double total = double(cells.size());
    qsizetype done = 0;
    // The inner loop moves the iterator on to the next row. An empty sheet never enters the loop,
    // so total is not 0 in the division. With 3 of 4 cells in the first row, the handler gets
    // shares 0.75 and 1.
    for (auto it = cells.begin(); it != cells.end();) {
        const int row = it->first.first;
        SheetValues::Cells rowCells;
        for (; it != cells.end() && it->first.first == row; ++it, ++done)
            rowCells.insert(*it);
        if (!handler(row, SheetValues(path, name, std::move(rowCells)), double(done) / total))
            return;
    }
}

WorkbookReader::WorkbookReader(const QString& path) : path_(path) {
    QFile file;
    openRegularFile(path, file);
    auto readFailed = [&] {
        throw KovError(
            QStringLiteral("Не удалось прочитать файл %1: %2").arg(nativePath(path), file.errorString()));
    };
    // The content decides, whatever the file is called: a zip package is an .xlsx or .xlsm, a compound
    // file an Excel 97-2003 workbook or a password-protected .xlsx. A package is read from the file as
    // its parts are needed; a compound file is read whole (the format holds 65,536 rows a sheet at most).
    QByteArray data = file.read(ZipSignature.size());
    // A file shorter than the signature is no read error: it just fails to match here.
    if (file.error() != QFileDevice::NoError)
        readFailed();
    if (data.startsWith(ZipSignature)) {
        // openPackage opens the file again by its path, so this handle is no longer needed.
        file.close();
        format_ = Format::Xlsx;
        source_ = openPackage(path);
        return;
    }
    // Appended to the bytes already read, so that data holds the file from its start.
    data += file.readAll();
    if (file.error() != QFileDevice::NoError)
        readFailed();
    if (CompoundFile::hasSignature(data)) {
        format_ = Format::Xls;
        source_ = openCompoundWorkbook(path, data);
    } else {
        throwNotWorkbook(path);
    }
}

// Defined where Source is a complete type, as deleting the source needs.
WorkbookReader::~WorkbookReader() = default;

QStringList WorkbookReader::sheetNames() const {
    return source_->sheetNames();
}

void WorkbookReader::checkIndex(int index) const {
    // Indexes count from 0, the message from 1: index 2 in a book of two sheets is reported as №3.
    if (index < 0 || index >= source_->sheetNames().size())
        throw KovError(QStringLiteral("В книге %1 нет листа №%2").arg(nativePath(path_)).arg(index + 1));
}

SheetValues WorkbookReader::sheet(const QString& name) const {
    // The name must match exactly, letter case included; of equal names the first wins. Only the
    // matching sheet is read.
    const QStringList names = source_->sheetNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return SheetValues(path_, name, source_->readSheet(i));
    throw KovError(QStringLiteral("В книге %1 нет листа «%2»").arg(nativePath(path_), name));
}

SheetValues WorkbookReader::sheet(int index) const {
    checkIndex(index);
    return SheetValues(path_, source_->sheetNames().at(index), source_->readSheet(index));
}

void WorkbookReader::readRows(int index, const RowHandler& handler) const {
    checkIndex(index);
    // The path goes along because the source builds the SheetValues of each row, whose error
    // messages name the workbook.
    source_->readRows(index, path_, handler);
}

QByteArray WorkbookReader::part(const QString& partName) const {
    return source_->part(partName);
}

QString WorkbookReader::sheetPart(int index) const {
    checkIndex(index);
    // For a package this is empty when the sheet is a chart or dialog sheet, so check it before
    // passing it to part().
    return source_->sheetPart(index);
}
