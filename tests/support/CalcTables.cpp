/*
 * Turns stored calculation rows into comparable text and writes minimal source rows for tests.
 * Both overloads of rows() build a select and hand it to readRows(), which binds the calculation
 * number, drops the npp column and formats the cells through cellText(). The fillers insert one
 * row per call and open no transaction of their own. Table, column and order names are pasted into
 * the SQL as text, because identifiers cannot be bound; the values go through bindings.
 */
#include "CalcTables.h"

#include "engine/core/Db.h"

#include <QSqlRecord>

namespace {
QString cellText(const QVariant& v, int digits) {
    // Null is tested first: a null double would otherwise convert to 0 and look like a stored
    // zero.
    if (v.isNull())
        return QStringLiteral("NULL");
    // The digit count decides how strict a comparison is: the sum 0.1 + 0.2 reads
    // 0.30000000000000004 with 17 digits, but 0.3 with 15.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', digits);
    return v.toString();
}

QString keyOrder(const QString& table) {
    if (table == QLatin1String("rskpuz") || table == QLatin1String("rskpur"))
        return QStringLiteral("kp,usl,dol");
    if (table == QLatin1String("rschu") || table == QLatin1String("rschur"))
        return QStringLiteral("usl");
    // Reached by rszatrz and rszatrr, and also by any name not tested above, so a new result table
    // with another key needs its own branch.
    return QStringLiteral("usl,kosg,kodst,kodmat");
}

QStringList readRows(const QSqlDatabase& db, const QString& sql, int npp, int digits) {
    QSqlQuery q = runQuery(db, sql, {{"npp", npp}});
    QStringList result;
    while (q.next()) {
        QStringList cells;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i) {
            // Without the calculation number, two runs stored under different numbers can give
            // equal lists. A caller that names npp among its columns loses it too.
            if (r.fieldName(i).compare(QLatin1String("npp"), Qt::CaseInsensitive) != 0)
                cells << cellText(q.value(i), digits);
        }
        result << cells.join(QLatin1Char(' '));
    }
    return result;
}
} // namespace

namespace CalcTables {

QStringList resultTables() {
    return {QStringLiteral("rskpuz"), QStringLiteral("rskpur"),  QStringLiteral("rschu"),
            QStringLiteral("rschur"), QStringLiteral("rszatrz"), QStringLiteral("rszatrr")};
}

QStringList rows(const QSqlDatabase& db, const QString& table, int npp) {
    return readRows(db,
                    QStringLiteral("select * from %1 where npp=:npp order by %2").arg(table, keyOrder(table)),
                    npp, 17);
}

QStringList rows(const QSqlDatabase& db, const QString& table, int npp, const QString& columns,
                 const QString& order) {
    return readRows(db,
                    QStringLiteral("select %1 from %2 where npp=:npp order by %3").arg(columns, table, order),
                    npp, 15);
}

void payrollService(const QSqlDatabase& db, int usl, const QVariant& kodz) {
    runQuery(db, QStringLiteral("insert into sprusl (usl,kodz) values(:usl,:kodz)"),
             {{"usl", usl}, {"kodz", kodz}});
}

void hours(const QSqlDatabase& db, int kp, const QDate& fd, int usl, double hoursd) {
    runQuery(db, QStringLiteral("insert into mtusl (kp,fd,usl,hoursd) values(:kp,:fd,:usl,:h)"),
             {{"kp", kp}, {"fd", fd}, {"usl", usl}, {"h", hoursd}});
}

void composition(const QSqlDatabase& db, int kp, const QDate& fd, int usl) {
    runQuery(db, QStringLiteral("insert into lsusl (kp,fd,usl,k) values(:kp,:fd,:usl,1)"),
             {{"kp", kp}, {"fd", fd}, {"usl", usl}});
}

void employee(const QSqlDatabase& db, int kp, const QString& sname) {
    // tn takes the same number as kp, bound under a second name, and owner is 0.
    runQuery(db, QStringLiteral("insert into otzkpn (kp,owner,tn,sname) values(:kp,0,:kp2,:s)"),
             {{"kp", kp}, {"kp2", kp}, {"s", sname}});
}

void costService(const QSqlDatabase& db, int kodusl, const QVariant& kodzp) {
    runQuery(db, QStringLiteral("insert into spruslc (kodusl,kodzp) values(:k,:z)"),
             {{"k", kodusl}, {"z", kodzp}});
}

void expense(const QSqlDatabase& db, const QDate& fd, int usl, int kosg, int kodst, int kodmat,
             const QVariant& vol, double summa, int kvd, int kodr) {
    runQuery(db,
             QStringLiteral("insert into zatr1c (fd,kodr,usl,kosg,kvd,kodst,kodmat,vol,summa) "
                            "values(:fd,:kodr,:usl,:kosg,:kvd,:kodst,:kodmat,:vol,:summa)"),
             {{"fd", fd},
              {"kodr", kodr},
              {"usl", usl},
              {"kosg", kosg},
              {"kvd", kvd},
              {"kodst", kodst},
              {"kodmat", kodmat},
              {"vol", vol},
              {"summa", summa}});
}

void clearAll(const QSqlDatabase& db) {
    // The list from resultTables() is reused, so a table added there is also emptied here.
    const QStringList tables =
        resultTables() + QStringList{QStringLiteral("rsjrn"),  QStringLiteral("mtusl"),
                                     QStringLiteral("lsusl"),  QStringLiteral("sprusl"),
                                     QStringLiteral("otzkpn"), QStringLiteral("zatr1c"),
                                     QStringLiteral("spruslc")};
    for (const QString& t : tables)
        runQuery(db, QStringLiteral("delete from ") + t);
}

} // namespace CalcTables
