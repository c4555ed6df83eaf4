#pragma once

#include "engine/payroll/PayrollBaseAdapter.h"
#include "engine/payroll/PayrollBaseFormat.h"

#include <QHash>

#include <map>
#include <optional>
#include <vector>

// The payroll base adapter over KOV's payroll base files (docs/payroll-base-format.md). A base is read
// whole into memory when it is opened (up to a size limit) and checked before a handle is given out, so
// later reads only index into checked bounds. The mode and the constant of openBase are accepted and
// ignored.
class PayrollFileAdapter : public PayrollBaseAdapter {
public:
    static constexpr qint64 DefaultSizeLimit = qint64(1) << 30;

    explicit PayrollFileAdapter(qint64 sizeLimit = DefaultSizeLimit) : sizeLimit_(sizeLimit) {}

    using PayrollBaseAdapter::readByKey;
    using PayrollBaseAdapter::readNext;

    PayrollHandle openBase(const QString& path, int reserved, int mode) override;
    PayrollHandle openTable(PayrollHandle base, QByteArrayView name) override;
    bool readByKey(PayrollHandle table, std::span<char> buffer) override;
    bool readNext(PayrollHandle table, std::span<char> buffer) override;
    void closeBase(PayrollHandle base) override;

    // Why the last openBase gave 0, with the path; empty after one that succeeded.
    const QString& lastError() const { return lastError_; }

    // The file a path names as typed: relative paths count from the current folder, and a path written
    // with Windows separators ("..\BAS\VELMO\pbase01.bas") that names nothing is tried with '/'.
    static QString resolvePath(const QString& typed);

private:
    struct Base {
        QByteArray data;
        std::vector<PayrollBaseFormat::TableEntry> tables;
        // Per table: the first record of each key, built at the first read by key.
        std::vector<std::optional<QHash<QByteArray, quint32>>> keyIndex;
    };
    struct Table {
        PayrollHandle base = 0;
        size_t entry = 0;
        quint32 next = 0;           // record the next read-next delivers
        bool delivered = false;     // a record was copied out on this handle
        bool deliveredZero = false; // ... and it was all zero bytes
    };

    void deliver(const Base& base, const PayrollBaseFormat::TableEntry& entry, quint32 index, Table& table,
                 std::span<char> buffer) const;

    qint64 sizeLimit_;
    PayrollHandle nextHandle_ = 1;
    std::map<PayrollHandle, Base> bases_;
    std::map<PayrollHandle, Table> tables_;
    QString lastError_;
};
