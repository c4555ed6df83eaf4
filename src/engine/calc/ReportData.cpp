/*
 * Reads the stored results of one calculation number and folds their rows into report lines held
 * in memory. ReportSnapshot opens the transaction and checks the journal, and the readers are
 * meant to run inside it. The line readers depend on the sort order of their queries: a changed
 * key between neighbouring rows starts a new line, and putIntoSlot files each amount under its
 * service. Code 100 is not a service: in rszatrr and rskpur it marks the row that closes a line
 * and carries its extra value.
 */
#include "engine/calc/ReportData.h"

#include <optional>
#include <tuple>

namespace {
// A query read once from start to end: forward only, so the driver keeps no copy of the rows read.
QSqlQuery readOnce(const QSqlDatabase& db, const QString& sql, std::initializer_list<Binding> values) {
    QSqlQuery q(db);
    // Qt wants this set before the query is prepared; callers can then only step forward through
    // the rows.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(dbErrorText(q.lastError()));
    // Callers pass bare names: {"npp", 7} is bound to the placeholder :npp.
    for (const auto& [name, value] : values)
        q.bindValue(QLatin1Char(':') + QLatin1String(name), value);
    execQuery(q);
    return q;
}

// A value that may be null, compared as the database groups it (nulls equal to each other).
std::optional<int> nullableInt(const QVariant& v) {
    // toInt() alone turns null into 0, which would merge a missing key with a real key 0.
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}

QVariant toVariant(const std::optional<int>& v) {
    return v ? QVariant(*v) : QVariant();
}

// A code absent from the service list gives slot -1; its value is then left out of the line's
// total as well as the columns, because put() updates both.
void putIntoSlot(ServiceLine& line, const ServiceColumns& services, int usl, double value) {
    const int slot = services.slotOf(usl);
    if (slot >= 0)
        line.put(slot, value);
}
} // namespace

QString missingCalculationText(int npp) {
    return QStringLiteral("Расчета № %1 нет в журнале расчетов: отчет не построен").arg(npp);
}

// tx_ begins in the initializer list, before the journal is queried, so the check and the later
// reads see the same state.
ReportSnapshot::ReportSnapshot(const QSqlDatabase& db, int npp) : tx_(db) {
    if (!scalar(db, QStringLiteral("select 1 from rsjrn where npp=:npp"), {{"npp", npp}}).isValid())
        throw CalculationMissing(npp);
}

// Shares collect in `values` until the row with usl 100 arrives, and only that row adds a line.
// With services 1 and 2 in the list, rows 30 (usl 1), 70 (usl 2) and 100 (usl 100) give slots 30
// and 70, total 100 and extra 100.
std::vector<CostLine> readCommonCostLines(const QSqlDatabase& db, int npp, const ServiceColumns& services) {
    // Each line's rows are adjacent, its shares (usl < 100) before its own row (usl 100).
    QSqlQuery q =
        readOnce(db,
                 QStringLiteral("select n.usl, n.kosg, n.kodst, n.kodmat, n.summa, z.nm1 from rszatrr n "
                                "left join sprst z on z.kodst=n.kodst and z.kosg=n.kosg "
                                "where n.npp=:npp and n.usl<=100 "
                                "order by z.kosg, z.kodst, n.kosg, n.kodst, n.kodmat, n.usl"),
                 {{"npp", npp}});
    std::vector<CostLine> lines;
    std::optional<std::tuple<int, int, int>> key;
    ServiceLine values(services.count());
    while (nextRow(q)) {
        const int usl = q.value(0).toInt();
        // The key is taken from rszatrr itself: the joined sprst columns are null for each missing
        // article and could not tell such lines apart.
        const std::tuple<int, int, int> rowKey{q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()};
        if (key != rowKey) {
            key = rowKey;
            values = ServiceLine(services.count());
        }
        if (usl < 100) {
            putIntoSlot(values, services, usl, q.value(4).toDouble());
        } else {
            CostLine line{std::get<0>(rowKey), q.value(5).toString(), values};
            line.values.setExtra(q.value(4).toDouble());
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

std::vector<CostLine> readDirectCostLines(const QSqlDatabase& db, int npp, const ServiceColumns& services) {
    // One line per article (as sprst knows it) and material; the rows of a line are adjacent.
    QSqlQuery q =
        readOnce(db,
                 QStringLiteral("select n.usl, n.kodmat, n.summa, z.kosg, z.kodst, z.nm1 from rszatrz n "
                                "left join sprst z on z.kodst=n.kodst and z.kosg=n.kosg "
                                "where n.npp=:npp order by z.kosg, z.kodst, n.kodmat, n.usl"),
                 {{"npp", npp}});
    std::vector<CostLine> lines;
    std::tuple<std::optional<int>, std::optional<int>, int> key;
    while (nextRow(q)) {
        const std::optional<int> kosg = nullableInt(q.value(3));
        // The article part comes from sprst, so rows with a missing article and the same kodmat
        // share one line, whatever codes they carry in rszatrz.
        const std::tuple<std::optional<int>, std::optional<int>, int> rowKey{kosg, nullableInt(q.value(4)),
                                                                             q.value(1).toInt()};
        // The initial key equals that of a row with no article and kodmat 0. Without the
        // lines.empty() test such a first row would start no line, and lines.back() must not be
        // called on an empty vector.
        if (lines.empty() || key != rowKey) {
            key = rowKey;
            lines.push_back({toVariant(kosg), q.value(5).toString(), ServiceLine(services.count())});
        }
        // Without an article the line's amounts cannot be told apart: its row shows zeros.
        const int usl = q.value(0).toInt();
        if (kosg && usl < 100)
            putIntoSlot(lines.back().values, services, usl, q.value(2).toDouble());
    }
    return lines;
}

std::map<int, ServiceCosts> readServiceCosts(const QSqlDatabase& db, int npp) {
    std::map<int, ServiceCosts> costs;
    // Both passes fill one map. A code found in only one table keeps 0 for the other side, since
    // costs[...] creates the entry with its defaults.
    for (const bool direct : {true, false}) {
        QSqlQuery q = readOnce(db,
                               QStringLiteral("select usl, sum(summa) from %1 where npp=:npp and usl<100 "
                                              "group by usl")
                                   .arg(direct ? QLatin1String("rszatrz") : QLatin1String("rszatrr")),
                               {{"npp", npp}});
        while (nextRow(q)) {
            ServiceCosts& c = costs[q.value(0).toInt()];
            (direct ? c.direct : c.common) = q.value(1).toDouble();
        }
    }
    return costs;
}

// Collects like readCommonCostLines, with kp as the key. Sorting by n.kp after the name keeps the
// rows of two employees with equal names from interleaving.
std::vector<EmployeeLine> readNonCoreLines(const QSqlDatabase& db, int npp, const ServiceColumns& services) {
    // An employee's rows are adjacent: his distributed hours (usl < 100), then his unassigned row (100).
    QSqlQuery q = readOnce(db,
                           QStringLiteral("select n.kp, n.usl, n.hours, z.sname, z.tn from rskpur n "
                                          "left join otzkpn z on z.kp=n.kp where n.npp=:npp and n.usl<=100 "
                                          "order by z.sname, n.kp, n.usl, n.dol"),
                           {{"npp", npp}});
    std::vector<EmployeeLine> lines;
    std::optional<int> kp;
    ServiceLine values(services.count());
    while (nextRow(q)) {
        const int rowKp = q.value(0).toInt();
        if (kp != rowKp) {
            kp = rowKp;
            values = ServiceLine(services.count());
        }
        const int usl = q.value(1).toInt();
        if (usl < 100) {
            putIntoSlot(values, services, usl, q.value(2).toDouble());
        } else {
            EmployeeLine line{q.value(3).toString(), q.value(4), rowKp, values};
            line.values.setExtra(q.value(2).toDouble());
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

std::vector<EmployeeLine> readCoreLines(const QSqlDatabase& db, int npp, const ServiceColumns& services) {
    // One line per employee of otzkpn; the hours of employees missing from it make one line of zeros.
    QSqlQuery q = readOnce(db,
                           QStringLiteral("select n.usl, n.hours, z.sname, z.kp, z.tn from rskpuz n "
                                          "left join otzkpn z on z.kp=n.kp where n.npp=:npp and n.usl<100 "
                                          "order by z.sname, z.kp, n.usl, n.dol"),
                           {{"npp", npp}});
    std::vector<EmployeeLine> lines;
    std::optional<int> kp;
    while (nextRow(q)) {
        const std::optional<int> rowKp = nullableInt(q.value(3));
        // An empty kp equals the null key of an employee missing from otzkpn, so the first row
        // needs the lines.empty() test to get its line.
        if (lines.empty() || kp != rowKp) {
            kp = rowKp;
            lines.push_back(
                {q.value(2).toString(), q.value(4), toVariant(rowKp), ServiceLine(services.count())});
        }
        if (rowKp)
            putIntoSlot(lines.back().values, services, q.value(0).toInt(), q.value(1).toDouble());
    }
    // The core staff's worked hours are the hours of their services.
    for (EmployeeLine& line : lines)
        line.values.setExtra(line.values.total());
    return lines;
}

std::map<int, QString> readPositions(const QSqlDatabase& db, QDate month) {
    std::map<int, QString> positions;
    if (!month.isValid())
        return positions;
    QSqlQuery q =
        readOnce(db,
                 QStringLiteral("select ls.kp, kd.nm from lsusl ls left join sprkd kd on kd.kd=ls.kd "
                                "where ls.fd=:fd and ls.kd is not null order by ls.kp, ls.usl"),
                 {{"fd", month}});
    // try_emplace keeps an employee's first row, so the ascending usl order decides: with
    // positions for services 2 and 5, the one for 2 stays.
    while (nextRow(q))
        positions.try_emplace(q.value(0).toInt(), q.value(1).toString());
    return positions;
}
