/*
 * Triggers both actions of a print button with no dialog on screen: hooks set on the button take
 * the place of the preview and of the file choice, and the file left at the chosen path is then
 * measured.
 */
#include "support/PrintedPages.h"

#include "windows/forms/ReportPrintButton.h"

#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>

PrintedPages printThrough(ReportPrintButton& button, const QString& pdfPath) {
    PrintedPages printed;
    button.presentPreview = [&printed](QPrintPreviewDialog& dialog) {
        if (auto* pages = dialog.findChild<QPrintPreviewWidget*>()) {
            pages->updatePreview();
            printed.previewPages = pages->pageCount();
        }
    };
    button.choosePdf = [&](const FileDialogs::Request& request) {
        printed.request = request;
        return pdfPath;
    };
    button.acPreview->trigger();
    button.acPdf->trigger();

    QFile file(pdfPath);
    // A file that cannot be opened leaves pdfPages at -1, which tells it apart from a file with 0
    // page objects.
    if (!file.open(QIODevice::ReadOnly))
        return printed;
    // Each page is an object "/Type /Page" (the page tree is "/Type /Pages").
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    printed.pdfPages = 0;
    for (auto found = page.globalMatch(QString::fromLatin1(file.readAll())); found.hasNext(); found.next())
        ++printed.pdfPages;
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    // If pdftotext does not start, fails or needs more than 60 seconds, pdfText stays empty while
    // the page counts still stand.
    if (text.waitForFinished(60000) && text.exitCode() == 0)
        printed.pdfText =
            QString::fromUtf8(text.readAllStandardOutput()).replace(QChar(0x00A0), QLatin1Char(' '));
    return printed;
}
