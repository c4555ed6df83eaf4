/*
 * Builds payroll tables from a JSON description, encoding each record into bytes at the places its
 * table's layout gives. parsePayrollBaseDescription checks the document and hands each table to
 * parseTable, which sends every field through fieldValue and on to a RecordEncoder. The helpers
 * throw KovError with only the reason, and parseTable catches it and puts the table, record and
 * field in front. The first error ends the parse, so a caller gets all the tables or none.
 */
#include "engine/payroll/PayrollBaseDescription.h"

#include "engine/payroll/PayrollBaseFormat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cmath>
#include <limits>

namespace {
// Seventeen significant digits identify a double exactly, so a message shows 0.1 as
// 0.10000000000000001.
QString number(double d) {
    return QString::number(d, 'g', 17);
}

// A whole number within [low, high].
qint64 wholeNumber(const QJsonValue& v, qint64 low, qint64 high) {
    if (!v.isDouble())
        throw KovError(QStringLiteral("нужно целое число"));
    const double d = v.toDouble();
    // Infinity equals its own floor, so it needs a test of its own. 5.0 passes as 5, 5.5 does not.
    if (!std::isfinite(d) || d != std::floor(d))
        throw KovError(QStringLiteral("нужно целое число, а не %1").arg(number(d)));
    // This has to precede the cast, because converting a double that does not fit the integer type
    // is undefined. Both limits are themselves allowed.
    if (d < double(low) || d > double(high))
        throw KovError(QStringLiteral("значение %1 вне %2..%3").arg(number(d)).arg(low).arg(high));
    return static_cast<qint64>(d);
}

FieldValue fieldValue(const FieldLayout& field, const QJsonValue& v) {
    switch (field.encoding) {
    case FieldEncoding::Byte:
        return static_cast<quint8>(wholeNumber(v, 0, 255));
    case FieldEncoding::SignedByte:
        return static_cast<qint8>(wholeNumber(v, -128, 127));
    // Byte order makes no difference to the value. It matters only when the bytes are written, and
    // setField receives the field's layout for that. The range 0..65535 means the cast loses
    // nothing.
    case FieldEncoding::WordBE:
    case FieldEncoding::WordLE:
        return static_cast<quint16>(wholeNumber(v, 0, 65535));
    case FieldEncoding::LongLE:
        return static_cast<qint32>(
            wholeNumber(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
    case FieldEncoding::Double:
        if (!v.isDouble() || !std::isfinite(v.toDouble()))
            throw KovError(QStringLiteral("нужно число"));
        return v.toDouble();
    case FieldEncoding::DateBE:
    case FieldEncoding::DateLE: {
        const QString text = v.toString();
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        // toString() yields an empty text for a value that is not a string, so such a value ends
        // here too. The length test holds the text to ten characters, as in "2026-12-01".
        if (!v.isString() || text.size() != 10 || !date.isValid())
            throw KovError(QStringLiteral("нужна дата в виде \"ГГГГ-ММ-ДД\""));
        // A packed date keeps the year as seven bits counted from 1980, and 1980 + 127 = 2107 is
        // the last that fits.
        if (!PackedDate::fits(date))
            throw KovError(QStringLiteral("дата %1 вне 1980-01-01..2107-12-31").arg(text));
        return PackedDate::pack(date);
    }
    case FieldEncoding::Text:
        // Without this test a number would silently become an empty text.
        if (!v.isString())
            throw KovError(QStringLiteral("нужна строка"));
        return v.toString();
    }
    return {};
}

// Refuses unknown members instead of ignoring them: a misspelt "records" would otherwise produce
// an empty table without a word. "comment" is allowed by both callers but its content is never
// used.
void checkMembers(const QJsonObject& object, const QStringList& allowed, const QString& where) {
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!allowed.contains(it.key()))
            throw KovError(QStringLiteral("%1: неизвестный элемент \"%2\"").arg(where, it.key()));
}

// `number` is the table's position counted from 1 and identifies it in messages until its name is
// known. `seen` is shared by the calls for one description, which is how a repeated table is
// noticed.
PayrollTableData parseTable(const QJsonValue& value, int number, QSet<QString>& seen) {
    QString where = QStringLiteral("Таблица №%1").arg(number);
    if (!value.isObject())
        throw KovError(where + QStringLiteral(": нужен объект"));
    const QJsonObject object = value.toObject();
    const QString name = object.value(QStringLiteral("name")).toString();
    if (name.isEmpty())
        throw KovError(where + QStringLiteral(": не указано имя (\"name\")"));
    const TableLayout* layout = findTableLayout(name);
    if (!layout) {
        QStringList known;
        for (const TableLayout& l : payrollTableLayouts())
            known << QLatin1String(l.name);
        throw KovError(QStringLiteral("%1: неизвестная таблица \"%2\" (известны: %3)")
                           .arg(where, name, known.join(QStringLiteral(", "))));
    }
    where = QStringLiteral("Таблица %1").arg(name);
    if (seen.contains(name))
        throw KovError(where + QStringLiteral(": указана дважды"));
    seen.insert(name);
    checkMembers(object,
                 {QStringLiteral("name"), QStringLiteral("length"), QStringLiteral("key"),
                  QStringLiteral("records"), QStringLiteral("comment")},
                 where);

    PayrollTableData table;
    table.name = name.toLatin1();
    try {
        // A description may lengthen the records but not shorten them below the layout, whose
        // fields need that room. Bytes beyond the layout's length stay 0.
        table.recordLength =
            static_cast<quint32>(object.contains(QStringLiteral("length"))
                                     ? wholeNumber(object.value(QStringLiteral("length")), layout->length,
                                                   PayrollBaseFormat::MaxRecordLength)
                                     : layout->length);
    } catch (const KovError& e) {
        throw KovError(QStringLiteral("%1, длина записи (\"length\", не меньше %2): %3")
                           .arg(where)
                           .arg(layout->length)
                           .arg(e.text()));
    }
    try {
        // The upper limit is the record length just set, so the length has to be read before the
        // key.
        table.keyLength =
            static_cast<quint32>(object.contains(QStringLiteral("key"))
                                     ? wholeNumber(object.value(QStringLiteral("key")), 0, table.recordLength)
                                     : layout->keyLength);
    } catch (const KovError& e) {
        throw KovError(QStringLiteral("%1, длина ключа (\"key\"): %2").arg(where, e.text()));
    }

    const QJsonValue records = object.value(QStringLiteral("records"));
    // A missing "records" gives a table without records, since toArray() is then empty. An
    // explicit null is not the same as missing and is refused.
    if (!records.isUndefined() && !records.isArray())
        throw KovError(where + QStringLiteral(": \"records\" должен быть массивом"));
    const QJsonArray array = records.toArray();
    table.records.reserve(static_cast<size_t>(array.size()));
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString recordWhere = QStringLiteral("%1, запись %2").arg(where).arg(i + 1);
        if (!array[i].isObject())
            throw KovError(recordWhere + QStringLiteral(": нужен объект с полями"));
        const QJsonObject fields = array[i].toObject();
        // Each record starts from a fresh zeroed buffer, so a field left out of the description is
        // stored as zero bytes and nothing carries over from the record before.
        QByteArray record(table.recordLength, '\0');
        RecordEncoder encoder(record);
        // QJsonObject iterates in key order, not in the order of the text. With several bad
        // fields, the one whose name sorts first is reported.
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const FieldLayout* field = layout->field(it.key());
            if (!field) {
                QStringList known;
                for (const FieldLayout& f : layout->fields)
                    known << QLatin1String(f.name);
                throw KovError(QStringLiteral("%1: неизвестное поле \"%2\" (у таблицы есть: %3)")
                                   .arg(recordWhere, it.key(), known.join(QStringLiteral(", "))));
            }
            try {
                encoder.setField(*field, fieldValue(*field, it.value()));
            } catch (const KovError& e) {
                // For 70000 in a word field of the third record, the reason "значение 70000 вне
                // 0..65535" gets the table, "запись 3" and the field name in front.
                throw KovError(QStringLiteral("%1, поле %2: %3").arg(recordWhere, it.key(), e.text()));
            }
        }
        table.records.push_back(record);
    }
    return table;
}
} // namespace

std::vector<PayrollTableData> parsePayrollBaseDescription(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw KovError(QStringLiteral("Описание базы зарплаты не прочитано: %1 (позиция %2)")
                           .arg(error.errorString())
                           .arg(error.offset));
    if (!document.isObject())
        throw KovError(QStringLiteral("Описание базы зарплаты: нужен объект {\"tables\": [...]}"));
    const QJsonObject root = document.object();
    // Checked before "tables" is read, so a misspelt "tables" is reported by the name the user
    // wrote and not as a missing array.
    checkMembers(root, {QStringLiteral("tables"), QStringLiteral("comment")},
                 QStringLiteral("Описание базы зарплаты"));
    const QJsonValue tables = root.value(QStringLiteral("tables"));
    if (!tables.isArray() || tables.toArray().isEmpty())
        throw KovError(QStringLiteral("Описание базы зарплаты: нужен непустой массив \"tables\""));

    // Tables keep the order of the description, and the result is never empty because an empty
    // array was refused above.
    std::vector<PayrollTableData> result;
    QSet<QString> seen;
    const QJsonArray array = tables.toArray();
    for (qsizetype i = 0; i < array.size(); ++i)
        result.push_back(parseTable(array[i], int(i + 1), seen));
    return result;
}
