#pragma once

#include "engine/io/MessageSink.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <initializer_list>

// Handles the failure of a statement run for one row: a row the database refused for its data
// (isDataRefusal) is reported to the sink with the database's text and where it was; any other failure
// throws DbError, which ends the operation (the caller's transaction scope rolls it back).
void reportRefusedRow(const QSqlError& error, MessageSink& sink, qint64 row = 0,
                      const QString& key = QString());

// Executes a statement the caller prepared and bound for one row; false when the database refused the row
// (reported by reportRefusedRow, which throws for any other failure).
bool execGuarded(QSqlQuery& query, MessageSink& sink, qint64 row = 0, const QString& key = QString());

// One statement run once per row inside the caller's transaction, its values bound in order, each run
// guarded as by execGuarded. Preparing it throws DbError when the database refuses the statement.
class GuardedStatement {
public:
    GuardedStatement(const QSqlDatabase& db, const QString& sql, MessageSink& sink);

    // False when the database refused the row (reported to the sink).
    bool run(std::initializer_list<QVariant> values, qint64 row = 0, const QString& key = QString());
    bool run(const QVariantList& values, qint64 row = 0, const QString& key = QString());

private:
    template <typename Values> bool bindAndRun(const Values& values, qint64 row, const QString& key);

    QSqlQuery query_;
    MessageSink& sink_;
};
