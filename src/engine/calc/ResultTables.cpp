/*
 * Supplies the column lists used to fill a calculation's result tables and the select texts that
 * read the results back. Each list is built on the first call of its function and then shared by
 * reference for the life of the process, while all() keeps its own copies of the lists beside the
 * table names. The select texts are constants initialized when the program starts, so the
 * initializer of a static in another source file must not rely on them. Both cost queries come
 * from one template and differ only in table and order.
 */
#include "engine/calc/ResultTables.h"

namespace ResultTables {
namespace {
using Type = BulkInsert::Type;
} // namespace

const std::vector<BulkInsert::Column>& employeeHoursColumns() {
    static const std::vector<BulkInsert::Column> columns = {{"npp", Type::Integer},
                                                            {"kp", Type::Integer},
                                                            {"usl", Type::Integer},
                                                            {"dol", Type::Integer},
                                                            {"hours", Type::Double}};
    return columns;
}

const std::vector<BulkInsert::Column>& serviceHoursColumns() {
    static const std::vector<BulkInsert::Column> columns = {
        {"npp", Type::Integer}, {"usl", Type::Integer}, {"hours", Type::Double}};
    return columns;
}

const std::vector<BulkInsert::Column>& serviceSharesColumns() {
    static const std::vector<BulkInsert::Column> columns = {{"npp", Type::Integer},
                                                            {"usl", Type::Integer},
                                                            {"hours", Type::Double},
                                                            {"hoursz", Type::Double},
                                                            {"proc", Type::Double}};
    return columns;
}

const std::vector<BulkInsert::Column>& costColumns() {
    static const std::vector<BulkInsert::Column> columns = {
        {"npp", Type::Integer},    {"usl", Type::Integer},  {"kosg", Type::Integer}, {"kodst", Type::Integer},
        {"kodmat", Type::Integer}, {"summa", Type::Double}, {"vol", Type::Double}};
    return columns;
}

const std::vector<Table>& all() {
    // Loaded and distributed hours per employee share one layout, as do direct and distributed
    // costs, so a column added to either list changes two tables at once.
    static const std::vector<Table> tables = {
        {"rskpuz", employeeHoursColumns()}, {"rschu", serviceHoursColumns()},
        {"rskpur", employeeHoursColumns()}, {"rschur", serviceSharesColumns()},
        {"rszatrz", costColumns()},         {"rszatrr", costColumns()}};
    return tables;
}

// The left join keeps a service whose code has no row in spruslz, with a null name. Codes from 100
// up are left out.
const QString ServiceSharesSql = QStringLiteral(
    "select rs.usl,usl.nmkl, rs.hours as ch,rs.hoursz as chz,rs.proc from rschur rs left join spruslz usl on "
    "rs.usl=usl.usl where rs.npp=:npp and rs.usl<100 order by rs.usl");

const QString EmployeeHoursSql = QStringLiteral("select n.npp,z.sname,n.usl,n.hours,n.kp from rskpur n left "
                                                "join spruslz r on r.usl=n.usl left join otzkpn z "
                                                "on z.kp=n.kp where n.npp=:npp order by z.sname,n.usl");

namespace {
// In SQL, joining null to a text gives null, so coalesce turns a missing material into an empty
// suffix and the article's name survives. The order text's z.nm1 is the bare article name, not the
// combined column: materials of one article therefore sort by kodmat. Both arguments are spliced
// into the statement as they are; only :npp is bound.
QString costsSql(const char* table, const char* order) {
    // A line of a material names it after the article: the lines of one article differ by it.
    return QStringLiteral("select n.npp,n.kosg,z.nm1 || coalesce(' — ' || tmc.nm, '') as nm1,n.usl,n.summa,"
                          "nullif(n.vol,0) as vol,n.kosg,n.kodst,n.kodmat from %1 n "
                          "left join sprst z on z.kosg=n.kosg and z.kodst=n.kodst "
                          "left join sprtmc tmc on tmc.ktmc=n.kodmat and n.kodmat<>0 "
                          "where n.npp=:npp order by %2")
        .arg(QLatin1String(table), QLatin1String(order));
}
} // namespace

// With the service last, one article's shares stand together across the services.
const QString DistributedCostsSql = costsSql("rszatrr", "n.kosg,z.nm1,n.kodst,n.kodmat,n.usl");
const QString DirectCostsSql = costsSql("rszatrz", "n.usl,n.kosg,z.nm1,n.kodst,n.kodmat");

} // namespace ResultTables
