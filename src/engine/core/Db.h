#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include "engine/core/KovError.h"

#include <initializer_list>
#include <utility>

class DbError : public KovError {
public:
    using KovError::KovError;
};

// The database's own message for a failure, falling back on the driver's when the database gave none.
QString dbErrorText(const QSqlError& error);

// Prepares a statement with bound parameters; throws DbError when the database refuses it.
QSqlQuery prepareQuery(const QSqlDatabase& db, const QString& sql);
// Executes a prepared statement; throws DbError on failure.
void execQuery(QSqlQuery& query);

using Binding = std::pair<const char*, QVariant>;
// Prepares, binds the named values and executes in one call.
QSqlQuery runQuery(const QSqlDatabase& db, const QString& sql, std::initializer_list<Binding> values = {});
// The first column of the first row, or an invalid QVariant when the query returns no row.
QVariant scalar(const QSqlDatabase& db, const QString& sql, std::initializer_list<Binding> values = {});

// An explicit transaction: commits a transaction left open on the connection, starts one, and rolls
// it back on destruction unless commit() was called, so no failure leaves half a change behind.
class TransactionScope {
public:
    explicit TransactionScope(QSqlDatabase db);
    ~TransactionScope();
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    void commit();
    void rollback();

private:
    QSqlDatabase db_;
    bool open_ = false;
};
