/*
 * Fills a workbook through the caller's function and shows its pages in a modal preview. Workbook,
 * printer and dialog are locals of one call that exec() holds open until the dialog closes, which
 * is why the paint handler may keep the workbook by reference.
 */
#include "windows/forms/PrintPreview.h"

#include "engine/io/WorkbookModel.h"
#include "print/WorkbookPages.h"
#include "windows/forms/Launchers.h"
#include "windows/service/Messages.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>

void showPrintPreview(const std::function<void(Workbook&)>& build, QWidget* parent) {
    Workbook book;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        build(book);
    } catch (const std::exception& e) {
        // Restored before the message box, which would otherwise appear under the wait cursor.
        QApplication::restoreOverrideCursor();
        Msg::error(Launchers::failureText(e));
        return;
    }
    QApplication::restoreOverrideCursor();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(book.sheets().empty() ? QString() : book.sheets().front().name());
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(QStringLiteral("Предварительный просмотр"));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&book](QPrinter* target) { paintWorkbook(book, *target); });
    preview.resize(1100, 800);
    preview.exec();
}
