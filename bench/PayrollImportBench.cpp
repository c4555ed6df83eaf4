// Times the payroll imports of a large institution against their floors, each on a new database:
//
// - monthly import: June 2019 into a database that holds May (loaded by the initial import beforehand, not
//   timed), so most assignments are carried over and those of the employees new in June are derived;
// - its floor: in one transaction, reading every record of the tables the import reads from the base
//   files, plus inserting the rows the import writes (taken from an import done beforehand) through the
//   engine's insert path (BulkInsert), on a database in the same state;
// - initial import of May and June into an empty database, and its floor likewise.
//
//   kov_payroll_import_bench [--db DATABASE] [--connection DIR] [--runs N] [--keep FOLDER]
//
// DATABASE names where the databases go, each created anew with a suffix: a file path (embedded engine,
// default: files in a temporary folder) or host:path / host/port:path (a Firebird server). DIR holds an
// FDConnectionDefs.ini with the accounts' passwords, needed for a server. --keep copies the two base files
// into FOLDER.
//
// The institution: 5,000 employees in 50 subdivisions (500 of them paid only from June), 3-8 accrual lines
// a month each over 1-3 services, one hours record a month (and some of other kinds and of the second
// table), the payroll's assignment records; 40 payroll services (12 of them below 12), 300 positions.
#include "BenchSupport.h"

#include "engine/core/DatabaseCreator.h"
#include "engine/core/Db.h"
#include "engine/io/BulkInsert.h"
#include "engine/payroll/PayrollBaseWriter.h"
#include "engine/payroll/PayrollFileAdapter.h"
#include "engine/payroll/PayrollImport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>

namespace {
constexpr int Subdivisions = 50;
constexpr int Employees = 5000;
constexpr int NewInJune = 500;
constexpr int Positions = 300;
constexpr int PayrollServices = 40;
const QDate May(2019, 5, 1);
const QDate June(2019, 6, 1);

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

Bases generate() {
    std::mt19937 random(2024);
    auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    Bases b;
    for (int s = 0; s < Subdivisions; ++s)
        b.kdrkpn.push_back({quint16(1 + s), 0, 0, QStringLiteral("Отдел %1").arg(s + 1),
                            QStringLiteral("Отдел номер %1").arg(s + 1)});
    for (int e = 0; e < Employees; ++e)
        b.kdrkpn.push_back({quint16(100 + e), quint16(1 + e % Subdivisions), 1000 + e,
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
        for (int e = 0; e < Employees; ++e) {
            if (month == May && e >= Employees - NewInJune)
                continue;
            const auto kp = quint16(100 + e);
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
    PayrollBaseWriter::write({payrollTable<SpuuRecord>({{SpuuRecord::ActualityKey, PackedDate::pack(June)}}),
                              payrollTable(b.zpzpfi), payrollTable(b.zpzp), payrollTable(b.zpmt),
                              payrollTable(b.zpmtp), payrollTable(b.zpls), payrollTable(b.zplsfi),
                              payrollTable(b.kdrkpn)},
                             s.payroll.path);
    PayrollBaseWriter::write({payrollTable(b.zpfin), payrollTable(b.zpkd)}, s.reference.path);
    return s;
}

class ThrowingSink : public MessageSink {
public:
    void rowFailed(const RowFailure& failure) override { throw KovError(failure.text); }
};

using T = BulkInsert::Type;
struct Table {
    const char* name;
    std::vector<BulkInsert::Column> columns;
    QString where; // which rows an import wrote, bound :fd when it names it
    std::vector<QVariantList> rows;
};

// The rows an import wrote, read back from the database it wrote them into.
std::vector<Table> writtenRows(const QSqlDatabase& db, bool initial) {
    const QString all;
    const QString month = QStringLiteral(" where fd=:fd");
    std::vector<Table> tables;
    if (initial) {
        tables.push_back({"otzkpn",
                          {{"kp", T::Integer},
                           {"owner", T::Integer},
                           {"tn", T::Integer},
                           {"sname", T::Text},
                           {"fname", T::Text}},
                          all,
                          {}});
        tables.push_back({"sprusl",
                          {{"usl", T::Integer},
                           {"nm", T::Text},
                           {"nmkl", T::Text},
                           {"kodkl", T::Text},
                           {"prb", T::Integer},
                           {"kodz", T::Integer}},
                          all,
                          {}});
        tables.push_back({"sprkd", {{"kd", T::Integer}, {"nm", T::Text}}, all, {}});
    }
    const QString where = initial ? all : month;
    tables.push_back({"zpusl",
                      {{"kp", T::Integer},
                       {"fd", T::Date},
                       {"usl", T::Integer},
                       {"kod", T::Integer},
                       {"knu", T::Integer},
                       {"np", T::Integer},
                       {"sob", T::Integer},
                       {"fd1", T::Date},
                       {"kd", T::Integer},
                       {"summa", T::Double},
                       {"days", T::Integer}},
                      where,
                      {}});
    tables.push_back({"mtusl",
                      {{"kp", T::Integer},
                       {"fd", T::Date},
                       {"usl", T::Integer},
                       {"hours", T::Integer},
                       {"hoursd", T::Double}},
                      where,
                      {}});
    tables.push_back(
        {"lsusl",
         {{"kp", T::Integer}, {"fd", T::Date}, {"usl", T::Integer}, {"k", T::Integer}, {"kd", T::Integer}},
         where,
         {}});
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
            for (int i = 0; i < names.size(); ++i)
                row << q.value(i);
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
    ThrowingSink sink;
    TransactionScope transaction(db);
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

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = runsOption(args, 3);
    try {
        QTemporaryDir tmp;
        const ConnectionConfig config = databaseOption(args, tmp.path(), QStringLiteral("bench.fdb"));
        const QString base =
            config.database.endsWith(QLatin1String(".fdb")) ? config.database.chopped(4) : config.database;
        int databases = 0;
        auto newDatabase = [&](const char* what) {
            ConnectionConfig c = config;
            c.database = QStringLiteral("%1-%2-%3.fdb").arg(base, QLatin1String(what)).arg(++databases);
            DatabaseCreator::create(c);
            return openConnection(c, QLatin1String(ConnectionConfig::UserAccount),
                                  QStringLiteral("%1%2").arg(QLatin1String(what)).arg(databases));
        };
        std::printf("databases: %s-*.fdb\n", qPrintable(config.displayName().chopped(4)));

        const Stopwatch generating;
        const Bases b = generate();
        const PayrollSources sources = writeBases(b, tmp.path());
        std::printf(
            "bases: kdrkpn %zu, zpzp %zu, zpzpfi %zu, zpmt %zu, zpmtp %zu, zpls %zu, zplsfi %zu records; "
            "written in %.0f ms\n",
            b.kdrkpn.size(), b.zpzp.size(), b.zpzpfi.size(), b.zpmt.size(), b.zpmtp.size(), b.zpls.size(),
            b.zplsfi.size(), generating.wallMs());
        if (const QString keep = option(args, QStringLiteral("--keep")); !keep.isEmpty()) {
            QDir().mkpath(keep);
            for (const QString& path : {sources.payroll.path, sources.reference.path}) {
                const QString target = QDir(keep).filePath(QFileInfo(path).fileName());
                QFile::remove(target);
                QFile::copy(path, target);
            }
        }

        ThrowingSink sink;
        PayrollFileAdapter adapter;
        // A database holding May, as the monthly import finds it.
        auto mayLoaded = [&](const char* what) {
            QSqlDatabase db = newDatabase(what);
            importPayrollInitial(db, adapter, sources, May, May, sink);
            return db;
        };
        std::vector<Table> monthlyRows, initialRows;
        {
            QSqlDatabase db = mayLoaded("scratch");
            const PayrollImportSummary m = importPayrollMonth(db, adapter, sources, June, June, sink);
            std::printf("monthly import writes: %d accrual lines, %d hours rows, %d assignments\n",
                        m.accrualLines, m.hoursRows, m.assignmentsAdded);
            monthlyRows = writtenRows(db, false);
            QSqlDatabase fresh = newDatabase("scratch");
            const PayrollImportSummary i = importPayrollInitial(fresh, adapter, sources, May, June, sink);
            std::printf(
                "initial import writes: %d employees, %d services, %d positions, %d accrual lines, %d hours "
                "rows, %d assignments\n",
                i.employeesAdded, i.servicesLoaded, i.positionsAdded, i.accrualLines, i.hoursRows,
                i.assignmentsAdded);
            initialRows = writtenRows(fresh, true);
        }

        const QStringList order{"reading the bases",    "monthly floor", "monthly import",
                                "monthly import again", "initial floor", "initial import"};
        std::map<QString, Figures> results;
        for (int run = 0; run < runs; ++run) {
            {
                Stopwatch sw;
                PayrollFileAdapter reader;
                readAllRecords(reader, sources);
                results[order[0]].add(sw);
            }
            {
                QSqlDatabase db = mayLoaded("mfloor");
                Stopwatch sw;
                floorRun(db, sources, monthlyRows);
                results[order[1]].add(sw);
            }
            {
                QSqlDatabase db = mayLoaded("monthly");
                Stopwatch sw;
                importPayrollMonth(db, adapter, sources, June, June, sink);
                results[order[2]].add(sw);
                sw.start();
                importPayrollMonth(db, adapter, sources, June, June, sink);
                results[order[3]].add(sw);
            }
            {
                QSqlDatabase db = newDatabase("ifloor");
                Stopwatch sw;
                floorRun(db, sources, initialRows);
                results[order[4]].add(sw);
            }
            {
                QSqlDatabase db = newDatabase("initial");
                Stopwatch sw;
                importPayrollInitial(db, adapter, sources, May, June, sink);
                results[order[5]].add(sw);
            }
            std::printf("run %d:", run + 1);
            for (const QString& what : order)
                std::printf(" %s %.0f ms;", qPrintable(what), results[what].ms.back());
            std::printf("\n");
        }
        std::printf("\nmedians of %d runs: wall time, processor time of this process\n", runs);
        for (const QString& what : order) {
            std::printf("%-22s %7.0f ms %7.0f ms cpu", qPrintable(what), results[what].median(),
                        results[what].cpuMedian());
            const QString floor = what.startsWith(QLatin1String("monthly")) ? order[1] : order[4];
            if (what.endsWith(QLatin1String("import")) || what.endsWith(QLatin1String("again")))
                std::printf("  (%.2f x the floor)", results[what].median() / results[floor].median());
            std::printf("\n");
        }
        std::printf("peak memory %ld KB\n", peakMemoryKb());
        return 0;
    } catch (const KovError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
}
