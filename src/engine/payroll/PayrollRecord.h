#pragma once

#include "engine/core/KovError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>

#include <variant>

// Fields of payroll records: how each stored encoding is read from a record buffer and written into one.
// Every access is checked against the buffer's length, so a short buffer gives an error, never a read or
// write past its end.

// A date of a payroll record that cannot be turned into a calendar date (month 0 or above 12, day 0, or a
// day the month does not have). The running operation stops with its text.
class PayrollDateError : public KovError {
public:
    using KovError::KovError;
};

// The payroll system's packed date: day in bits 0-4, month in bits 5-8, year - 1980 in bits 9-15. Kept as
// the stored word, so a record with a broken date can still be read and the caller decides when the date
// has to be a calendar date.
struct PackedDate {
    quint16 word = 0;

    int year() const { return 1980 + (word >> 9); }
    int month() const { return (word >> 5) & 15; }
    int day() const { return word & 31; }
    bool isValid() const;
    // The calendar date; throws PayrollDateError when the word is no date.
    QDate toDate() const;

    // The word of a calendar date, masked as the payroll system builds its lookup keys: years outside
    // 1980..2107 wrap. Use fits() first where a wrong date must be refused.
    static PackedDate pack(const QDate& date);
    // Whether the date has a packed form of its own (1 January 1980 to 31 December 2107).
    static bool fits(const QDate& date);

    bool operator==(const PackedDate&) const = default;
};

// The stored encodings of payroll fields.
enum class FieldEncoding {
    Byte,       // unsigned 8-bit
    SignedByte, // signed 8-bit
    WordBE,     // unsigned 16-bit, high byte first
    WordLE,     // unsigned 16-bit, low byte first
    LongLE,     // signed 32-bit, low byte first
    Double,     // IEEE 754 double, low byte first
    DateBE,     // packed date, word high byte first
    DateLE,     // packed date, word low byte first
    Text,       // DOS code page 866, fixed width
};

// The width in bytes of an encoding; 0 for Text, whose width is the field's own.
constexpr int encodingWidth(FieldEncoding encoding) {
    switch (encoding) {
    case FieldEncoding::Byte:
    case FieldEncoding::SignedByte:
        return 1;
    case FieldEncoding::WordBE:
    case FieldEncoding::WordLE:
    case FieldEncoding::DateBE:
    case FieldEncoding::DateLE:
        return 2;
    case FieldEncoding::LongLE:
        return 4;
    case FieldEncoding::Double:
        return 8;
    case FieldEncoding::Text:
        return 0;
    }
    return 0;
}

// One field of a record layout.
struct FieldLayout {
    const char* name;
    int offset;
    FieldEncoding encoding;
    int width; // bytes taken in the record (for Text the number of characters)
};

// A decoded field: the C++ type follows the encoding (Byte quint8, SignedByte qint8, WordBE/WordLE quint16,
// LongLE qint32, Double double, DateBE/DateLE PackedDate, Text QString).
using FieldValue = std::variant<quint8, qint8, quint16, qint32, double, PackedDate, QString>;

// Reads fields from a record buffer. Throws KovError when a field lies outside the buffer.
class RecordDecoder {
public:
    explicit RecordDecoder(QByteArrayView record) : record_(record) {}

    quint8 byte(int offset) const;
    qint8 signedByte(int offset) const;
    quint16 wordBE(int offset) const;
    quint16 wordLE(int offset) const;
    qint32 longLE(int offset) const;
    double doubleLE(int offset) const;
    PackedDate dateBE(int offset) const;
    PackedDate dateLE(int offset) const;
    // The text up to the first zero byte, at most `width` characters; trailing blanks are kept.
    QString text(int offset, int width) const;

    FieldValue field(const FieldLayout& layout) const;

private:
    QByteArrayView bytes(int offset, int width) const;
    QByteArrayView record_;
};

// Writes fields into a record buffer of fixed length; each setter is the inverse of the decoder's reader.
// Throws KovError when a field lies outside the buffer or a text cannot be stored.
class RecordEncoder {
public:
    explicit RecordEncoder(QByteArray& record) : record_(record) {}

    void setByte(int offset, quint8 value);
    void setSignedByte(int offset, qint8 value);
    void setWordBE(int offset, quint16 value);
    void setWordLE(int offset, quint16 value);
    void setLongLE(int offset, qint32 value);
    void setDoubleLE(int offset, double value);
    void setDateBE(int offset, PackedDate value);
    void setDateLE(int offset, PackedDate value);
    // Stores the text in code page 866, zero-padded to `width`; a text of exactly `width` characters has no
    // terminating zero. Refuses a longer text, a zero character and characters code page 866 lacks.
    void setText(int offset, int width, const QString& value);

    // Stores a value whose type matches the field's encoding (see FieldValue).
    void setField(const FieldLayout& layout, const FieldValue& value);

private:
    char* bytes(int offset, int width);
    QByteArray& record_;
};

// The code page 866 bytes of a text, one byte per character; empty and *ok false when a character has no
// byte in the code page.
QByteArray unicodeToOem(const QString& text, bool* ok);
