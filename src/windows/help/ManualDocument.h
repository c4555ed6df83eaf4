#pragma once

#include <QStringList>
#include <QUrl>

class QTextDocument;

// A page of the user's manual as the help viewer shows it: Markdown from the program's resources, each
// heading an anchor named the way GitHub names it, so that one link works in the viewer and in the
// repository alike ("calculation.md#журнал-расчетов").
namespace ManualDocument {
// "Журнал расчетов" → "журнал-расчетов": lower case; letters, digits, '-' and '_' kept; each blank a '-';
// everything else left out.
QString slug(const QString& heading);
// Names every heading by its slug; a heading whose slug is taken gets "-1", "-2", ... Headings that are
// named already are left as they are.
void addHeadingAnchors(QTextDocument& document);
QStringList anchors(const QTextDocument& document);
// The targets of the page's links and the names of its pictures, as written, each once.
QStringList links(const QTextDocument& document);
QStringList images(const QTextDocument& document);
// The resource file behind a page's address ("qrc:/manual/index.md#x" → ":/manual/index.md").
QString resourcePath(const QUrl& page);
// Reads a page from the resources into `document` with its anchors; false when there is no such page.
bool load(const QUrl& page, QTextDocument& document);
} // namespace ManualDocument
