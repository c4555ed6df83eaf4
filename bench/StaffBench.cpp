// Times the employees and subdivisions window on the large institution: the tree read, the tree built from
// it, the window's opening, a change of the selected subdivision and a move of the focused employee; for
// comparison, the tree read one query per node as a recursion over the subdivisions would.
//
//   kov_staff_bench [--db DATABASE] [--connection DIR] [--runs N]
//
// DATABASE is created anew: a file path (embedded engine, default: a file in a temporary folder) or
// host:path / host/port:path (a Firebird server). DIR holds an FDConnectionDefs.ini with the accounts'
// passwords, needed for a server.
#include "LargeInstitution.h"

#include "engine/core/ConnectionConfig.h"
#include "engine/core/Connections.h"
#include "engine/core/DatabaseCreator.h"
#include "engine/core/Db.h"
#include "engine/io/BulkInsert.h"
#include "engine/io/MessageSink.h"
#include "engine/staff/SubdivisionTree.h"
#include "windows/forms/KeyTreeModel.h"
#include "windows/refbooks/Uspr02s.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace {
constexpr int TopLevel = 5;       // institutions
constexpr int PerTop = 9;         // departments of each
constexpr int PerDepartment = 10; // sections of each department: 5 + 45 + 450 = 500 subdivisions
constexpr int FirstKey = 200001;

// Replaces the generator's flat divisions by a tree of 500 subdivisions three levels deep, names in an
// order other than the keys', and spreads the employees over all of them (about ten each).
int buildSubdivisions(const QSqlDatabase& db) {
    TransactionScope tx(db);
    runQuery(db, QStringLiteral("delete from otzkpn where tn=0"));
    CollectingSink sink;
    BulkInsert out(db, QStringLiteral("otzkpn"),
                   {{"kp", BulkInsert::Type::Integer},
                    {"owner", BulkInsert::Type::Integer},
                    {"tn", BulkInsert::Type::Integer},
                    {"sname", BulkInsert::Type::Text},
                    {"fname", BulkInsert::Type::Text}},
                   sink);
    int kp = FirstKey;
    auto add = [&](int owner, const QString& kind) {
        const QString name =
            QStringLiteral("%1 %2").arg(kind).arg((kp * 7919) % 1000, 3, 10, QLatin1Char('0'));
        out.add({kp, owner, 0, name, name + QStringLiteral(" (полное наименование)")});
        return kp++;
    };
    for (int t = 0; t < TopLevel; ++t) {
        const int top = add(0, QStringLiteral("Учреждение"));
        for (int d = 0; d < PerTop; ++d) {
            const int department = add(top, QStringLiteral("Отдел"));
            for (int s = 0; s < PerDepartment; ++s)
                add(department, QStringLiteral("Сектор"));
        }
    }
    out.finish();
    if (!sink.failures.isEmpty())
        throw KovError(sink.failures.first());
    const int count = kp - FirstKey;
    runQuery(db, QStringLiteral("update otzkpn set owner = :first + mod(kp * 37, :count) where tn<>0"),
             {{"first", FirstKey}, {"count", count}});
    tx.commit();
    return count;
}

// The tree read as a recursion over the nodes does it: the top, then one query per node for its children.
int perNodeRead(const QSqlDatabase& db) {
    QSqlQuery children = prepareQuery(
        db, QStringLiteral("select kp, sname from otzkpn where tn = 0 and owner = :owner order by sname"));
    int nodes = 0;
    std::function<void(int)> visit = [&](int owner) {
        children.bindValue(QStringLiteral(":owner"), owner);
        execQuery(children);
        QList<int> keys;
        while (children.next())
            keys << children.value(0).toInt();
        for (int k : keys) {
            ++nodes;
            visit(k);
        }
    };
    visit(0);
    return nodes;
}

struct Timing {
    const char* what;
    std::vector<double> ms;  // wall time
    std::vector<double> cpu; // processor time of the process (with the embedded engine, the database's too)
};

double cpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Wall and processor time of one step.
class Stopwatch {
public:
    void start() {
        cpu_ = cpuMs();
        wall_.restart();
    }
    void stop(Timing& t, int divisor = 1) {
        const double wall = wall_.nsecsElapsed() / 1e6;
        t.ms.push_back(divisor > 0 ? wall / divisor : 0.0);
        t.cpu.push_back(divisor > 0 ? (cpuMs() - cpu_) / divisor : 0.0);
    }

private:
    QElapsedTimer wall_;
    double cpu_ = 0;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QString option(const QStringList& args, const QString& name) {
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
}
} // namespace

int main(int argc, char** argv) {
    // The window is built but never shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = std::max(1, option(args, QStringLiteral("--runs")).toInt()
                                     ? option(args, QStringLiteral("--runs")).toInt()
                                     : 20);

    try {
        QTemporaryDir tmp;
        ConnectionConfig config;
        const QString connection = option(args, QStringLiteral("--connection"));
        if (!connection.isEmpty())
            config = ConnectionConfig::load(connection);
        const QString target = option(args, QStringLiteral("--db"));
        config.overrideDatabase(target.isEmpty() ? QDir(tmp.path()).filePath(QStringLiteral("staff.fdb"))
                                                 : target);
        std::printf("database: %s\n", qPrintable(config.displayName()));

        DatabaseCreator::create(config);
        // The window works on the session's work connection.
        QSqlDatabase db = openConnection(config, QLatin1String(ConnectionConfig::UserAccount),
                                         QLatin1String(Connections::Work));
        QElapsedTimer timer;
        timer.start();
        generateInstitution(db, 2024, largeInstitution());
        const int subdivisions = buildSubdivisions(db);
        std::printf("generated in %.0f ms: %d employees, %d subdivisions, %d months of hours\n",
                    double(timer.elapsed()),
                    scalar(db, QStringLiteral("select count(*) from otzkpn where tn<>0")).toInt(),
                    subdivisions, scalar(db, QStringLiteral("select count(distinct fd) from mtusl")).toInt());

        Timing read{"tree read (one statement)", {}, {}};
        Timing model{"tree model built from it", {}, {}};
        Timing perNode{"tree read one query per node", {}, {}};
        Timing open{"window opens (empty grid + tree)", {}, {}};
        Timing change{"selected subdivision changes", {}, {}};
        Timing move{"focused employee moves", {}, {}};

        Stopwatch sw;
        QList<Staff::TreeRow> rows;
        for (int i = 0; i < runs; ++i) {
            sw.start();
            rows = Staff::readSubdivisionTree(db);
            sw.stop(read);

            QList<KeyTreeModel::Row> nodes;
            for (const Staff::TreeRow& r : rows)
                nodes.append({r.kp, r.owner, r.sname});
            KeyTreeModel tree;
            sw.start();
            tree.setRows(nodes);
            sw.stop(model);

            sw.start();
            const int visited = perNodeRead(db);
            sw.stop(perNode);
            if (visited != subdivisions)
                throw KovError(QStringLiteral("per-node read found %1 nodes").arg(visited));
        }

        int shownRows = 0;
        for (int i = 0; i < runs; ++i) {
            TListParams params;
            sw.start();
            TfmSpr02s w;
            w.setListParams(&params);
            w.loadData();
            sw.stop(open);
            if (w.treeModel()->rowCount() != TopLevel)
                throw KovError(QStringLiteral("the tree has %1 top nodes").arg(w.treeModel()->rowCount()));

            // A different subdivision each time, across all three levels.
            const int kp = FirstKey + (i * 97) % subdivisions;
            sw.start();
            w.selectSubdivision(kp);
            sw.stop(change);
            shownRows += w.rowCount();

            sw.start();
            for (int r = 0; r < w.rowCount(); ++r)
                w.selectRow(r);
            sw.stop(move, w.rowCount());
        }

        std::printf("tree: %lld nodes; a subdivision shows %.1f employees on average\n\n",
                    static_cast<long long>(rows.size()), double(shownRows) / runs);
        std::printf("%-36s %10s %10s %14s\n", "", "median ms", "max ms", "processor ms");
        for (const Timing* t : {&read, &model, &perNode, &open, &change, &move})
            std::printf("%-36s %10.3f %10.3f %14.3f\n", t->what, median(t->ms),
                        *std::max_element(t->ms.begin(), t->ms.end()), median(t->cpu));

        db = QSqlDatabase();
        closeConnection(QLatin1String(Connections::Work));
        return 0;
    } catch (const std::exception& e) {
        const auto* k = dynamic_cast<const KovError*>(&e);
        std::fprintf(stderr, "kov_staff_bench: %s\n", k ? qPrintable(k->text()) : e.what());
        return 1;
    }
}
