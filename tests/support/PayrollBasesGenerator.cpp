/*
 * Fills one vector of records per payroll table, then writes them as two base files. Each value
 * comes from the employee index, the month index and fixed numbers, so the same shape gives the
 * same records. The reference lists come first, then one pass over employees and months, then the
 * rows that belong to a month or to the whole base.
 */
#include "PayrollBasesGenerator.h"

#include "engine/payroll/PayrollBaseWriter.h"

#include <QDir>

namespace {
constexpr int PerSubdivision = 50;
// Subdivisions are numbered from 1 and employees from 1000 in the same table; the two ranges meet
// at 49,951 employees, where subdivision 1000 begins.
constexpr quint16 FirstEmployee = 1000;
constexpr quint8 Services = 11;

PackedDate packed(const QDate& d) {
    return PackedDate::pack(d);
}
} // namespace

void writeGeneratedPayrollBases(const QString& folder, const PayrollBasesShape& shape) {
    std::vector<KdrkpnRecord> kdrkpn;
    std::vector<ZpzpRecord> zpzp;
    std::vector<ZpzpfiRecord> zpzpfi;
    std::vector<ZpmtRecord> zpmt;
    std::vector<ZplsRecord> zpls;
    std::vector<ZplsfiRecord> zplsfi;
    std::vector<ZpmtpRecord> zpmtp;
    std::vector<ZpfinRecord> zpfin;
    std::vector<ZpkdRecord> zpkd;

    for (quint8 code = 1; code <= Services; ++code)
        zpfin.push_back({code, QStringLiteral("Услуга %1").arg(code), qint8(code % 2 ? 4 : 0)});
    for (quint16 kd = 1; kd <= 20; ++kd)
        zpkd.push_back({kd, QStringLiteral("Должность %1").arg(kd)});

    for (int i = 0; i < shape.employees; ++i) {
        const quint16 subdivision = quint16(1 + i / PerSubdivision);
        // Employee 0 opens subdivision 1 and employee 50 opens subdivision 2, so a subdivision's
        // record stands before those of its employees.
        if (i % PerSubdivision == 0)
            kdrkpn.push_back({subdivision, 0, 0, QStringLiteral("Отдел %1").arg(subdivision),
                              QStringLiteral("Отдел номер %1").arg(subdivision)});
        const quint16 kp = quint16(FirstEmployee + i);
        kdrkpn.push_back({kp, subdivision, 10000 + i, QStringLiteral("Сотрудник %1").arg(i),
                          QStringLiteral("Сотрудник номер %1").arg(i)});
        const quint16 kd = quint16(1 + i % 20);
        const quint8 service = quint8(1 + i % Services);
        for (int m = 0; m < shape.months; ++m) {
            const PackedDate fd = packed(shape.firstMonth.addMonths(m));
            // Amounts differ by code, employee and month: employee 5 in month 2 gets 3005.02 for
            // code 3.
            for (quint8 kod = 1; kod <= 3; ++kod)
                zpzp.push_back({kp, fd, kod, 0, 1, 0, fd, kd, 1000.0 * kod + i % 97 + m / 100.0});
            zpzpfi.push_back({kp, fd, 1, 0, 1, 0, fd, kd, service, 500.0 + i % 13});
            // These codes run from 12 to 21, outside the 11 services listed in the reference base.
            zpzpfi.push_back({kp, fd, 2, 0, 1, 0, fd, kd, quint8(12 + m % 10), 250.0 + i % 7});
            zpmt.push_back({kp, fd, 4, 15000 + (i % 40) * 25});
            zpls.push_back({kp, fd, kd, quint8(i % 3 ? 0xCA : 0x01)});
            zplsfi.push_back({kp, fd, service, kd});
        }
    }
    for (int m = 0; m < shape.months; ++m)
        zpmtp.push_back({packed(shape.firstMonth.addMonths(m)), 1, 4, 800});
    const std::vector<SpuuRecord> spuu{{SpuuRecord::ActualityKey, packed(shape.lastMonth())}};

    const QDir dir(folder);
    PayrollBaseWriter::write({payrollTable(spuu), payrollTable(zpzpfi), payrollTable(zpzp),
                              payrollTable(zpmt), payrollTable(zpmtp), payrollTable(zpls),
                              payrollTable(zplsfi), payrollTable(kdrkpn)},
                             dir.filePath(QStringLiteral("pbase01.bas")));
    PayrollBaseWriter::write({payrollTable(zpfin), payrollTable(zpkd)},
                             dir.filePath(QStringLiteral("refbase2.bas")));
}
