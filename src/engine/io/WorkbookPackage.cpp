#include "engine/io/WorkbookSources.h"

#include "engine/core/KovError.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QLocale>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <functional>

// .xlsx and .xlsm: a zip package of XML parts, found through its relationships.

namespace {
// Bounds against damaged or hostile packages (a "zip bomb": a small file that inflates to gigabytes).
// What a part declares is checked before anything is inflated, and a part never inflates beyond what it
// declares. Spreadsheet XML compresses about ten to thirty times; deflate cannot exceed about a thousand.
constexpr zip_uint64_t MaxPartSize = zip_uint64_t(1) << 30; // 1 GB inflated
constexpr zip_uint64_t MaxRatio = 200;                      // inflated size / compressed size...
constexpr zip_uint64_t RatioGrace = zip_uint64_t(1) << 20;  // ...for parts larger than 1 MB
// The shared strings are held in memory while a sheet is read: at most this much, counting each string's
// characters and its own bookkeeping.
constexpr qint64 MaxSharedStringsMemory = qint64(256) << 20;
constexpr qint64 SharedStringOverhead = 64; // the QString in the list, its allocation
// The largest sheet a workbook may hold.
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

// Text that the workbook escaped as _xHHHH_ (control characters, and "_x" itself as _x005F_).
QString unescapeText(const QString& text) {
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
QString resolveTarget(const QString& sourcePart, const QString& rawTarget) {
    const QString target = QString(rawTarget).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (target.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(target).mid(1);
    const qsizetype slash = sourcePart.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : sourcePart.left(slash + 1);
    QString resolved = QDir::cleanPath(folder + target);
    while (resolved.startsWith(QLatin1String("../")))
        resolved = resolved.mid(3);
    return resolved;
}

QString relsPartOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// "AB12" -> (12, 28); false for anything else.
bool parseCellReference(QStringView ref, int& row, int& column) {
    qsizetype i = 0;
    int c = 0;
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        if (c > MaxColumns)
            return false;
        ++i;
    }
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (!ok || r < 1 || r > MaxRows)
        return false;
    row = r;
    column = c;
    return true;
}

// The text of an <si> or <is> element: its <t>, or the <t> of its rich-text runs, without the phonetic
// hints of <rPh>. The reader stands on the start element and ends on its end element.
QString readStringItem(QXmlStreamReader& xml) {
    QString text;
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
    return unescapeText(text);
}

// The part names of a package, as a lookup that forgives what other readers forgive: letters in either
// case, and backslashes for slashes, as some Windows tools write them ("xl\\worksheets\\sheet1.xml").
QString partKey(const QString& name) {
    QString key = name.toLower();
    key.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (key.startsWith(QLatin1Char('/')))
        key.remove(0, 1);
    return key;
}

// One part of the package, inflated as it is read. Refuses to give more than the part declares, and reads
// one byte past the end to have its checksum compared. A problem ends the data (read gives -1) and is kept
// in problem().
class PartDevice final : public QIODevice {
public:
    PartDevice(zip_file_t* file, zip_uint64_t size) : file_(file), size_(size) { open(QIODevice::ReadOnly); }
    ~PartDevice() override { zip_fclose(file_); }

    bool isSequential() const override { return true; }
    const QString& problem() const { return problem_; }
    zip_uint64_t done() const { return done_; }
    zip_uint64_t declared() const { return size_; }
    // Inflates what is left, for the checksum, when the reader stops early.
    void drain() {
        char scratch[65536];
        while (readData(scratch, sizeof scratch) > 0) {
        }
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (!problem_.isEmpty() || maxSize <= 0)
            return problem_.isEmpty() ? 0 : -1;
        if (done_ == size_) {
            if (!checked_) {
                checked_ = true;
                // The checksum is compared when the end of the data is reached, so one more read reports a
                // mismatch (or data beyond the recorded size).
                char extra;
                const zip_int64_t tail = zip_fread(file_, &extra, 1);
                if (tail < 0)
                    return fail(QString::fromUtf8(zip_file_strerror(file_)));
                if (tail > 0)
                    return fail(QStringLiteral("данных больше, чем записано в архиве"));
            }
            return 0;
        }
        const zip_int64_t n =
            zip_fread(file_, data, std::min<zip_uint64_t>(zip_uint64_t(maxSize), size_ - done_));
        if (n < 0)
            return fail(QString::fromUtf8(zip_file_strerror(file_)));
        if (n == 0)
            return fail(QStringLiteral("данных меньше, чем записано в архиве"));
        done_ += zip_uint64_t(n);
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 fail(const QString& problem) {
        problem_ = problem;
        return -1;
    }

    zip_file_t* file_;
    zip_uint64_t size_;
    zip_uint64_t done_ = 0;
    bool checked_ = false;
    QString problem_;
};

class Package final : public WorkbookReader::Source {
public:
    explicit Package(const QString& path);

    QStringList sheetNames() const override;
    SheetValues::Cells readSheet(int index) const override;
    void readRows(int index, const QString& path, const WorkbookReader::RowHandler& handler) const override;
    QByteArray part(const QString& partName) const override;
    QString sheetPart(int index) const override { return sheets_.at(index).part; }

private:
    struct SheetEntry {
        QString name;
        QString part;
    };

    [[noreturn]] void damaged(const QString& detail) const { workbookfile::throwDamaged(path_, detail); }
    bool hasPart(const QString& partName) const { return parts_.contains(partKey(partName)); }
    // The part, opened for inflating after its declared size passed the bounds.
    std::unique_ptr<PartDevice> openPart(const QString& partName) const;
    void finishPart(const PartDevice& device, const QString& partName) const;
    // Reads the sheet's cells in the order of the file, handing each to `cell`; `share` says how much of
    // the part was read. Stops when `cell` returns false.
    using CellHandler = std::function<bool(int row, int column, SheetValues::Cell&& cell, double share)>;
    void parseSheet(int index, const CellHandler& cell) const;
    void readWorkbook();
    void readSharedStrings();

    QString path_;
    std::unique_ptr<zip_t, decltype(&zip_discard)> zip_{nullptr, &zip_discard};
    QHash<QString, zip_uint64_t> parts_; // partKey -> index in the archive
    QList<SheetEntry> sheets_;
    QString sharedStringsPart_;
    QStringList sharedStrings_;
};

Package::Package(const QString& path) : path_(path) {
    // Read from the file as parts are inflated: the package is never held in memory whole.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_file_create(QFile::encodeName(path).constData(), 0, -1, &error);
    if (source)
        zip_.reset(zip_open_from_source(source, ZIP_RDONLY, &error));
    if (!zip_) {
        const QString detail = QString::fromUtf8(zip_error_strerror(&error));
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        damaged(detail);
    }
    zip_error_fini(&error);

    const zip_int64_t count = zip_get_num_entries(zip_.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(zip_.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (name && !parts_.contains(partKey(QString::fromUtf8(name))))
            parts_.insert(partKey(QString::fromUtf8(name)), zip_uint64_t(i));
    }

    readWorkbook();
    readSharedStrings();
}

std::unique_ptr<PartDevice> Package::openPart(const QString& partName) const {
    const auto found = parts_.find(partKey(partName));
    if (found == parts_.end())
        damaged(QStringLiteral("нет части %1").arg(partName));
    const zip_uint64_t index = found.value();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip_.get(), index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        !(stat.valid & ZIP_STAT_COMP_SIZE))
        damaged(QString::fromUtf8(zip_strerror(zip_.get())));
    if (stat.size > MaxPartSize)
        damaged(QStringLiteral("часть %1 слишком велика: %2 МБ после распаковки, допустимо не более %3 МБ")
                    .arg(partName)
                    .arg(stat.size >> 20)
                    .arg(MaxPartSize >> 20));
    if (stat.size > RatioGrace && stat.size / std::max<zip_uint64_t>(stat.comp_size, 1) > MaxRatio)
        damaged(QStringLiteral("часть %1 при распаковке вырастает в %2 раз, книги Excel сжимаются не более "
                               "чем в %3 раз")
                    .arg(partName)
                    .arg(stat.size / std::max<zip_uint64_t>(stat.comp_size, 1))
                    .arg(MaxRatio));
    zip_file_t* file = zip_fopen_index(zip_.get(), index, 0);
    if (!file)
        damaged(QStringLiteral("%1: %2").arg(partName, QString::fromUtf8(zip_strerror(zip_.get()))));
    return std::make_unique<PartDevice>(file, stat.size);
}

void Package::finishPart(const PartDevice& device, const QString& partName) const {
    if (!device.problem().isEmpty())
        damaged(QStringLiteral("%1: %2").arg(partName, device.problem()));
}

QByteArray Package::part(const QString& partName) const {
    const std::unique_ptr<PartDevice> device = openPart(partName);
    QByteArray bytes;
    bytes.resize(qsizetype(device->declared()));
    qsizetype done = 0;
    qint64 n = 1;
    while (n > 0) {
        n = device->read(bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += n;
    }
    finishPart(*device, partName);
    return bytes;
}

void Package::readWorkbook() {
    auto notWorkbook = [this] { workbookfile::throwNotWorkbook(path_); };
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
    if (!hasPart(rootRels))
        notWorkbook();
    QString workbookPart;
    for (const auto& [type, target] : relationships(rootRels))
        if (type.endsWith(QLatin1String("/officeDocument")))
            workbookPart = resolveTarget(QString(), target);
    if (workbookPart.isEmpty() || !hasPart(workbookPart))
        notWorkbook();

    const auto rels = hasPart(relsPartOf(workbookPart)) ? relationships(relsPartOf(workbookPart))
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

void Package::readSharedStrings() {
    if (sharedStringsPart_.isEmpty())
        return;
    // Held in memory for the whole reading: bounded by what they take there, not by the part's size.
    const std::unique_ptr<PartDevice> device = openPart(sharedStringsPart_);
    QXmlStreamReader xml(device.get());
    qint64 held = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("si"))
            continue;
        sharedStrings_ << readStringItem(xml);
        held += sharedStrings_.last().size() * qint64(sizeof(QChar)) + SharedStringOverhead;
        if (held > MaxSharedStringsMemory) {
            sharedStrings_.clear();
            throw KovError(QStringLiteral("Книга %1 слишком велика для загрузки: ее общие строки занимают "
                                          "в памяти более %2 МБ")
                               .arg(workbookfile::nativePath(path_))
                               .arg(MaxSharedStringsMemory >> 20));
        }
    }
    finishPart(*device, sharedStringsPart_);
    if (xml.hasError())
        damaged(QStringLiteral("%1: %2").arg(sharedStringsPart_, xml.errorString()));
}

void Package::parseSheet(int index, const CellHandler& handleCell) const {
    const SheetEntry& entry = sheets_.at(index);
    if (entry.part.isEmpty())
        return;

    const std::unique_ptr<PartDevice> device = openPart(entry.part);
    QXmlStreamReader xml(device.get());
    auto share = [&device] {
        return device->declared() ? double(device->done()) / double(device->declared()) : 1.0;
    };
    int row = 0;
    int column = 0;
    auto bad = [&](const QString& what) {
        damaged(QStringLiteral("%1, строка %2: %3").arg(entry.part).arg(xml.lineNumber()).arg(what));
    };
    bool stopped = false;
    while (!stopped && !xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("row")) {
            const auto r = xml.attributes().value(QLatin1String("r"));
            bool ok = true;
            row = r.isEmpty() ? row + 1 : r.toInt(&ok);
            if (!ok || row < 1 || row > MaxRows)
                bad(QStringLiteral("неверный номер строки «%1»").arg(r.isEmpty() ? QString::number(row) : r));
            column = 0;
            continue;
        }
        if (xml.name() != QLatin1String("c"))
            continue;

        const QXmlStreamAttributes a = xml.attributes();
        const auto ref = a.value(QLatin1String("r"));
        if (ref.isEmpty()) {
            row = std::max(row, 1);
            if (++column > MaxColumns)
                bad(QStringLiteral("в строке %1 больше %2 ячеек").arg(row).arg(MaxColumns));
        } else if (!parseCellReference(ref, row, column)) {
            bad(QStringLiteral("неверный адрес ячейки «%1»").arg(ref));
        }
        const QString type = a.value(QLatin1String("t")).toString();
        SheetValues::Cell cell;
        cell.styleIndex = a.value(QLatin1String("s")).toInt();

        QString v;
        bool haveV = false;
        bool haveFormula = false;
        QString inlineText;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("v")) {
                v = xml.readElementText();
                haveV = true;
            } else if (xml.name() == QLatin1String("f")) {
                haveFormula = true;
                xml.skipCurrentElement();
            } else if (xml.name() == QLatin1String("is")) {
                inlineText = readStringItem(xml);
            } else {
                xml.skipCurrentElement();
            }
        }

        // Read as empty, such a cell would pass for 0: say so when it is read. A text result may be empty.
        cell.valueMissing =
            type != QLatin1String("inlineStr") &&
            ((haveFormula && !haveV) || (haveV && v.isEmpty() && type != QLatin1String("str")));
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
            if (!sharedStrings_[i].isEmpty())
                cell.value = sharedStrings_[i];
        } else if (type == QLatin1String("b")) {
            cell.value = v.trimmed() == QLatin1String("1") || v.trimmed() == QLatin1String("true");
        } else if (type == QLatin1String("str") || type == QLatin1String("e") || type == QLatin1String("d")) {
            cell.value = unescapeText(v);
        } else {
            bool ok = false;
            const double number = QLocale::c().toDouble(v.trimmed(), &ok);
            if (!ok)
                bad(QStringLiteral("в ячейке %1 не число «%2»").arg(ref.toString(), v));
            cell.value = number;
        }

        stopped = !handleCell(row, column, std::move(cell), share());
    }
    if (stopped)
        device->drain();
    // A problem of the data shows to the XML reader as an early end: name the cause.
    finishPart(*device, entry.part);
    if (!stopped && xml.hasError())
        bad(xml.errorString());
}

SheetValues::Cells Package::readSheet(int index) const {
    SheetValues::Cells cells;
    parseSheet(index, [&cells](int row, int column, SheetValues::Cell&& cell, double) {
        cells[{row, column}] = std::move(cell);
        return true;
    });
    return cells;
}

void Package::readRows(int index, const QString& path, const WorkbookReader::RowHandler& handler) const {
    const QString name = sheets_.at(index).name;
    const QString part = sheets_.at(index).part;
    SheetValues::Cells rowCells;
    int current = 0;
    double lastShare = 0;
    bool stopped = false;
    auto flush = [&] {
        if (current == 0)
            return true;
        const bool more = handler(current, SheetValues(path, name, std::move(rowCells)), lastShare);
        rowCells.clear();
        return more;
    };
    parseSheet(index, [&](int row, int column, SheetValues::Cell&& cell, double share) {
        if (row < current)
            damaged(QStringLiteral("%1: строка %2 записана после строки %3").arg(part).arg(row).arg(current));
        if (row > current) {
            if (!flush()) {
                stopped = true;
                return false;
            }
            current = row;
        }
        rowCells[{row, column}] = std::move(cell);
        lastShare = share;
        return true;
    });
    if (!stopped) {
        lastShare = 1;
        flush();
    }
}

QStringList Package::sheetNames() const {
    QStringList names;
    for (const SheetEntry& s : sheets_)
        names << s.name;
    return names;
}
} // namespace

std::unique_ptr<WorkbookReader::Source> workbookfile::openPackage(const QString& path) {
    return std::make_unique<Package>(path);
}
