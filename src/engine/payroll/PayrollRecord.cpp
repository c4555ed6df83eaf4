/*
 * Reads and writes single fields at given offsets of a record buffer. RecordDecoder::field and
 * RecordEncoder::setField choose a typed accessor by the layout's encoding, and the accessors
 * reach the buffer through the private bytes(), which checks the range first. Dates travel as raw
 * words, and the PackedDate methods turn them into calendar dates only when asked. Text is written
 * through a reverse table of code page 866.
 */
#include "engine/payroll/PayrollRecord.h"

#include "engine/io/CodePage866.h"
#include "engine/payroll/Dopfunc.h"

#include <QHash>

#include <cstring>

namespace {
// Shared by the decoder and the encoder, so both report a field outside the record in the same
// words.
[[noreturn]] void outside(int offset, int width, qsizetype length) {
    throw KovError(QStringLiteral("Поле записи зарплаты вне записи: смещение %1, ширина %2, длина записи %3")
                       .arg(offset)
                       .arg(width)
                       .arg(length));
}

// Inverse of the code page's table, built from it once so the two can never disagree.
const QHash<char16_t, char>& oemBytes() {
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop
        // would never end.
        for (int b = 0; b < 256; ++b)
            t.insert(oemCharToUnicode(static_cast<unsigned char>(b)).unicode(), static_cast<char>(b));
        return t;
    }();
    return table;
}
} // namespace

// Tests the unpacked parts without throwing. The word 0x586F is 44 << 9 | 3 << 5 | 15, which gives
// 15 March 2024; the word 0 gives month 0 and day 0 and is invalid.
bool PackedDate::isValid() const {
    return QDate::isValid(year(), month(), day());
}

QDate PackedDate::toDate() const {
    return DecodePackedDate(word);
}

PackedDate PackedDate::pack(const QDate& date) {
    return PackedDate{EncodePackedDate(date)};
}

// The upper limit follows from the 7 bits of the year: 1980 + 127 = 2107. A null date gives false.
bool PackedDate::fits(const QDate& date) {
    return date.isValid() && date >= QDate(1980, 1, 1) && date <= QDate(2107, 12, 31);
}

// ok must not be null, as it is written on both paths. An empty text also gives an empty result,
// with *ok true, so callers must test ok and not the result.
QByteArray unicodeToOem(const QString& text, bool* ok) {
    QByteArray out(text.size(), Qt::Uninitialized);
    const auto& table = oemBytes();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto found = table.constFind(text[i].unicode());
        if (found == table.constEnd()) {
            *ok = false;
            return {};
        }
        out[i] = *found;
    }
    *ok = true;
    return out;
}

// --- RecordDecoder ---

QByteArrayView RecordDecoder::bytes(int offset, int width) const {
    // Written as a subtraction because offset + width could overflow an int; the test before it
    // keeps the difference from going negative. In a 21-byte record, offset 9 with width 4 passes,
    // as 4 <= 12.
    if (offset < 0 || width < 0 || offset > record_.size() || width > record_.size() - offset)
        outside(offset, width, record_.size());
    return record_.sliced(offset, width);
}

quint8 RecordDecoder::byte(int offset) const {
    // char may be signed: without the cast the byte 0xCA could come out as -54 instead of 202.
    return static_cast<quint8>(bytes(offset, 1)[0]);
}

qint8 RecordDecoder::signedByte(int offset) const {
    return static_cast<qint8>(bytes(offset, 1)[0]);
}

quint16 RecordDecoder::wordBE(int offset) const {
    return SwapWord(bytes(offset, 2));
}

quint16 RecordDecoder::wordLE(int offset) const {
    const QByteArrayView b = bytes(offset, 2);
    // Each byte is made unsigned before the shift and the OR. The bytes 80 01 give 0x0180; a
    // sign-extended 0x80 would set the whole high byte and give 0xFF80.
    return static_cast<quint16>(static_cast<quint8>(b[0]) | static_cast<quint8>(b[1]) << 8);
}

qint32 RecordDecoder::longLE(int offset) const {
    const QByteArrayView b = bytes(offset, 4);
    // Built unsigned from the highest byte down, so the result does not depend on the machine's
    // byte order: 2C 01 00 00 gives 300.
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<quint8>(b[i]);
    return static_cast<qint32>(v);
}

double RecordDecoder::doubleLE(int offset) const {
    const QByteArrayView b = bytes(offset, 8);
    quint64 v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | static_cast<quint8>(b[i]);
    double d;
    // Copies the bit pattern; a cast would convert the integer's value instead.
    std::memcpy(&d, &v, sizeof d);
    return d;
}

PackedDate RecordDecoder::dateBE(int offset) const {
    return PackedDate{wordBE(offset)};
}

PackedDate RecordDecoder::dateLE(int offset) const {
    return PackedDate{wordLE(offset)};
}

QString RecordDecoder::text(int offset, int width) const {
    return OemFieldText(bytes(offset, width));
}

// The accessor's return type selects the alternative in FieldValue, which is the type the bound
// setters in PayrollLayouts.cpp expect. Only Text uses layout.width.
FieldValue RecordDecoder::field(const FieldLayout& layout) const {
    switch (layout.encoding) {
    case FieldEncoding::Byte:
        return byte(layout.offset);
    case FieldEncoding::SignedByte:
        return signedByte(layout.offset);
    case FieldEncoding::WordBE:
        return wordBE(layout.offset);
    case FieldEncoding::WordLE:
        return wordLE(layout.offset);
    case FieldEncoding::LongLE:
        return longLE(layout.offset);
    case FieldEncoding::Double:
        return doubleLE(layout.offset);
    case FieldEncoding::DateBE:
        return dateBE(layout.offset);
    case FieldEncoding::DateLE:
        return dateLE(layout.offset);
    case FieldEncoding::Text:
        return text(layout.offset, layout.width);
    }
    // Reached only for a value outside the enumeration; gives the variant's first alternative, a
    // quint8 of 0.
    return {};
}

// --- RecordEncoder ---

char* RecordEncoder::bytes(int offset, int width) {
    if (offset < 0 || width < 0 || offset > record_.size() || width > record_.size() - offset)
        outside(offset, width, record_.size());
    // The non-const data() detaches a shared QByteArray, so copies of the buffer are not altered.
    // The pointer is good only until the array is next changed.
    return record_.data() + offset;
}

void RecordEncoder::setByte(int offset, quint8 value) {
    *bytes(offset, 1) = static_cast<char>(value);
}

void RecordEncoder::setSignedByte(int offset, qint8 value) {
    *bytes(offset, 1) = static_cast<char>(value);
}

void RecordEncoder::setWordBE(int offset, quint16 value) {
    char* b = bytes(offset, 2);
    b[0] = static_cast<char>(value >> 8);
    b[1] = static_cast<char>(value & 0xFF);
}

void RecordEncoder::setWordLE(int offset, quint16 value) {
    char* b = bytes(offset, 2);
    b[0] = static_cast<char>(value & 0xFF);
    b[1] = static_cast<char>(value >> 8);
}

void RecordEncoder::setLongLE(int offset, qint32 value) {
    char* b = bytes(offset, 4);
    // Shifted as unsigned so that negative numbers split into their two's complement bytes: -1
    // becomes FF FF FF FF.
    auto v = static_cast<quint32>(value);
    for (int i = 0; i < 4; ++i, v >>= 8)
        b[i] = static_cast<char>(v & 0xFF);
}

void RecordEncoder::setDoubleLE(int offset, double value) {
    char* b = bytes(offset, 8);
    quint64 v;
    std::memcpy(&v, &value, sizeof v);
    for (int i = 0; i < 8; ++i, v >>= 8)
        b[i] = static_cast<char>(v & 0xFF);
}

void RecordEncoder::setDateBE(int offset, PackedDate value) {
    setWordBE(offset, value.word);
}

void RecordEncoder::setDateLE(int offset, PackedDate value) {
    setWordLE(offset, value.word);
}

void RecordEncoder::setText(int offset, int width, const QString& value) {
    char* b = bytes(offset, width);
    // Characters can be counted before conversion because each one becomes exactly one byte. The
    // checks come before the first write, so a refused text leaves the field as it was.
    if (value.size() > width)
        throw KovError(
            QStringLiteral("текст длиннее поля (%1 знаков при ширине %2)").arg(value.size()).arg(width));
    // Reading stops at the first zero byte, so the rest of such a text would be lost.
    if (value.contains(QChar(0)))
        throw KovError(QStringLiteral("текст содержит нулевой знак"));
    bool ok = false;
    const QByteArray oem = unicodeToOem(value, &ok);
    if (!ok)
        throw KovError(QStringLiteral("текст содержит знак, которого нет в кодовой странице 866"));
    // Clears the full width first, so nothing of a longer earlier text remains: "AB" at width 4 is
    // stored as 41 42 00 00.
    std::memset(b, 0, static_cast<size_t>(width));
    std::memcpy(b, oem.constData(), static_cast<size_t>(oem.size()));
}

// A value of the wrong type makes std::get throw std::bad_variant_access, which is no KovError and
// so passes through the handler in encodeRecord unchanged.
void RecordEncoder::setField(const FieldLayout& layout, const FieldValue& value) {
    switch (layout.encoding) {
    case FieldEncoding::Byte:
        return setByte(layout.offset, std::get<quint8>(value));
    case FieldEncoding::SignedByte:
        return setSignedByte(layout.offset, std::get<qint8>(value));
    case FieldEncoding::WordBE:
        return setWordBE(layout.offset, std::get<quint16>(value));
    case FieldEncoding::WordLE:
        return setWordLE(layout.offset, std::get<quint16>(value));
    case FieldEncoding::LongLE:
        return setLongLE(layout.offset, std::get<qint32>(value));
    case FieldEncoding::Double:
        return setDoubleLE(layout.offset, std::get<double>(value));
    case FieldEncoding::DateBE:
        return setDateBE(layout.offset, std::get<PackedDate>(value));
    case FieldEncoding::DateLE:
        return setDateLE(layout.offset, std::get<PackedDate>(value));
    case FieldEncoding::Text:
        return setText(layout.offset, layout.width, std::get<QString>(value));
    }
}
