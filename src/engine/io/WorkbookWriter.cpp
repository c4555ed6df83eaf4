#include "engine/io/WorkbookWriter.h"

#include "engine/core/KovError.h"
#include "engine/core/WholeFileWriter.h"
#include "engine/platform/FileModes.h"
#include "engine/platform/FileOpening.h"
#include "engine/platform/FileReplace.h"
#include "engine/platform/ShutdownSignals.h"
#include "engine/platform/StandardErrorCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <map>
#include <memory>

namespace {
// The first entries of the standard 56-colour palette, by their 1-based index.
constexpr unsigned Palette[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00,
                                0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};

QString libraryText(lxw_error error) {
    return QString::fromUtf8(lxw_strerror(error));
}

// A text that itself looks like an escape (_xHHHH_) is stored with its underscore escaped, as
// spreadsheet applications read _xHHHH_ as the character HHHH; the library escapes only control
// characters.
QByteArray storedText(const QString& text) {
    static const QRegularExpression escapeLike(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"));
    if (!text.contains(QLatin1String("_x")))
        return text.toUtf8();
    QString escaped = text;
    escaped.replace(escapeLike, QStringLiteral("_x005F_\\1"));
    return escaped.toUtf8();
}

// Owns the library's workbook until it is closed, so a failure half way frees it without writing.
class LibraryWorkbook {
public:
    explicit LibraryWorkbook(const QString& fileName)
        : book_(workbook_new(QFile::encodeName(fileName).constData())) {}
    ~LibraryWorkbook() {
        if (book_)
            lxw_workbook_free(book_);
    }
    LibraryWorkbook(const LibraryWorkbook&) = delete;
    LibraryWorkbook& operator=(const LibraryWorkbook&) = delete;

    lxw_workbook* get() const { return book_; }
    lxw_error close() {
        lxw_workbook* book = book_;
        book_ = nullptr;
        return workbook_close(book);
    }

private:
    lxw_workbook* book_;
};

class SheetWriter {
public:
    SheetWriter(lxw_workbook* book, const WorkbookSheet& sheet, std::map<CellStyle, lxw_format*>& formats)
        : book_(book), sheet_(sheet), formats_(formats) {}

    void write() {
        const QByteArray name = sheet_.name().toUtf8();
        const lxw_error nameError = workbook_validate_sheet_name(book_, name.constData());
        if (nameError != LXW_NO_ERROR)
            fail(QStringLiteral("недопустимое имя листа: %1").arg(libraryText(nameError)));
        ws_ = workbook_add_worksheet(book_, name.constData());
        if (!ws_)
            fail(QStringLiteral("лист не добавлен"));

        if (sheet_.landscape())
            worksheet_set_landscape(ws_);
        if (sheet_.fitToPagesWide() > 0)
            worksheet_fit_to_pages(ws_, uint16_t(sheet_.fitToPagesWide()), 0);
        if (!sheet_.pageHeader().isEmpty())
            check(worksheet_set_header(ws_, sheet_.pageHeader().toUtf8().constData()));
        if (!sheet_.pageFooter().isEmpty())
            check(worksheet_set_footer(ws_, sheet_.pageFooter().toUtf8().constData()));
        if (const auto [first, last] = sheet_.repeatedRows(); first > 0)
            check(worksheet_repeat_rows(ws_, lxw_row_t(first - 1), lxw_row_t(last - 1)));
        for (const auto& [column, width] : sheet_.columnWidths())
            check(worksheet_set_column(ws_, lxw_col_t(column - 1), lxw_col_t(column - 1), width, nullptr));
        writeRows();
        // A merge writes its range with the top-left cell's format; the cells are then written over it
        // with their own formats and values.
        for (const CellRange& m : sheet_.merges())
            check(worksheet_merge_range(ws_, lxw_row_t(m.firstRow - 1), lxw_col_t(m.firstColumn - 1),
                                        lxw_row_t(m.lastRow - 1), lxw_col_t(m.lastColumn - 1), "",
                                        format(sheet_.style(m.firstRow, m.firstColumn))));
        for (const auto& [key, cell] : sheet_.cells())
            writeCell(key.first - 1, key.second - 1, cell);
    }

private:
    void writeRows() {
        std::map<int, std::pair<double, const CellStyle*>> rows;
        for (const auto& [row, height] : sheet_.rowHeights())
            rows[row] = {height, nullptr};
        for (const auto& [row, style] : sheet_.rowStyles()) {
            auto& entry = rows.try_emplace(row, LXW_DEF_ROW_HEIGHT, nullptr).first->second;
            entry.second = &style;
        }
        for (const auto& [row, entry] : rows)
            check(worksheet_set_row(ws_, lxw_row_t(row - 1), entry.first,
                                    entry.second ? format(*entry.second) : nullptr));
    }

    void writeCell(int row, int column, const WorkbookCell& cell) {
        lxw_format* f = format(cell.style);
        const auto r = lxw_row_t(row);
        const auto c = lxw_col_t(column);
        if (const auto* text = std::get_if<QString>(&cell.value))
            check(worksheet_write_string(ws_, r, c, storedText(*text).constData(), f));
        else if (const auto* number = std::get_if<double>(&cell.value))
            check(worksheet_write_number(ws_, r, c, *number, f));
        else
            check(worksheet_write_blank(ws_, r, c, f));
    }

    lxw_format* format(const CellStyle& style) {
        if (style.isDefault())
            return nullptr;
        auto found = formats_.find(style);
        if (found != formats_.end())
            return found->second;
        lxw_format* f = workbook_add_format(book_);
        if (!f)
            fail(QStringLiteral("не хватило памяти для формата"));
        if (style.bold)
            format_set_bold(f);
        if (style.fontSize > 0)
            format_set_font_size(f, style.fontSize);
        if (style.hAlign == HAlign::Left)
            format_set_align(f, LXW_ALIGN_LEFT);
        else if (style.hAlign == HAlign::Center)
            format_set_align(f, LXW_ALIGN_CENTER);
        if (style.vAlign == VAlign::Center)
            format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        if (style.wrap)
            format_set_text_wrap(f);
        if (style.sides & SideLeft)
            format_set_left(f, LXW_BORDER_THIN);
        if (style.sides & SideTop)
            format_set_top(f, LXW_BORDER_THIN);
        if (style.sides & SideBottom)
            format_set_bottom(f, LXW_BORDER_THIN);
        if (style.sides & SideRight)
            format_set_right(f, LXW_BORDER_THIN);
        if (style.fillColorIndex != 0) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, paletteRgb(style.fillColorIndex));
        }
        if (style.numberFormat == NumberFormat::TwoDecimals)
            format_set_num_format(f, "0.00");
        else if (style.numberFormat == NumberFormat::Grouped)
            format_set_num_format(f, "#,##0.00");
        formats_.emplace(style, f);
        return f;
    }

    void check(lxw_error error) {
        if (error != LXW_NO_ERROR)
            fail(libraryText(error));
    }

    [[noreturn]] void fail(const QString& what) {
        throw KovError(QStringLiteral("Лист «%1»: %2").arg(sheet_.name(), what));
    }

    lxw_workbook* book_;
    const WorkbookSheet& sheet_;
    std::map<CellStyle, lxw_format*>& formats_;
    lxw_worksheet* ws_ = nullptr;
};
} // namespace

unsigned paletteRgb(int colorIndex) {
    if (colorIndex < 1 || colorIndex > int(std::size(Palette)))
        throw KovError(QStringLiteral("Цвет %1 стандартной палитры не поддерживается").arg(colorIndex));
    return Palette[colorIndex - 1];
}

namespace {
// A new file beside the target, created empty (exclusively, so no one else's file is taken over) with
// the permissions `access` gives; the process's shutdown cleanups remove it if a signal ends the program
// before it is renamed.
class PartFile {
public:
    PartFile(const QString& target, FileAccess access) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            name_ = QFile::encodeName(target) + '.' +
                    QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".part";
            // Registered before the file exists, so that no moment is left in which a signal would leave it.
            guard_ = std::make_unique<ShutdownCleanupGuard>(removeFileCleanup, name_.data());
            const FileOpening::Result made =
                FileOpening::createNewFile(fileName(), access == FileAccess::OwnerOnly);
            if (made.done()) {
                created_ = true;
                return;
            }
            guard_.reset(); // the name is someone else's: never remove it
            if (made.status != FileOpening::Status::Taken) {
                error_ = made.reason;
                return;
            }
        }
        error_ = QStringLiteral("не удалось выбрать имя временного файла");
    }
    ~PartFile() {
        guard_.reset();
        if (created_)
            QFile::remove(fileName());
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    bool created() const { return created_; }
    const QString& error() const { return error_; }
    QString fileName() const { return QFile::decodeName(name_); }
    // Moves the part over the target; the system's reason when it refuses, empty when moved.
    QString renameTo(const QString& target) {
        const FileReplace::Result moved = FileReplace::moveOver(fileName(), target);
        if (!moved.placed())
            return moved.reason;
        guard_.reset();
        created_ = false;
        return QString();
    }

private:
    QByteArray name_;
    bool created_ = false;
    QString error_;
    std::unique_ptr<ShutdownCleanupGuard> guard_;
};

// Why an existing path must not be replaced by a workbook: anything but a regular file (a folder, a
// device such as /dev/full, a pipe, a symbolic link, which would be replaced rather than followed).
QString notAFile(const QString& target) {
    switch (FileModes::entryKindAt(target)) {
    case FileModes::PathKind::Nothing: // nothing there yet
    case FileModes::PathKind::RegularFile:
        return QString();
    case FileModes::PathKind::Folder:
        return QStringLiteral("по этому пути находится папка, а не файл");
    case FileModes::PathKind::SymbolicLink:
        return QStringLiteral("по этому пути находится символическая ссылка, а не обычный файл");
    case FileModes::PathKind::Other:
        break;
    }
    return QStringLiteral("по этому пути находится не обычный файл (устройство, канал или сокет)");
}
} // namespace

namespace {
WorkbookPdfWriter& pdfWriter() {
    static WorkbookPdfWriter writer;
    return writer;
}
} // namespace

void registerWorkbookPdfWriter(WorkbookPdfWriter writer) {
    pdfWriter() = std::move(writer);
}

bool isPdfPath(const QString& path) {
    return path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

void writeWorkbook(const Workbook& book, const QString& path, FileAccess access) {
    if (isPdfPath(path)) {
        if (!pdfWriter())
            throw KovError(QStringLiteral("Не удалось записать %1: эта программа не записывает PDF")
                               .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
        pdfWriter()(book, path, access);
        return;
    }
    const QString target = QFileInfo(path).absoluteFilePath();
    auto failure = [&target](const QString& what) {
        return KovError(
            QStringLiteral("Не удалось записать книгу %1: %2").arg(QDir::toNativeSeparators(target), what));
    };
    if (book.sheets().empty())
        throw failure(QStringLiteral("в книге нет ни одного листа"));
    if (const QString refusal = notAFile(target); !refusal.isEmpty())
        throw failure(refusal);

    // Written beside the target under a temporary name and renamed when complete, so a failure never
    // leaves half a workbook where the user expects one.
    const bool existed = QFileInfo::exists(target);
    PartFile part(target, access);
    if (!part.created()) {
        const QString full = WholeFileWriter::diskFullText(target, part.error(), existed);
        throw full.isEmpty() ? failure(part.error()) : KovError(full);
    }

    // What the library prints on standard error about a failure it also returns: kept off the terminal,
    // so that the failure is the program's one line, and read for the system's reason (a full disk).
    StandardErrorCapture messages;
    try {
        LibraryWorkbook lib(part.fileName());
        if (!lib.get())
            throw KovError(QStringLiteral("библиотека не создала книгу"));
        std::map<CellStyle, lxw_format*> formats;
        for (const WorkbookSheet& sheet : book.sheets())
            SheetWriter(lib.get(), sheet, formats).write();
        const lxw_error closed = lib.close();
        if (closed != LXW_NO_ERROR)
            throw KovError(libraryText(closed));
    } catch (const KovError& e) {
        const QString full = WholeFileWriter::diskFullText(target, messages.end() + e.text(), existed);
        throw full.isEmpty() ? failure(e.text()) : KovError(full);
    }
    messages.end();

    // Something may have taken the path meanwhile.
    if (const QString refusal = notAFile(target); !refusal.isEmpty())
        throw failure(refusal);
    if (const QString refused = part.renameTo(target); !refused.isEmpty())
        throw failure(refused);
}
