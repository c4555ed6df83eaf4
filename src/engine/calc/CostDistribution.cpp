#include "engine/calc/CostDistribution.h"

#include "engine/calc/CostShares.h"
#include "engine/calc/PeriodQuery.h"
#include "engine/calc/ResultTables.h"
#include "engine/core/Db.h"
#include "engine/io/BulkInsert.h"

#include <algorithm>
#include <tuple>

namespace {
// Expense lines of kind 4, summed per calculation service and key over the period. The amounts are
// summed by the database: the rounding of the shares depends on these sums.
const PeriodSelection DirectCosts = {
    "usl.kodzp,z.kosg,z.kodst,kodmat,sum(z.vol) as kolm, sum(z.summa) as sumz",
    " from zatr1c z left join spruslc usl on z.usl=usl.kodusl"
    " where z.fd>=? and z.fd<=? and usl.kodzp>0 and usl.kodzp<100 and z.kvd=4"
    " group by usl.kodzp,z.kosg,z.kodst,kodmat"};
const char* const CommonCostsSql =
    "select usl.kodzp,z.kosg,z.kodst,kodmat,sum(z.vol) as kolm, sum(z.summa) as sumz from zatr1c z"
    " left join spruslc usl on z.usl=usl.kodusl"
    " where z.fd>=? and z.fd<=? and usl.kodzp=100 and z.kvd=4"
    " group by usl.kodzp,z.kosg,z.kodst,kodmat";
// The order matters: splitCommonCost gives the rounding residue to the first of several equal
// largest percentages, and without a fixed order that choice could vary.
const char* const PercentagesSql =
    "select z.usl,z.proc from rschur z where z.npp=? and z.usl<100 order by z.usl";

const QString CostsStatus = QStringLiteral("Формирование затрат...");
constexpr int CommonCost = 100;

// One common cost key with its summed amount and quantity, held as QVariant so that a null sum is
// written as null, although it counts as 0 when split.
struct CommonLine {
    int kosg, kodst, kodmat;
    QVariant summa, vol; // as summed; empty when no line of the key had a value
    auto key() const { return std::tie(kosg, kodst, kodmat); }
};

// Written by the database itself, the sums as it selects them; row by row only when it refuses one.
void writeDirectCosts(const QSqlDatabase& db, int npp, const QDate& fd1, const QDate& fd2,
                      const Progress& progress, MessageSink& sink) {
    if (insertPeriodSelection(db, QStringLiteral("rszatrz (usl,kosg,kodst,kodmat,vol,summa,npp)"),
                              DirectCosts, QString(), npp, fd1, fd2))
        return;
    QSqlQuery q = openPeriodQuery(db, DirectCosts, fd1, fd2);
    BulkInsert out(db, QStringLiteral("rszatrz"), ResultTables::costColumns(), sink);
    while (nextRow(q)) {
        progress.checkCancelled();
        out.add({npp, q.value(0), q.value(1), q.value(2), q.value(3), q.value(5), q.value(4)});
    }
    out.finish();
}

// Writes the common lines (usl 100) in key order and returns those the database kept.
std::vector<CommonLine> writeCommonLines(const QSqlDatabase& db, int npp, const QDate& fd1, const QDate& fd2,
                                         MessageSink& sink) {
    QSqlQuery q = openPeriodQuery(db, CommonCostsSql, fd1, fd2);
    std::vector<CommonLine> lines;
    while (nextRow(q))
        lines.push_back({q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(), q.value(5), q.value(4)});
    std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.key() < b.key(); });

    BulkInsert out(db, QStringLiteral("rszatrr"), ResultTables::costColumns(), sink);
    for (const CommonLine& l : lines)
        out.add({npp, CommonCost, l.kosg, l.kodst, l.kodmat, l.summa, l.vol});
    out.finish();
    const auto& failed = out.failedRows();
    // Goes from the back so that earlier indexes stay valid: with rows 1 and 3 refused, erasing 3
    // first leaves 1 in place. A refused line thus gets no shares.
    for (auto it = failed.rbegin(); it != failed.rend(); ++it)
        lines.erase(lines.begin() + *it);
    return lines;
}

std::vector<ServicePercentage> readPercentages(const QSqlDatabase& db, int npp) {
    QSqlQuery q = prepareQuery(db, QLatin1String(PercentagesSql));
    q.bindValue(0, npp);
    execQuery(q);
    std::vector<ServicePercentage> result;
    while (nextRow(q)) {
        if (!q.value(1).isNull())
            result.push_back({q.value(0).toInt(), q.value(1).toDouble()});
    }
    return result;
}
} // namespace

void DistributeCosts(const QSqlDatabase& db, int npp, const QDate& fd1, const QDate& fd2, Progress& progress,
                     MessageSink& sink) {
    // A step of the progress, and a point where the run stops when the caller asks to cancel.
    const auto advance = [&progress] {
        progress.step();
        progress.checkCancelled();
    };
    progress.setStatus(CostsStatus);
    writeDirectCosts(db, npp, fd1, fd2, progress, sink);
    advance();
    const std::vector<CommonLine> lines = writeCommonLines(db, npp, fd1, fd2, sink);
    advance();
    // No work lies between these two steps; the second makes up the three that this half takes on
    // the bar.
    advance();

    const std::vector<ServicePercentage> percentages = readPercentages(db, npp);
    BulkInsert out(db, QStringLiteral("rszatrr"), ResultTables::costColumns(), sink);
    for (const CommonLine& l : lines) {
        progress.checkCancelled();
        for (const CostShare& s : splitCommonCost(l.summa.toDouble(), l.vol.toDouble(), percentages))
            out.add({npp, s.usl, l.kosg, l.kodst, l.kodmat, s.summa, s.vol});
    }
    out.finish();
}
