#pragma once

#include "engine/payroll/PayrollLayouts.h"

#include <QByteArray>
#include <QString>

#include <vector>

// One table of a payroll base to be written: its name, record and key lengths and its records in order.
struct PayrollTableData {
    QByteArray name;
    quint32 recordLength = 0;
    quint32 keyLength = 0;
    std::vector<QByteArray> records; // each recordLength bytes
};

// A table of typed records with the table's own name, record length and key length.
template <class R> PayrollTableData payrollTable(const std::vector<R>& records) {
    PayrollTableData table{R::Table, R::Length, R::KeyLength, {}};
    table.records.reserve(records.size());
    for (const R& r : records)
        table.records.push_back(encodeRecord(r));
    return table;
}

// Writes payroll base files (docs/payroll-base-format.md): header, directory, then the tables' records one
// table after another. Refuses, with KovError, content the adapter would not open: no table or more than
// 64, a bad or repeated name, a record length outside 1..65535, a key longer than the record, a record of
// another length than its table's.
namespace PayrollBaseWriter {

QByteArray toBytes(const std::vector<PayrollTableData>& tables);

// Writes the file in one step: it appears whole or not at all, and a file that was there stays as it was
// when anything fails.
void write(const std::vector<PayrollTableData>& tables, const QString& path);

} // namespace PayrollBaseWriter
