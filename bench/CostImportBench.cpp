// Times the cost import of a large generated workbook against its floor, each on a new database:
//
// - floor: in one transaction, reading the workbook (the import's reading step, every row converted) and
//   inserting the rows the import writes (its lines, their source rows and the dictionary entries, taken
//   from an import done beforehand) through the engine's insert path (BulkInsert);
// - import: importCosts into empty dictionaries (every name new), then the same workbook again (every
//   name found, the month's lines replaced);
// - both again on a database whose cost lines' row triggers (the closed-month check) are inactive, to tell
//   what they cost.
//
//   kov_cost_import_bench [--db DATABASE] [--connection DIR] [--runs N] [--employees N] [--rows N]
//                         [--keep FILE]
//
// DATABASE names where the databases go, each created anew with a suffix: a file path (embedded engine,
// default: files in a temporary folder) or host:path / host/port:path (a Firebird server). DIR holds an
// FDConnectionDefs.ini with the accounts' passwords, needed for a server. The institution's size
// (--employees, default 5,000) sets the workbook's data rows (ten an employee: 50,000) and the distinct
// keys they are drawn from (12,000, with 5,000 materials); --rows sets another number of rows over the same
// keys, so more rows repeat more keys. --keep copies the workbook to FILE.
#include "BenchSupport.h"

#include "engine/audit/ChangeLog.h"
#include "engine/core/ConnectionConfig.h"
#include "engine/core/Db.h"
#include "engine/costs/CommonCostService.h"
#include "engine/costs/CostImport.h"
#include "engine/costs/CostWorkbook.h"
#include "engine/io/BulkInsert.h"
#include "engine/io/WorkbookReader.h"
#include "engine/io/WorkbookWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>

namespace {
constexpr int DefaultEmployees = 5000;
constexpr int Services = 300;
constexpr int KosgCodes = 40;
constexpr int Articles = 2000;
constexpr int Units = 12;

// What grows with the institution: the workbook's rows, its distinct rows (before the amounts) and the
// materials among them.
struct Size {
    int rows;
    int keys;
    int materials;
};

Size sizeOf(int employees) {
    const auto scaled = [employees](int atDefault) {
        return std::max(1, int(qint64(atDefault) * employees / DefaultEmployees));
    };
    return {scaled(50000), scaled(12000), scaled(5000)};
}

// One distinct row: what decides its line.
struct KeyTemplate {
    int service; // -1: no service name (a short one)
    int article;
    int kvd;
    int material; // -1: none
};

// The workbook: headings in rows 1 to 5, `rows` data rows drawn from the templates, then a row with 0.
void writeCostWorkbook(const QString& path, const Size& size) {
    std::mt19937 random(2024);
    auto pick = [&random](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    static const int kosg[KosgCodes] = {211, 212, 213, 214, 221, 222, 223, 224, 225, 226, 227, 228, 229, 231,
                                        241, 242, 251, 252, 253, 261, 262, 263, 264, 265, 266, 267, 271, 272,
                                        273, 281, 290, 291, 292, 293, 295, 296, 297, 310, 340, 346};
    static const char* units[Units] = {"шт",    "кг", "л",     "м",    "пачка", "упак",
                                       "рулон", "т",  "компл", "пара", "м2",    "м3"};
    std::vector<KeyTemplate> keys;
    keys.reserve(size_t(size.keys));
    int materials = 0;
    for (int k = 0; k < size.keys; ++k) {
        const bool material = k % 5 < 3; // three keys in five (7,200 of 12,000): every material appears
        keys.push_back({pick(20) == 0 ? -1 : pick(Services), pick(Articles), pick(10) < 8 ? 4 : 2 + pick(6),
                        material ? materials++ % size.materials : -1});
    }

    Workbook book;
    WorkbookSheet& sheet = book.addSheet(QStringLiteral("TDSheet"));
    sheet.setText(1, 2, QStringLiteral("Расходы учреждения"));
    const char* headings[] = {"",       "№",     "Услуга",     "",         "КОСГУ", "КВД",
                              "Статья", "Сумма", "Количество", "Материал", "Код",   "Ед. изм."};
    for (int c = 2; c <= 12; ++c)
        sheet.setText(5, c, QString::fromUtf8(headings[c - 1]));
    for (int r = 0; r < size.rows; ++r) {
        const KeyTemplate& t = keys[size_t(pick(size.keys))];
        const int row = 6 + r;
        sheet.setNumber(row, 2, r + 1);
        sheet.setText(row, 3,
                      t.service < 0 ? QStringLiteral("ОУ")
                                    : QStringLiteral("Услуга учреждения № %1").arg(t.service + 1));
        sheet.setNumber(row, 5, kosg[t.article % KosgCodes]);
        sheet.setNumber(row, 6, t.kvd);
        sheet.setText(row, 7, QStringLiteral("Статья расходов № %1").arg(t.article + 1));
        sheet.setNumber(row, 8, std::round(std::uniform_real_distribution<double>(1, 100000)(random)) / 100);
        if (t.material >= 0) {
            sheet.setNumber(row, 9, 1 + pick(50));
            sheet.setText(row, 10, QStringLiteral("Материал № %1").arg(t.material + 1));
            sheet.setText(row, 11, QStringLiteral("00-%1").arg(t.material + 1, 7, 10, QLatin1Char('0')));
            sheet.setText(row, 12, QString::fromUtf8(units[t.material % Units]));
        }
    }
    sheet.setNumber(6 + size.rows, 2, 0);
    writeWorkbook(book, path);
}

struct Table {
    const char* name;
    std::vector<BulkInsert::Column> columns;
    QString where; // the rows the import wrote, of those the table holds
    std::vector<QVariantList> rows;
};

using T = BulkInsert::Type;

// What an import wrote: its lines, their source rows and every dictionary entry (the dictionaries were empty
// but for the common costs' service, which every new database has).
std::vector<Table> writtenRows(const QSqlDatabase& db) {
    const QString all;
    std::vector<Table> tables{
        {"spruslc",
         {{"kodusl", T::Integer}, {"nm1", T::Text}},
         QStringLiteral(" where kodusl<>%1").arg(CommonCostService::Code),
         {}},
        {"sprkosg", {{"kosg", T::Integer}}, all, {}},
        {"sprst", {{"kodst", T::Integer}, {"kosg", T::Integer}, {"nm1", T::Text}}, all, {}},
        {"spreiz", {{"keiz", T::Integer}, {"nm", T::Text}}, all, {}},
        {"sprtmc",
         {{"ktmc", T::Integer}, {"kod1c", T::Text}, {"nm", T::Text}, {"keiz", T::Integer}},
         all,
         {}},
        {"zatr1c", costLineColumns(), all, {}},
        {"zatsrc", costSourceColumns(), all, {}},
    };
    for (Table& t : tables) {
        QStringList names;
        for (const auto& c : t.columns)
            names << QLatin1String(c.name);
        // Table and column names are this program's constants.
        QSqlQuery q = runQuery(db, QStringLiteral("select %1 from %2%3")
                                       .arg(names.join(QLatin1Char(',')), QLatin1String(t.name), t.where));
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < names.size(); ++i)
                row << q.value(i);
            t.rows.push_back(row);
        }
    }
    return tables;
}

// Reading the workbook and writing the rows an import writes, in one transaction.
void floorRun(const QSqlDatabase& db, const QString& path, const std::vector<Table>& tables) {
    EndingSink sink;
    TransactionScope transaction(db);
    // As the import: its rows are logged as one entry, not one per row.
    ChangeLog::markBulk(db);
    const WorkbookReader reader(path);
    double total = 0;
    readCostRows(reader, [&total](const CostRow& row) { total += row.summa; });
    for (const Table& t : tables) {
        BulkInsert insert(db, QLatin1String(t.name), t.columns, sink);
        for (const QVariantList& row : t.rows)
            insert.add(row);
        insert.finish();
    }
    transaction.commit();
    if (total == 0)
        throw KovError(QStringLiteral("no amounts read"));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = runsOption(args, 1);
    const int employees = employeesOption(args, DefaultEmployees);
    Size size = sizeOf(employees);
    if (const int rows = option(args, QStringLiteral("--rows")).toInt(); rows > 0)
        size.rows = rows;

    try {
        QTemporaryDir tmp;
        const ConnectionConfig config = databaseOption(args, tmp.path(), QStringLiteral("bench.fdb"));
        StepDatabases databases(config);
        std::printf("databases: %s\n", qPrintable(databases.pattern()));

        const QString path = QDir(tmp.path()).filePath(QStringLiteral("ПР_03_2019.xlsx"));
        QElapsedTimer timer;
        timer.start();
        writeCostWorkbook(path, size);
        std::printf("workbook for %d employees: %d rows over %d keys (%d materials), %.1f MB, written in "
                    "%.0f ms\n",
                    employees, size.rows, size.keys, size.materials, QFileInfo(path).size() / 1048576.0,
                    double(timer.elapsed()));

        if (const QString keep = option(args, QStringLiteral("--keep")); !keep.isEmpty()) {
            QFile::remove(keep);
            if (!QFile::copy(path, keep))
                throw KovError(QStringLiteral("cannot copy the workbook to %1").arg(keep));
        }

        std::vector<Table> written;
        CostImportSummary expected;
        {
            QSqlDatabase db = databases.create("scratch");
            const CostImportSummary s = importCosts(db, path);
            expected = s;
            std::printf(
                "import writes %d lines; new: %d services, %d KOSGU, %d articles, %d units, %d materials\n",
                s.linesWritten, s.newServices, s.newKosg, s.newArticles, s.newUnits, s.newMaterials);
            written = writtenRows(db);
        }

        std::map<QString, Figures> results;
        const QStringList order{
            "reading row by row",  "reading the whole sheet", "floor", "import", "import again",
            "import, no triggers", "again, no triggers"};
        // The trigger-less import must do the same work.
        auto sameWork = [&](const CostImportSummary& s) {
            if (s.linesWritten != expected.linesWritten || s.rowsRead != expected.rowsRead)
                throw KovError(QStringLiteral("the import without triggers wrote other rows"));
        };
        for (int run = 0; run < runs; ++run) {
            // Reading alone, row by row as the import reads.
            measure(results[order[0]], [&] { readCostRows(WorkbookReader(path), [](const CostRow&) {}); });
            QSqlDatabase floorDb = databases.create("floor");
            measure(results[order[2]], [&] { floorRun(floorDb, path, written); });
            QSqlDatabase importDb = databases.create("import");
            measure(results[order[3]], [&] { importCosts(importDb, path); });
            measure(results[order[4]], [&] { importCosts(importDb, path); });
            QSqlDatabase bareDb = databases.create("bare", {QStringLiteral("zatr1c")});
            measure(results[order[5]], [&] { sameWork(importCosts(bareDb, path)); });
            measure(results[order[6]], [&] { sameWork(importCosts(bareDb, path)); });
            std::printf("run %d:", run + 1);
            for (const QString& what : order)
                if (!results[what].ms.empty())
                    std::printf(" %s %.0f ms;", qPrintable(what), results[what].ms.back());
            std::printf("\n");
        }
        // For comparison, the whole sheet read at once, after the runs: the many small blocks it leaves
        // free would scatter the allocations of every later step over the heap and slow it down (the
        // import by a third at 20,000 employees).
        std::vector<Table>().swap(written); // the floor's rows, no longer needed
        measure(results[order[1]], [&] { WorkbookReader(path).sheet(0); });
        const double floorMs = results[order[2]].median();
        const double floorCpu = results[order[2]].cpuMedian();
        std::printf("triggers inactive in the no-trigger steps: %s\n",
                    qPrintable(databases.inactiveTriggers().join(QStringLiteral(", "))));
        std::printf("\nmedians of %d runs: wall time, processor time of this process (median, least), memory "
                    "added at the peak\n",
                    runs);
        for (const QString& what : order) {
            const double ms = results[what].median();
            const double cpu = results[what].cpuMedian();
            std::printf("%-24s %7.0f ms %7.0f ms cpu (best %5.0f) %6.1f MB", qPrintable(what), ms, cpu,
                        results[what].cpuBest(), results[what].mbMedian());
            if (what.startsWith(QLatin1String("import")) && !what.endsWith(QLatin1String("triggers")))
                std::printf("  (%.2f x the floor, cpu %.2f x)", ms / floorMs, cpu / floorCpu);
            if (what.endsWith(QLatin1String("triggers"))) {
                const QString with = order[what.startsWith(QLatin1String("import")) ? 3 : 4];
                std::printf("  (%s / this %.2f, cpu %.2f)", qPrintable(with), results[with].median() / ms,
                            results[with].cpuMedian() / cpu);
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
