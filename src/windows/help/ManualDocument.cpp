/*
 * Turns a Markdown page from the Qt resources into a document whose headings can be jumped to, and
 * lists the anchors, links and pictures a document holds. Loading goes from address to resource
 * path, text, base address and finally anchors, because anchors can only be set on blocks that
 * exist. The listings share one walk over the text fragments and keep the order of first
 * appearance. Nothing is kept between calls.
 */
#include "windows/help/ManualDocument.h"

#include <QFile>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace ManualDocument {
namespace {
// Calls `visit` with the character format and text of every fragment of the document.
template <class Visit> void eachFragment(const QTextDocument& document, Visit visit) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            visit(it.fragment().charFormat());
}

bool named(const QTextBlock& block) {
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (!it.fragment().charFormat().anchorNames().isEmpty())
            return true;
    return false;
}

void appendOnce(QStringList& list, const QString& text) {
    if (!text.isEmpty() && !list.contains(text))
        list << text;
}
} // namespace

QString slug(const QString& heading) {
    QString out;
    for (const QChar c : heading.trimmed().toLower()) {
        // Other characters vanish while each blank gives its own hyphen, so "A & B" becomes "a--b"
        // with two hyphens.
        if (c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            out += c;
        else if (c == QLatin1Char(' '))
            out += QLatin1Char('-');
    }
    return out;
}

void addHeadingAnchors(QTextDocument& document) {
    QHash<QString, int> taken;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0 || block.text().trimmed().isEmpty())
            continue;
        const QString base = slug(block.text());
        const int seen = taken.value(base, 0);
        // Counted before the check for an existing name, so a heading named already still uses up
        // its slug and the next one with the same text gets "-1".
        taken.insert(base, seen + 1);
        if (named(block))
            continue;
        QTextCursor cursor(block);
        // The selection has to span the whole block, and merging rather than setting the format
        // keeps bold or italic text as it was.
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat name;
        name.setAnchor(true);
        name.setAnchorNames({seen == 0 ? base : QStringLiteral("%1-%2").arg(base).arg(seen)});
        cursor.mergeCharFormat(name);
    }
}

QStringList anchors(const QTextDocument& document) {
    QStringList out;
    eachFragment(document, [&](const QTextCharFormat& f) {
        for (const QString& name : f.anchorNames())
            appendOnce(out, name);
    });
    return out;
}

QStringList links(const QTextDocument& document) {
    QStringList out;
    eachFragment(document, [&](const QTextCharFormat& f) {
        if (f.isAnchor())
            appendOnce(out, f.anchorHref());
    });
    return out;
}

QStringList images(const QTextDocument& document) {
    QStringList out;
    eachFragment(document, [&](const QTextCharFormat& f) {
        if (f.isImageFormat())
            appendOnce(out, f.toImageFormat().name());
    });
    return out;
}

QString resourcePath(const QUrl& page) {
    // QUrl::path() carries neither the query nor the fragment, so a link to a heading opens the
    // same resource as its page.
    return QLatin1Char(':') + page.path();
}

bool load(const QUrl& page, QTextDocument& document) {
    QFile file(resourcePath(page));
    // Both checks come before the document is touched; on false it still holds its former content.
    if (page.scheme() != QLatin1String("qrc") || !file.open(QIODevice::ReadOnly))
        return false;
    document.setMarkdown(QString::fromUtf8(file.readAll()));
    // Relative links and pictures resolve against this address; the fragment names a place on the
    // page and is not part of it.
    document.setBaseUrl(page.adjusted(QUrl::RemoveFragment));
    addHeadingAnchors(document);
    return true;
}
} // namespace ManualDocument
