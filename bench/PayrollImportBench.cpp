// Times the payroll imports of a large institution against their floors, each on a new database:
//
// - monthly import: June 2019 into a database that holds May (loaded by the initial import beforehand, not
//   timed), so most assignments are carried over and those of the employees new in June are derived;
// - its floor: in one transaction, reading every record of the tables the import reads from the base
//   files, plus inserting the rows the import writes (taken from an import done beforehand) through the
//   engine's insert path (BulkInsert), on a database in the same state;
// - initial import of May and June into an empty database, and its floor likewise;
// - each import again with the row triggers of the tables it writes inactive (the closed-month checks and
//   the change log's row entries), on a database of its own, to tell what they cost.
//
//   kov_payroll_import_bench [--db DATABASE] [--connection DIR] [--runs N] [--employees N] [--keep FOLDER]
//
// DATABASE names where the databases go, each created anew with a suffix: a file path (embedded engine,
// default: files in a temporary folder) or host:path / host/port:path (a Firebird server). DIR holds an
// FDConnectionDefs.ini with the accounts' passwords, needed for a server. --keep copies the two base files
// into FOLDER.
//
// The institution: N employees (default 5,000) in one subdivision per hundred of them (a tenth of them
// paid only from June), 3-8 accrual lines a month each over 1-3 services, one hours record a month (and
// some of other kinds and of the second table), the payroll's assignment records; 40 payroll services (12
// of them below 12), 300 positions.
#include "BenchSupport.h"

#include "engine/audit/ChangeLog.h"
#include "engine/core/Db.h"
#include "engine/io/BulkInsert.h"
#include "engine/io/Progress.h"
#include "engine/payroll/PayrollBaseWriter.h"
#include "engine/payroll/PayrollFileAdapter.h"
#include "engine/payroll/PayrollImport.h"
#include "engine/payroll/PayrollImportSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>

namespace {
constexpr int DefaultEmployees = 5000;
constexpr int Positions = 300;
constexpr int PayrollServices = 40;
const QDate May(2019, 5, 1);
const QDate June(2019, 6, 1);

// One vector per table of the two base files, in the order the records are generated. Both the
// imports and the floors work from files written out of this one set.
struct Bases {
    std::vector<KdrkpnRecord> kdrkpn;
    std::vector<ZpfinRecord> zpfin;
    std::vector<ZpkdRecord> zpkd;
    std::vector<ZpzpRecord> zpzp;
    std::vector<ZpzpfiRecord> zpzpfi;
    std::vector<ZpmtRecord> zpmt;
    std::vector<ZpmtpRecord> zpmtp;
    std::vector<ZplsRecord> zpls;
    std::vector<ZplsfiRecord> zplsfi;
};

// The size of the institution. Subdivisions are numbered from 1, employees from the next hundred (100 for
// 5,000 employees); the payroll base numbers both in 16 bits.
struct Shape {
    int employees;
    int subdivisions;
    int newInJune;
    int firstEmployee;
};

Shape shapeOf(int employees) {
    const int subdivisions = std::max(1, employees / 100);
    const Shape shape{employees, subdivisions, employees / 10, (subdivisions / 100 + 1) * 100};
    if (shape.firstEmployee + employees - 1 > 0xFFFF)
        throw KovError(QStringLiteral("at most %1 employees: the payroll base numbers them in 16 bits")
                           .arg(0xFFFF - shape.firstEmployee + 1));
    return shape;
}

Bases generate(const Shape& shape) {
    std::mt19937 random(2024);
    auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    Bases b;
    for (int s = 0; s < shape.subdivisions; ++s)
        b.kdrkpn.push_back({quint16(1 + s), 0, 0, QStringLiteral("Отдел %1").arg(s + 1),
                            QStringLiteral("Отдел номер %1").arg(s + 1)});
    for (int e = 0; e < shape.employees; ++e)
        b.kdrkpn.push_back({quint16(shape.firstEmployee + e), quint16(1 + e % shape.subdivisions), 1000 + e,
                            QStringLiteral("Сотрудник %1").arg(e),
                            QStringLiteral("Сотрудник номер %1").arg(e)});
    for (int c = 0; c < PayrollServices; ++c)
        b.zpfin.push_back({quint8(c), QStringLiteral("Источник %1").arg(c), qint8(c % 5)});
    for (int p = 1; p <= Positions; ++p)
        b.zpkd.push_back({quint16(p), QStringLiteral("Должность %1").arg(p)});

    static const int kinds[] = {0xCA, 0xCB, 0xCE, 0x01};
    for (const QDate& month : {May, June}) {
        const PackedDate fd = PackedDate::pack(month);
        const PackedDate fd1 = PackedDate::pack(month.addDays(month.daysInMonth() - 1));
        for (int e = 0; e < shape.employees; ++e) {
            if (month == May && e >= shape.employees - shape.newInJune)
                continue;
            const auto kp = quint16(shape.firstEmployee + e);
            // 1-3 services: 100 (no source), 101 (source 0 or a count of days) and the sources 1..11.
            std::vector<int> services;
            const int count = pick(1, 3);
            while (int(services.size()) < count) {
                const int s = pick(0, 4) == 0 ? 100 : pick(0, 2) == 0 ? 101 : pick(1, 11);
                if (std::find(services.begin(), services.end(), s) == services.end())
                    services.push_back(s);
            }
            const auto kd = quint16(pick(1, Positions + 5)); // a few positions unknown
            const int lines = pick(3, 8);
            for (int l = 0; l < lines; ++l) {
                const int s = services[size_t(l) % services.size()];
                const auto kod = quint8(pick(1, 99));
                const double summa = pick(100, 5000000) / 100.0;
                if (s == 100)
                    b.zpzp.push_back({kp, fd, kod, quint8(l), quint16(l), 0, fd1, kd, summa});
                else
                    b.zpzpfi.push_back({kp, fd, kod, quint8(l), quint16(l), 0, fd1, kd,
                                        quint8(s == 101 ? (pick(0, 1) ? 0 : pick(12, 31)) : s), summa});
            }
            b.zpmt.push_back({kp, fd, 4, pick(12000, 18000)});
            if (pick(0, 9) == 0)
                b.zpmt.push_back({kp, fd, 3, pick(100, 800)});
            if (pick(0, 4) == 0)
                b.zpmtp.push_back({fd, kp, 4, pick(100, 4000)});
            b.zpls.push_back({kp, fd, kd, quint8(kinds[pick(0, 3)])});
            for (int s : services)
                if (s < 12)
                    b.zplsfi.push_back({kp, fd, quint8(s), quint16(pick(1, Positions))});
        }
    }
    return b;
}

PayrollSources writeBases(const Bases& b, const QString& folder) {
    PayrollSources s{{QDir(folder).filePath(QStringLiteral("pbase01.bas")), 0},
                     {QDir(folder).filePath(QStringLiteral("refbase2.bas")), 0}};
    // The employee table goes into the payroll file with the monthly tables; only sources and
    // positions go into the reference file. The first table holds a single record, June under
    // ActualityKey, which is the later of the two generated months.
    PayrollBaseWriter::write({payrollTable<SpuuRecord>({{SpuuRecord::ActualityKey, PackedDate::pack(June)}}),
                              payrollTable(b.zpzpfi), payrollTable(b.zpzp), payrollTable(b.zpmt),
                              payrollTable(b.zpmtp), payrollTable(b.zpls), payrollTable(b.zplsfi),
                              payrollTable(b.kdrkpn)},
                             s.payroll.path);
    PayrollBaseWriter::write({payrollTable(b.zpfin), payrollTable(b.zpkd)}, s.reference.path);
    return s;
}

using T = BulkInsert::Type;
// A table's rows together with what is needed to select them and to insert them again. The values
// in each row stand in the order of `columns`, which BulkInsert is given as well.
struct Table {
    const char* name;
    std::vector<BulkInsert::Column> columns;
    QString where; // which rows an import wrote, bound :fd when it names it
    std::vector<QVariantList> rows;
};

// The rows an import wrote, read back from the database it wrote them into, in the columns the import
// writes. Equal texts share one copy, as the import's own rows do.
std::vector<Table> writtenRows(const QSqlDatabase& db, bool initial) {
    const QString all;
    std::vector<Table> tables;
    if (initial) {
        tables.push_back({"otzkpn", PayrollColumns::otzkpn(), all, {}});
        tables.push_back({"sprusl",
                          {{"usl", T::Integer},
                           {"nm", T::Text},
                           {"nmkl", T::Text},
                           {"kodkl", T::Text},
                           {"prb", T::Integer},
                           {"kodz", T::Integer}},
                          all,
                          {}});
        tables.push_back({"sprkd", PayrollColumns::sprkd(), all, {}});
    }
    const QString where = initial ? all : QStringLiteral(" where fd=:fd");
    tables.push_back({"zpusl", PayrollColumns::zpuslDays(), where, {}});
    tables.push_back({"mtusl",
                      {{"kp", T::Integer},
                       {"fd", T::Date},
                       {"usl", T::Integer},
                       {"hours", T::Integer},
                       {"hoursd", T::Double}},
                      where,
                      {}});
    tables.push_back({"lsusl", PayrollColumns::lsusl(), where, {}});
    QSet<QString> texts;
    for (Table& t : tables) {
        QStringList names;
        for (const auto& c : t.columns)
            names << QLatin1String(c.name);
        // Table and column names are this program's constants.
        QSqlQuery q =
            prepareQuery(db, QStringLiteral("select %1 from %2%3")
                                 .arg(names.join(QLatin1Char(',')), QLatin1String(t.name), t.where));
        if (!t.where.isEmpty())
            q.bindValue(QStringLiteral(":fd"), June);
        execQuery(q);
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < names.size(); ++i) {
                const QVariant v = q.value(i);
                row << (v.typeId() == QMetaType::QString ? QVariant(*texts.insert(v.toString())) : v);
            }
            t.rows.push_back(row);
        }
    }
    return tables;
}

// Every record of every table an import reads, each decoded as the import decodes it.
double readAllRecords(PayrollBaseAdapter& adapter, const PayrollSources& s) {
    ImportBases bases(adapter, s.payroll, s.reference);
    double total = 0;
    readToEnd<KdrkpnRecord>(adapter, bases.table(ImportTable::Kdrkpn),
                            [&](const KdrkpnRecord& r) { total += r.kp; });
    readToEnd<ZpfinRecord>(adapter, bases.table(ImportTable::Zpfin),
                           [&](const ZpfinRecord& r) { total += r.code; });
    readToEnd<ZpkdRecord>(adapter, bases.table(ImportTable::Zpkd),
                          [&](const ZpkdRecord& r) { total += r.kd; });
    readToEnd<ZpzpRecord>(adapter, bases.table(ImportTable::Zpzp),
                          [&](const ZpzpRecord& r) { total += r.summa + r.fd.toDate().month(); });
    readToEnd<ZpzpfiRecord>(adapter, bases.table(ImportTable::Zpzpfi),
                            [&](const ZpzpfiRecord& r) { total += r.summa + r.fd.toDate().month(); });
    readToEnd<ZpmtRecord>(adapter, bases.table(ImportTable::Zpmt),
                          [&](const ZpmtRecord& r) { total += r.time + r.fd.toDate().month(); });
    readToEnd<ZpmtpRecord>(adapter, bases.table(ImportTable::Zpmtp),
                           [&](const ZpmtpRecord& r) { total += r.time + r.fd.toDate().month(); });
    return total;
}

void floorRun(const QSqlDatabase& db, const PayrollSources& s, const std::vector<Table>& tables) {
    EndingSink sink;
    TransactionScope transaction(db);
    // As the import: its rows are logged as one entry, not one per row.
    ChangeLog::markBulk(db);
    PayrollFileAdapter adapter;
    if (readAllRecords(adapter, s) == 0)
        throw KovError(QStringLiteral("no records read"));
    for (const Table& t : tables) {
        BulkInsert insert(db, QLatin1String(t.name), t.columns, sink);
        for (const QVariantList& row : t.rows)
            insert.add(row);
        insert.finish();
    }
    transaction.commit();
}

} // namespace

// The processor time of each step of an import, as its progress points split it: "1:40 2:310 ...", the
// time spent before reaching each position.
class StepTimes {
public:
    StepTimes()
        : progress_([this](const Progress& p) {
              if (p.position() == position_)
                  return;
              const double now = cpuMs();
              steps_ << QStringLiteral("%1:%2").arg(p.position()).arg(now - last_, 0, 'f', 0);
              last_ = now;
              position_ = p.position();
          }) {}
    Progress* progress() { return &progress_; }
    QString text() const { return steps_.join(QLatin1Char(' ')); }

private:
    Progress progress_;
    QStringList steps_;
    double last_ = cpuMs();
    int position_ = 0;
};

// The tables whose row triggers the imports fire.
const QStringList WrittenTables{"zpusl", "mtusl", "lsusl"};

// Same rows written by both imports: the trigger-less import must do the same work.
bool sameRows(const PayrollImportSummary& a, const PayrollImportSummary& b) {
    return a.employeesAdded == b.employeesAdded && a.servicesLoaded == b.servicesLoaded &&
           a.positionsAdded == b.positionsAdded && a.accrualLines == b.accrualLines &&
           a.hoursRows == b.hoursRows && a.assignmentsAdded == b.assignmentsAdded &&
           a.refusedRows == b.refusedRows;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = runsOption(args, 3);
    try {
        const Shape shape = shapeOf(employeesOption(args, DefaultEmployees));
        QTemporaryDir tmp;
        const ConnectionConfig config = databaseOption(args, tmp.path(), QStringLiteral("bench.fdb"));
        StepDatabases databases(config);
        std::printf("databases: %s\n", qPrintable(databases.pattern()));

        const Stopwatch generating;
        const PayrollSources sources = [&] {
            // The records are needed only to write the bases.
            const Bases b = generate(shape);
            const PayrollSources written = writeBases(b, tmp.path());
            std::printf(
                "%d employees in %d subdivisions (%d new in June); bases: kdrkpn %zu, zpzp %zu, zpzpfi "
                "%zu, zpmt %zu, zpmtp %zu, zpls %zu, zplsfi %zu records; written in %.0f ms\n",
                shape.employees, shape.subdivisions, shape.newInJune, b.kdrkpn.size(), b.zpzp.size(),
                b.zpzpfi.size(), b.zpmt.size(), b.zpmtp.size(), b.zpls.size(), b.zplsfi.size(),
                generating.wallMs());
            return written;
        }();
        if (const QString keep = option(args, QStringLiteral("--keep")); !keep.isEmpty()) {
            QDir().mkpath(keep);
            for (const QString& path : {sources.payroll.path, sources.reference.path}) {
                const QString target = QDir(keep).filePath(QFileInfo(path).fileName());
                QFile::remove(target);
                QFile::copy(path, target);
            }
        }

        EndingSink sink;
        PayrollFileAdapter adapter;
        // A database holding May, as the monthly import finds it.
        auto mayLoaded = [&](const char* what, const QStringList& withoutTriggers = {}) {
            QSqlDatabase db = databases.create(what, withoutTriggers);
            importPayrollInitial(db, adapter, sources, May, May, sink);
            return db;
        };
        const QStringList order{"reading the bases",    "monthly floor",        "monthly import",
                                "monthly import again", "monthly, no triggers", "initial floor",
                                "initial import",       "initial, no triggers"};
        std::map<QString, Figures> results;
        // The import on a database whose tables' row triggers are inactive; it must write the same rows.
        auto timedWithoutTriggers = [&](QSqlDatabase db, const QString& what,
                                        const PayrollImportSummary& expected,
                                        const std::function<PayrollImportSummary(QSqlDatabase)>& import) {
            PayrollImportSummary written;
            measure(results[what], [&] { written = import(db); });
            if (!sameRows(written, expected))
                throw KovError(QStringLiteral("%1 wrote other rows than the import").arg(what));
        };
        auto printRun = [&](const char* what, int run, int first, int last) {
            std::printf("%s run %d:", what, run + 1);
            for (int i = first; i <= last; ++i)
                std::printf(" %s %.0f ms;", qPrintable(order[i]), results[order[i]].ms.back());
            std::printf("\n");
        };
        for (int run = 0; run < runs; ++run)
            measure(results[order[0]], [&] {
                PayrollFileAdapter reader;
                readAllRecords(reader, sources);
            });

        // The monthly import's runs, then the initial import's: the rows of each floor are held only while
        // its runs last.
        {
            PayrollImportSummary monthly;
            std::vector<Table> monthlyRows;
            {
                QSqlDatabase db = mayLoaded("scratch");
                monthly = importPayrollMonth(db, adapter, sources, June, June, sink);
                std::printf("monthly import writes: %d accrual lines, %d hours rows, %d assignments\n",
                            monthly.accrualLines, monthly.hoursRows, monthly.assignmentsAdded);
                monthlyRows = writtenRows(db, false);
            }
            for (int run = 0; run < runs; ++run) {
                {
                    QSqlDatabase db = mayLoaded("mfloor");
                    measure(results[order[1]], [&] { floorRun(db, sources, monthlyRows); });
                }
                {
                    QSqlDatabase db = mayLoaded("monthly");
                    StepTimes steps;
                    measure(results[order[2]], [&] {
                        importPayrollMonth(db, adapter, sources, June, June, sink, steps.progress());
                    });
                    std::printf("  monthly import, processor ms before each progress point: %s\n",
                                qPrintable(steps.text()));
                    measure(results[order[3]],
                            [&] { importPayrollMonth(db, adapter, sources, June, June, sink); });
                }
                timedWithoutTriggers(mayLoaded("mbare", WrittenTables), order[4], monthly,
                                     [&](QSqlDatabase db) {
                                         return importPayrollMonth(db, adapter, sources, June, June, sink);
                                     });
                printRun("monthly", run, 1, 4);
            }
        }
        {
            PayrollImportSummary initial;
            std::vector<Table> initialRows;
            {
                QSqlDatabase db = databases.create("scratch");
                initial = importPayrollInitial(db, adapter, sources, May, June, sink);
                std::printf(
                    "initial import writes: %d employees, %d services, %d positions, %d accrual lines, "
                    "%d hours rows, %d assignments\n",
                    initial.employeesAdded, initial.servicesLoaded, initial.positionsAdded,
                    initial.accrualLines, initial.hoursRows, initial.assignmentsAdded);
                initialRows = writtenRows(db, true);
            }
            for (int run = 0; run < runs; ++run) {
                {
                    QSqlDatabase db = databases.create("ifloor");
                    measure(results[order[5]], [&] { floorRun(db, sources, initialRows); });
                }
                {
                    QSqlDatabase db = databases.create("initial");
                    StepTimes steps;
                    measure(results[order[6]], [&] {
                        importPayrollInitial(db, adapter, sources, May, June, sink, steps.progress());
                    });
                    std::printf("  initial import, processor ms before each progress point: %s\n",
                                qPrintable(steps.text()));
                }
                timedWithoutTriggers(databases.create("ibare", WrittenTables), order[7], initial,
                                     [&](QSqlDatabase db) {
                                         return importPayrollInitial(db, adapter, sources, May, June, sink);
                                     });
                printRun("initial", run, 5, 7);
            }
        }
        std::printf("triggers inactive in the no-trigger steps: %s\n",
                    qPrintable(databases.inactiveTriggers().join(QStringLiteral(", "))));
        std::printf("\nmedians of %d runs: wall time, processor time of this process (median, least), memory "
                    "added at the peak\n",
                    runs);
        for (const QString& what : order) {
            const Figures& f = results[what];
            std::printf("%-22s %7.0f ms %7.0f ms cpu (best %5.0f) %6.1f MB", qPrintable(what), f.median(),
                        f.cpuMedian(), f.cpuBest(), f.mbMedian());
            const bool isMonthly = what.startsWith(QLatin1String("monthly"));
            if (what.contains(QLatin1String("import"))) {
                const Figures& floor = results[isMonthly ? order[1] : order[5]];
                std::printf("  (%.2f x the floor, cpu %.2f x)", f.median() / floor.median(),
                            f.cpuMedian() / floor.cpuMedian());
            }
            if (what.endsWith(QLatin1String("triggers"))) {
                const Figures& import = results[isMonthly ? order[2] : order[6]];
                std::printf("  (import / this %.2f, cpu %.2f)", import.median() / f.median(),
                            import.cpuMedian() / f.cpuMedian());
            }
            std::printf("\n");
        }
        std::printf("peak memory %ld KB\n", peakMemoryKb());
        return 0;
    } catch (const KovError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
}
