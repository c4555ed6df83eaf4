// The monthly payroll import: one month of accruals, hours and assignments, with the employees and
// positions that are new in the payroll files, keeping what users entered.
//
// Existence is decided from keys read once per step and kept up to date as rows are queued, not by one
// query per record; the rows are written in batches. Where the outcome of one insert decides whether a
// later record writes (a second hours record of an employee), the queued rows are written first.
#include "engine/payroll/PayrollImportSupport.h"

#include <QHash>
#include <QPair>
#include <QSqlQuery>

#include <tuple>
#include <vector>

namespace {
using T = BulkInsert::Type;

constexpr int Steps = 8; // seven steps that read or write, then the commit

class MonthlyImport {
public:
    MonthlyImport(QSqlDatabase db, ImportBases& bases, const QDate& month, MessageSink& sink,
                  Progress* progress, PayrollImportSummary& summary)
        : db_(std::move(db)), bases_(bases), adapter_(bases.adapter()),
          first_(month.year(), month.month(), 1), last_(first_.addMonths(1).addDays(-1)),
          previous_(first_.addMonths(-1)), month_(first_, first_), shown_(sink), progress_(progress),
          summary_(summary) {}

    void run() {
        addEmployees();
        addPositions();
        knownEmployees_ = readKeys(db_, QStringLiteral("select kp from otzkpn where tn<>0"));
        knownPositions_ = readKeys(db_, QStringLiteral("select kd from sprkd"));
        // By month: rows of the month under any day go, so a repeated import never doubles the month.
        runQuery(db_, QStringLiteral("delete from zpusl where fd>=:fd and fd<=:last"),
                 {{"fd", first_}, {"last", last_}});
        summary_.accrualLines = loadAccrualLines(db_, bases_, month_, ending_, shown_, progress_);
        runQuery(db_, QStringLiteral("delete from mtusl where fd>=:fd and fd<=:last and usl=101"),
                 {{"fd", first_}, {"last", last_}});
        loadHours();
        carryOverAssignments();
        deriveAssignments();
        summary_.refusedRows = shown_.count();
    }

private:
    // Subdivisions and employees whose key has no row yet; existing rows stay as they are.
    void addEmployees() {
        QSet<int> present = readKeys(db_, QStringLiteral("select kp from otzkpn"));
        BulkInsert rows(db_, QStringLiteral("otzkpn"), PayrollColumns::otzkpn(), ending_);
        RecordProgress read(progress_, KdrkpnRecord::Table);
        readToEnd<KdrkpnRecord>(adapter_, bases_.table(ImportTable::Kdrkpn), [&](const KdrkpnRecord& r) {
            read.next();
            if (present.contains(r.kp))
                return;
            present.insert(r.kp);
            rows.add(employeeRow(r));
        });
        rows.finish();
        read.done();
        summary_.employeesAdded = int(rows.rowCount());
        stepDone(progress_, QString());
    }

    void addPositions() {
        QSet<int> present = readKeys(db_, QStringLiteral("select kd from sprkd"));
        BulkInsert rows(db_, QStringLiteral("sprkd"), PayrollColumns::sprkd(), ending_);
        RecordProgress read(progress_, ZpkdRecord::Table);
        readToEnd<ZpkdRecord>(adapter_, bases_.table(ImportTable::Zpkd), [&](const ZpkdRecord& r) {
            read.next();
            if (present.contains(r.kd))
                return;
            present.insert(r.kd);
            rows.add({int(r.kd), r.name});
        });
        rows.finish();
        read.done();
        summary_.positionsAdded = int(rows.rowCount());
        stepDone(progress_, QString());
    }

    // The payroll total (service 101) of every employee's month, the sum of his hours records, and the same
    // hours under service 100 for an employee who has no service-100 row in the month: hours users entered
    // stay. Both on the first of the month.
    void loadHours() {
        MonthlyHours worked;
        RecordProgress read(progress_, ZpmtRecord::Table);
        readToEnd<ZpmtRecord>(adapter_, bases_.table(ImportTable::Zpmt), [&](const ZpmtRecord& r) {
            read.next();
            if (r.kind != 4 || r.time == 0)
                return;
            const QDate fd = r.fd.toDate();
            if (!month_.contains(fd) || !knownEmployees_.contains(r.kp))
                return;
            worked.add(int(r.kp), first_, wholeHours(r.time));
        });
        read.done();

        const QSet<int> withHours =
            readKeys(db_, QStringLiteral("select kp from mtusl where fd>=:fd and fd<=:last and usl=100"),
                     {{"fd", first_}, {"last", last_}});
        PayrollRowSink refused(shown_, "mtusl", "часы");
        BulkInsert rows(db_, QStringLiteral("mtusl"),
                        {{"kp", T::Integer}, {"fd", T::Date}, {"usl", T::Integer}, {"hoursd", T::Double}},
                        refused);
        for (const MonthlyHours::Entry& w : worked.entries()) {
            if (progress_)
                progress_->checkCancelled();
            rows.add({w.kp, first_, 101, double(w.hours)}, 0, payrollRowKey(w.kp, first_, 101));
            if (!withHours.contains(w.kp))
                rows.add({w.kp, first_, 100, double(w.hours)}, 0, payrollRowKey(w.kp, first_, 100));
        }
        rows.finish();
        summary_.hoursRows = int(rows.rowCount() - rows.failedRows().size());
        stepDone(progress_, QString());
    }

    // The previous month's assignments that the month does not have yet.
    void carryOverAssignments() {
        if (progress_)
            progress_->setStatus(QStringLiteral("Перенос назначений услуг"));
        QSet<QPair<int, int>> present;
        {
            QSqlQuery q =
                runQuery(db_, QStringLiteral("select kp,usl from lsusl where fd=:fd"), {{"fd", first_}});
            while (nextRow(q))
                present.insert({q.value(0).toInt(), q.value(1).toInt()});
        }
        std::vector<std::tuple<int, int, QVariant, QVariant>> previous;
        {
            QSqlQuery q = runQuery(db_, QStringLiteral("select kp,usl,k,kd from lsusl where fd=:fd"),
                                   {{"fd", previous_}});
            while (nextRow(q))
                previous.emplace_back(q.value(0).toInt(), q.value(1).toInt(), q.value(2), q.value(3));
        }
        PayrollRowSink refused(shown_, "lsusl", "назначения услуг");
        BulkInsert rows(db_, QStringLiteral("lsusl"), PayrollColumns::lsusl(), refused);
        for (const auto& [kp, usl, k, kd] : previous) {
            if (progress_)
                progress_->checkCancelled();
            if (present.contains({kp, usl}))
                continue;
            present.insert({kp, usl});
            const QVariant position = (kd.isNull() || kd.toInt() == 0) ? QVariant() : QVariant(kd.toInt());
            rows.add({kp, first_, usl, k.isNull() ? 0 : k.toInt(), position}, 0,
                     payrollRowKey(kp, first_, usl));
        }
        rows.finish();
        summary_.assignmentsAdded += int(rows.rowCount() - rows.failedRows().size());
        stepDone(progress_, QString());
    }

    // Assignments from the month's accruals for the employees who have none in the month.
    void deriveAssignments() {
        if (progress_)
            progress_->setStatus(QStringLiteral("Назначения услуг"));
        summary_.assignmentsAdded +=
            writeAssignments(db_, bases_, knownPositions_,
                             QStringLiteral("select zpusl.kp,zpusl.fd,zpusl.usl,sum(zpusl.summa) from zpusl "
                                            "where zpusl.fd=:fd and not exists (select * from lsusl "
                                            "where lsusl.fd=zpusl.fd and lsusl.kp=zpusl.kp) "
                                            "group by zpusl.kp,zpusl.fd,zpusl.usl"),
                             {{"fd", first_}}, shown_, progress_);
        stepDone(progress_, QString());
    }

    QSqlDatabase db_;
    ImportBases& bases_;
    PayrollBaseAdapter& adapter_;
    QDate first_;    // F: the first day of the month
    QDate last_;     // its last day
    QDate previous_; // P: the first day of the month before (December of the year before for January)
    MonthFilter month_;
    CountingSink shown_;
    EndingSink ending_;
    Progress* progress_;
    PayrollImportSummary& summary_;
    QSet<int> knownEmployees_;
    QSet<int> knownPositions_;
};
} // namespace

PayrollImportSummary importPayrollMonth(QSqlDatabase db, PayrollBaseAdapter& adapter,
                                        const PayrollSources& sources, const QDate& month,
                                        const QDate& actualityDate, MessageSink& sink, Progress* progress) {
    // A date never read (the window's zero date) is earlier than any month.
    if (!month.isValid() || !actualityDate.isValid())
        throw KovError(actualityRefusal());
    if (actualityDate < month)
        throw KovError(actualityRefusal(actualityDate, month));
    if (progress) {
        progress->start(Steps);
        progress->setStatus(QStringLiteral("Открытие баз зарплаты"));
    }
    const PayrollImportSummary written = runPayrollImport(
        db, adapter, sources,
        {month, month, QStringLiteral("зарплата за месяц %1").arg(month.toString(QStringLiteral("MM.yyyy")))},
        [&](ImportBases& bases, PayrollImportSummary& summary) {
            MonthlyImport(db, bases, month, sink, progress, summary).run();
        });
    if (progress) {
        while (progress->position() < progress->steps())
            progress->step();
        progress->setStatus(QStringLiteral("Данные загружены"));
    }
    return written;
}
