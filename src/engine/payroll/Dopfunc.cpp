/*
 * Turns the raw bytes of payroll records into numbers, text and dates, and opens and reads payroll
 * tables through a PayrollBaseAdapter. A keyed lookup writes its key into a zeroed record buffer,
 * lets the adapter overwrite that buffer with the matching record and decodes it.
 * readActualityDate closes its one base through a local guard object, while ImportBases holds two
 * base handles and releases them in close().
 */
#include "engine/payroll/Dopfunc.h"

#include "engine/io/ByteOrder.h"
#include "engine/io/CodePage866.h"

#include <QVarLengthArray>

quint16 SwapWord(QByteArrayView field) {
    if (field.size() < 2)
        throw KovError(QStringLiteral("Поле слова короче двух байт"));
    // The bytes 01 02 become 02 01, and reading those low byte first gives 0x0102 = 258.
    unsigned char swapped[2];
    _swb(field.data(), swapped, 2);
    return static_cast<quint16>(swapped[0] | swapped[1] << 8);
}

QString OemFieldText(QByteArrayView field) {
    const auto n = static_cast<quint16>(qMin<qsizetype>(field.size(), 0xFFFF));
    QVarLengthArray<QChar, 256> work(n, QChar(0));
    _oemtal(field.data(), work.data(), n);
    qsizetype length = 0;
    // The bound is tested first: a field filled to its last byte has no zero to stop at, and
    // work[n] lies outside the array.
    while (length < n && work[length] != QChar(0))
        ++length;
    return QString(work.constData(), length);
}

QDate DecodePackedDate(quint16 word) {
    const PackedDate packed{word};
    const QDate date(packed.year(), packed.month(), packed.day());
    // Not every word is a date: month 0 or 31 February ends here, and so does a zero word, whose
    // month and day are both 0.
    if (!date.isValid())
        throw PayrollDateError(QStringLiteral("Неверная дата в базе зарплаты: день %1, месяц %2, год %3")
                                   .arg(packed.day())
                                   .arg(packed.month())
                                   .arg(packed.year()));
    return date;
}

quint16 EncodePackedDate(const QDate& date) {
    // Year, month and day take 7, 4 and 5 bits: 1 December 2026 gives 46 * 512 + 12 * 32 + 1 =
    // 23937. Years outside 1980..2107 wrap, so 2108 gets the year bits of 1980.
    return static_cast<quint16>(((date.year() - 1980) & 127) * 512 + (date.month() & 15) * 32 +
                                (date.day() & 31));
}

QString payrollBaseOpenFailure() {
    return QStringLiteral("Ошибка открытия базы зарплаты!");
}

QString referenceBaseOpenFailure() {
    return QStringLiteral("Ошибка открытия базы НСИ!");
}

QString tableOpenFailure(QByteArrayView table) {
    return QStringLiteral("Ошибка открытия таблицы %1!").arg(QString::fromLatin1(table));
}

namespace {
// The buffer serves both ways: it goes in with the key already written and comes back with the
// whole record. A miss is an empty result, not an error.
template <class R>
std::optional<R> lookup(PayrollBaseAdapter& adapter, PayrollHandle table, QByteArray& buffer) {
    if (!adapter.readByKey(table, buffer))
        return std::nullopt;
    return decodeRecord<R>(buffer);
}
} // namespace

std::optional<SpuuRecord> lookupSpuu(PayrollBaseAdapter& adapter, PayrollHandle table) {
    QByteArray buffer(SpuuRecord::Length, '\0');
    RecordEncoder(buffer).setByte(0, SpuuRecord::ActualityKey);
    return lookup<SpuuRecord>(adapter, table, buffer);
}

std::optional<ZplsRecord> lookupZpls(PayrollBaseAdapter& adapter, PayrollHandle table, quint16 kp,
                                     const QDate& fd) {
    QByteArray buffer(ZplsRecord::Length, '\0');
    RecordEncoder key(buffer);
    // kp takes bytes 0 and 1, the date bytes 2 and 3, both high byte first. readByKey compares the
    // leading bytes, so another offset or byte order would miss the record.
    key.setWordBE(0, kp);
    key.setDateBE(2, PackedDate::pack(fd));
    return lookup<ZplsRecord>(adapter, table, buffer);
}

std::optional<ZplsfiRecord> lookupZplsfi(PayrollBaseAdapter& adapter, PayrollHandle table, quint16 kp,
                                         const QDate& fd, quint8 usl) {
    QByteArray buffer(ZplsfiRecord::Length, '\0');
    RecordEncoder key(buffer);
    key.setWordBE(0, kp);
    key.setDateBE(2, PackedDate::pack(fd));
    key.setByte(4, usl);
    return lookup<ZplsfiRecord>(adapter, table, buffer);
}

QDate readActualityDate(PayrollBaseAdapter& adapter, const QString& path, int mode) {
    const PayrollHandle base = adapter.openBase(path, PayrollOpenConstant, mode);
    if (base == 0)
        throw KovError(payrollBaseOpenFailure());
    // The base is closed on every way out, a date that does not decode included.
    struct Closer {
        PayrollBaseAdapter& adapter;
        PayrollHandle base;
        ~Closer() { adapter.closeBase(base); }
    } closer{adapter, base};

    const PayrollHandle spuu = adapter.openTable(base, SpuuRecord::Table);
    if (spuu == 0)
        throw KovError(tableOpenFailure(SpuuRecord::Table));
    const std::optional<SpuuRecord> record = lookupSpuu(adapter, spuu);
    return record ? record->date.toDate() : defaultActualityDate();
}

ImportBases::ImportBases(PayrollBaseAdapter& adapter, const BaseLocation& payroll,
                         const BaseLocation& reference)
    : adapter_(adapter), payrollPath_(payroll.path) {
    payroll_ = adapter.openBase(payroll.path, PayrollOpenConstant, payroll.mode);
    reference_ = adapter.openBase(reference.path, PayrollOpenConstant, reference.mode);
    // A constructor that throws runs no destructor: what was opened is closed before.
    if (payroll_ == 0 || reference_ == 0) {
        // Chosen before close(), which zeroes both handles: afterwards a failed reference base
        // would be reported as the payroll base. If both failed, the payroll base is named.
        const QString failure = payroll_ == 0 ? payrollBaseOpenFailure() : referenceBaseOpenFailure();
        close();
        throw KovError(failure);
    }
    const auto& layouts = payrollTableLayouts();
    static_assert(ImportTableCount == 10);
    // table() indexes tables_ by ImportTable, so payrollTableLayouts() must keep that enum's
    // order; otherwise a caller would get the handle of a different table.
    for (size_t i = 0; i < tables_.size(); ++i) {
        const TableLayout& layout = layouts[i];
        const PayrollHandle base = layout.base == PayrollBase::Payroll ? payroll_ : reference_;
        tables_[i] = adapter.openTable(base, layout.name);
        if (tables_[i] == 0) {
            close();
            throw KovError(tableOpenFailure(layout.name));
        }
    }
}

ImportBases::~ImportBases() {
    close();
}

// May run twice, as when the destructor follows an explicit call: the zeroed handles make the
// second call do nothing. A base that never opened is skipped.
void ImportBases::close() {
    if (payroll_ != 0)
        adapter_.closeBase(payroll_);
    if (reference_ != 0)
        adapter_.closeBase(reference_);
    payroll_ = reference_ = 0;
    tables_.fill(0);
}
