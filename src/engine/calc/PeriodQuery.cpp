/*
 * Binds a period to queries over months and asks whether it holds data; the two checks fetch at
 * most one row, so its arrival is the answer.
 */
#include "engine/calc/PeriodQuery.h"

#include "engine/core/Db.h"

QSqlQuery openPeriodQuery(const QSqlDatabase& db, const char* sql, const QDate& fd1, const QDate& fd2) {
    QSqlQuery q = prepareQuery(db, QLatin1String(sql));
    // Binding is positional: the period's bounds must stay the first two placeholders of each
    // query passed in.
    q.bindValue(0, fd1);
    q.bindValue(1, fd2);
    execQuery(q);
    return q;
}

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
