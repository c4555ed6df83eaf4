#pragma once

#include "engine/payroll/PayrollBaseAdapter.h"
#include "engine/payroll/PayrollLayouts.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>

#include <array>
#include <optional>

// Routines both payroll imports share: the conversions of stored fields, reading a table to its end, the
// keyed lookups, the payroll actuality date and the opening of the two bases. Nothing here touches the
// database or shows anything: failures come back as the texts the windows show.

// --- Field conversions ---

// A word BE field: its two bytes exchanged (_swb) and taken as an unsigned number. `field` must hold at
// least two bytes (throws KovError otherwise).
quint16 SwapWord(QByteArrayView field);

// A text field of N bytes converted from the DOS code page (_oemtal): the text up to the first zero byte,
// at most N characters, trailing blanks kept.
QString OemFieldText(QByteArrayView field);

// A packed date word as a calendar date; throws PayrollDateError when month or day is out of range.
QDate DecodePackedDate(quint16 word);

// The packed word of a calendar date as lookup keys are built: ((year - 1980) & 127) * 512 +
// (month & 15) * 32 + (day & 31).
quint16 EncodePackedDate(const QDate& date);

// --- Messages ---

QString payrollBaseOpenFailure();               // "Ошибка открытия базы зарплаты!"
QString referenceBaseOpenFailure();             // "Ошибка открытия базы НСИ!"
QString tableOpenFailure(QByteArrayView table); // "Ошибка открытия таблицы <table>!"

// --- Reading ---

// Reads a table to its end: the buffer zero-filled once, then one record after another in the table's
// order, each decoded and handed to `onRecord`, the buffer left as the last read left it.
template <class R, class F> void readToEnd(PayrollBaseAdapter& adapter, PayrollHandle table, F&& onRecord) {
    QByteArray buffer(R::Length, '\0');
    while (adapter.readNext(table, buffer))
        onRecord(decodeRecord<R>(buffer));
}

// Keyed lookups: a zero-filled buffer of the table's length with the key written at its offsets (kp as
// word BE, the month's date packed as date BE, the service code as a byte); nullopt when not found.
std::optional<SpuuRecord> lookupSpuu(PayrollBaseAdapter& adapter, PayrollHandle table);
std::optional<ZplsRecord> lookupZpls(PayrollBaseAdapter& adapter, PayrollHandle table, quint16 kp,
                                     const QDate& fd);
std::optional<ZplsfiRecord> lookupZplsfi(PayrollBaseAdapter& adapter, PayrollHandle table, quint16 kp,
                                         const QDate& fd, quint8 usl);

// --- The payroll actuality date ---

// When "spuu" has no record "U".
inline QDate defaultActualityDate() {
    return QDate(2019, 1, 1);
}

// Opens the payroll base, reads record "U" of "spuu" and closes the base again. The date is the record's
// date, or 1 January 2019 without the record. A base or table that does not open is refused with its
// message (KovError); a stored date that is no date throws PayrollDateError. The base is closed first.
QDate readActualityDate(PayrollBaseAdapter& adapter, const QString& path, int mode);

// --- Opening the bases for an import ---

// The ten tables of an import, in the order they are opened.
enum class ImportTable { Spuu, Zpzpfi, Zpzp, Zpmt, Zpmtp, Zpls, Zplsfi, Zpfin, Kdrkpn, Zpkd };
inline constexpr int ImportTableCount = 10;

struct BaseLocation {
    QString path;
    int mode = 0;
};

// Both bases of an import and its ten tables. The constructor opens both bases (both opens made before
// either result is looked at), then the ten tables; at the first failure it closes what it opened and
// throws KovError with the message ("Ошибка открытия базы зарплаты!", ...). close() closes the payroll
// base and then the reference base; the destructor does so for bases still open, so an import that stops
// on an error leaves nothing open.
class ImportBases {
public:
    ImportBases(PayrollBaseAdapter& adapter, const BaseLocation& payroll, const BaseLocation& reference);
    ~ImportBases();
    ImportBases(const ImportBases&) = delete;
    ImportBases& operator=(const ImportBases&) = delete;

    PayrollBaseAdapter& adapter() const { return adapter_; }
    PayrollHandle table(ImportTable t) const { return tables_[static_cast<size_t>(t)]; }
    // The payroll base's file as the import was given it: each accrual keeps it as its source.
    const QString& payrollPath() const { return payrollPath_; }

    void close();

private:
    PayrollBaseAdapter& adapter_;
    QString payrollPath_;
    PayrollHandle payroll_ = 0;
    PayrollHandle reference_ = 0;
    std::array<PayrollHandle, ImportTableCount> tables_{};
};
