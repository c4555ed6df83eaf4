#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <span>

// A handle of an open base or table; 0 means the open failed.
using PayrollHandle = qint32;

// The constant the payroll library's open call takes beside the path and the mode.
inline constexpr int PayrollOpenConstant = 32000;

// The payroll system's file-database operations, as both imports use them. Implementations deliver the
// records in the layouts of PayrollLayouts.h; the imports never see where they come from.
//
// A base handle stays valid until closeBase; a table handle until its base is closed. Tables are never
// closed one by one. Record buffers belong to the caller: a read copies one record into the buffer (a
// record shorter than the buffer leaves the buffer's remaining bytes 0; a longer one is cut to the buffer).
// No call throws for a bad handle or a short buffer: it fails the way the call's result says.
class PayrollBaseAdapter {
public:
    virtual ~PayrollBaseAdapter() = default;

    // Opens a base. `path` as the user typed it, `reserved` the library's constant (PayrollOpenConstant),
    // `mode` the open mode from the settings. 0 when the base cannot be opened.
    virtual PayrollHandle openBase(const QString& path, int reserved, int mode) = 0;

    // Opens a table of an open base by its lower-case name ("spuu", "kdrkpn", ...). 0 when the base has no
    // such table or the base handle is not open.
    virtual PayrollHandle openTable(PayrollHandle base, QByteArrayView name) = 0;

    // Read by key: looks for the first record, in the table's order, whose key equals the leading bytes of
    // `buffer`. true and the whole record copied into the buffer when found; false, buffer untouched, when
    // none is (or the table has no key).
    virtual bool readByKey(PayrollHandle table, std::span<char> buffer) = 0;

    // Read next: true and the next record copied into the buffer; false when the table has no further
    // record. Successive calls with the same buffer deliver every record exactly once; the first call, and
    // the first after the caller zero-filled the buffer, deliver the first record.
    virtual bool readNext(PayrollHandle table, std::span<char> buffer) = 0;

    // Closes the base and every table opened on it; an unknown handle is ignored.
    virtual void closeBase(PayrollHandle base) = 0;

    // The same for a QByteArray buffer. (An implementation that overrides the span forms brings these into
    // scope with `using PayrollBaseAdapter::readByKey;` and `using PayrollBaseAdapter::readNext;`.)
    bool readByKey(PayrollHandle table, QByteArray& buffer) {
        return readByKey(table, std::span<char>(buffer.data(), static_cast<size_t>(buffer.size())));
    }
    bool readNext(PayrollHandle table, QByteArray& buffer) {
        return readNext(table, std::span<char>(buffer.data(), static_cast<size_t>(buffer.size())));
    }
};
