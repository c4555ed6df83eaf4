/*
 * Runs a reference book's fixed statements on the connection the caller passes. The two books are
 * shared constant objects built on first use; they differ only in SQL text and code field and hold
 * no rows. Reading gives a map keyed by lower-case column names, and saving binds its values by
 * the same names. Insert and update share one path, which commits only after a row was really
 * touched.
 */
#include "engine/refbooks/CodedBook.h"

#include "engine/core/Db.h"

#include <QSqlRecord>

#include <limits>

const CodedBook& CodedBook::organizations() {
    static const CodedBook book({QStringLiteral("select korg,nm from sprorg"),
                                 QStringLiteral("select max(korg) as korg from sprorg"),
                                 QStringLiteral("select korg,nm,ksv from sprorg where korg=:korg"),
                                 QStringLiteral("insert into sprorg (korg,nm,ksv) values(:korg,:nm,:ksv)"),
                                 QStringLiteral("update sprorg set nm=:nm,ksv=:ksv where korg=:korg"),
                                 QStringLiteral("delete from sprorg where korg=:korg")},
                                QStringLiteral("KORG"));
    return book;
}

const CodedBook& CodedBook::services() {
    static const CodedBook book(
        {QStringLiteral("select usl,nmkl,kodkl from spruslz"),
         QStringLiteral("select max(usl) as usl from spruslz"),
         QStringLiteral("select usl,nmkl,kodkl from spruslz where usl=:usl"),
         QStringLiteral("insert into spruslz (usl,nmkl,kodkl) values(:usl,:nmkl,:kodkl)"),
         QStringLiteral("update spruslz set nmkl=:nmkl,kodkl=:kodkl where usl=:usl"),
         QStringLiteral("delete from spruslz where usl=:usl")},
        QStringLiteral("USL"));
    return book;
}

// list_ is copied before sql_ takes the statements by move; members initialize in declaration
// order, so list_ must stay declared ahead of sql_.
CodedBook::CodedBook(Statements statements, QString codeField)
    : list_(statements.list), sql_(std::move(statements)), codeField_(std::move(codeField)) {}

std::optional<int> CodedBook::nextCode(const QSqlDatabase& db) const {
    // The greatest code of an empty book reads as 0; one that is already the largest whole number has no
    // successor, and proposing one would wrap round to a negative code.
    const qint64 greatest = scalar(db, sql_.greatestCode).toLongLong();
    if (greatest >= std::numeric_limits<int>::max())
        return std::nullopt;
    // A greatest code of 41 gives 42; one of -5 is raised to 0 and gives 1, the lowest code
    // insert() accepts.
    return int(std::max<qint64>(greatest, 0) + 1);
}

QVariantMap CodedBook::read(const QSqlDatabase& db, int code) const {
    QSqlQuery query = prepareQuery(db, sql_.read);
    query.bindValue(0, code);
    execQuery(query);
    if (!nextRow(query))
        throw KovError(
            QStringLiteral("Запись с кодом %1 не найдена: возможно, её удалили на другом рабочем месте")
                .arg(code));
    QVariantMap fields;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        fields.insert(record.fieldName(i).toLower(), record.value(i));
    return fields;
}

void CodedBook::insert(const QSqlDatabase& db, int code, const QVariantMap& values) const {
    // New codes start above zero as the proposed ones do; rows stored under 0 or below (by earlier
    // programs or by hand) stay readable and editable.
    if (code < 1)
        throw KovError(QStringLiteral("Код должен быть больше нуля"));
    write(db, sql_.insert, code, values);
}

void CodedBook::update(const QSqlDatabase& db, int code, const QVariantMap& values) const {
    write(db, sql_.update, code, values);
}

void CodedBook::write(const QSqlDatabase& db, const QString& sql, int code, const QVariantMap& values) const {
    TransactionScope tx(db);
    QSqlQuery query = prepareQuery(db, sql);
    // Bound by name because the code's placeholder stands first in the insert but last in the
    // update; "KORG" becomes ":korg".
    query.bindValue(QLatin1Char(':') + codeField_.toLower(), code);
    // These bindings come after the code's, so a code key left in a map from read() would replace
    // the `code` argument; `values` must hold the other fields only.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), it.value());
    execQuery(query);
    // An update that matches no row is no SQL error, so the count is what reveals a deleted row;
    // throwing here skips the commit.
    if (query.numRowsAffected() == 0)
        throw KovError(QStringLiteral("Запись не сохранена: её удалили на другом рабочем месте"));
    tx.commit();
}

// The row count is not checked, unlike in write(): deleting a code that is already gone ends
// normally.
void CodedBook::remove(const QSqlDatabase& db, int code) const {
    TransactionScope tx(db);
    QSqlQuery query = prepareQuery(db, sql_.remove);
    query.bindValue(0, code);
    execQuery(query);
    tx.commit();
}
