/*
 * Turns the payroll hours of a period into stored hours per employee and per service, and into the
 * service percentages that the cost half reads. HoursRun does this in a fixed order: hours summed
 * per service are kept in memory, each non-core employee's unassigned hours are split using them,
 * and the stored shares are then summed back from the database to work out the percentages. Rows
 * go out in batches, and when the database refuses some, the figures that depend on them are
 * worked out again over the rows that were kept.
 */
#include "engine/calc/HoursDistribution.h"

#include "engine/calc/HoursShares.h"
#include "engine/calc/NonCoreStaff.h"
#include "engine/calc/PeriodQuery.h"
#include "engine/calc/ResultTables.h"
#include "engine/core/Db.h"
#include "engine/io/BulkInsert.h"
#include "engine/io/GuardedStatement.h"
#include "engine/io/NumberText.h"
#include "engine/io/Rounding.h"

#include <cmath>

#include <algorithm>

namespace {

// A payroll service without a mapping counts as calculation service 0 before the hours are grouped.
const PeriodSelection CoreHours = {
    "mt.kp,coalesce(usl.kodz,0) as kodz,sum(mt.hoursd) as chu",
    " from mtusl mt left join sprusl usl on mt.usl=usl.usl"
    " where mt.fd>=? and mt.fd<=? and mt.usl<100 and mt.hoursd>0.01 group by mt.kp,coalesce(usl.kodz,0)"};
// Unlike CoreHours, this has no limit on the payroll code mt.usl, so hours booked on codes from
// 100 up are summed here too, under the calculation service they map to, or 0.
const char* const ServiceHoursSql =
    "select coalesce(usl.kodz,0) as kodz,sum(mt.hoursd) as chu from mtusl mt"
    " left join sprusl usl on mt.usl=usl.usl"
    " where mt.fd>=? and mt.fd<=? and mt.hoursd>0.01 group by coalesce(usl.kodz,0)";
// Includes the rows of unassigned hours, so code 100 comes back as a group of its own next to the
// services.
const char* const HoursByServiceSql =
    "select z.usl,sum(z.hours) ch from rskpur z where z.npp=? group by z.usl";

// "Не удалось распределить часы сотрудника Орехова В.А.: остаток 71,00 ч"
QString notDistributedText(const QString& name, double remainder) {
    return QStringLiteral("Не удалось распределить часы сотрудника %1: остаток %2 ч")
        .arg(name, groupedNumber(remainder));
}

// In rskpur this code marks an employee's row of unassigned hours. Codes below it are the
// calculation services, the ones that can have loaded hours and a percentage.
constexpr int NoService = 100;

// A non-core employee and what the distribution gave him.
struct Distribution {
    NonCoreEmployee employee;
    // The order of the shares matters: it is the order of their rows in the batch, and
    // mendRefusedRows finds a share by its row number.
    EmployeeDistribution result;
    bool distributed = true; // false when his row of unassigned hours was refused
};

// State of one run. loaded_ and employees_ start empty and are only added to, so an object serves
// a single run().
class HoursRun {
public:
    HoursRun(const QSqlDatabase& db, int npp, const QDate& fd1, const QDate& fd2, Progress& progress,
             MessageSink& sink)
        : db_(db), npp_(npp), fd1_(fd1), fd2_(fd2), progress_(progress), sink_(sink) {}

    // The order is binding: the split needs loaded_ from writeServiceHours and employees_ from
    // takeNonCoreStaff, and both diagnose and readHoursByService must see the shares after any
    // mending. The eight advances belong to the 13 steps of the whole run, so adding or dropping
    // one shifts the bar.
    HoursDiagnostics run() {
        writeCoreHours();
        advance();
        writeServiceHours();
        advance();
        takeNonCoreStaff();
        advance();
        advance(); // the loaded hours per service are at hand
        writeDistributedHours();
        advance();
        HoursDiagnostics diagnostics = diagnose();
        const std::vector<ServiceHours> rows = readHoursByService();
        advance();
        advance();
        writeServiceTable(rows);
        advance();
        return diagnostics;
    }

private:
    // A step of the progress, and a point where the run stops when the caller asks to cancel.
    void advance() {
        progress_.step();
        progress_.checkCancelled();
    }

    // Written by the database itself, the sums as it selects them; row by row only when it refuses one.
    void writeCoreHours() {
        // The columns follow the order of the selection (kp, usl, hours), with dol and npp after
        // them; dol is 0 here as in the fallback below.
        if (insertPeriodSelection(db_, QStringLiteral("rskpuz (kp,usl,hours,dol,npp)"), CoreHours,
                                  QStringLiteral("0"), npp_, fd1_, fd2_))
            return;
        QSqlQuery q = openPeriodQuery(db_, CoreHours, fd1_, fd2_);
        BulkInsert out(db_, QStringLiteral("rskpuz"), ResultTables::employeeHoursColumns(), sink_);
        while (nextRow(q)) {
            progress_.checkCancelled();
            out.add({npp_, q.value(0), q.value(1), 0, q.value(2)});
        }
        out.finish();
    }

    void writeServiceHours() {
        QSqlQuery q = openPeriodQuery(db_, ServiceHoursSql, fd1_, fd2_);
        // Collected before writing, so that a position in this list is also the row's number in
        // the batch.
        std::vector<std::pair<int, double>> rows;
        while (nextRow(q))
            rows.emplace_back(q.value(0).toInt(), q.value(1).toDouble());
        BulkInsert out(db_, QStringLiteral("rschu"), ResultTables::serviceHoursColumns(), sink_);
        for (const auto& [usl, hours] : rows)
            out.add({npp_, usl, hours});
        out.finish();
        const auto& failed = out.failedRows();
        for (size_t i = 0; i < rows.size(); ++i) {
            // Only services whose row was kept enter loaded_, so later splits rest on stored
            // hours. With codes 0, 3 and 100 and row 1 refused, just code 0 is entered. The binary
            // search needs the refused row numbers in ascending order.
            if (rows[i].first < NoService && !std::binary_search(failed.begin(), failed.end(), qsizetype(i)))
                loaded_[rows[i].first] = rows[i].second;
        }
    }

    void takeNonCoreStaff() {
        for (NonCoreEmployee& e : readNonCoreStaff(db_, npp_, fd1_, fd2_))
            employees_.push_back({std::move(e), {}, true});
    }

    // Each employee's row of unassigned hours (usl 100) followed by his shares, written in one go.
    void writeDistributedHours() {
        BulkInsert out(db_, QStringLiteral("rskpur"), ResultTables::employeeHoursColumns(), sink_);
        std::vector<qsizetype> firstRow;
        firstRow.reserve(employees_.size());
        for (Distribution& d : employees_) {
            progress_.checkCancelled();
            d.result = distributeEmployeeHours(d.employee.unassigned, d.employee.services, loaded_);
            // Remembers where the employee's rows begin in the batch. If the first has two shares
            // and the second one, the values are 0 and 3: rows 0 to 2 belong to the first, 3 and 4
            // to the second.
            firstRow.push_back(out.rowCount());
            out.add({npp_, d.employee.kp, NoService, 0, d.employee.unassigned});
            for (const EmployeeShare& share : d.result.shares)
                out.add({npp_, d.employee.kp, share.usl, 0, share.hours});
        }
        out.finish();
        if (!out.failedRows().empty())
            mendRefusedRows(firstRow, out.failedRows());
    }

    // Rarely taken: the database refused some rows. An employee without his row of unassigned hours is
    // not distributed (his shares hold 0); one who lost a share is distributed over the shares left.
    void mendRefusedRows(const std::vector<qsizetype>& firstRow, const std::vector<qsizetype>& failed) {
        // The rows are already in the table, so new hours are written by update. Employees and
        // refused row numbers are walked together, both ascending, with f at the first refusal not
        // yet matched to an employee.
        GuardedStatement update(
            db_, QStringLiteral("update rskpur set hours=? where npp=? and kp=? and usl=?"), sink_);
        size_t f = 0;
        for (size_t i = 0; i < employees_.size() && f < failed.size(); ++i) {
            Distribution& e = employees_[i];
            const qsizetype first = firstRow[i];
            // One past the employee's last row; a next refusal at or beyond it means that he lost
            // nothing.
            const qsizetype end = first + 1 + static_cast<qsizetype>(e.result.shares.size());
            if (failed[f] >= end)
                continue;
            std::vector<int> kept;
            bool lostUnassigned = false;
            for (qsizetype row = first; row < end; ++row) {
                const bool refused = f < failed.size() && failed[f] == row;
                if (refused)
                    ++f;
                if (row == first)
                    lostUnassigned = refused;
                else if (!refused)
                    kept.push_back(e.result.shares[row - first - 1].usl);
            }
            e.distributed = !lostUnassigned;
            e.result = distributeEmployeeHours(e.employee.unassigned, kept, loaded_);
            double total = 0;
            for (EmployeeShare& share : e.result.shares) {
                // His unassigned hours are not in the table, so his shares must add nothing to the
                // sums that readHoursByService takes from it.
                if (lostUnassigned)
                    share.hours = 0;
                if (update.run({share.hours, npp_, e.employee.kp, share.usl}, 0,
                               QStringLiteral("rskpur (kp=%1, usl=%2)").arg(e.employee.kp).arg(share.usl)))
                    total += share.hours;
            }
            // Counts only the updates that went through; diagnose subtracts this total to get the
            // remainder it reports.
            e.result.distributed = round2(total);
        }
    }

    HoursDiagnostics diagnose() const {
        HoursDiagnostics d;
        for (const Distribution& e : employees_) {
            if (!e.distributed || e.result.addsUp())
                continue;
            // The count goes on past the limit while the name query and the text stop there: 12
            // such employees give a count of 12 and 10 texts. For 160 unassigned hours with 89
            // distributed, the text shows 71.
            if (++d.count <= HoursDiagnostics::MaxTexts) {
                const QString name = scalar(db_, QStringLiteral("select sname from otzkpn where kp=:kp"),
                                            {{"kp", e.employee.kp}})
                                         .toString();
                d.texts << notDistributedText(name, e.result.unassigned - e.result.distributed);
            }
        }
        return d;
    }

    // Distributed hours per service, summed by the database as the table holds them; with the loaded hours.
    std::vector<ServiceHours> readHoursByService() const {
        QSqlQuery q = prepareQuery(db_, QLatin1String(HoursByServiceSql));
        q.bindValue(0, npp_);
        execQuery(q);
        std::vector<ServiceHours> rows;
        while (nextRow(q)) {
            ServiceHours r{q.value(0).toInt(), std::nullopt, std::nullopt};
            // A sum without a value stays empty instead of turning into 0, and is written as null
            // later. The same goes for hoursz when the code is 100 or more or has no loaded hours.
            if (!q.value(1).isNull())
                r.hours = q.value(1).toDouble();
            if (r.usl < NoService) {
                const auto found = loaded_.find(r.usl);
                if (found != loaded_.end())
                    r.hoursz = found->second;
            }
            rows.push_back(r);
        }
        // The query asks for no order. Ascending codes fix the row order of rschur, which the
        // refused row numbers refer to.
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.usl < b.usl; });
        return rows;
    }

    void writeServiceTable(const std::vector<ServiceHours>& rows) {
        std::vector<ServiceHours> services;
        for (const ServiceHours& r : rows) {
            if (r.usl < NoService)
                services.push_back(r);
        }
        std::vector<std::optional<double>> proc = servicePercentages(services);

        auto value = [](const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(); };
        BulkInsert out(db_, QStringLiteral("rschur"), ResultTables::serviceSharesColumns(), sink_);
        // Position in proc, which has entries for the services only. For codes 1, 4 and 100 the
        // first two rows take proc[0] and proc[1], and the last gets null.
        size_t s = 0;
        for (const ServiceHours& r : rows) {
            const bool isService = r.usl < NoService;
            out.add({npp_, r.usl, value(r.hours), value(r.hoursz), isService ? value(proc[s]) : QVariant()});
            if (isService)
                ++s;
        }
        out.finish();
        if (!out.failedRows().empty())
            mendRefusedServices(rows, out.failedRows());
    }

    // Rarely taken: percentages are worked out again over the services whose rows the database kept.
    void mendRefusedServices(const std::vector<ServiceHours>& rows, const std::vector<qsizetype>& failed) {
        // The percentages depend on the whole set of services, so losing one row means new values
        // for all those kept, not just a gap. DistributeCosts reads them from this table
        // afterwards.
        std::vector<ServiceHours> kept;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].usl < NoService && !std::binary_search(failed.begin(), failed.end(), qsizetype(i)))
                kept.push_back(rows[i]);
        }
        const std::vector<std::optional<double>> proc = servicePercentages(kept);
        GuardedStatement update(db_, QStringLiteral("update rschur set proc=? where npp=? and usl=?"), sink_);
        for (size_t i = 0; i < kept.size(); ++i)
            update.run({proc[i] ? QVariant(*proc[i]) : QVariant(), npp_, kept[i].usl}, 0,
                       QStringLiteral("rschur (usl=%1)").arg(kept[i].usl));
    }

    // Held by reference, like the progress and the sink, so the caller's objects must outlive the
    // run.
    const QSqlDatabase& db_;
    const int npp_;
    const QDate fd1_;
    const QDate fd2_;
    Progress& progress_;
    MessageSink& sink_;
    LoadedHours loaded_;
    std::vector<Distribution> employees_;
};
} // namespace

QString HoursDiagnostics::message() const {
    // Tested on the count, which can be larger than the number of texts; the closing line gives
    // the full count.
    if (count == 0)
        return QString();
    return texts.join(QLatin1Char('\n')) +
           QStringLiteral("\nВсего сотрудников, чьи часы распределены не полностью: %1").arg(count);
}

HoursDiagnostics DistributeHours(const QSqlDatabase& db, int npp, const QDate& fd1, const QDate& fd2,
                                 Progress& progress, MessageSink& sink) {
    return HoursRun(db, npp, fd1, fd2, progress, sink).run();
}
