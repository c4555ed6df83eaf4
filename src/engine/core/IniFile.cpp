#include "engine/core/IniFile.h"

#include "engine/core/KovError.h"
#include "engine/core/WholeFileWriter.h"

#include <QFile>
#include <QFileInfo>

// Header-only use: the char interface with UTF-8 text, handed over and returned unconverted.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <algorithm>
#include <vector>

// The reading is SimpleIni's: it takes backslashes literally, skips lines it cannot parse and knows
// comments, blank lines and both line ends. Its own saving rebuilds the file (it drops skipped lines and
// trailing comments, merges repeated sections, turns CRLF into LF and respaces keys), so a change is
// made here as an edit of the one line concerned, and the edited text is read back through SimpleIni to
// prove that exactly that key changed before anything is written.

namespace {
using Entry = IniFile::Document::Entry;

const QByteArray Bom("\xEF\xBB\xBF");

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Names match like SimpleIni's case-insensitive comparison: only Latin letters fold.
bool sameName(const QString& a, const QString& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= u'A' && x <= u'Z')
            x = x - u'A' + u'a';
        if (y >= u'A' && y <= u'Z')
            y = y - u'A' + u'a';
        if (x != y)
            return false;
    }
    return true;
}

QString trimBlanks(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && (s[b] == u' ' || s[b] == u'\t'))
        ++b;
    while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t'))
        --e;
    return s.mid(b, e - b);
}

// One line of the text: [begin, end) is its content, `next` the start of the following line. CRLF, LF
// and a lone CR each end a line, as they do for SimpleIni.
struct Line {
    qsizetype begin;
    qsizetype end;
    qsizetype next;
    bool terminated() const { return next > end; }
};

QList<Line> splitLines(const QByteArray& text) {
    QList<Line> lines;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype begin = i;
        while (i < n && text[i] != '\n' && text[i] != '\r')
            ++i;
        const qsizetype end = i;
        if (i < n)
            i += (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
        lines.append({begin, end, i});
    }
    return lines;
}

enum class Kind { Blank, Comment, Section, Key, Skipped };

struct LineInfo {
    Kind kind = Kind::Blank;
    QString name;             // section or key name
    qsizetype contentBegin;   // first byte after a byte-order mark and the leading blanks
    qsizetype valueBegin = 0; // a key's value, without the blanks around it
    qsizetype valueEnd = 0;
};

QString utf8(const QByteArray& text, qsizetype begin, qsizetype end) {
    return QString::fromUtf8(text.constData() + begin, end - begin);
}

LineInfo classify(const QByteArray& text, const Line& line) {
    LineInfo info;
    qsizetype i = line.begin;
    if (i == 0 && text.startsWith(Bom))
        i = Bom.size();
    while (i < line.end && isBlank(text[i]))
        ++i;
    info.contentBegin = i;
    if (i == line.end)
        return info;
    if (text[i] == ';' || text[i] == '#') {
        info.kind = Kind::Comment;
        return info;
    }
    if (text[i] == '[') {
        const qsizetype close = text.indexOf(']', i);
        if (close < 0 || close >= line.end) {
            info.kind = Kind::Skipped;
            return info;
        }
        info.kind = Kind::Section;
        info.name = trimBlanks(utf8(text, i + 1, close));
        return info;
    }
    const qsizetype eq = text.indexOf('=', i);
    if (eq < 0 || eq >= line.end || eq == i) {
        info.kind = Kind::Skipped;
        return info;
    }
    info.kind = Kind::Key;
    info.name = trimBlanks(utf8(text, i, eq));
    qsizetype b = eq + 1, e = line.end;
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    info.valueBegin = b;
    info.valueEnd = e;
    return info;
}

// SimpleIni 4.19 takes a header without its closing bracket ("[Options") for the name of the section
// that the following keys go into, instead of skipping it as it means to; such lines are blanked out of
// the copy it parses, so the keys after one stay in the section they were in.
QByteArray withoutBrokenHeaders(const QByteArray& text) {
    QByteArray parsed = text;
    for (const Line& line : splitLines(text)) {
        const LineInfo info = classify(text, line);
        if (info.kind == Kind::Skipped && text[info.contentBegin] == '[')
            for (qsizetype i = info.contentBegin; i < line.end; ++i)
                parsed[i] = ' ';
    }
    return parsed;
}

QList<Entry> parse(const QByteArray& text, const QString& fileName) {
    CSimpleIniA ini(/*utf8*/ true, /*multiKey*/ true, /*multiLine*/ false);
    const QByteArray input = withoutBrokenHeaders(text);
    if (ini.LoadData(input.constData(), static_cast<size_t>(input.size())) < 0)
        throw KovError(QStringLiteral("Не удалось разобрать файл настроек %1").arg(fileName));

    struct Ordered {
        int order;
        Entry entry;
    };
    std::vector<Ordered> all;
    CSimpleIniA::TNamesDepend sections;
    ini.GetAllSections(sections);
    for (const CSimpleIniA::Entry& section : sections) {
        const CSimpleIniA::TKeyVal* keys = ini.GetSection(section.pItem);
        if (!keys)
            continue;
        for (const auto& [key, value] : *keys)
            all.push_back(
                {key.nOrder,
                 {QString::fromUtf8(section.pItem), QString::fromUtf8(key.pItem), QString::fromUtf8(value)}});
    }
    std::sort(all.begin(), all.end(), [](const Ordered& a, const Ordered& b) { return a.order < b.order; });
    QList<Entry> entries;
    entries.reserve(static_cast<qsizetype>(all.size()));
    for (Ordered& o : all)
        entries.append(std::move(o.entry));
    return entries;
}

qsizetype firstOf(const QList<Entry>& entries, const QString& section, const QString& key) {
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (sameName(entries[i].section, section) && sameName(entries[i].key, key))
            return i;
    return -1;
}

QList<Entry> withoutFirst(QList<Entry> entries, const QString& section, const QString& key) {
    if (const qsizetype i = firstOf(entries, section, key); i >= 0)
        entries.removeAt(i);
    return entries;
}

QByteArray lineEndOf(const QByteArray& text, const QList<Line>& lines) {
    for (const Line& line : lines)
        if (line.terminated())
            return text.mid(line.end, line.next - line.end);
    return QByteArrayLiteral("\n");
}

// The text with the key set: its first line in the section rewritten from the value on, or a new line
// after the last key of the section's first block, or the section added at the end.
QByteArray edited(const QByteArray& text, const QString& section, const QString& key, const QString& value) {
    const QList<Line> lines = splitLines(text);
    const QByteArray eol = lineEndOf(text, lines);
    const QByteArray keyLine = key.toUtf8() + '=' + value.toUtf8();

    // Keys above the first header are in the section with the empty name; "[]" starts it again.
    bool inSection = section.isEmpty();
    bool inFirstBlock = inSection;
    bool blockFound = inSection;
    qsizetype insertAfter = -1; // last key (or the header) of the first block; -1: the top of the file
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const LineInfo info = classify(text, lines[i]);
        if (info.kind == Kind::Section) {
            inSection = sameName(info.name, section);
            inFirstBlock = inSection && !blockFound;
            if (inFirstBlock) {
                blockFound = true;
                insertAfter = i;
            }
        } else if (info.kind == Kind::Key && inSection) {
            if (sameName(info.name, key)) {
                QByteArray result = text;
                result.replace(info.valueBegin, info.valueEnd - info.valueBegin, value.toUtf8());
                return result;
            }
            if (inFirstBlock)
                insertAfter = i;
        }
    }

    QByteArray result = text;
    if (blockFound) {
        if (insertAfter < 0) {
            result.insert(text.startsWith(Bom) ? Bom.size() : 0, keyLine + eol);
        } else if (lines[insertAfter].terminated()) {
            result.insert(lines[insertAfter].next, keyLine + eol);
        } else { // the last line of a file without a final line end
            result.insert(lines[insertAfter].end, eol + keyLine);
        }
        return result;
    }
    if (!lines.isEmpty()) {
        if (!lines.last().terminated())
            result += eol;
        if (classify(text, lines.last()).kind != Kind::Blank)
            result += eol; // a blank line between sections
    }
    result += '[' + section.toUtf8() + ']' + eol + keyLine + eol;
    return result;
}

void checkWritable(const QString& section, const QString& key, const QString& value) {
    auto breaksLine = [](const QString& s) { return s.contains(u'\n') || s.contains(u'\r'); };
    if (breaksLine(section) || section.contains(u']'))
        throw KovError(QStringLiteral("Раздел «%1» нельзя записать в файл настроек").arg(section));
    if (key.isEmpty() || breaksLine(key) || key.contains(u'=') || key.startsWith(u'[') ||
        key.startsWith(u';') || key.startsWith(u'#'))
        throw KovError(QStringLiteral("Ключ «%1» нельзя записать в файл настроек").arg(key));
    if (breaksLine(value))
        throw KovError(
            QStringLiteral("Значение ключа %1 занимает несколько строк: в файл настроек его записать нельзя")
                .arg(key));
}
} // namespace

namespace IniFile {

Document::Document(QByteArray text) : text_(std::move(text)), saved_(text_), entries_(parse(text_, {})) {}

Document Document::load(const QString& file) {
    Document doc;
    doc.fileName_ = file;
    QFile in(file);
    if (!in.exists())
        return doc;
    if (!in.open(QIODevice::ReadOnly))
        throw KovError(
            QStringLiteral("Не удалось прочитать файл настроек %1: %2").arg(file, in.errorString()));
    doc.text_ = in.readAll();
    if (in.error() != QFileDevice::NoError)
        throw KovError(
            QStringLiteral("Не удалось прочитать файл настроек %1: %2").arg(file, in.errorString()));
    doc.saved_ = doc.text_;
    doc.entries_ = parse(doc.text_, file);
    return doc;
}

QString Document::value(const QString& section, const QString& key, const QString& fallback) const {
    const qsizetype i = firstOf(entries_, section, key);
    return i < 0 ? fallback : entries_[i].value;
}

bool Document::contains(const QString& section, const QString& key) const {
    return firstOf(entries_, section, key) >= 0;
}

QStringList Document::keys(const QString& section) const {
    QStringList names;
    for (const Entry& e : entries_)
        if (sameName(e.section, section) &&
            std::none_of(names.cbegin(), names.cend(), [&](const QString& n) { return sameName(n, e.key); }))
            names.append(e.key);
    return names;
}

void Document::setValue(const QString& section, const QString& key, const QString& value) {
    const QString s = trimBlanks(section), k = trimBlanks(key), v = trimBlanks(value);
    checkWritable(s, k, v);
    const QByteArray text = edited(text_, s, k, v);
    const QList<Entry> after = parse(text, fileName_);
    const qsizetype i = firstOf(after, s, k);
    if (i < 0 || after[i].value != v || withoutFirst(after, s, k) != withoutFirst(entries_, s, k))
        throw KovError(QStringLiteral("Не удалось изменить ключ %1 раздела [%2] в файле настроек %3: строки "
                                      "файла не разобрать однозначно")
                           .arg(k, s, fileName_));
    text_ = text;
    entries_ = after;
}

void Document::save(QFileDevice::Permissions newFilePermissions) {
    WholeFileWriter::write(fileName_, text_, newFilePermissions);
    saved_ = text_;
}

QString read(const QString& file, const QString& section, const QString& key, const QString& fallback) {
    return Document::load(file).value(section, key, fallback);
}

void write(const QString& file, const QString& section, const QString& key, const QString& value) {
    Document doc = Document::load(file);
    doc.setValue(section, key, value);
    // An unchanged value leaves the shared file alone.
    if (doc.isModified())
        doc.save();
}

} // namespace IniFile
