#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

// The file format in which KOV receives a payroll base (docs/payroll-base-format.md): the magic
// "KOVPBAS1", a u32 table count, a directory of 40-byte entries, then each table's fixed-length records.
// All integers of the header and directory are little-endian.
namespace PayrollBaseFormat {

inline constexpr char Magic[] = "KOVPBAS1";
inline constexpr int MagicSize = 8;
inline constexpr int HeaderSize = 12;
inline constexpr int EntrySize = 40;
inline constexpr int NameSize = 16;
inline constexpr quint32 MaxTables = 64;
inline constexpr quint32 MaxRecordLength = 65535;

struct TableEntry {
    QByteArray name; // without the padding
    quint32 recordLength = 0;
    quint32 keyLength = 0;
    quint32 recordCount = 0;
    quint64 offset = 0; // of the first record from the start of the file
};

// Whether `name` may name a table: 1 to 16 characters of a-z, 0-9 and '_'.
bool isValidTableName(QByteArrayView name);

// Reads and checks the header and directory of a whole file. On success returns true and the entries;
// otherwise false and in *why a short reason (in Russian, for the administrator who made the file).
bool readDirectory(QByteArrayView file, std::vector<TableEntry>* entries, QString* why);

// Header and directory for these entries (offsets as given).
QByteArray writeDirectory(const std::vector<TableEntry>& entries);

} // namespace PayrollBaseFormat
