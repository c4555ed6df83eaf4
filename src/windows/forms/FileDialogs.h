#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// The program's file dialogs. Each is Qt's own dialog, never the desktop's, so that it speaks Russian
// with the rest of the program: its captions, the kinds of files, sizes ("12,5 КБ") and dates
// ("05.03.2019 14:20"). Each kind of dialog opens in the folder it was last used in on this workstation:
// the key "Folder<purpose>" of the workstation's section of kov.ini (every workstation sharing the file
// keeps its own).
namespace FileDialogs {

struct Request {
    QString purpose;             // names the folder remembered: "Costs", "Volumes", "Backup", ...
    QString title;               // the dialog's caption
    QString filter;              // "Книги (*.xlsx *.xls)"
    QString fallbackFolder;      // where to start when no folder is remembered (the user's home when empty)
    QString suggestedName;       // a save dialog's proposed file name
    bool filterNameOnly = false; // the filter shown by its name alone ("Файлы EXCEL")
    QString defaultSuffix;       // a save dialog's ending for a name typed without one ("pdf")
};

// The folder last used for `purpose` on this workstation, when it still exists; otherwise `fallback`.
QString lastFolder(const QString& purpose, const QString& fallback);
// Remembers the folder of `path` (a file, or a folder itself) for `purpose`. A settings file that cannot be
// written loses the folder, nothing else.
void rememberFolder(const QString& purpose, const QString& path);

// Qt's own dialog set up as the program's dialogs are, in the folder given (tests look at it unshown).
void setUp(QFileDialog& dialog, const Request& request, const QString& folder);

// An existing file to open, or empty text when none was chosen; its folder is remembered. The dialog
// starts in `folder` when one is given, else in the remembered folder.
QString openFile(QWidget* parent, const Request& request, const QString& folder = {});
// A file to write, or empty text when none was chosen; its folder is remembered. An existing file is
// confirmed first unless `confirmOverwrite` is false.
QString saveFile(QWidget* parent, const Request& request, bool confirmOverwrite = true);

} // namespace FileDialogs
