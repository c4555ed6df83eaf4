#pragma once

#include <QList>
#include <QString>
#include <QUrl>

class QWidget;

// Which page of the user's manual belongs to which window. The manual lives in the program's resources
// under qrc:/manual/ (the Markdown pages of docs/manual/ and their pictures).
namespace HelpPages {
struct Entry {
    const char* windowClass; // the window's class name
    QString page;            // a page of the manual with the anchor of the window's section
};
// One row per window that has a section of its own.
const QList<Entry>& table();

// The manual's contents: the page of every window without one of its own.
QUrl contents();
// The address of a page given as in the table ("calculation.md#журнал-расчетов").
QUrl url(const QString& page);
// The page of the window of `widget`: its class's row (or its base class's); a window of the program
// without one gets the contents, and a plain dialog (a message, a file dialog) the page of the window it
// was opened from.
QUrl forWindow(const QWidget* widget);
} // namespace HelpPages
