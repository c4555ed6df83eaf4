/*
 * Turns tables held in memory into the bytes of a payroll base and puts them on disk. toBytes
 * first checks each table and gives it an offset, then appends the records in a second pass; the
 * offsets hold only because both passes take the tables in the same order. Its limits on names and
 * lengths match those of readDirectory, so a change to one side needs the same change on the
 * other.
 */
#include "engine/payroll/PayrollBaseWriter.h"

#include "engine/core/WholeFileWriter.h"
#include "engine/payroll/PayrollBaseFormat.h"

#include <QDir>
#include <QSet>

namespace PayrollBaseWriter {

QByteArray toBytes(const std::vector<PayrollTableData>& tables) {
    namespace F = PayrollBaseFormat;
    if (tables.empty() || tables.size() > F::MaxTables)
        throw KovError(QStringLiteral("В базе зарплаты должно быть от 1 до %1 таблиц, а не %2")
                           .arg(F::MaxTables)
                           .arg(tables.size()));
    std::vector<F::TableEntry> entries;
    QSet<QByteArray> names;
    // The first table starts right behind the directory: with two tables at 12 + 2 * 40 = 92.
    quint64 offset = F::HeaderSize + quint64(tables.size()) * F::EntrySize;
    for (const PayrollTableData& t : tables) {
        const QString label = QString::fromLatin1(t.name);
        if (!F::isValidTableName(t.name))
            throw KovError(
                QStringLiteral("Имя таблицы \"%1\": от 1 до 16 знаков из a-z, 0-9 и _").arg(label));
        if (names.contains(t.name))
            throw KovError(QStringLiteral("Таблица %1 указана дважды").arg(label));
        names.insert(t.name);
        if (t.recordLength < 1 || t.recordLength > F::MaxRecordLength)
            throw KovError(
                QStringLiteral("Таблица %1: длина записи %2 вне 1..65535").arg(label).arg(t.recordLength));
        if (t.keyLength > t.recordLength)
            throw KovError(QStringLiteral("Таблица %1: длина ключа %2 больше длины записи %3")
                               .arg(label)
                               .arg(t.keyLength)
                               .arg(t.recordLength));
        // The directory stores the count in 32 bits, and the cast below would drop anything above.
        if (t.records.size() > 0xFFFFFFFFu)
            throw KovError(QStringLiteral("Таблица %1: слишком много записей").arg(label));
        // Readers find a record by multiplying its index by the record length, so one record of
        // another size would shift all that follow it.
        for (size_t i = 0; i < t.records.size(); ++i)
            if (t.records[i].size() != qsizetype(t.recordLength))
                throw KovError(QStringLiteral("Таблица %1, запись %2: %3 байт вместо %4")
                                   .arg(label)
                                   .arg(i + 1)
                                   .arg(t.records[i].size())
                                   .arg(t.recordLength));
        entries.push_back(
            {t.name, t.recordLength, t.keyLength, static_cast<quint32>(t.records.size()), offset});
        // Three records of 20 bytes at 92 put the next table at 152. A table without records takes
        // no space, so the next one gets the same offset.
        offset += quint64(t.records.size()) * t.recordLength;
    }

    QByteArray out = F::writeDirectory(entries);
    // After the loop the offset equals the size of the finished file, so the appends need no
    // further allocation.
    out.reserve(static_cast<qsizetype>(offset));
    for (const PayrollTableData& t : tables)
        for (const QByteArray& r : t.records)
            out.append(r);
    return out;
}

void write(const std::vector<PayrollTableData>& tables, const QString& path) {
    // Everything is checked and laid out before the file is touched.
    const QByteArray bytes = toBytes(tables);
    WholeFileWriter::write(path, bytes);
}

} // namespace PayrollBaseWriter
