#pragma once

#include "engine/io/WorkbookModel.h"

#include <QString>

#include <functional>

// Who may read a written workbook: as the user's umask lets (a file the user names), or its owner alone
// (a report kept in the user's private report folder).
enum class FileAccess { UserDefault, OwnerOnly };

// Writes the workbook as an .xlsx file at `path`, replacing a regular file that is there; anything else
// at the path (a folder, a device, a pipe, a symbolic link) is refused. The file appears only when it is
// complete: it is written as a temporary ".part" file beside it, removed on failure and when a signal
// ends the program (ShutdownSignals.h). Throws KovError naming the file and what failed.
// A path ending in ".pdf" (any case) is written by the PDF writer registered below, as printed pages.
void writeWorkbook(const Workbook& book, const QString& path, FileAccess access = FileAccess::UserDefault);

// The PDF writer: the print library registers it at a program's start, so the engine itself needs no
// graphics. Without one, a ".pdf" path is refused with a message.
using WorkbookPdfWriter = std::function<void(const Workbook& book, const QString& path, FileAccess access)>;
void registerWorkbookPdfWriter(WorkbookPdfWriter writer);
bool isPdfPath(const QString& path);

// RGB of an index of the standard colour palette (1 black ... 8 turquoise); throws KovError for an
// index the writer does not know.
unsigned paletteRgb(int colorIndex);
