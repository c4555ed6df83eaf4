/*
 * Supplies the shared steps of a payroll import: a frame that opens the bases and holds the import
 * lock, and loaders that turn base records into rows for BulkInsert. A row is a plain QVariantList
 * matched to its columns by position, so each row builder and its PayrollColumns list must change
 * together. The loaders filter by month, date rows to the first day of the month, and return how
 * many were written. What a refused row means depends on the sink: one passed straight to
 * BulkInsert, or a PayrollRowSink that words the refusal before handing it on.
 */
#include "engine/payroll/PayrollImportSupport.h"

#include "engine/audit/ChangeLog.h"
#include "engine/audit/ClosedMonths.h"
#include "engine/io/ImportLock.h"

#include <QFileInfo>
#include <QSqlQuery>

#include <tuple>
#include <vector>

namespace {
const QString Busy = QStringLiteral("Данные зарплаты сейчас загружаются с другого рабочего места. "
                                    "Повторите загрузку, когда она закончится.");
} // namespace

RecordProgress::RecordProgress(Progress* progress, const char* table)
    : progress_(progress), table_(QString::fromLatin1(table)) {
    if (progress_)
        report();
}

// Uses progress_ without a null test, so callers make that test first.
void RecordProgress::report() {
    progress_->setStatus(QStringLiteral("Таблица %1: записей %2").arg(table_).arg(count_));
}

// next() reports only at multiples of 1024, so a table of 1500 records would be left showing 1024
// without this last report.
void RecordProgress::done() {
    if (progress_)
        report();
}

// Cancellation is checked before the step is counted. An empty `next` leaves the current status
// text standing.
void stepDone(Progress* progress, const QString& next) {
    if (!progress)
        return;
    progress->checkCancelled();
    progress->step();
    if (!next.isEmpty())
        progress->setStatus(next);
}

// Duplicates collapse in the set, and a NULL key becomes 0 through toInt().
QSet<int> readKeys(const QSqlDatabase& db, const QString& sql, std::initializer_list<Binding> values) {
    QSqlQuery q = runQuery(db, sql, values);
    QSet<int> keys;
    while (nextRow(q))
        keys.insert(q.value(0).toInt());
    return keys;
}

AssignmentBuilder::Assignment AssignmentBuilder::build(int kp, const QDate& fd, int usl) const {
    Assignment a;
    // The lookups take a 16-bit employee number, so kp has to lie in 0..65535 to name the same
    // employee there.
    const auto key = static_cast<quint16>(kp);
    // Services 1..11 are the source bytes kept by accrualBySourceRow(), so usl 5 is looked up as
    // source 5; 100 and 101 go to the other table, which is searched without a service.
    if (usl < 12) {
        if (const auto r = lookupZplsfi(bases_.adapter(), bases_.table(ImportTable::Zplsfi), key, fd,
                                        static_cast<quint8>(usl))) {
            a.k = 1;
            a.kd = r->kd;
        }
    } else if (const auto r = lookupZpls(bases_.adapter(), bases_.table(ImportTable::Zpls), key, fd)) {
        // Only this branch can give k = 2: kind 0xCB gives 1, kind 0xCC gives 2.
        a.k = (r->kind == 0xCA || r->kind == 0xCB || r->kind == 0xCE) ? 1 : 2;
        a.kd = r->kd;
    }
    // The default 0 of a missing record passes through this test too: it stays 0 only if 0 is
    // among the known positions, otherwise it becomes 999.
    if (!knownPositions_.contains(a.kd))
        a.kd = UnknownPosition;
    return a;
}

namespace PayrollColumns {
using T = BulkInsert::Type;

const std::vector<BulkInsert::Column>& otzkpn() {
    static const std::vector<BulkInsert::Column> c = {{"kp", T::Integer},
                                                      {"owner", T::Integer},
                                                      {"tn", T::Integer},
                                                      {"sname", T::Text},
                                                      {"fname", T::Text}};
    return c;
}

const std::vector<BulkInsert::Column>& sprkd() {
    static const std::vector<BulkInsert::Column> c = {{"kd", T::Integer}, {"nm", T::Text}};
    return c;
}

// Same order as the values of accrualRow().
const std::vector<BulkInsert::Column>& zpusl() {
    static const std::vector<BulkInsert::Column> c = {
        {"kp", T::Integer},  {"fd", T::Date},      {"usl", T::Integer}, {"kod", T::Integer},
        {"knu", T::Integer}, {"np", T::Integer},   {"sob", T::Integer}, {"fd1", T::Date},
        {"kd", T::Integer},  {"summa", T::Double}, {"srcf", T::Text},   {"srcr", T::Integer}};
    return c;
}

// `days` is appended to a copy of zpusl(), which is why accrualBySourceRow() puts its extra value
// last. A column added to zpusl() shifts both row builders.
const std::vector<BulkInsert::Column>& zpuslDays() {
    static const std::vector<BulkInsert::Column> c = [] {
        std::vector<BulkInsert::Column> columns = zpusl();
        columns.push_back({"days", T::Integer});
        return columns;
    }();
    return c;
}

const std::vector<BulkInsert::Column>& lsusl() {
    static const std::vector<BulkInsert::Column> c = {
        {"kp", T::Integer}, {"fd", T::Date}, {"usl", T::Integer}, {"k", T::Integer}, {"kd", T::Integer}};
    return c;
}
} // namespace PayrollColumns

QString payrollRowKey(int kp, const QDate& month, int usl) {
    return QStringLiteral("сотрудник %1, месяц %2, услуга %3")
        .arg(kp)
        .arg(month.toString(QStringLiteral("MM.yyyy")))
        .arg(usl);
}

void PayrollRowSink::rowFailed(const RowFailure& failure) {
    // All four values go into a single arg() call, so a "%1" inside the database's text is not
    // taken for a placeholder.
    target_.rowFailed(
        RowFailure(QStringLiteral("Не записана строка таблицы %1 (%2): %3 — %4")
                       .arg(QLatin1String(table_), QString::fromUtf8(what_), failure.key, failure.text)));
}

QVariantList employeeRow(const KdrkpnRecord& r) {
    return {int(r.kp), int(r.owner), r.tn, r.sname, r.fname};
}

QVariantList accrualRow(const ZpzpRecord& r, const QDate& fd, const AccrualSource& source) {
    return {int(r.kp),      fd,        100,     int(r.kod),  int(r.knu),   int(r.np), int(r.sob),
            r.fd1.toDate(), int(r.kd), r.summa, source.file, source.record};
}

// Source 7 gives service 7 with days 0; source 15 gives service 101 with days 15; source 0 gives
// service 101 with days 0.
QVariantList accrualBySourceRow(const ZpzpfiRecord& r, const QDate& fd, const AccrualSource& source) {
    const bool service = r.source >= 1 && r.source <= 11;
    return {int(r.kp),
            fd,
            service ? int(r.source) : 101,
            int(r.kod),
            int(r.knu),
            int(r.np),
            int(r.sob),
            r.fd1.toDate(),
            int(r.kd),
            r.summa,
            source.file,
            source.record,
            service ? 0 : int(r.source)};
}

PayrollImportSummary runPayrollImport(QSqlDatabase db, PayrollBaseAdapter& adapter,
                                      const PayrollSources& sources, const ImportMonths& months,
                                      const std::function<void(ImportBases&, PayrollImportSummary&)>& body) {
    ClosedMonths::ensureOpen(db, months.from, months.to);
    PayrollImportSummary written;
    // Opened ahead of the lock, so a base that does not open ends the import before its
    // transaction begins.
    ImportBases bases(adapter, sources.payroll, sources.reference);
    ImportLock::run(db, ImportLock::Payroll, Busy, [&] {
        ChangeLog::markBulk(db);
        // Counted afresh inside the lambda because the body may run again after waiting for
        // another import; counts from an abandoned run must not add up. `written` takes them only
        // once the log entry is made.
        PayrollImportSummary summary;
        body(bases, summary);
        // Written in the import's own transaction, so a rollback removes the entry along with the
        // rows.
        ChangeLog::write(db, ChangeLog::Kind::Import, months.what, QString(),
                         QStringLiteral("сотрудников %1, начислений %2, строк часов %3, строк состава %4, "
                                        "отклонено %5")
                             .arg(summary.employeesAdded)
                             .arg(summary.accrualLines)
                             .arg(summary.hoursRows)
                             .arg(summary.assignmentsAdded)
                             .arg(summary.refusedRows));
        written = summary;
    });
    bases.close();
    return written;
}

int loadAccrualLines(const QSqlDatabase& db, const ImportBases& bases, const MonthFilter& months,
                     MessageSink& ending, MessageSink& shown, Progress* progress) {
    PayrollBaseAdapter& adapter = bases.adapter();
    const QString baseFile = QFileInfo(bases.payrollPath()).fileName();
    const auto sourceFile = [&](const char* table) {
        // Cutting at 255 characters drops the end first, so a very long file name costs the table
        // name.
        return (baseFile + QLatin1Char(':') + QLatin1String(table)).left(255);
    };
    BulkInsert lines(db, QStringLiteral("zpusl"), PayrollColumns::zpusl(), ending);
    RecordProgress readZpzp(progress, ZpzpRecord::Table);
    AccrualSource source{sourceFile(ZpzpRecord::Table), 0};
    readToEnd<ZpzpRecord>(adapter, bases.table(ImportTable::Zpzp), [&](const ZpzpRecord& r) {
        readZpzp.next();
        // Counted before the filters, so the number is the record's place in the base table: if
        // the first two are skipped, the third is still stored as 3.
        ++source.record;
        if (r.kod > 98)
            return;
        const QDate fd = r.fd.toDate();
        // An invalid date has year and month 0, which gives index -1 and falls outside any range
        // of real months.
        if (months.contains(fd))
            lines.add(accrualRow(r, monthOf(fd), source));
    });
    lines.finish();
    readZpzp.done();
    int written = int(lines.rowCount());
    stepDone(progress, QString());

    PayrollRowSink refused(shown, "zpusl", "начисления");
    BulkInsert bySource(db, QStringLiteral("zpusl"), PayrollColumns::zpuslDays(), refused);
    RecordProgress readZpzpfi(progress, ZpzpfiRecord::Table);
    // Numbering restarts for the second table; the reading lambda sees the new value through its
    // reference.
    source = {sourceFile(ZpzpfiRecord::Table), 0};
    readToEnd<ZpzpfiRecord>(adapter, bases.table(ImportTable::Zpzpfi), [&](const ZpzpfiRecord& r) {
        readZpzpfi.next();
        ++source.record;
        if (r.kod > 98)
            return;
        const QDate fd = r.fd.toDate();
        if (months.contains(fd)) {
            const QVariantList row = accrualBySourceRow(r, monthOf(fd), source);
            // row[2] is the service just chosen for the row, so a refusal names the service that
            // would have been stored.
            bySource.add(row, 0, payrollRowKey(int(r.kp), monthOf(fd), row[2].toInt()));
        }
    });
    bySource.finish();
    readZpzpfi.done();
    // rowCount() includes the refused rows here, so they are subtracted; in the first step a
    // refusal ends the import, and there is nothing to subtract.
    written += int(bySource.rowCount() - bySource.failedRows().size());
    stepDone(progress, QString());
    return written;
}

int writeAssignments(const QSqlDatabase& db, const ImportBases& bases, const QSet<int>& knownPositions,
                     const QString& keysSql, std::initializer_list<Binding> values, MessageSink& shown,
                     Progress* progress) {
    std::vector<std::tuple<int, QDate, int>> keys;
    {
        // The inner block destroys the query before the inserts start on the same connection.
        QSqlQuery q = runQuery(db, keysSql, values);
        while (nextRow(q))
            keys.emplace_back(q.value(0).toInt(), q.value(1).toDate(), q.value(2).toInt());
    }
    const AssignmentBuilder builder(bases, knownPositions);
    PayrollRowSink refused(shown, "lsusl", "назначения услуг");
    BulkInsert rows(db, QStringLiteral("lsusl"), PayrollColumns::lsusl(), refused);
    for (const auto& [kp, fd, usl] : keys) {
        if (progress)
            progress->checkCancelled();
        const AssignmentBuilder::Assignment a = builder.build(kp, fd, usl);
        // Values follow the order of PayrollColumns::lsusl().
        rows.add({kp, fd, usl, a.k, a.kd}, 0, payrollRowKey(kp, fd, usl));
    }
    rows.finish();
    return int(rows.rowCount() - rows.failedRows().size());
}
