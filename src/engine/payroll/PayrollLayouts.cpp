/*
 * Turns raw payroll table buffers into typed structs and back, driven by one list of bindings per
 * record type. decodeRecord walks the list, reading each field through RecordDecoder into a
 * FieldValue and storing that in the bound member; encodeRecord makes the same walk the other way
 * through RecordEncoder. layoutOf copies the layout half of the list into a TableLayout, which the
 * lookups by name search. The lists are function-local statics, built on first use and only read
 * afterwards. A new record type needs a bindings specialization and an explicit instantiation, and
 * an entry in payrollTableLayouts() if it is to be found by name.
 */
#include "engine/payroll/PayrollLayouts.h"

#include "engine/core/KovError.h"
#include "engine/core/StoredNumber.h"

namespace {
// Each layout is written once, as a list of fields bound to the struct's members; decoding, encoding and
// the generic layouts all follow that list.
template <class R> struct Binding {
    FieldLayout layout;
    // Throws std::bad_variant_access when the value holds another type than the member's.
    void (*set)(R&, const FieldValue&);
    FieldValue (*get)(const R&);
};

// Splits a pointer-to-member type into its two halves: &SpuuRecord::key has the type quint8
// SpuuRecord::*, so Record is SpuuRecord and Type is quint8. The primary template stays undefined,
// so any other argument fails to compile.
template <class> struct MemberOf;
template <class R, class T> struct MemberOf<T R::*> {
    using Record = R;
    using Type = T;
};

// The field `layout` bound to member M; the member's type must be the one FieldValue holds for the encoding.
template <auto M> Binding<typename MemberOf<decltype(M)>::Record> bind(FieldLayout layout) {
    using R = typename MemberOf<decltype(M)>::Record;
    using T = typename MemberOf<decltype(M)>::Type;
    // M is a template argument, so the lambdas capture nothing and convert to the plain function
    // pointers of Binding. A member type that FieldValue does not list fails to compile, but a
    // listed type paired with the wrong encoding, say a qint32 member with WordBE, shows up only
    // at run time, when std::get throws.
    return {layout, [](R& r, const FieldValue& v) { r.*M = std::get<T>(v); },
            [](const R& r) { return FieldValue(std::in_place_type<T>, r.*M); }};
}

// For encodings of fixed width; encodingWidth gives 0 for Text, so text fields go through text()
// instead.
constexpr FieldLayout field(const char* name, int offset, FieldEncoding encoding) {
    return {name, offset, encoding, encodingWidth(encoding)};
}
constexpr FieldLayout text(const char* name, int offset, int width) {
    return {name, offset, FieldEncoding::Text, width};
}

using E = FieldEncoding;

// Has no general definition: each record type supplies its own specialization. The order of a list
// is the order in which fields are decoded, encoded and listed in TableLayout.
template <class R> const std::vector<Binding<R>>& bindings();

// Only bytes 0 and 8-9 of the 72 are bound; decoding skips the others and encoding leaves them
// zero.
template <> const std::vector<Binding<SpuuRecord>>& bindings<SpuuRecord>() {
    using R = SpuuRecord;
    static const std::vector<Binding<R>> b = {
        bind<&R::key>(field("key", 0, E::Byte)),
        bind<&R::date>(field("date", 8, E::DateLE)),
    };
    return b;
}

// tn ends at byte 7 and sname starts at 9, so byte 8 belongs to no field; fname fills 49-208, the
// end of the 209-byte record.
template <> const std::vector<Binding<KdrkpnRecord>>& bindings<KdrkpnRecord>() {
    using R = KdrkpnRecord;
    static const std::vector<Binding<R>> b = {
        bind<&R::kp>(field("kp", 0, E::WordBE)), bind<&R::owner>(field("owner", 2, E::WordBE)),
        bind<&R::tn>(field("tn", 4, E::LongLE)), bind<&R::sname>(text("sname", 9, 40)),
        bind<&R::fname>(text("fname", 49, 160)),
    };
    return b;
}

// The three fields cover the 31 bytes without a gap: 0, 1-29 and 30.
template <> const std::vector<Binding<ZpfinRecord>>& bindings<ZpfinRecord>() {
    using R = ZpfinRecord;
    static const std::vector<Binding<R>> b = {
        bind<&R::code>(field("code", 0, E::Byte)),
        bind<&R::name>(text("name", 1, 29)),
        bind<&R::prb>(field("prb", 30, E::SignedByte)),
    };
    return b;
}

template <> const std::vector<Binding<ZpkdRecord>>& bindings<ZpkdRecord>() {
    using R = ZpkdRecord;
    static const std::vector<Binding<R>> b = {
        bind<&R::kd>(field("kd", 0, E::WordBE)),
        bind<&R::name>(text("name", 2, 40)),
    };
    return b;
}

// summa takes bytes 13-20; bytes 21-33 of the record are not bound.
template <> const std::vector<Binding<ZpzpRecord>>& bindings<ZpzpRecord>() {
    using R = ZpzpRecord;
    static const std::vector<Binding<R>> b = {
        bind<&R::kp>(field("kp", 0, E::WordBE)),        bind<&R::fd>(field("fd", 2, E::DateBE)),
        bind<&R::kod>(field("kod", 4, E::Byte)),        bind<&R::knu>(field("knu", 5, E::Byte)),
        bind<&R::np>(field("np", 6, E::WordBE)),        bind<&R::sob>(field("sob", 8, E::Byte)),
        bind<&R::fd1>(field("fd1", 9, E::DateBE)),      bind<&R::kd>(field("kd", 11, E::WordBE)),
        bind<&R::summa>(field("summa", 13, E::Double)),
    };
    return b;
}

// The same offsets as zpzp up to kd; source then takes byte 13 and pushes summa to 14-21. The two
// lists are separate, so a change to a shared field has to be made in both.
template <> const std::vector<Binding<ZpzpfiRecord>>& bindings<ZpzpfiRecord>() {
    using R = ZpzpfiRecord;
    static const std::vector<Binding<R>> b = {
        bind<&R::kp>(field("kp", 0, E::WordBE)),        bind<&R::fd>(field("fd", 2, E::DateBE)),
        bind<&R::kod>(field("kod", 4, E::Byte)),        bind<&R::knu>(field("knu", 5, E::Byte)),
        bind<&R::np>(field("np", 6, E::WordBE)),        bind<&R::sob>(field("sob", 8, E::Byte)),
        bind<&R::fd1>(field("fd1", 9, E::DateBE)),      bind<&R::kd>(field("kd", 11, E::WordBE)),
        bind<&R::source>(field("source", 13, E::Byte)), bind<&R::summa>(field("summa", 14, E::Double)),
    };
    return b;
}

template <> const std::vector<Binding<ZpmtRecord>>& bindings<ZpmtRecord>() {
    using R = ZpmtRecord;
    static const std::vector<Binding<R>> b = {
        bind<&R::kp>(field("kp", 0, E::WordBE)),
        bind<&R::fd>(field("fd", 2, E::DateBE)),
        bind<&R::kind>(field("kind", 4, E::Byte)),
        bind<&R::time>(field("time", 5, E::LongLE)),
    };
    return b;
}

// Here fd comes before kp, the reverse of zpmt, and there is a gap before time, so the offsets of
// the two tables cannot be exchanged.
template <> const std::vector<Binding<ZpmtpRecord>>& bindings<ZpmtpRecord>() {
    using R = ZpmtpRecord;
    static const std::vector<Binding<R>> b = {
        bind<&R::fd>(field("fd", 2, E::DateBE)),
        bind<&R::kp>(field("kp", 4, E::WordBE)),
        bind<&R::kind>(field("kind", 6, E::Byte)),
        bind<&R::time>(field("time", 9, E::LongLE)),
    };
    return b;
}

// kp and fd fill the 4 key bytes. kd is stored low byte first here, unlike in zpzp and zpkd: the
// code 0x0102 lies in the buffer as 02 01.
template <> const std::vector<Binding<ZplsRecord>>& bindings<ZplsRecord>() {
    using R = ZplsRecord;
    static const std::vector<Binding<R>> b = {
        bind<&R::kp>(field("kp", 0, E::WordBE)),
        bind<&R::fd>(field("fd", 2, E::DateBE)),
        bind<&R::kd>(field("kd", 4, E::WordLE)),
        bind<&R::kind>(field("kind", 6, E::Byte)),
    };
    return b;
}

// usl extends the key to 5 bytes, which puts kd at the odd offset 5, again low byte first.
template <> const std::vector<Binding<ZplsfiRecord>>& bindings<ZplsfiRecord>() {
    using R = ZplsfiRecord;
    static const std::vector<Binding<R>> b = {
        bind<&R::kp>(field("kp", 0, E::WordBE)),
        bind<&R::fd>(field("fd", 2, E::DateBE)),
        bind<&R::usl>(field("usl", 4, E::Byte)),
        bind<&R::kd>(field("kd", 5, E::WordLE)),
    };
    return b;
}

// Copies only the layouts, not the accessors. The name pointers stay valid because they point to
// string literals.
template <class R> TableLayout layoutOf(PayrollBase base) {
    TableLayout layout{R::Table, base, R::Length, R::KeyLength, {}};
    for (const auto& b : bindings<R>())
        layout.fields.push_back(b.layout);
    return layout;
}
} // namespace

template <class R> R decodeRecord(QByteArrayView buffer) {
    // Checked against the whole record, not just the bound fields: a 10-byte spuu buffer would
    // hold both its fields and is still refused, with the table named in the error. Longer buffers
    // are accepted and the excess is ignored.
    if (buffer.size() < R::Length)
        throw KovError(QStringLiteral("Запись таблицы %1 короче %2 байт: %3")
                           .arg(QLatin1String(R::Table))
                           .arg(R::Length)
                           .arg(buffer.size()));
    const RecordDecoder decoder(buffer);
    R record;
    for (const auto& b : bindings<R>()) {
        // get_if gives a pointer only for Double fields, so the range check passes over the other
        // types.
        const FieldValue value = decoder.field(b.layout);
        // An amount the database could not sum: refused here, never stored.
        if (const double* number = std::get_if<double>(&value); number && !isStorableNumber(*number))
            throw KovError(
                QStringLiteral("Таблица %1, поле %2: число вне допустимого диапазона (по модулю не "
                               "более 10^15): %3")
                    .arg(QLatin1String(R::Table), QLatin1String(b.layout.name))
                    .arg(*number));
        b.set(record, value);
    }
    return record;
}

template <class R> QByteArray encodeRecord(const R& record) {
    // Bytes that no binding covers stay zero, so encoding a decoded record does not bring back
    // what the original buffer held there.
    QByteArray buffer(R::Length, '\0');
    RecordEncoder encoder(buffer);
    for (const auto& b : bindings<R>()) {
        try {
            // The encoder knows offsets only, so its errors are rethrown with the table and field
            // in front. A 30-character name in a ZpfinRecord, for example, is reported as zpfin,
            // name, 30 characters at width 29.
            encoder.setField(b.layout, b.get(record));
        } catch (const KovError& e) {
            throw KovError(QStringLiteral("Таблица %1, поле %2: %3")
                               .arg(QLatin1String(R::Table), QLatin1String(b.layout.name), e.text()));
        }
    }
    return buffer;
}

// The header only declares the two templates, so other source files link against the
// instantiations made here; a record type without its line below gives an unresolved symbol there.
#define KOV_PAYROLL_RECORD(R)                                                                                \
    template R decodeRecord<R>(QByteArrayView);                                                              \
    template QByteArray encodeRecord<R>(const R&);
KOV_PAYROLL_RECORD(SpuuRecord)
KOV_PAYROLL_RECORD(KdrkpnRecord)
KOV_PAYROLL_RECORD(ZpfinRecord)
KOV_PAYROLL_RECORD(ZpkdRecord)
KOV_PAYROLL_RECORD(ZpzpRecord)
KOV_PAYROLL_RECORD(ZpzpfiRecord)
KOV_PAYROLL_RECORD(ZpmtRecord)
KOV_PAYROLL_RECORD(ZpmtpRecord)
KOV_PAYROLL_RECORD(ZplsRecord)
KOV_PAYROLL_RECORD(ZplsfiRecord)
#undef KOV_PAYROLL_RECORD

const FieldLayout* TableLayout::field(QStringView fieldName) const {
    // The comparison is case-sensitive. The pointer leads into this layout's own vector and lasts
    // only as long as that vector is unchanged.
    for (const FieldLayout& f : fields)
        if (fieldName == QLatin1String(f.name))
            return &f;
    return nullptr;
}

// Only zpfin and zpkd belong to the reference base. The vector is constant and lives until the
// program ends, so pointers into it may be kept.
const std::vector<TableLayout>& payrollTableLayouts() {
    static const std::vector<TableLayout> layouts = {
        layoutOf<SpuuRecord>(PayrollBase::Payroll),   layoutOf<ZpzpfiRecord>(PayrollBase::Payroll),
        layoutOf<ZpzpRecord>(PayrollBase::Payroll),   layoutOf<ZpmtRecord>(PayrollBase::Payroll),
        layoutOf<ZpmtpRecord>(PayrollBase::Payroll),  layoutOf<ZplsRecord>(PayrollBase::Payroll),
        layoutOf<ZplsfiRecord>(PayrollBase::Payroll), layoutOf<ZpfinRecord>(PayrollBase::Reference),
        layoutOf<KdrkpnRecord>(PayrollBase::Payroll), layoutOf<ZpkdRecord>(PayrollBase::Reference),
    };
    return layouts;
}

const TableLayout* findTableLayout(QStringView name) {
    for (const TableLayout& layout : payrollTableLayouts())
        if (name == QLatin1String(layout.name))
            return &layout;
    return nullptr;
}
