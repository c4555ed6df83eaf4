/*
 * Loads an .xlsx or .xlsm workbook and hands out its sheets as cell values with style indexes. The
 * constructor reads the whole file into memory, checks its signature, opens it as a zip archive,
 * then follows the package's relationships to find the workbook, its sheets and the shared string
 * table. Sheets are parsed only on request, each call going through readSheet() anew, and their
 * text cells index into the strings loaded at construction. Every archive member is fetched
 * through part(), and a broken archive or malformed XML ends in damaged(), which throws a KovError
 * naming the file.
 */
#include "engine/io/XlsxReader.h"

#include "engine/core/KovError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>

#include <zip.h>

namespace {
const QByteArray ZipSignature("PK\x03\x04", 4);
const QByteArray OleSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

QString nativePath(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// Text that the workbook escaped as _xHHHH_ (control characters, and "_x" itself as _x005F_).
QString unescapeText(const QString& text) {
    // Most texts hold no escape, so they are returned without building a copy.
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('_') && i + 6 < text.size() && text[i + 1] == QLatin1Char('x') &&
            text[i + 6] == QLatin1Char('_')) {
            bool ok = false;
            const ushort code = text.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                // With the loop's own increment this passes all seven characters, so the closing
                // underscore cannot open another escape: "_x005F_x0041_" gives "_" and then the
                // plain text "x0041_", that is the literal "_x0041_".
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// A relationship's target as a part name: relative to the folder of the part that refers to it, or
// from the package root when it starts with '/'.
QString resolveTarget(const QString& sourcePart, const QString& target) {
    // Part names in the archive have no leading slash, so "/xl/styles.xml" becomes
    // "xl/styles.xml". A relative "worksheets/sheet1.xml" referred to from "xl/workbook.xml"
    // becomes "xl/worksheets/sheet1.xml".
    if (target.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(target).mid(1);
    const qsizetype slash = sourcePart.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : sourcePart.left(slash + 1);
    QString resolved = QDir::cleanPath(folder + target);
    // A target that climbs above the package root is held at the root: from "xl/workbook.xml",
    // "../../a.xml" cleans to "../a.xml" and ends as "a.xml".
    while (resolved.startsWith(QLatin1String("../")))
        resolved = resolved.mid(3);
    return resolved;
}

// Relationships of a part lie in a "_rels" folder beside it: "xl/workbook.xml" gives
// "xl/_rels/workbook.xml.rels". For a part in the root the slash index is -1, so the folder is
// empty and the whole name is kept.
QString relsPartOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// "AB12" -> (12, 28); false for anything else.
bool parseCellReference(QStringView ref, int& row, int& column) {
    qsizetype i = 0;
    int c = 0;
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
        // Letters are digits of a base-26 number that runs from A=1 to Z=26, with no zero: "AB" is
        // 1, then 1 * 26 + 2 = 28. The limit is the format's last column, XFD; testing it inside
        // the loop also keeps a long run of letters from overflowing.
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        if (c > 16384)
            return false;
        ++i;
    }
    // Both parts are required: "12" has no column and "AB" has no row.
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (!ok || r < 1)
        return false;
    // The outputs are written only on success, so a caller's current position survives a rejected
    // reference.
    row = r;
    column = c;
    return true;
}

// The text of an <si> or <is> element: its <t>, or the <t> of its rich-text runs, without the phonetic
// hints of <rPh>. The reader stands on the start element and ends on its end element.
QString readStringItem(QXmlStreamReader& xml) {
    QString text;
    // Each branch must consume its element to the end tag, or the next call would descend into it
    // instead of moving to the next sibling.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("t")) {
            text += xml.readElementText();
        } else if (xml.name() == QLatin1String("r")) {
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("t"))
                    text += xml.readElementText();
                else
                    xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    // Unescaping comes after the runs are joined, so callers receive final text and must not
    // unescape it again.
    return unescapeText(text);
}
} // namespace

// An invalid QVariant means either that no cell was stored there or that the stored cell has no
// value; styleIndex() tells the two apart.
QVariant XlsxSheet::value(int row, int column) const {
    const auto found = cells_.find({row, column});
    return found == cells_.end() ? QVariant() : found->second.value;
}

// -1 means that no cell was stored. A stored cell without a style attribute reports 0 instead.
int XlsxSheet::styleIndex(int row, int column) const {
    const auto found = cells_.find({row, column});
    return found == cells_.end() ? -1 : found->second.styleIndex;
}

// Keeps the archive handle together with the bytes it reads from. The destructor body runs before
// the members are destroyed, so the archive is discarded while its buffer still exists.
struct XlsxReader::Package {
    QByteArray data;
    zip_t* zip = nullptr;
    ~Package() {
        if (zip)
            zip_discard(zip);
    }
};

XlsxReader::XlsxReader(const QString& path) : path_(path), package_(std::make_unique<Package>()) {
    QFile file(path);
    if (!file.exists())
        throw KovError(QStringLiteral("Файл %1 не найден").arg(nativePath(path)));
    if (!file.open(QIODevice::ReadOnly))
        throw KovError(
            QStringLiteral("Не удалось открыть файл %1: %2").arg(nativePath(path), file.errorString()));
    package_->data = file.readAll();
    // readAll() returns whatever it got even when reading fails, so the error state has to be
    // asked for separately.
    if (file.error() != QFileDevice::NoError)
        throw KovError(
            QStringLiteral("Не удалось прочитать файл %1: %2").arg(nativePath(path), file.errorString()));

    const QByteArray& data = package_->data;
    // Tested before the zip signature so that an old binary workbook gets a message saying which
    // formats are needed, not just that it is no workbook.
    if (data.startsWith(OleSignature))
        throw KovError(QStringLiteral("Файл %1 — книга Excel 97-2003 (.xls); нужна книга .xlsx или .xlsm")
                           .arg(nativePath(path)));
    if (!data.startsWith(ZipSignature))
        throw KovError(
            QStringLiteral("Файл %1 не является книгой Excel (.xlsx, .xlsm)").arg(nativePath(path)));

    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer's ownership here: libzip reads straight from these bytes, so
    // package_->data must stay unchanged as long as the archive is open.
    zip_source_t* source = zip_source_buffer_create(data.constData(), zip_uint64_t(data.size()), 0, &error);
    if (source)
        package_->zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!package_->zip) {
        // The text belongs to the error object, so it is copied before zip_error_fini(). The
        // source is freed here because a failed open leaves it with the caller; a successful one
        // hands it to the archive.
        const QString detail = QString::fromUtf8(zip_error_strerror(&error));
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        damaged(detail);
    }
    zip_error_fini(&error);

    // The order matters: readWorkbook() finds the shared strings part that readSharedStrings()
    // loads.
    readWorkbook();
    readSharedStrings();
}

XlsxReader::~XlsxReader() = default;

// Throws on every call, so code after a failed check may rely on the condition it tested.
void XlsxReader::damaged(const QString& detail) const {
    throw KovError(
        QStringLiteral("Файл %1 поврежден или записан не полностью (%2)").arg(nativePath(path_), detail));
}

// Returns the unpacked bytes of one archive member, looked up without regard to case. A member
// that is absent, cut short or fails its checksum is reported through damaged(), so a returned
// array is complete.
QByteArray XlsxReader::part(const QString& partName) const {
    const QByteArray name = partName.toUtf8();
    const zip_int64_t index = zip_name_locate(package_->zip, name.constData(), ZIP_FL_NOCASE);
    if (index < 0)
        damaged(QStringLiteral("нет части %1").arg(partName));
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(package_->zip, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        damaged(QString::fromUtf8(zip_strerror(package_->zip)));
    zip_file_t* file = zip_fopen_index(package_->zip, zip_uint64_t(index), 0);
    if (!file)
        damaged(QStringLiteral("%1: %2").arg(partName, QString::fromUtf8(zip_strerror(package_->zip))));
    QByteArray bytes;
    bytes.resize(qsizetype(stat.size));
    zip_int64_t done = 0;
    // Starts above zero so that the loop can begin; for an empty part the loop is skipped and the
    // extra read below still runs.
    zip_int64_t n = 1;
    while (done < zip_int64_t(stat.size) && n > 0) {
        n = zip_fread(file, bytes.data() + done, stat.size - zip_uint64_t(done));
        if (n > 0)
            done += n;
    }
    // The checksum is compared when the end of the data is reached, so one more read reports a mismatch
    // (or data beyond the recorded size).
    QString problem;
    // The problem is noted rather than thrown at once, because damaged() would leave before the
    // file handle is closed.
    if (n < 0) {
        problem = QString::fromUtf8(zip_file_strerror(file));
    } else if (done < zip_int64_t(stat.size)) {
        problem = QStringLiteral("данных меньше, чем записано в архиве");
    } else {
        char extra;
        const zip_int64_t tail = zip_fread(file, &extra, 1);
        if (tail < 0)
            problem = QString::fromUtf8(zip_file_strerror(file));
        else if (tail > 0)
            problem = QStringLiteral("данных больше, чем записано в архиве");
    }
    zip_fclose(file);
    if (!problem.isEmpty())
        damaged(QStringLiteral("%1: %2").arg(partName, problem));
    return bytes;
}

// Walks from the root relationships to the workbook part, then to its sheets and shared strings. A
// package that lacks this chain is reported as no workbook, while one whose parts are inconsistent
// is reported as damaged.
void XlsxReader::readWorkbook() {
    auto notWorkbook = [this] {
        throw KovError(
            QStringLiteral("Файл %1 не является книгой Excel (.xlsx, .xlsm)").arg(nativePath(path_)));
    };
    auto relationships = [this](const QString& relsPart) {
        QHash<QString, std::pair<QString, QString>> rels; // id -> (type, target)
        QXmlStreamReader xml(part(relsPart));
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement &&
                xml.name() == QLatin1String("Relationship")) {
                const auto a = xml.attributes();
                rels.insert(
                    a.value(QLatin1String("Id")).toString(),
                    {a.value(QLatin1String("Type")).toString(), a.value(QLatin1String("Target")).toString()});
            }
        }
        if (xml.hasError())
            damaged(QStringLiteral("%1: %2").arg(relsPart, xml.errorString()));
        return rels;
    };

    const QString rootRels = QStringLiteral("_rels/.rels");
    if (zip_name_locate(package_->zip, rootRels.toUtf8().constData(), ZIP_FL_NOCASE) < 0)
        notWorkbook();
    QString workbookPart;
    // Only the end of the type is compared, since the URI before it differs between the
    // transitional and strict variants of the format.
    for (const auto& [type, target] : relationships(rootRels))
        if (type.endsWith(QLatin1String("/officeDocument")))
            workbookPart = resolveTarget(QString(), target);
    if (workbookPart.isEmpty() ||
        zip_name_locate(package_->zip, workbookPart.toUtf8().constData(), ZIP_FL_NOCASE) < 0)
        notWorkbook();

    // A workbook part without a relationships file is let through here, but then the first sheet
    // it lists fails the link check below.
    const auto rels =
        zip_name_locate(package_->zip, relsPartOf(workbookPart).toUtf8().constData(), ZIP_FL_NOCASE) >= 0
            ? relationships(relsPartOf(workbookPart))
            : QHash<QString, std::pair<QString, QString>>();
    QXmlStreamReader xml(part(workbookPart));
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("workbook"))
        notWorkbook();
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("sheet"))
            continue;
        SheetEntry entry;
        QString id;
        for (const QXmlStreamAttribute& a : xml.attributes()) {
            if (a.name() == QLatin1String("name") && a.namespaceUri().isEmpty())
                entry.name = a.value().toString();
            else if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
                id = a.value().toString();
        }
        const auto rel = rels.find(id);
        if (rel == rels.end())
            damaged(QStringLiteral("у листа «%1» нет связи с его частью").arg(entry.name));
        // Chart and dialog sheets hold no cells: they keep their place in the order and read as empty.
        if (rel->first.endsWith(QLatin1String("/worksheet")))
            entry.part = resolveTarget(workbookPart, rel->second);
        sheets_ << entry;
    }
    if (xml.hasError())
        damaged(QStringLiteral("%1: %2").arg(workbookPart, xml.errorString()));

    for (const auto& [type, target] : rels)
        if (type.endsWith(QLatin1String("/sharedStrings")))
            sharedStringsPart_ = resolveTarget(workbookPart, target);
}

void XlsxReader::readSharedStrings() {
    if (sharedStringsPart_.isEmpty())
        return;
    QXmlStreamReader xml(part(sharedStringsPart_));
    while (!xml.atEnd()) {
        // Cells refer to strings by zero-based position, so an empty item is appended too;
        // skipping it would shift the strings after it.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
            sharedStrings_ << readStringItem(xml);
    }
    if (xml.hasError())
        damaged(QStringLiteral("%1: %2").arg(sharedStringsPart_, xml.errorString()));
}

QStringList XlsxReader::sheetNames() const {
    QStringList names;
    for (const SheetEntry& s : sheets_)
        names << s.name;
    return names;
}

XlsxSheet XlsxReader::sheet(const QString& name) const {
    // The name must match exactly, including case.
    for (const SheetEntry& s : sheets_)
        if (s.name == name)
            return readSheet(s);
    throw KovError(QStringLiteral("В книге %1 нет листа «%2»").arg(nativePath(path_), name));
}

// The index counts from zero in workbook order, chart and dialog sheets included; the message
// shows it counted from one.
XlsxSheet XlsxReader::sheet(int index) const {
    if (index < 0 || index >= sheets_.size())
        throw KovError(QStringLiteral("В книге %1 нет листа №%2").arg(nativePath(path_)).arg(index + 1));
    return readSheet(sheets_[index]);
}

// The result is empty for a sheet that is not a worksheet.
QString XlsxReader::sheetPart(int index) const {
    if (index < 0 || index >= sheets_.size())
        throw KovError(QStringLiteral("В книге %1 нет листа №%2").arg(nativePath(path_)).arg(index + 1));
    return sheets_[index].part;
}

// Makes one pass over the sheet's XML, keeping the current row and column so that rows and cells
// without an address can be placed after the ones before them.
XlsxSheet XlsxReader::readSheet(const SheetEntry& entry) const {
    XlsxSheet sheet;
    sheet.name_ = entry.name;
    if (entry.part.isEmpty())
        return sheet;

    QXmlStreamReader xml(part(entry.part));
    int row = 0;
    int column = 0;
    auto bad = [&](const QString& what) {
        damaged(QStringLiteral("%1, строка %2: %3").arg(entry.part).arg(xml.lineNumber()).arg(what));
    };
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("row")) {
            const auto r = xml.attributes().value(QLatin1String("r"));
            bool ok = true;
            // A row without a number follows the previous one: after row 5 it is row 6.
            row = r.isEmpty() ? row + 1 : r.toInt(&ok);
            if (!ok || row < 1)
                bad(QStringLiteral("неверный номер строки «%1»").arg(r));
            column = 0;
            continue;
        }
        if (xml.name() != QLatin1String("c"))
            continue;

        const QXmlStreamAttributes a = xml.attributes();
        const auto ref = a.value(QLatin1String("r"));
        if (ref.isEmpty()) {
            // A cell without an address takes the next column: after C1 it is D1. A cell met
            // before any row counts as being in row 1.
            row = std::max(row, 1);
            ++column;
        } else if (!parseCellReference(ref, row, column)) {
            bad(QStringLiteral("неверный адрес ячейки «%1»").arg(ref));
        }
        const QString type = a.value(QLatin1String("t")).toString();
        XlsxSheet::Cell cell;
        // A missing attribute converts to 0, the default style.
        cell.styleIndex = a.value(QLatin1String("s")).toInt();

        QString v;
        bool haveV = false;
        QString inlineText;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("v")) {
                v = xml.readElementText();
                haveV = true;
            } else if (xml.name() == QLatin1String("is")) {
                inlineText = readStringItem(xml);
            } else {
                // Formulas are passed over here; a formula cell gets the result stored in its <v>.
                xml.skipCurrentElement();
            }
        }

        if (type == QLatin1String("inlineStr")) {
            if (!inlineText.isEmpty())
                cell.value = inlineText;
        } else if (!haveV || v.isEmpty()) {
            // no value: an empty (perhaps only formatted) cell
        } else if (type == QLatin1String("s")) {
            bool ok = false;
            const int i = v.toInt(&ok);
            if (!ok || i < 0 || i >= sharedStrings_.size())
                bad(QStringLiteral("нет общей строки №%1").arg(v));
            // An empty shared string leaves the value invalid, just as an empty inline string
            // does.
            if (!sharedStrings_[i].isEmpty())
                cell.value = sharedStrings_[i];
        } else if (type == QLatin1String("b")) {
            cell.value = v.trimmed() == QLatin1String("1") || v.trimmed() == QLatin1String("true");
        } else if (type == QLatin1String("str") || type == QLatin1String("e") || type == QLatin1String("d")) {
            // Error codes such as "#DIV/0!" and ISO dates are kept as text.
            cell.value = unescapeText(v);
        } else {
            bool ok = false;
            // The file writes numbers with a decimal point, so the C locale is used whatever the
            // user's own is.
            const double number = QLocale::c().toDouble(v.trimmed(), &ok);
            if (!ok)
                bad(QStringLiteral("в ячейке %1 не число «%2»").arg(ref.toString(), v));
            cell.value = number;
        }

        // Only cells with a value extend the used area: with a number in B3 and a merely formatted
        // D9, the last row is 3 and the last column 2, though D9 is stored as well.
        if (cell.value.isValid()) {
            sheet.lastRow_ = std::max(sheet.lastRow_, row);
            sheet.lastColumn_ = std::max(sheet.lastColumn_, column);
        }
        sheet.cells_[{row, column}] = cell;
    }
    // Malformed or truncated XML merely ends the loop, so without this check a partly read sheet
    // would be returned as whole.
    if (xml.hasError())
        bad(xml.errorString());
    return sheet;
}
