#pragma once

#include "windows/forms/FileDialogs.h"

#include <QString>

class ReportPrintButton;

// What a window's "Печать" gives, driven without its modal dialogs: the pages "Просмотр и печать…"
// painted (the preview is generated as the dialog generates it when shown, and not shown), and the PDF
// "Сохранить в PDF…" wrote to the file the test chose instead of the file dialog.
struct PrintedPages {
    int previewPages = -1;
    int pdfPages = -1;            // page objects of the written file; -1 when none was written
    QString pdfText;              // the file's text as poppler's pdftotext reads it, pages split by "\f"
    FileDialogs::Request request; // what the file dialog would have been asked
};
PrintedPages printThrough(ReportPrintButton& button, const QString& pdfPath);
