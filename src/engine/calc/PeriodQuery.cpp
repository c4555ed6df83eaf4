#include "engine/calc/PeriodQuery.h"

#include "engine/core/Db.h"

QSqlQuery openPeriodQuery(const QSqlDatabase& db, const char* sql, const QDate& fd1, const QDate& fd2) {
    QSqlQuery q = prepareQuery(db, QLatin1String(sql));
    q.bindValue(0, fd1);
    q.bindValue(1, fd2);
    execQuery(q);
    return q;
}
