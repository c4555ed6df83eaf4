#pragma once

#include "windows/forms/FileDialogs.h"

#include <QPushButton>

#include <functional>

class QPrintPreviewDialog;
class SavedReportBar;
class Workbook;

// "Печать" beside a report's button: its menu offers "Просмотр и печать…", Qt's print preview of the
// report's printed pages (printed from there, on any printer of the system), and "Сохранить в PDF…", the
// same pages as a PDF file chosen in the program's file dialog (its folder remembered under "Pdf"). The
// pages are those kovctl writes for --out FILE.pdf: the report's workbook painted by paintWorkbook —
// landscape, one page wide, with the page header and footer. A report that cannot be built is told in a
// message ("Отчет не построен: …") and nothing is shown or written.
class ReportPrintButton : public QPushButton {
    Q_OBJECT
public:
    // `what` names the report in the tooltip ("Отчет о распределении затрат по услугам").
    ReportPrintButton(const QString& what, QWidget* parent = nullptr);

    // What is printed, set by the window: the document's name (the printer's job, the PDF's proposed file
    // name without ".pdf") and the build of its workbook (which may throw KovError).
    std::function<QString()> documentName;
    std::function<void(Workbook&)> build;
    // Where a saved PDF is told and opened (none: it is only written).
    SavedReportBar* savedReport = nullptr;

    QAction* acPreview;
    QAction* acPdf;

    void preview();
    void savePdf();

    // Replaceable in tests: how the preview is shown (modal by default), and the PDF file chosen (the file
    // dialog by default; empty when none was chosen).
    std::function<void(QPrintPreviewDialog& dialog)> presentPreview;
    std::function<QString(const FileDialogs::Request& request)> choosePdf;

    // The pages the last preview painted.
    int previewPages() const { return previewPages_; }

private:
    // Builds the workbook under the wait cursor; false (and a message) when it failed.
    bool buildBook(Workbook& book);
    int previewPages_ = 0;
};
