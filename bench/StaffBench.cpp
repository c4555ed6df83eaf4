// Times the employees and subdivisions window on the large institution: the tree read, the tree built from
// it, the window's opening, a change of the selected subdivision and a move of the focused employee; for
// comparison, the tree read one query per node as a recursion over the subdivisions would.
//
//   kov_staff_bench [--db DATABASE] [--connection DIR] [--runs N]
//
// DATABASE is created anew: a file path (embedded engine, default: a file in a temporary folder) or
// host:path / host/port:path (a Firebird server). DIR holds an FDConnectionDefs.ini with the accounts'
// passwords, needed for a server.
#include "BenchSupport.h"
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
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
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
    Figures figures;
};
} // namespace

int main(int argc, char** argv) {
    // The window is built but never shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = runsOption(args, 20);

    try {
        QTemporaryDir tmp;
        const ConnectionConfig config = databaseOption(args, tmp.path(), QStringLiteral("staff.fdb"));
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

        Timing read{"tree read (one statement)", {}};
        Timing model{"tree model built from it", {}};
        Timing perNode{"tree read one query per node", {}};
        Timing open{"window opens (empty grid + tree)", {}};
        Timing change{"selected subdivision changes", {}};
        Timing move{"focused employee moves", {}};

        Stopwatch sw;
        QList<Staff::TreeRow> rows;
        for (int i = 0; i < runs; ++i) {
            sw.start();
            rows = Staff::readSubdivisionTree(db);
            read.figures.add(sw);

            QList<KeyTreeModel::Row> nodes;
            for (const Staff::TreeRow& r : rows)
                nodes.append({r.kp, r.owner, r.sname});
            KeyTreeModel tree;
            sw.start();
            tree.setRows(nodes);
            model.figures.add(sw);

            sw.start();
            const int visited = perNodeRead(db);
            perNode.figures.add(sw);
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
            open.figures.add(sw);
            if (w.treeModel()->rowCount() != TopLevel)
                throw KovError(QStringLiteral("the tree has %1 top nodes").arg(w.treeModel()->rowCount()));

            // A different subdivision each time, across all three levels.
            const int kp = FirstKey + (i * 97) % subdivisions;
            sw.start();
            w.selectSubdivision(kp);
            change.figures.add(sw);
            shownRows += w.rowCount();

            sw.start();
            for (int r = 0; r < w.rowCount(); ++r)
                w.selectRow(r);
            move.figures.add(sw, w.rowCount());
        }

        std::printf("tree: %lld nodes; a subdivision shows %.1f employees on average\n\n",
                    static_cast<long long>(rows.size()), double(shownRows) / runs);
        std::printf("%-36s %10s %10s %14s\n", "", "median ms", "max ms", "processor ms");
        for (const Timing* t : {&read, &model, &perNode, &open, &change, &move})
            std::printf("%-36s %10.3f %10.3f %14.3f\n", t->what, t->figures.median(), t->figures.max(),
                        t->figures.cpuMedian());

        db = QSqlDatabase();
        closeConnection(QLatin1String(Connections::Work));
        return 0;
    } catch (const std::exception& e) {
        const auto* k = dynamic_cast<const KovError*>(&e);
        std::fprintf(stderr, "kov_staff_bench: %s\n", k ? qPrintable(k->text()) : e.what());
        return 1;
    }
}
