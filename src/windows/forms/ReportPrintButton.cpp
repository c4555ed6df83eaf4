/*
 * Gives one report two outlets, a print preview and a PDF file, both fed by the workbook that the
 * window's build function fills. buildBook() runs that function for either path and turns an
 * exception into a message and a false result. The window must set documentName and build before
 * an action is triggered, since calling an empty std::function throws; savedReport may stay null.
 */
#include "windows/forms/ReportPrintButton.h"

#include "engine/core/KovError.h"
#include "engine/io/WorkbookModel.h"
#include "print/PdfExport.h"
#include "print/WorkbookPages.h"
#include "windows/forms/Launchers.h"
#include "windows/forms/SavedReportBar.h"
#include "windows/service/Messages.h"

#include <QApplication>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>

ReportPrintButton::ReportPrintButton(const QString& what, QWidget* parent)
    : QPushButton(parent), acPreview(new QAction(QStringLiteral("Просмотр и печать…"), this)),
      acPdf(new QAction(QStringLiteral("Сохранить в PDF…"), this)) {
    setText(QStringLiteral("Печать"));
    setToolTip(QStringLiteral("%1: просмотр страниц и печать, сохранение в PDF").arg(what));
    // Push buttons in a dialog are auto-default, so without this Enter could open the menu.
    setAutoDefault(false);
    auto* menu = new QMenu(this);
    menu->addAction(acPreview);
    menu->addAction(acPdf);
    setMenu(menu);
    connect(acPreview, &QAction::triggered, this, &ReportPrintButton::preview);
    connect(acPdf, &QAction::triggered, this, &ReportPrintButton::savePdf);
    presentPreview = [](QPrintPreviewDialog& dialog) { dialog.exec(); };
    // window() is asked when the dialog opens, not now: the button may still be moved into another
    // window after it is constructed.
    choosePdf = [this](const FileDialogs::Request& request) {
        return FileDialogs::saveFile(window(), request);
    };
}

bool ReportPrintButton::buildBook(Workbook& book) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        build(book);
    } catch (const std::exception& e) {
        // Each override cursor needs its own restore, on the failing path as well, and it comes
        // before the message so that the box is not shown under the wait cursor.
        QApplication::restoreOverrideCursor();
        Msg::error(QStringLiteral("Отчет не построен:\n%1").arg(Launchers::failureText(e)));
        return false;
    }
    QApplication::restoreOverrideCursor();
    return true;
}

void ReportPrintButton::preview() {
    Workbook book;
    if (!buildBook(book))
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName());
    QPrintPreviewDialog dialog(&printer, window());
    dialog.setWindowTitle(QStringLiteral("Просмотр и печать: %1").arg(documentName()));
    // The dialog asks for painting again when the page setup changes and when it prints. Each
    // request repaints the same book without building it anew and overwrites the page count. The
    // reference is valid throughout because the book is declared before the dialog and so outlives
    // it.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
            [this, &book](QPrinter* target) { previewPages_ = paintWorkbook(book, *target); });
    dialog.resize(1100, 800);
    presentPreview(dialog);
}

void ReportPrintButton::savePdf() {
    FileDialogs::Request request;
    request.purpose = QStringLiteral("Pdf");
    request.title = QStringLiteral("Сохранить в PDF");
    request.filter = QStringLiteral("Документы PDF (*.pdf)");
    request.suggestedName = documentName() + QStringLiteral(".pdf");
    request.defaultSuffix = QStringLiteral("pdf");
    const QString path = choosePdf(request);
    // The file is chosen before the report is built, so cancelling costs no building time.
    if (path.isEmpty())
        return;
    Workbook book;
    if (!buildBook(book))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        writeWorkbookPdf(book, path);
    } catch (const KovError& e) {
        QApplication::restoreOverrideCursor();
        Msg::error(QStringLiteral("PDF не записан:\n%1").arg(e.text()));
        return;
    }
    QApplication::restoreOverrideCursor();
    // A cancelled choice, a failed build and a refused write have all returned above, so the bar
    // is told only of a file that was written.
    if (savedReport)
        savedReport->deliver(path);
}
