/*
 * Renders a workbook to PDF in memory and only then hands the bytes to the file writer, so a
 * failure while painting never reaches the target path. enablePdfReports registers the same
 * function with the engine.
 */
#include "print/PdfExport.h"

#include "engine/core/KovError.h"
#include "engine/core/WholeFileWriter.h"
#include "engine/io/WorkbookModel.h"
#include "print/WorkbookPages.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>

void writeWorkbookPdf(const Workbook& book, const QString& path, FileAccess access) {
    if (book.sheets().empty())
        throw KovError(QStringLiteral("Не удалось записать %1: в книге нет ни одного листа")
                           .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives in an inner block so that it is destroyed before the buffer's bytes are
        // taken.
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("KOV"));
        pdf.setTitle(book.sheets().front().name());
        pdf.setResolution(600);
        paintWorkbook(book, pdf);
    }
    // Empty permissions stand for the default access; OwnerOnly asks for owner read and write
    // alone.
    WholeFileWriter::write(path, buffer.data(),
                           access == FileAccess::OwnerOnly ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                           : QFileDevice::Permissions());
}

void enablePdfReports() {
    registerWorkbookPdfWriter([](const Workbook& book, const QString& path, FileAccess access) {
        writeWorkbookPdf(book, path, access);
    });
}
