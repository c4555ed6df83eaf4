#include "engine/core/Db.h"

#include <QSqlDriver>

QString dbErrorText(const QSqlError& error) {
    QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

QSqlQuery prepareQuery(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DbError(dbErrorText(query.lastError()));
    return query;
}

void execQuery(QSqlQuery& query) {
    if (!query.exec())
        throw DbError(dbErrorText(query.lastError()));
}

QSqlQuery runQuery(const QSqlDatabase& db, const QString& sql, std::initializer_list<Binding> values) {
    QSqlQuery query = prepareQuery(db, sql);
    for (const auto& [name, value] : values)
        query.bindValue(QLatin1Char(':') + QLatin1String(name), value);
    execQuery(query);
    return query;
}

QVariant scalar(const QSqlDatabase& db, const QString& sql, std::initializer_list<Binding> values) {
    QSqlQuery query = runQuery(db, sql, values);
    return query.next() ? query.value(0) : QVariant();
}

TransactionScope::TransactionScope(QSqlDatabase db) : db_(std::move(db)) {
    if (!db_.transaction()) {
        // The driver refuses a second transaction: commit the one left open, then start ours.
        if (!db_.commit() || !db_.transaction())
            throw DbError(dbErrorText(db_.lastError()));
    }
    open_ = true;
}

TransactionScope::~TransactionScope() {
    if (open_)
        db_.rollback();
}

void TransactionScope::commit() {
    if (!open_)
        return;
    if (!db_.commit())
        throw DbError(dbErrorText(db_.lastError()));
    open_ = false;
}

void TransactionScope::rollback() {
    if (open_) {
        db_.rollback();
        open_ = false;
    }
}
