#include "engine/payroll/PayrollFileAdapter.h"

#include "engine/payroll/PayrollLayouts.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {
bool allZero(std::span<const char> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == '\0'; });
}
// A table of the imports' tables whose records are shorter than its layout (the missing bytes would read
// as zeros) or whose key is not the layout's (every look-up by key would find nothing, or the wrong record)
// does not open: reading it would load wrong data without a word. Other tables open as they are.
bool fitsLayout(const PayrollBaseFormat::TableEntry& entry) {
    const TableLayout* layout = findTableLayout(QString::fromLatin1(entry.name));
    if (!layout)
        return true;
    return entry.recordLength >= quint32(layout->length) &&
           (layout->keyLength == 0 || entry.keyLength == quint32(layout->keyLength));
}
} // namespace

QString PayrollFileAdapter::resolvePath(const QString& typed) {
    if (typed.isEmpty() || QFileInfo::exists(typed) || !typed.contains(QLatin1Char('\\')))
        return typed;
    return QString(typed).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

PayrollHandle PayrollFileAdapter::openBase(const QString& path, int /*reserved*/, int /*mode*/) {
    lastError_.clear();
    const auto refuse = [&](const QString& why) {
        lastError_ = QStringLiteral("%1: %2").arg(path, why);
        return PayrollHandle(0);
    };
    if (path.isEmpty())
        return refuse(QStringLiteral("путь не задан"));
    const QString file = resolvePath(path);
    const QFileInfo info(file);
    if (!info.exists())
        return refuse(QStringLiteral("файл не найден"));
    if (!info.isFile())
        return refuse(QStringLiteral("это не файл"));

    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return refuse(f.errorString());
    if (f.size() > sizeLimit_)
        return refuse(QStringLiteral("файл больше %1 байт").arg(sizeLimit_));
    Base base;
    base.data = f.readAll();
    // The file may have grown since its size was asked.
    if (f.error() != QFileDevice::NoError)
        return refuse(f.errorString());
    if (base.data.size() > sizeLimit_)
        return refuse(QStringLiteral("файл больше %1 байт").arg(sizeLimit_));

    QString why;
    if (!PayrollBaseFormat::readDirectory(base.data, &base.tables, &why))
        return refuse(QStringLiteral("не база зарплаты: ") + why);
    base.keyIndex.resize(base.tables.size());

    const PayrollHandle handle = nextHandle_++;
    bases_.emplace(handle, std::move(base));
    return handle;
}

PayrollHandle PayrollFileAdapter::openTable(PayrollHandle base, QByteArrayView name) {
    const auto b = bases_.find(base);
    if (b == bases_.end())
        return 0;
    const auto& entries = b->second.tables;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (QByteArrayView(entries[i].name) == name) {
            if (!fitsLayout(entries[i]))
                return 0;
            const PayrollHandle handle = nextHandle_++;
            tables_.emplace(handle, Table{base, i});
            return handle;
        }
    }
    return 0;
}

void PayrollFileAdapter::deliver(const Base& base, const PayrollBaseFormat::TableEntry& entry, quint32 index,
                                 Table& table, std::span<char> buffer) const {
    // Bounds were checked when the base was opened: offset + count * length lies inside the data.
    const char* record = base.data.constData() + entry.offset + quint64(index) * entry.recordLength;
    const size_t copied = std::min<size_t>(entry.recordLength, buffer.size());
    std::memcpy(buffer.data(), record, copied);
    std::memset(buffer.data() + copied, 0, buffer.size() - copied);
    table.next = index + 1;
    table.delivered = true;
    table.deliveredZero = allZero(buffer);
}

bool PayrollFileAdapter::readNext(PayrollHandle table, std::span<char> buffer) {
    const auto t = tables_.find(table);
    if (t == tables_.end())
        return false;
    Table& state = t->second;
    const Base& base = bases_.at(state.base);
    const auto& entry = base.tables[state.entry];

    // A zero-filled buffer starts the table again, unless zeros are what the last read left in it: a
    // record of zero bytes must not make the loop start over for ever.
    if (!state.delivered || (allZero(buffer) && !state.deliveredZero))
        state.next = 0;
    if (state.next >= entry.recordCount)
        return false;
    deliver(base, entry, state.next, state, buffer);
    return true;
}

bool PayrollFileAdapter::readByKey(PayrollHandle table, std::span<char> buffer) {
    const auto t = tables_.find(table);
    if (t == tables_.end())
        return false;
    Table& state = t->second;
    Base& base = bases_.at(state.base);
    const auto& entry = base.tables[state.entry];
    const quint32 keyLength = entry.keyLength;
    if (keyLength == 0 || buffer.size() < keyLength)
        return false;

    auto& index = base.keyIndex[state.entry];
    if (!index) {
        // Built once per table: lookups are made once per assignment row, linear search would be
        // quadratic over a year of payroll.
        index.emplace();
        index->reserve(static_cast<qsizetype>(entry.recordCount));
        const char* records = base.data.constData() + entry.offset;
        for (quint32 i = 0; i < entry.recordCount; ++i) {
            const QByteArray key(records + quint64(i) * entry.recordLength, keyLength);
            if (!index->contains(key))
                index->insert(key, i);
        }
    }
    const auto found = index->constFind(QByteArray(buffer.data(), keyLength));
    if (found == index->constEnd())
        return false;
    deliver(base, entry, *found, state, buffer);
    return true;
}

void PayrollFileAdapter::closeBase(PayrollHandle base) {
    if (bases_.erase(base) == 0)
        return;
    std::erase_if(tables_, [base](const auto& t) { return t.second.base == base; });
}
