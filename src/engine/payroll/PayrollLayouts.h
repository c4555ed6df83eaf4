#pragma once

#include "engine/payroll/PayrollRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

// The records the payroll imports read, one struct per table, with the table's name, the length of its
// record buffer and the length of its lookup key. Field names follow the payroll system's own where it
// has them (kp, owner, tn, fd, kd, ...); numbers are unsigned where the payroll system keeps them so
// (kp, owner and kd never turn negative). Dates stay packed words until the caller needs them: see
// PackedDate::toDate().
//
//   decodeRecord<R>(buffer)  reads a record from a buffer of at least R::Length bytes (throws KovError when
//                            shorter)
//   encodeRecord(r)          writes it into a zero-filled buffer of R::Length bytes (throws KovError for a
//                            text that cannot be stored)

enum class PayrollBase { Payroll, Reference };

// "spuu": one record, key "U" (0x55); the payroll actuality date.
struct SpuuRecord {
    static constexpr const char* Table = "spuu";
    static constexpr int Length = 72;
    static constexpr int KeyLength = 1;
    static constexpr quint8 ActualityKey = 0x55;

    quint8 key = 0;  // byte, offset 0
    PackedDate date; // date LE, offset 8: the latest month the payroll base is current for

    bool operator==(const SpuuRecord&) const = default;
};

// "kdrkpn": one record per subdivision (tn = 0) or employee.
struct KdrkpnRecord {
    static constexpr const char* Table = "kdrkpn";
    static constexpr int Length = 209;
    static constexpr int KeyLength = 0;

    quint16 kp = 0;    // word BE, offset 0
    quint16 owner = 0; // word BE, offset 2: the parent subdivision
    qint32 tn = 0;     // long LE, offset 4: personnel number, 0 for a subdivision
    QString sname;     // text 40, offset 9
    QString fname;     // text 160, offset 49

    bool operator==(const KdrkpnRecord&) const = default;
};

// "zpfin" (reference base): the payroll's services; codes 0..11 are imported.
struct ZpfinRecord {
    static constexpr const char* Table = "zpfin";
    static constexpr int Length = 31;
    static constexpr int KeyLength = 0;

    quint8 code = 0; // byte, offset 0
    QString name;    // text 29, offset 1
    qint8 prb = 0;   // signed byte, offset 30: kind of the service (4 = also the classifier name)

    bool operator==(const ZpfinRecord&) const = default;
};

// "zpkd" (reference base): positions.
struct ZpkdRecord {
    static constexpr const char* Table = "zpkd";
    static constexpr int Length = 42;
    static constexpr int KeyLength = 0;

    quint16 kd = 0; // word BE, offset 0
    QString name;   // text 40, offset 2

    bool operator==(const ZpkdRecord&) const = default;
};

// "zpzp": accrual lines.
struct ZpzpRecord {
    static constexpr const char* Table = "zpzp";
    static constexpr int Length = 34;
    static constexpr int KeyLength = 0;

    quint16 kp = 0;   // word BE, offset 0
    PackedDate fd;    // date BE, offset 2: month of the accrual
    quint8 kod = 0;   // byte, offset 4: accrual code (above 98 skipped by the imports)
    quint8 knu = 0;   // byte, offset 5
    quint16 np = 0;   // word BE, offset 6
    quint8 sob = 0;   // byte, offset 8
    PackedDate fd1;   // date BE, offset 9
    quint16 kd = 0;   // word BE, offset 11
    double summa = 0; // double, offset 13

    bool operator==(const ZpzpRecord&) const = default;
};

// "zpzpfi": accrual lines by source; as "zpzp" with the source code at 13 and the amount moved to 14.
struct ZpzpfiRecord {
    static constexpr const char* Table = "zpzpfi";
    static constexpr int Length = 35;
    static constexpr int KeyLength = 0;

    quint16 kp = 0;    // word BE, offset 0
    PackedDate fd;     // date BE, offset 2
    quint8 kod = 0;    // byte, offset 4
    quint8 knu = 0;    // byte, offset 5
    quint16 np = 0;    // word BE, offset 6
    quint8 sob = 0;    // byte, offset 8
    PackedDate fd1;    // date BE, offset 9
    quint16 kd = 0;    // word BE, offset 11
    quint8 source = 0; // byte, offset 13: 1..11 a service code, anything else the days of a service-101 row
    double summa = 0;  // double, offset 14

    bool operator==(const ZpzpfiRecord&) const = default;
};

// "zpmt": worked time.
struct ZpmtRecord {
    static constexpr const char* Table = "zpmt";
    static constexpr int Length = 9;
    static constexpr int KeyLength = 0;

    quint16 kp = 0;  // word BE, offset 0
    PackedDate fd;   // date BE, offset 2
    quint8 kind = 0; // byte, offset 4: only kind 4 is imported
    qint32 time = 0; // long LE, offset 5: hundredths of an hour

    bool operator==(const ZpmtRecord&) const = default;
};

// "zpmtp": worked time, second table (bytes 0-1 and 7-8 are not read).
struct ZpmtpRecord {
    static constexpr const char* Table = "zpmtp";
    static constexpr int Length = 21;
    static constexpr int KeyLength = 0;

    PackedDate fd;   // date BE, offset 2
    quint16 kp = 0;  // word BE, offset 4
    quint8 kind = 0; // byte, offset 6
    qint32 time = 0; // long LE, offset 9: hundredths of an hour

    bool operator==(const ZpmtpRecord&) const = default;
};

// "zpls": per employee and month, looked up by (kp, fd).
struct ZplsRecord {
    static constexpr const char* Table = "zpls";
    static constexpr int Length = 86;
    static constexpr int KeyLength = 4;

    quint16 kp = 0;  // word BE, offset 0 (key)
    PackedDate fd;   // date BE, offset 2 (key)
    quint16 kd = 0;  // word LE, offset 4: position code
    quint8 kind = 0; // byte, offset 6: 0xCA, 0xCB, 0xCE give k = 1, anything else k = 2

    bool operator==(const ZplsRecord&) const = default;
};

// "zplsfi": per employee, month and service, looked up by (kp, fd, usl).
struct ZplsfiRecord {
    static constexpr const char* Table = "zplsfi";
    static constexpr int Length = 86;
    static constexpr int KeyLength = 5;

    quint16 kp = 0; // word BE, offset 0 (key)
    PackedDate fd;  // date BE, offset 2 (key)
    quint8 usl = 0; // byte, offset 4 (key): service code below 12
    quint16 kd = 0; // word LE, offset 5: position code

    bool operator==(const ZplsfiRecord&) const = default;
};

template <class R> R decodeRecord(QByteArrayView buffer);
template <class R> QByteArray encodeRecord(const R& record);

// The layout of a table as data: what the JSON description of a base and any generic reader go by.
struct TableLayout {
    const char* name;
    PayrollBase base;
    int length;    // the record buffer the imports use
    int keyLength; // 0 for a table that is only read in order
    std::vector<FieldLayout> fields;

    const FieldLayout* field(QStringView fieldName) const;
};

// The ten tables the imports read, in the order the imports open them.
const std::vector<TableLayout>& payrollTableLayouts();
// The layout of a table by its name, or nullptr.
const TableLayout* findTableLayout(QStringView name);
