#include "engine/io/WorkbookSources.h"

#include "engine/core/KovError.h"
#include "engine/io/CompoundFile.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QtEndian>

#include <freexl.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

// Excel 97-2003 (.xls): a stream of BIFF records named "Workbook" (Excel 95: "Book") inside a compound
// file. The records are checked here first; then FreeXL reads the sheet names and the texts (shared
// strings, code pages). What FreeXL leaves out
// is taken from the records here: formula results (LibreOffice stores TRUE and FALSE as formulas too),
// the boolean type of TRUE/FALSE (FreeXL gives 1/0), and numbers formatted as dates (FreeXL turns them
// into date texts; the reader gives serial numbers, as for .xlsx). So an .xls reads to the same values as
// the .xlsx of the same data.

namespace {
enum RecordType : quint16 {
    Formula = 0x0006,
    Eof = 0x000A,
    FilePass = 0x002F,
    Continue = 0x003C,
    CodePage = 0x0042,
    BoundSheet = 0x0085,
    MulRk = 0x00BD,
    MulBlank = 0x00BE,
    RString = 0x00D6,
    Sst = 0x00FC,
    LabelSst = 0x00FD,
    Dimension = 0x0200,
    Blank = 0x0201,
    Number = 0x0203,
    Label = 0x0204,
    BoolErr = 0x0205,
    String = 0x0207,
    Rk = 0x027E,
    Format = 0x041E,
    Bof = 0x0809,
};

struct Record {
    quint16 type = 0;
    QByteArray data;
    qsizetype next = 0; // where the following record starts
};

quint16 u16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}
double f64(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<double>(b.constData() + at);
}

// A number packed into 30 bits: an integer or the high half of a double, perhaps times 100.
double rkValue(quint32 rk) {
    double v = 0;
    if (rk & 2) {
        v = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 1) ? v / 100 : v;
}

// The texts the sheet shows for error values, as .xlsx files store them.
QString errorText(quint8 code) {
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    case 0x2A:
        return QStringLiteral("#N/A");
    default:
        return QStringLiteral("#GETTING_DATA");
    }
}

QString freexlProblem(int code) {
    switch (code) {
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("не хватило памяти");
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET:
        return QStringLiteral("текст в неизвестной кодировке");
    case FREEXL_OK: // FreeXL stopped without saying why
        return QStringLiteral("записи книги не читаются");
    default:
        return QStringLiteral("записи книги не читаются, код FreeXL %1").arg(code);
    }
}

// FreeXL allocates every sheet's cells at once, as many as the sheet's stated size (its Dimension record)
// holds: 16 bytes a cell. The sizes a workbook states are bounded by the format and, all sheets together,
// by what the workbook's records could fill: a small file stating huge sheets is refused, not allocated.
constexpr quint32 MaxRows = 65536;
constexpr quint32 MaxColumns = 256;
constexpr quint64 MinCellBudget = quint64(1) << 20; // cells any workbook may state
constexpr quint64 CellsPerByte = 64;                // beyond that, per byte of its records

class BinaryWorkbook final : public WorkbookReader::Source {
public:
    BinaryWorkbook(const QString& path, const QByteArray& data);

    QStringList sheetNames() const override { return names_; }
    SheetValues::Cells readSheet(int index) const override { return sheets_.at(index); }

private:
    [[noreturn]] void damaged(const QString& detail) const { workbookfile::throwDamaged(path_, detail); }
    Record record(qsizetype at) const;
    // Walks the workbook globals; false when the workbook is encrypted.
    bool readGlobals();
    // Reads the cells the records hold, checked against the size the sheet states; `statedCells` grows by
    // that size.
    void readSheetRecords(quint32 offset, SheetValues::Cells& cells, quint64& statedCells) const;
    QString formulaText(const Record& string, qsizetype& at) const;
    void checkTextRecords() const;
    void checkSharedStrings(const std::vector<QByteArray>& pieces) const;
    void readFreeXl();

    QString path_;
    QByteArray stream_;
    int biffVersion_ = 8;
    quint16 codePage_ = 1252;
    std::vector<quint32> sheetOffsets_;
    QStringList names_;
    std::vector<SheetValues::Cells> sheets_;
};

BinaryWorkbook::BinaryWorkbook(const QString& path, const QByteArray& data) : path_(path) {
    try {
        const CompoundFile file(data);
        // A password-protected .xlsx is a compound file holding the encrypted package.
        if (file.hasStream(QStringLiteral("EncryptionInfo")) &&
            file.hasStream(QStringLiteral("EncryptedPackage")))
            workbookfile::throwPasswordProtected(path_);
        if (file.hasStream(QStringLiteral("Workbook")))
            stream_ = file.stream(QStringLiteral("Workbook"));
        else if (file.hasStream(QStringLiteral("Book")))
            stream_ = file.stream(QStringLiteral("Book"));
        else
            workbookfile::throwNotWorkbook(path_); // a Word document, say
    } catch (const CompoundFile::Damaged& e) {
        damaged(e.text);
    }

    // The records are checked before FreeXL sees them, so it meets only a sound structure.
    if (!readGlobals())
        workbookfile::throwPasswordProtected(path_);
    std::vector<SheetValues::Cells> fromRecords(sheetOffsets_.size());
    quint64 statedCells = 0;
    for (std::size_t i = 0; i < sheetOffsets_.size(); ++i)
        readSheetRecords(sheetOffsets_[i], fromRecords[i], statedCells);
    const quint64 budget = std::max(MinCellBudget, CellsPerByte * quint64(stream_.size()));
    if (statedCells > budget)
        damaged(QStringLiteral("листы книги заявляют %1 ячеек, а записей в ней не больше чем на %2")
                    .arg(statedCells)
                    .arg(budget));
    checkTextRecords();
    readFreeXl();
    if (names_.size() != qsizetype(sheetOffsets_.size()))
        damaged(
            QStringLiteral("листов %1, а записей о листах %2").arg(names_.size()).arg(sheetOffsets_.size()));
    for (std::size_t i = 0; i < sheets_.size(); ++i)
        for (auto& [at, cell] : fromRecords[i])
            sheets_[i][at] = std::move(cell);
}

Record BinaryWorkbook::record(qsizetype at) const {
    // BIFF8 records hold at most 8224 bytes, BIFF5 ones 2080; FreeXL takes a longer one for the end.
    const int maxLength = biffVersion_ == 8 ? 8224 : 2080;
    if (at < 0 || at + 4 > stream_.size())
        damaged(QStringLiteral("записи книги обрываются"));
    Record r;
    r.type = u16(stream_, at);
    const quint16 length = u16(stream_, at + 2);
    if (length > maxLength)
        damaged(QStringLiteral("запись по смещению %1 длиннее допустимого").arg(at));
    if (at + 4 + length > stream_.size())
        damaged(QStringLiteral("запись по смещению %1 выходит за конец книги").arg(at));
    r.data = stream_.mid(at + 4, length);
    r.next = at + 4 + length;
    return r;
}

bool BinaryWorkbook::readGlobals() {
    Record r = record(0);
    if (r.type != Bof || r.data.size() < 4)
        workbookfile::throwNotWorkbook(path_);
    const quint16 version = u16(r.data, 0);
    if (version == 0x0600)
        biffVersion_ = 8;
    else if (version == 0x0500)
        biffVersion_ = 5;
    else
        workbookfile::throwNotWorkbook(path_); // Excel 4 and older
    for (;;) {
        r = record(r.next);
        switch (r.type) {
        case Eof:
            return true;
        case FilePass:
            return false;
        case CodePage:
            if (r.data.size() >= 2)
                codePage_ = u16(r.data, 0);
            break;
        case BoundSheet:
            if (r.data.size() < 6)
                damaged(QStringLiteral("запись о листе короче положенного"));
            sheetOffsets_.push_back(u32(r.data, 0));
            break;
        default:
            break;
        }
    }
}

void BinaryWorkbook::readSheetRecords(quint32 offset, SheetValues::Cells& cells, quint64& statedCells) const {
    Record r = record(offset);
    if (r.type != Bof)
        damaged(QStringLiteral("запись о листе указывает не на его начало (смещение %1)").arg(offset));
    // The stated size: rows and columns from 0 up to (not including) these; none until stated.
    std::optional<std::pair<quint32, quint32>> size;
    auto checkPlace = [&](const QByteArray& d, int lastColumn) {
        if (!size)
            return;
        const quint32 row = u16(d, 0);
        if (row >= size->first || quint32(lastColumn) >= size->second)
            damaged(QStringLiteral("ячейка в строке %1, столбце %2 лежит за пределами размеров листа, "
                                   "записанных в книге (%3 строк, %4 столбцов)")
                        .arg(row + 1)
                        .arg(lastColumn + 1)
                        .arg(size->first)
                        .arg(size->second));
    };
    auto put = [&cells](const QByteArray& data, int column, QVariant value) {
        cells[{u16(data, 0) + 1, column + 1}].value = std::move(value);
    };
    auto tooShort = [this](const Record& cell) {
        damaged(
            QStringLiteral("запись ячейки 0x%1 короче положенного").arg(cell.type, 4, 16, QLatin1Char('0')));
    };
    // A chart inside a sheet is a nested run of records from its own BOF to its EOF; its data cache is
    // not the sheet's.
    int depth = 1;
    std::optional<std::pair<QByteArray, int>> pendingText; // a formula whose text result follows
    while (depth > 0) {
        r = record(r.next);
        if (r.type == Bof) {
            ++depth;
            continue;
        }
        if (r.type == Eof) {
            --depth;
            continue;
        }
        if (depth > 1)
            continue;
        const QByteArray& d = r.data;
        switch (r.type) {
        case Dimension: {
            const bool biff8 = biffVersion_ == 8;
            if (d.size() < (biff8 ? 12 : 8))
                tooShort(r);
            const quint32 rows = biff8 ? u32(d, 4) : u16(d, 2);
            const quint32 columns = u16(d, biff8 ? 10 : 6);
            if (rows > MaxRows || columns > MaxColumns)
                damaged(QStringLiteral(
                            "размеры листа %1 строк, %2 столбцов больше допустимых в книге Excel 97-2003")
                            .arg(rows)
                            .arg(columns));
            size = std::make_pair(rows, columns);
            statedCells += quint64(rows) * columns;
            break;
        }
        case Label:
        case LabelSst:
        case Blank:
        case RString:
            if (d.size() < 6)
                tooShort(r);
            checkPlace(d, u16(d, 2));
            break;
        case MulBlank:
            if (d.size() < 8)
                tooShort(r);
            checkPlace(d, u16(d, d.size() - 2));
            break;
        case Number:
            if (d.size() < 14)
                tooShort(r);
            checkPlace(d, u16(d, 2));
            put(d, u16(d, 2), f64(d, 6));
            break;
        case Rk:
            if (d.size() < 10)
                tooShort(r);
            checkPlace(d, u16(d, 2));
            put(d, u16(d, 2), rkValue(u32(d, 6)));
            break;
        case MulRk: {
            if (d.size() < 12 || (d.size() - 6) % 6 != 0)
                tooShort(r);
            const int first = u16(d, 2);
            checkPlace(d, first + int((d.size() - 6) / 6) - 1);
            for (qsizetype k = 0; k < (d.size() - 6) / 6; ++k)
                put(d, first + int(k), rkValue(u32(d, 4 + k * 6 + 2)));
            break;
        }
        case BoolErr:
            if (d.size() < 8)
                tooShort(r);
            checkPlace(d, u16(d, 2));
            if (d[7])
                put(d, u16(d, 2), errorText(quint8(d[6])));
            else
                put(d, u16(d, 2), bool(d[6]));
            break;
        case Formula:
            if (d.size() < 20)
                tooShort(r);
            checkPlace(d, u16(d, 2));
            pendingText.reset();
            if (u16(d, 12) != 0xFFFF) {
                put(d, u16(d, 2), f64(d, 6));
            } else {
                switch (quint8(d[6])) {
                case 0: // the text follows in a String record
                    pendingText = std::make_pair(d, int(u16(d, 2)));
                    break;
                case 1:
                    put(d, u16(d, 2), bool(d[8]));
                    break;
                case 2:
                    put(d, u16(d, 2), errorText(quint8(d[8])));
                    break;
                default: // an empty text: no value
                    break;
                }
            }
            break;
        case String:
            if (pendingText) {
                qsizetype next = r.next;
                const QString text = formulaText(r, next);
                if (!text.isEmpty())
                    put(pendingText->first, pendingText->second, text);
                pendingText.reset();
                r.next = next;
            }
            break;
        default:
            break;
        }
    }
}

// The text of a String record, continued in Continue records when long; `at` moves past them. Each
// piece of a BIFF8 text says whether its characters take one byte or two.
QString BinaryWorkbook::formulaText(const Record& string, qsizetype& at) const {
    const QByteArray& d = string.data;
    if (d.size() < 2)
        damaged(QStringLiteral("запись текста формулы короче положенного"));
    const int count = u16(d, 0);
    if (biffVersion_ == 5) {
        const QByteArray bytes = d.mid(2, count);
        const QByteArray codec = codePage_ >= 1250 && codePage_ <= 1258
                                     ? "windows-" + QByteArray::number(codePage_)
                                     : QByteArray("windows-1252");
        QStringDecoder decoder(codec.constData());
        return decoder.isValid() ? decoder.decode(bytes) : QString::fromLatin1(bytes);
    }
    QString text;
    QByteArray piece = d;
    qsizetype pos = 2;
    while (text.size() < count) {
        if (pos >= piece.size())
            damaged(QStringLiteral("текст формулы обрывается"));
        const bool wide = quint8(piece[pos]) & 1;
        ++pos;
        const qsizetype width = wide ? 2 : 1;
        while (text.size() < count && pos + width <= piece.size()) {
            text += wide ? QChar(u16(piece, pos)) : QChar(quint8(piece[pos]));
            pos += width;
        }
        if (text.size() < count) {
            const Record more = record(at);
            if (more.type != Continue)
                damaged(QStringLiteral("текст формулы обрывается"));
            piece = more.data;
            pos = 0;
            at = more.next;
        }
    }
    return text;
}

// FreeXL trusts the lengths inside the records that hold texts (the shared strings and their
// continuations, labels, number formats, sheet names) and reads beyond a record when they lie (found by
// feeding it damaged files). So every such record FreeXL will meet, walking the stream from its start as
// it does, is checked here first: what FreeXL could not read within its records is a damaged file.
void BinaryWorkbook::checkTextRecords() const {
    const bool biff8 = biffVersion_ == 8;
    auto tooShort = [this](const Record& r) {
        damaged(
            QStringLiteral("текст в записи 0x%1 длиннее самой записи").arg(r.type, 4, 16, QLatin1Char('0')));
    };
    // A BIFF8 text: flags at `at`, then the optional run count and extension size, then the characters.
    auto unicodeEnd = [](const QByteArray& d, qsizetype at, int count) -> qsizetype {
        if (at >= d.size())
            return d.size() + 1;
        const quint8 flags = quint8(d[at]);
        const qsizetype start = at + 1 + ((flags & 8) ? 2 : 0) + ((flags & 4) ? 4 : 0);
        return start + qsizetype(count) * ((flags & 1) ? 2 : 1);
    };
    std::vector<QByteArray> sst; // the table and the Continue records after it
    bool inSst = false;
    for (qsizetype at = 0; at + 4 <= stream_.size();) {
        if (u16(stream_, at) == 0 && u16(stream_, at + 2) == 0)
            break; // where FreeXL stops reading
        const Record r = record(at);
        at = r.next;
        const QByteArray& d = r.data;
        if (r.type == Continue) {
            if (inSst)
                sst.push_back(d);
            continue;
        }
        inSst = false;
        switch (r.type) {
        case Sst:
            if (!sst.empty())
                damaged(QStringLiteral("в книге две таблицы строк"));
            sst.push_back(d);
            inSst = true;
            break;
        case Label:
            if (d.size() < 8 || (biff8 ? unicodeEnd(d, 8, u16(d, 6)) : 8 + u16(d, 6)) > d.size())
                tooShort(r);
            break;
        case Format:
            if (d.size() < 4 || (biff8 ? unicodeEnd(d, 4, u16(d, 2)) : 3 + quint8(d[3])) > d.size())
                tooShort(r);
            break;
        case BoundSheet:
            if (d.size() < 8 || (biff8 ? 8 + quint8(d[6]) * (d[7] ? 2 : 1) : 7 + quint8(d[6])) > d.size())
                tooShort(r);
            break;
        default:
            break;
        }
    }
    if (!sst.empty())
        checkSharedStrings(sst);
}

// The shared strings as FreeXL reads them: a text may go on in the next Continue record (which starts
// with its own flags byte), and so may its formatting runs and extension; FreeXL follows either into
// one record only.
void BinaryWorkbook::checkSharedStrings(const std::vector<QByteArray>& pieces) const {
    auto broken = [this](const QString& what) { damaged(QStringLiteral("таблица строк: %1").arg(what)); };
    if (pieces[0].size() < 8)
        broken(QStringLiteral("запись короче заголовка"));
    for (std::size_t i = 1; i < pieces.size(); ++i)
        if (pieces[i].isEmpty())
            broken(QStringLiteral("пустое продолжение"));
    const quint32 count = u32(pieces[0], 4);
    std::size_t piece = 0;
    qsizetype pos = 8;
    auto nextPiece = [&] {
        if (++piece >= pieces.size())
            broken(QStringLiteral("строк меньше, чем записано"));
    };
    for (quint32 i = 0; i < count; ++i) {
        if (pos == pieces[piece].size()) {
            nextPiece();
            pos = 0;
        }
        const QByteArray& d = pieces[piece];
        if (pos + 3 > d.size())
            broken(QStringLiteral("заголовок строки разорван"));
        const int length = u16(d, pos);
        const quint8 flags = quint8(d[pos + 2]);
        const qsizetype header = 3 + ((flags & 8) ? 2 : 0) + ((flags & 4) ? 4 : 0);
        if (pos + header > d.size())
            broken(QStringLiteral("заголовок строки разорван"));
        const quint32 runs = (flags & 8) ? u16(d, pos + 3) : 0;
        const quint32 extension = (flags & 4) ? u32(d, pos + 3 + ((flags & 8) ? 2 : 0)) : 0;
        const quint64 skip = quint64(runs) * 4 + extension;
        if (length == 0)
            broken(QStringLiteral("пустая строка"));
        pos += header;
        const int width = (flags & 1) ? 2 : 1;
        const qsizetype available = d.size() - pos;
        if (qsizetype(length) * width <= available) {
            pos += qsizetype(length) * width;
            // Formatting runs and the extension may go on into the next record, but not beyond it.
            if (quint64(pos) + skip > quint64(d.size())) {
                const quint64 carried = quint64(pos) + skip - quint64(d.size());
                nextPiece();
                if (carried >= quint64(pieces[piece].size()))
                    broken(QStringLiteral("оформление строки длиннее продолжения"));
                pos = qsizetype(carried);
            } else {
                pos += qsizetype(skip);
            }
            continue;
        }
        // The characters go on in the next record, which must hold the rest and the runs after it.
        if (width == 2 && available % 2 != 0)
            broken(QStringLiteral("символ разорван между записями"));
        const int done = int(available / width);
        nextPiece();
        const QByteArray& more = pieces[piece];
        const int restWidth = (quint8(more[0]) & 1) ? 2 : 1;
        if (1 + quint64(length - done) * restWidth + skip > quint64(more.size()))
            broken(QStringLiteral("строка длиннее, чем читается"));
        pos = 1 + qsizetype(length - done) * restWidth + qsizetype(skip);
    }
}

void BinaryWorkbook::readFreeXl() {
    // FreeXL reads a copy of the checked stream in a plain compound file of our making: it trusts the
    // sizes and places a container states, so it never meets the original's.
    QTemporaryFile copy(QDir::temp().filePath(QStringLiteral("kov-XXXXXX.xls")));
    QByteArray container;
    try {
        container = CompoundFile::withOneStream(QStringLiteral("Workbook"), stream_);
    } catch (const CompoundFile::Damaged& e) {
        damaged(e.text);
    }
    if (!copy.open() || copy.write(container) != container.size() || !copy.flush())
        throw KovError(QStringLiteral("Не удалось прочитать книгу %1: не записался временный файл (%2)")
                           .arg(workbookfile::nativePath(path_), copy.errorString()));
    copy.close();

    const void* handle = nullptr;
    const auto close = qScopeGuard([&handle] {
        if (handle)
            freexl_close(handle);
    });
    const int opened = freexl_open(QFile::encodeName(copy.fileName()).constData(), &handle);
    // FreeXL may give up on a record it does not expect and still answer "done", without a handle.
    if (opened != FREEXL_OK || !handle)
        damaged(freexlProblem(opened));
    unsigned int info = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        workbookfile::throwPasswordProtected(path_);
    unsigned int count = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        damaged(QStringLiteral("не удалось узнать число листов"));
    for (unsigned int s = 0; s < count; ++s) {
        const char* name = nullptr;
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_get_worksheet_name(handle, quint16(s), &name) != FREEXL_OK ||
            freexl_select_active_worksheet(handle, quint16(s)) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
            damaged(QStringLiteral("не удалось прочитать лист №%1").arg(s + 1));
        names_ << QString::fromUtf8(name);
        SheetValues::Cells& cells = sheets_.emplace_back();
        for (unsigned int row = 0; row < rows; ++row) {
            for (unsigned short column = 0; column < columns; ++column) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(handle, row, column, &v) != FREEXL_OK)
                    damaged(QStringLiteral("не удалось прочитать ячейку листа №%1").arg(s + 1));
                if (v.type != FREEXL_CELL_TEXT && v.type != FREEXL_CELL_SST_TEXT)
                    continue;
                const QString text = QString::fromUtf8(v.value.text_value);
                if (!text.isEmpty())
                    cells[{int(row) + 1, int(column) + 1}].value = text;
            }
        }
    }
}
} // namespace

std::unique_ptr<WorkbookReader::Source> workbookfile::openCompoundWorkbook(const QString& path,
                                                                           const QByteArray& data) {
    return std::make_unique<BinaryWorkbook>(path, data);
}
