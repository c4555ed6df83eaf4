/*
 * Holds the summary queries, the refusal texts and the path rule used around the payroll imports.
 * None of it touches the database or the disk itself.
 */
#include "engine/payroll/PayrollImport.h"

#include <QDir>
#include <QFileInfo>

// The left join keeps accruals whose code has no sprusl row; they show with an empty name instead
// of dropping out of the sums.
const QString InitialSummarySql = QStringLiteral("select zp.usl,usl.nm,sum(zp.summa)\n"
                                                 "from zpusl zp\n"
                                                 "left join sprusl usl on usl.usl=zp.usl\n"
                                                 "where zp.fd>=:fd1 and zp.fd<=:fd2\n"
                                                 "group by zp.usl,usl.nm");

// Matches one exact date, so :fd1 must be the very date under which the month's rows are stored.
const QString MonthlySummarySql = QStringLiteral("select zp.usl,usl.nm,sum(zp.summa)\n"
                                                 "from zpusl zp\n"
                                                 "left join sprusl usl on usl.usl=zp.usl\n"
                                                 "where zp.fd=:fd1 \n"
                                                 "group by zp.usl,usl.nm");

QString actualityRefusal(const QDate& actualityDate, const QDate& month) {
    const QString format = QStringLiteral("dd.MM.yyyy");
    return QStringLiteral("В базе зарплаты дата актуальности %1, а загружается %2")
        .arg(actualityDate.toString(format), month.toString(format));
}

QString actualityRefusal() {
    return QStringLiteral("В базе зарплаты дата актуальности меньше!!");
}

QString resolvePayrollPath(const QString& typed, const QString& baseFolder) {
    if (typed.isEmpty())
        return QString();
    // Separators are turned before the relative test and the joining, which rely on '/'. With the
    // folder /kov/data, "..\BAS\p.bas" becomes /kov/data/../BAS/p.bas and, cleaned,
    // /kov/BAS/p.bas.
    QString path = typed;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(path).isRelative())
        path = QDir(baseFolder).filePath(path);
    return QDir::cleanPath(path);
}
