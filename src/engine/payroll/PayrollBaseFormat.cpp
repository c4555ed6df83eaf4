/*
 * Encodes and decodes the front part of a payroll base, the header and the table directory; the
 * records themselves are not touched here. readDirectory turns bytes into entries and stops at the
 * first rule that is broken, while writeDirectory lays entries out at the same byte positions
 * without checking them, so its caller validates first. Both use the small integer helpers, which
 * go byte by byte and so give the same file whatever the byte order of the machine.
 */
#include "engine/payroll/PayrollBaseFormat.h"

#include <QSet>

namespace PayrollBaseFormat {
namespace {
// Goes from the last byte to the first, so 01 02 00 00 gives 0x0201 = 513. The cast to quint8
// keeps a byte above 0x7F from being sign-extended over the others. The caller must have checked
// that four bytes exist at `at`.
quint32 u32At(QByteArrayView b, qsizetype at) {
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<quint8>(b[at + i]);
    return v;
}

quint64 u64At(QByteArrayView b, qsizetype at) {
    quint64 v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | static_cast<quint8>(b[at + i]);
    return v;
}

// Overwrites four bytes in place, lowest first; the array must already reach past them.
void putU32(QByteArray& b, qsizetype at, quint32 v) {
    for (int i = 0; i < 4; ++i, v >>= 8)
        b[at + i] = static_cast<char>(v & 0xFF);
}

void putU64(QByteArray& b, qsizetype at, quint64 v) {
    for (int i = 0; i < 8; ++i, v >>= 8)
        b[at + i] = static_cast<char>(v & 0xFF);
}

// The result is false in every case, so a check can give its reason and leave in one statement.
// `why` may be null.
bool fail(QString* why, const QString& text) {
    if (why)
        *why = text;
    return false;
}
} // namespace

bool isValidTableName(QByteArrayView name) {
    if (name.isEmpty() || name.size() > NameSize)
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

bool readDirectory(QByteArrayView file, std::vector<TableEntry>* entries, QString* why) {
    // Entries are appended as they pass, so after a failure the vector may hold the tables before
    // the bad one; use it only when the result is true.
    entries->clear();
    // Must come first: the magic and the count are read below without further length checks.
    if (file.size() < HeaderSize)
        return fail(why, QStringLiteral("файл короче заголовка (%1 байт)").arg(file.size()));
    if (file.first(MagicSize) != QByteArrayView(Magic, MagicSize))
        return fail(why, QStringLiteral("в начале файла нет сигнатуры KOVPBAS1"));
    const quint32 count = u32At(file, MagicSize);
    if (count < 1 || count > MaxTables)
        return fail(why, QStringLiteral("число таблиц %1 вне 1..%2").arg(count).arg(MaxTables));
    // The count is already limited to 64, so this is at most 12 + 64 * 40 = 2572 bytes. Once the
    // file is this long, each slice in the loop is in bounds.
    const qsizetype directoryEnd = HeaderSize + qsizetype(count) * EntrySize;
    if (file.size() < directoryEnd)
        return fail(why, QStringLiteral("каталог таблиц обрезан: нужно %1 байт, в файле %2")
                             .arg(directoryEnd)
                             .arg(file.size()));

    const auto fileSize = static_cast<quint64>(file.size());
    QSet<QByteArray> names;
    for (quint32 i = 0; i < count; ++i) {
        const QByteArrayView entry = file.sliced(HeaderSize + qsizetype(i) * EntrySize, EntrySize);
        const QByteArrayView padded = entry.first(NameSize);
        // A name of the full 16 characters has no terminating zero, and then the whole field is
        // the name.
        const qsizetype zero = padded.indexOf('\0');
        const QByteArrayView name = zero < 0 ? padded : padded.first(zero);
        const QString number = QString::number(i + 1);
        if (name.isEmpty())
            return fail(why, QStringLiteral("таблица %1 без имени").arg(number));
        if (!isValidTableName(name))
            return fail(
                why, QStringLiteral("таблица %1: имя не из строчных латинских букв, цифр и _").arg(number));
        // Once a zero ends the name only zeros may follow, so each name has exactly one form in
        // the file.
        for (qsizetype k = name.size(); k < NameSize; ++k)
            if (padded[k] != '\0')
                return fail(why, QStringLiteral("таблица %1: имя не дополнено нулями").arg(number));

        TableEntry t;
        t.name = name.toByteArray();
        // The name takes bytes 0 to 15 and the offset ends at byte 35; bytes 36 to 39 of the entry
        // are not read, and writeDirectory leaves them zero.
        t.recordLength = u32At(entry, 16);
        t.keyLength = u32At(entry, 20);
        t.recordCount = u32At(entry, 24);
        t.offset = u64At(entry, 28);
        const QString label = QString::fromLatin1(t.name);
        if (names.contains(t.name))
            return fail(why, QStringLiteral("таблица %1 встречается дважды").arg(label));
        names.insert(t.name);
        if (t.recordLength < 1 || t.recordLength > MaxRecordLength)
            return fail(
                why,
                QStringLiteral("таблица %1: длина записи %2 вне 1..65535").arg(label).arg(t.recordLength));
        if (t.keyLength > t.recordLength)
            return fail(why, QStringLiteral("таблица %1: длина ключа %2 больше длины записи %3")
                                 .arg(label)
                                 .arg(t.keyLength)
                                 .arg(t.recordLength));
        // Compared without multiplying past 64 bits: count * length fits (both below 2^32).
        const quint64 bytes = quint64(t.recordCount) * t.recordLength;
        // The first test keeps the subtraction from going below zero, and subtracting avoids a sum
        // of offset and bytes that could wrap. In a file of 100 bytes a table at 92 may hold 8
        // bytes but not 9.
        if (t.offset > fileSize || bytes > fileSize - t.offset)
            return fail(why, QStringLiteral("таблица %1 выходит за конец файла").arg(label));
        entries->push_back(t);
    }
    return true;
}

QByteArray writeDirectory(const std::vector<TableEntry>& entries) {
    // Starting from zeros supplies the padding of short names and the unused end of each entry.
    QByteArray out(HeaderSize + qsizetype(entries.size()) * EntrySize, '\0');
    std::copy(Magic, Magic + MagicSize, out.begin());
    putU32(out, MagicSize, static_cast<quint32>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const TableEntry& t = entries[i];
        const qsizetype at = HeaderSize + qsizetype(i) * EntrySize;
        // Cut to 16 bytes so that a longer name cannot run into the record length behind it.
        std::copy(t.name.begin(), t.name.begin() + qMin<qsizetype>(t.name.size(), NameSize),
                  out.begin() + at);
        putU32(out, at + 16, t.recordLength);
        putU32(out, at + 20, t.keyLength);
        putU32(out, at + 24, t.recordCount);
        putU64(out, at + 28, t.offset);
    }
    return out;
}

} // namespace PayrollBaseFormat
