// The initial payroll import: empties employees, services, positions, accruals, hours and assignments and
// loads them again from the two payroll bases for a period of months.
#include "engine/calc/PeriodCheck.h"
#include "engine/payroll/PayrollImportSupport.h"

#include <QHash>
#include <QSqlQuery>

#include <tuple>
#include <vector>

namespace {
using T = BulkInsert::Type;

// The length of the progress scale. The class below reports seven steps itself;
// importPayrollInitial steps on after the import until the position reaches this number, so the
// scale ends full however many were reported.
constexpr int Steps = 10;

// The services' mappings onto calculation services, kept across the reload: emptying sprusl would
// otherwise take every service out of the next calculation.
QHash<int, QVariant> serviceMappings(const QSqlDatabase& db) {
    QSqlQuery q = runQuery(db, QStringLiteral("select usl, kodz from sprusl"));
    // Kept as QVariant, so a null kodz goes back as null rather than as 0.
    QHash<int, QVariant> mappings;
    while (nextRow(q))
        mappings.insert(q.value(0).toInt(), q.value(1));
    return mappings;
}

// The tables whose rows carry kp, usl or kd go first, then the employees, services and positions
// those keys point to. The other order would leave rows pointing at deleted keys in between.
void emptyTables(const QSqlDatabase& db) {
    for (const QString& sql : {QStringLiteral("delete from zpusl"), QStringLiteral("delete from lsusl"),
                               QStringLiteral("delete from mtusl"), QStringLiteral("delete from otzkpn"),
                               QStringLiteral("delete from sprusl"), QStringLiteral("delete from sprkd")})
        runQuery(db, sql);
}

class InitialImport {
public:
    InitialImport(QSqlDatabase db, ImportBases& bases, const MonthFilter& period, MessageSink& sink,
                  Progress* progress, PayrollImportSummary& summary)
        : db_(std::move(db)), bases_(bases), adapter_(bases.adapter()), period_(period), shown_(sink),
          progress_(progress), summary_(summary) {}

    // The order matters: the mappings are read before sprusl is emptied, the key sets after the
    // employees and positions are written, and the assignments come last because they are summed
    // from the accruals in zpusl. With the key sets still empty, every hours record would be
    // dropped as one of an unknown employee.
    void run() {
        const QHash<int, QVariant> mappings = serviceMappings(db_);
        emptyTables(db_);
        stepDone(progress_, QString());
        loadEmployees();
        loadServices(mappings);
        loadPositions();
        // Rows with tn 0 stay in otzkpn but out of this set, so hours records under their kp are
        // not loaded.
        knownEmployees_ = readKeys(db_, QStringLiteral("select kp from otzkpn where tn<>0"));
        knownPositions_ = readKeys(db_, QStringLiteral("select kd from sprkd"));
        summary_.accrualLines = loadAccrualLines(db_, bases_, period_, ending_, shown_, progress_);
        loadHours();
        loadSecondHours();
        loadAssignments();
        summary_.refusedRows = shown_.count();
    }

private:
    void loadEmployees() {
        BulkInsert rows(db_, QStringLiteral("otzkpn"), PayrollColumns::otzkpn(), ending_);
        RecordProgress read(progress_, KdrkpnRecord::Table);
        readToEnd<KdrkpnRecord>(adapter_, bases_.table(ImportTable::Kdrkpn), [&](const KdrkpnRecord& r) {
            read.next();
            rows.add(employeeRow(r));
        });
        // Rows may still be queued here; run() reads the keys back from the table, so they have to
        // be written first.
        rows.finish();
        read.done();
        summary_.employeesAdded = int(rows.rowCount());
        stepDone(progress_, QString());
    }

    void loadServices(const QHash<int, QVariant>& mappings) {
        BulkInsert rows(db_, QStringLiteral("sprusl"),
                        {{"usl", T::Integer},
                         {"nm", T::Text},
                         {"nmkl", T::Text},
                         {"kodkl", T::Text},
                         {"prb", T::Integer},
                         {"kodz", T::Integer}},
                        ending_);
        const QString empty = QStringLiteral("");
        RecordProgress read(progress_, ZpfinRecord::Table);
        readToEnd<ZpfinRecord>(adapter_, bases_.table(ImportTable::Zpfin), [&](const ZpfinRecord& r) {
            read.next();
            // Codes from 12 up are passed over, which also keeps the file's codes apart from the
            // 100, 101 and 102 added below.
            if (r.code >= 12)
                return;
            // nmkl takes the name for prb 4 alone: code 5 with prb 4 has it in both nm and nmkl,
            // with prb 2 only in nm. The last value is the kodz saved before the reload.
            rows.add({int(r.code), r.name, r.prb == 4 ? r.name : empty, empty, int(r.prb),
                      mappings.value(r.code)});
        });
        // No file record supplies these three, yet the hours rows use their numbers: loadHours
        // writes 100 and 101, loadSecondHours 102.
        for (const auto& [usl, prb] : {std::pair{100, 4}, std::pair{101, 4}, std::pair{102, 2}})
            rows.add({usl, empty, empty, empty, prb, mappings.value(usl)});
        rows.finish();
        read.done();
        summary_.servicesLoaded = int(rows.rowCount());
        stepDone(progress_, QString());
    }

    void loadPositions() {
        BulkInsert rows(db_, QStringLiteral("sprkd"), PayrollColumns::sprkd(), ending_);
        RecordProgress read(progress_, ZpkdRecord::Table);
        readToEnd<ZpkdRecord>(adapter_, bases_.table(ImportTable::Zpkd), [&](const ZpkdRecord& r) {
            read.next();
            rows.add({int(r.kd), r.name});
        });
        // Added by hand after the file's records, so positionsAdded counts it too: 40 records give
        // 41.
        rows.add({AssignmentBuilder::UnknownPosition, QStringLiteral("Не найдена")});
        rows.finish();
        read.done();
        summary_.positionsAdded = int(rows.rowCount());
        stepDone(progress_, QString());
    }

    // Hours go into hours and, as the same whole hours, into hoursd, which the calculation reads. Each
    // employee's records of a month make one row, on the month's first day.
    void loadHours() {
        MonthlyHours worked;
        RecordProgress read(progress_, ZpmtRecord::Table);
        readToEnd<ZpmtRecord>(adapter_, bases_.table(ImportTable::Zpmt), [&](const ZpmtRecord& r) {
            read.next();
            if (r.kind != 4 || r.time == 0)
                return;
            const QDate fd = r.fd.toDate();
            if (!period_.contains(fd) || !knownEmployees_.contains(r.kp))
                return;
            // Each record is brought to whole hours before it is added, so the total is a sum of
            // whole numbers: records of 8 and 6 hours in one month give one entry of 14.
            worked.add(int(r.kp), monthOf(fd), wholeHours(r.time));
        });
        read.done();
        PayrollRowSink refused(shown_, "mtusl", "часы");
        // Written once the table is read to its end, since an employee's records need not stand
        // together. An entry of 14 hours becomes two rows, each with hours 14 and hoursd 14.0.
        BulkInsert rows(db_, QStringLiteral("mtusl"), hoursColumns(), refused);
        for (const MonthlyHours::Entry& w : worked.entries())
            for (int usl : {100, 101})
                rows.add({w.kp, w.month, usl, w.hours, double(w.hours)}, 0,
                         payrollRowKey(w.kp, w.month, usl));
        rows.finish();
        // Refused rows do not count: 50 entries queue 100 rows, and 3 refused leave 97.
        // loadSecondHours adds its own rows on top.
        summary_.hoursRows += int(rows.rowCount() - rows.failedRows().size());
        stepDone(progress_, QString());
    }

    void loadSecondHours() {
        MonthlyHours worked;
        RecordProgress read(progress_, ZpmtpRecord::Table);
        readToEnd<ZpmtpRecord>(adapter_, bases_.table(ImportTable::Zpmtp), [&](const ZpmtpRecord& r) {
            read.next();
            if (r.kind != 4 || r.time == 0)
                return;
            const QDate fd = r.fd.toDate();
            if (!period_.contains(fd) || !knownEmployees_.contains(r.kp))
                return;
            worked.add(int(r.kp), monthOf(fd), wholeHours(r.time));
        });
        read.done();
        PayrollRowSink refused(shown_, "mtusl", "часы");
        BulkInsert rows(db_, QStringLiteral("mtusl"), hoursColumns(), refused);
        for (const MonthlyHours::Entry& w : worked.entries())
            rows.add({w.kp, w.month, 102, w.hours, double(w.hours)}, 0, payrollRowKey(w.kp, w.month, 102));
        rows.finish();
        summary_.hoursRows += int(rows.rowCount() - rows.failedRows().size());
        stepDone(progress_, QString());
    }

    // One assignment per employee, month and service of the accruals loaded.
    void loadAssignments() {
        if (progress_)
            progress_->setStatus(QStringLiteral("Назначения услуг"));
        // The sums have no condition on the month: emptyTables cleared zpusl, so what it holds
        // comes from this import. lsusl was cleared as well, so no check for existing assignments
        // is made, unlike in the monthly import.
        summary_.assignmentsAdded =
            writeAssignments(db_, bases_, knownPositions_,
                             QStringLiteral("select kp,fd,usl,sum(summa) from zpusl group by kp,fd,usl"), {},
                             shown_, progress_);
        stepDone(progress_, QString());
    }

    // The column order is the order of the values in both rows.add calls, so a column moved here
    // must move there too.
    static const std::vector<BulkInsert::Column>& hoursColumns() {
        static const std::vector<BulkInsert::Column> c = {{"kp", T::Integer},
                                                          {"fd", T::Date},
                                                          {"usl", T::Integer},
                                                          {"hours", T::Integer},
                                                          {"hoursd", T::Double}};
        return c;
    }

    QSqlDatabase db_;
    ImportBases& bases_;
    PayrollBaseAdapter& adapter_;
    MonthFilter period_;
    CountingSink shown_;
    EndingSink ending_;
    Progress* progress_;
    PayrollImportSummary& summary_;
    QSet<int> knownEmployees_;
    QSet<int> knownPositions_;
};
} // namespace

// The period is checked before progress starts or a base is opened, so a refused one changes
// nothing. runPayrollImport then calls back with the open bases and the summary to fill.
PayrollImportSummary importPayrollInitial(QSqlDatabase db, PayrollBaseAdapter& adapter,
                                          const PayrollSources& sources, const QDate& from, const QDate& to,
                                          MessageSink& sink, Progress* progress) {
    // The import empties every table before it loads the period's months: a period of no months would
    // leave them empty. Months are compared, as the filter compares them.
    const auto month = [](const QDate& d) { return d.isValid() ? QDate(d.year(), d.month(), 1) : d; };
    // Both ends move to the first of their month: 20 March to 5 March is checked as 1 March to 1
    // March, a period of one month.
    if (const QString refusal = periodRefusal(month(from), month(to)); !refusal.isEmpty())
        throw KovError(refusal);
    if (progress) {
        progress->start(Steps);
        progress->setStatus(QStringLiteral("Открытие баз зарплаты"));
    }
    const MonthFilter period(from, to);
    const PayrollImportSummary written = runPayrollImport(
        db, adapter, sources,
        {from, to,
         QStringLiteral("зарплата, первоначальный импорт %1–%2")
             .arg(from.toString(QStringLiteral("MM.yyyy")), to.toString(QStringLiteral("MM.yyyy")))},
        [&](ImportBases& bases, PayrollImportSummary& summary) {
            InitialImport(db, bases, period, sink, progress, summary).run();
        });
    if (progress) {
        // Makes up the steps not reported; reached only when the import did not throw.
        while (progress->position() < progress->steps())
            progress->step();
        progress->setStatus(QStringLiteral("Данные загружены"));
    }
    return written;
}
