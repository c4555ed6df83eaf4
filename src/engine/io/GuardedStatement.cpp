/*
 * Runs a statement for one row and sorts its failures: a refusal of the row's data goes to the
 * sink and gives false, so the caller can carry on, while anything else leaves as a DbError.
 * GuardedStatement keeps one prepared query and passes every run through that same path.
 */
#include "engine/io/GuardedStatement.h"

#include "engine/core/Db.h"

void reportRefusedRow(const QSqlError& error, MessageSink& sink, qint64 row, const QString& key) {
    if (!isDataRefusal(error))
        throw DbError(dbErrorText(error));
    sink.rowFailed({dbErrorText(error), row, key});
}

bool execGuarded(QSqlQuery& query, MessageSink& sink, qint64 row, const QString& key) {
    if (query.exec())
        return true;
    reportRefusedRow(query.lastError(), sink, row, key);
    return false;
}

GuardedStatement::GuardedStatement(const QSqlDatabase& db, const QString& sql, MessageSink& sink)
    : query_(prepareQuery(db, sql)), sink_(sink) {}

// Serves both run() overloads; values are bound by position, so their order must match the
// placeholders.
template <typename Values>
bool GuardedStatement::bindAndRun(const Values& values, qint64 row, const QString& key) {
    int i = 0;
    for (const QVariant& value : values)
        query_.bindValue(i++, value);
    return execGuarded(query_, sink_, row, key);
}

bool GuardedStatement::run(std::initializer_list<QVariant> values, qint64 row, const QString& key) {
    return bindAndRun(values, row, key);
}

bool GuardedStatement::run(const QVariantList& values, qint64 row, const QString& key) {
    return bindAndRun(values, row, key);
}
