/*
 * Runs the open and save dialogs with Russian labels and remembers the last folder for each
 * purpose. openFile and saveFile pick a start folder, have setUp prepare the dialog, set their own
 * mode and labels, and leave the run and the storing of the folder to chosen. The folders are kept
 * in the ini file named by the global c_p; when it is not set up or cannot be read, the fallback
 * folder is used. Qt's own dialog is used instead of the system's, because the column texts and
 * widths depend on its model and widgets.
 */
#include "windows/forms/FileDialogs.h"

#include "engine/core/IniFile.h"
#include "engine/core/KovError.h"
#include "engine/core/Ucompar.h"
#include "engine/io/NumberText.h"

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QSplitter>
#include <QTreeView>

namespace {
// The order is that of the file system model's columns: the values serve as column numbers, header
// sections and indexes into the captions.
enum Column { Name, Size, Kind, Modified };

// The file list's columns as a Russian reader expects them. The file system model writes sizes and dates
// in the system's locale (English on a machine set up in English, whatever the program's language), and
// the kind of a folder is not in every Qt translation.
class RussianDetails : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Replaces only display texts. Other roles, such as icons, and a source that is not a file
    // system model go to the base class unchanged.
    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        // The file system model understands only its own indexes, not those of this proxy.
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case Size:
            return files->isDir(source) ? QString() : sizeText(files->size(source));
        case Kind:
            return files->isDir(source) ? QStringLiteral("Папка") : QIdentityProxyModel::data(index, role);
        case Modified:
            return files->lastModified(source).toString(QStringLiteral("dd.MM.yyyy HH:mm"));
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        static const QString captions[] = {QStringLiteral("Имя"), QStringLiteral("Размер"),
                                           QStringLiteral("Тип"), QStringLiteral("Изменен")};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= Name &&
            section <= Modified)
            return captions[section];
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    // Divides by 1024 until the value is below it. 1536 bytes become 1.5, shown with one decimal
    // in КБ; 20480 become 20, shown with none, as values from 10 up are.
    static QString sizeText(qint64 bytes) {
        if (bytes < 1024)
            return groupedNumber(double(bytes), 0) + QStringLiteral(" байт");
        static const QString units[] = {QStringLiteral("КБ"), QStringLiteral("МБ"), QStringLiteral("ГБ"),
                                        QStringLiteral("ТБ")};
        double value = double(bytes);
        // The first division moves this to 0, the index of КБ. The loop stops at 3, so sizes
        // beyond ТБ stay in ТБ with a larger number.
        int unit = -1;
        while (value >= 1024 && unit < 3) {
            value /= 1024;
            ++unit;
        }
        // The no-break space keeps number and unit on one line.
        return groupedNumber(value, value < 10 ? 1 : 0) + QChar(0x00A0) + units[unit];
    }
};

// Makes the dialog wide enough for the kinds of files ("Электронная таблица Microsoft Excel") and whole
// dates when it is shown: before that, the dialog puts back the size it had last time, which may be the
// toolkit's small default.
class WideOnShow : public QObject {
public:
    explicit WideOnShow(QFileDialog* dialog) : QObject(dialog), dialog_(dialog) {
        dialog->installEventFilter(this);
    }

protected:
    // The event is only observed: the base class's result lets it go on to the dialog.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == dialog_ && event->type() == QEvent::Show)
            widen();
        return QObject::eventFilter(watched, event);
    }

private:
    // Sizes are counted in average characters to follow the font: at 7 pixels a character the
    // dialog is at least 910 wide. A dialog that is already larger is not shrunk.
    void widen() {
        const QFontMetrics metrics(dialog_->font());
        const int character = metrics.averageCharWidth();
        dialog_->resize(std::max(dialog_->width(), character * 130),
                        std::max(dialog_->height(), metrics.height() * 28));
        // The places on the left ("Компьютер") and the columns of the list, where the dialog has them.
        if (auto* split = dialog_->findChild<QSplitter*>(QStringLiteral("splitter"));
            split && split->count() == 2)
            split->setSizes({character * 18, dialog_->width() - character * 18});
        // This name, like that of the splitter, comes from inside Qt's dialog. If no such widget
        // is found, its sizes are left alone.
        auto* list = dialog_->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!list)
            return;
        QHeaderView* header = list->header();
        header->resizeSection(Size, metrics.horizontalAdvance(QStringLiteral("1 023 КБ")) + character * 3);
        header->resizeSection(Kind, character * 40);
        header->resizeSection(Modified,
                              metrics.horizontalAdvance(QStringLiteral("00.00.0000 00:00")) + character * 3);
        // Set last, as the name column takes what the other three leave. With 800 pixels in view
        // and 490 used by them it gets 310, but never less than 30 characters.
        header->resizeSection(
            Name, std::max(character * 30, list->viewport()->width() - header->sectionSize(Size) -
                                               header->sectionSize(Kind) - header->sectionSize(Modified)));
    }

    QFileDialog* dialog_;
};

// One ini key per purpose: "Report" gives "FolderReport". Changing the prefix would lose the
// folders already stored.
QString keyOf(const QString& purpose) {
    return QStringLiteral("Folder") + purpose;
}

// c_p may still be null, so it is tested before its fields are read.
bool haveSettings() {
    return c_p && !c_p->IniFileName.isEmpty() && !c_p->IniSection.isEmpty();
}

// The home folder stands in when the request names no fallback.
QString startFolder(const FileDialogs::Request& request) {
    return FileDialogs::lastFolder(
        request.purpose, request.fallbackFolder.isEmpty() ? QDir::homePath() : request.fallbackFolder);
}

// A cancelled dialog gives empty text and leaves the remembered folder as it was. An accepted path
// is returned with the system's own separators.
QString chosen(QFileDialog& dialog, const FileDialogs::Request& request) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString file = dialog.selectedFiles().constFirst();
    FileDialogs::rememberFolder(request.purpose, file);
    return QDir::toNativeSeparators(file);
}
} // namespace

namespace FileDialogs {
// A stored folder that has since been removed or renamed is passed over for the fallback.
QString lastFolder(const QString& purpose, const QString& fallback) {
    if (!haveSettings())
        return fallback;
    try {
        const QString folder = IniFile::read(c_p->IniFileName, c_p->IniSection, keyOf(purpose));
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    } catch (const KovError& e) {
        qWarning("%s", qPrintable(e.text())); // the dialog opens in the fallback folder
    }
    return fallback;
}

void rememberFolder(const QString& purpose, const QString& path) {
    if (!haveSettings() || path.isEmpty())
        return;
    const QFileInfo info(path);
    // For a file its parent folder is stored. A file about to be saved need not exist yet: it is
    // then no folder, so its parent is taken as well.
    const QString folder =
        QDir::toNativeSeparators(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    try {
        IniFile::write(c_p->IniFileName, c_p->IniSection, keyOf(purpose), folder);
    } catch (const KovError& e) {
        qWarning("%s", qPrintable(e.text())); // the chosen file is used all the same
    }
}

// Takes the steps common to opening and saving; the mode and the caption of the accept button are
// left to the caller.
void setUp(QFileDialog& dialog, const Request& request, const QString& folder) {
    // Has to come before the proxy model, which Qt ignores while the system's native dialog is in
    // use.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new RussianDetails(&dialog));
    dialog.setWindowTitle(request.title);
    dialog.setDirectory(folder);
    dialog.setNameFilter(request.filter);
    if (request.filterNameOnly)
        dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Папка:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Имя файла:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Тип файлов:"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Отмена"));
    // The dialog is its parent and deletes it.
    new WideOnShow(&dialog);
}

// A folder given by the caller goes before the remembered one; the folder of the file chosen is
// remembered in either case.
QString openFile(QWidget* parent, const Request& request, const QString& folder) {
    QFileDialog dialog(parent);
    setUp(dialog, request, folder.isEmpty() ? startFolder(request) : folder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Открыть"));
    return chosen(dialog, request);
}

// The name returned may be that of an existing file. With confirmOverwrite false the dialog does
// not ask about it, and the question is left to the caller.
QString saveFile(QWidget* parent, const Request& request, bool confirmOverwrite) {
    QFileDialog dialog(parent);
    setUp(dialog, request, startFolder(request));
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Сохранить"));
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    // Selected after setUp has set the folder, so that a bare name is taken as lying in it.
    if (!request.suggestedName.isEmpty())
        dialog.selectFile(request.suggestedName);
    return chosen(dialog, request);
}
} // namespace FileDialogs
