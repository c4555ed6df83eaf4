/*
 * Runs SQL statements limited to a period, either opened for reading row by row or turned into a
 * single insert from a select. Parameters are bound by position, so each statement must keep its
 * placeholders in the order the binding expects. The two checks at the end reuse the same opening
 * path and only ask whether a first row exists.
 */
#include "engine/calc/PeriodQuery.h"

#include "engine/core/Db.h"

namespace {
QSqlQuery openPeriodQuery(const QSqlDatabase& db, const QString& sql, const QDate& fd1, const QDate& fd2) {
    QSqlQuery q = prepareQuery(db, sql);
    q.bindValue(0, fd1);
    q.bindValue(1, fd2);
    execQuery(q);
    return q;
}
} // namespace

// The text is converted as Latin-1, so a Cyrillic literal in such a statement would arrive
// garbled.
QSqlQuery openPeriodQuery(const QSqlDatabase& db, const char* sql, const QDate& fd1, const QDate& fd2) {
    return openPeriodQuery(db, QLatin1String(sql), fd1, fd2);
}

// Nothing is put between the two parts, so the blank before "from" has to be in the parts
// themselves.
QString PeriodSelection::sql() const {
    return QStringLiteral("select ") + QLatin1String(columns) + QLatin1String(rest);
}

QSqlQuery openPeriodQuery(const QSqlDatabase& db, const PeriodSelection& selection, const QDate& fd1,
                          const QDate& fd2) {
    return openPeriodQuery(db, selection.sql(), fd1, fd2);
}

// The number is the select list's last item, so that its parameter comes before the period's.
bool insertPeriodSelection(const QSqlDatabase& db, const QString& target, const PeriodSelection& selection,
                           const QString& constants, int npp, const QDate& fd1, const QDate& fd2) {
    // Columns "a,b" with constants "1" give "select a,b,1,cast(? as integer)" followed by the
    // rest. Neither may hold a placeholder of its own, or the three positions below would shift.
    // The cast gives the parameter a type, which Firebird cannot infer for a bare one in a select
    // list.
    QSqlQuery q = prepareQuery(db, QStringLiteral("insert into %1 select %2,%3cast(? as integer)%4")
                                       .arg(target, QLatin1String(selection.columns),
                                            constants.isEmpty() ? QString() : constants + QLatin1Char(','),
                                            QLatin1String(selection.rest)));
    q.bindValue(0, npp);
    q.bindValue(1, fd1);
    q.bindValue(2, fd2);
    if (q.exec())
        return true;
    // A statement that fails leaves nothing behind.
    if (isDataRefusal(q.lastError()))
        return false;
    throw DbError(dbErrorText(q.lastError()));
}

// "first 1 1" returns the constant 1 for at most one row, so no hours are summed. Rows with null
// or zero hours do not count.
bool periodHasHours(const QSqlDatabase& db, const QDate& fd1, const QDate& fd2) {
    QSqlQuery q =
        openPeriodQuery(db,
                        "select first 1 1 from mtusl mt where mt.fd>=? and mt.fd<=? and mt.hoursd<>0"
                        " and mt.usl not in (101,102)",
                        fd1, fd2);
    return nextRow(q);
}

bool periodHasCosts(const QSqlDatabase& db, const QDate& fd1, const QDate& fd2) {
    QSqlQuery q = openPeriodQuery(db, "select first 1 1 from zatr1c z where z.fd>=? and z.fd<=?", fd1, fd2);
    return nextRow(q);
}
