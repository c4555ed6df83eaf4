// Times the two data-entry windows on the large generated institution: the service composition window and
// the worked hours window, built offscreen over the work connection as the program builds them. For each:
// its opening step, reading the employee list of a month (leaving the month field), and following the
// focused employee from row to row; and, apart from the window, the bare statements behind them (the
// database's own time: prepare, execute, fetch every row).
//
//   kov_entry_bench [--db DATABASE] [--connection DIR] [--runs N]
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
#include "engine/entry/EntryMonth.h"
#include "engine/entry/ServiceComposition.h"
#include "engine/entry/WorkedHours.h"
#include "windows/entry/EntryPanel.h"
#include "windows/entry/Ezpls.h"
#include "windows/entry/Ezpmt.h"
#include "windows/forms/KovGrid.h"
#include "windows/forms/MonthField.h"
#include "windows/forms/QueryGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
// Wall time of the work; its processor time (all threads of the process, the embedded engine's included)
// is added to `cpu` when given.
double elapsedMs(std::vector<double>* cpu, const std::function<void()>& work) {
    const Stopwatch sw;
    work();
    const double wall = sw.wallMs();
    if (cpu)
        cpu->push_back(sw.processorMs());
    return wall;
}

void report(const char* what, const Figures& f) {
    std::printf("  %-58s median %7.1f ms (processor %6.1f ms)   max %7.1f ms   (%zu)\n", what, f.median(),
                f.cpuMedian(), f.max(), f.ms.size());
}

// Runs a statement and fetches every row, as a grid does.
int fetchAll(const QString& sql, const QVariantMap& params) {
    QSqlQuery q = QueryGrid::run(Connections::conn(), sql, params);
    const int width = q.record().count();
    int n = 0;
    while (q.next()) {
        for (int i = 0; i < width; ++i)
            q.value(i);
        ++n;
    }
    return n;
}

void leaveMonth(MonthField* field, const QDate& month) {
    field->setText(MonthField::format(month));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(field, &out);
}

// Keys of employees spread over the month's list.
std::vector<int> sampleKeys(const QString& employeesSql, const QDate& month, int count) {
    QSqlQuery q = QueryGrid::run(Connections::conn(), employeesSql, EntryFilter::employeeParams(month, 0));
    std::vector<int> all;
    while (q.next())
        all.push_back(q.value(0).toInt());
    std::vector<int> keys;
    for (int i = 0; i < count && !all.empty(); ++i)
        keys.push_back(all[(size_t(i) * 7919) % all.size()]);
    return keys;
}

// The employee lists in their direct form (every composition or hours row joined to its names, then
// grouped), for comparison: the windows' statements give the same rows (tests/test_entry.cpp).
const QString DirectCompositionEmployees =
    QStringLiteral("select ls.kp, kpn.sname, kpn.tn, kd.nm from lsusl ls "
                   "left join otzkpn kpn on kpn.kp=ls.kp left join sprkd kd on kd.kd=ls.kd "
                   "where ls.fd=:fd and (kpn.owner=:owner or 0=:md) and ls.kd is not null "
                   "group by ls.kp, kpn.sname, kpn.tn, kd.nm order by kpn.sname");
const QString DirectHoursEmployees =
    QStringLiteral("select mt.kp, kpn.sname, kpn.tn, kd.nm from mtusl mt "
                   "left join otzkpn kpn on kpn.kp=mt.kp "
                   "left join lsusl ls on ls.kp=mt.kp and ls.fd=mt.fd and ls.kd is not null "
                   "left join sprkd kd on kd.kd=ls.kd "
                   "where mt.fd=:fd and (kpn.owner=:owner or 0=:md) "
                   "group by mt.kp, kpn.sname, kpn.tn, kd.nm order by kpn.sname");

template <class Window>
void timeWindow(const char* title, const QString& employeesSql, const QString& directSql, const QDate& month,
                int runs, int focusMoves, const std::function<void(int kp)>& bareFollow) {
    std::printf("%s\n", title);
    Figures opening, listStatement, listDirect, listModel, listWindow, followStatement, followWindow,
        subdivision;
    const std::vector<int> keys = sampleKeys(employeesSql, month, focusMoves);
    int listed = 0;
    for (int run = 0; run < runs; ++run) {
        listStatement.ms.push_back(elapsedMs(&listStatement.cpu, [&] {
            listed = fetchAll(employeesSql, EntryFilter::employeeParams(month, 0));
        }));
        listDirect.ms.push_back(
            elapsedMs(&listDirect.cpu, [&] { fetchAll(directSql, EntryFilter::employeeParams(month, 0)); }));
        listModel.ms.push_back(elapsedMs(&listModel.cpu, [&] {
            QSqlQueryModel model;
            QueryGrid::open(&model, Connections::conn(), employeesSql, EntryFilter::employeeParams(month, 0));
        }));
        for (int kp : keys)
            followStatement.ms.push_back(elapsedMs(&followStatement.cpu, [&] { bareFollow(kp); }));

        Window w;
        opening.ms.push_back(elapsedMs(&opening.cpu, [&] { w.load(); }));
        listWindow.ms.push_back(elapsedMs(&listWindow.cpu, [&] { leaveMonth(w.dt1, month); }));
        QSqlQueryModel* list = w.employees->model();
        for (int i = 0; i < focusMoves; ++i) {
            const int rows = std::max(1, list->rowCount());
            int row = int((size_t(i) * 7919 + 1) % size_t(rows));
            if (row == w.employees->grid()->currentIndex().row())
                row = (row + 1) % rows; // a move, not a click on the focused row
            followWindow.ms.push_back(elapsedMs(&followWindow.cpu, [&] { w.employees->focusRow(row); }));
        }
        // A subdivision from the picker: the employees of one department.
        const int department =
            list->rowCount() > 0
                ? scalar(Connections::conn(), QStringLiteral("select owner from otzkpn where kp=:kp"),
                         {{"kp", list->record(0).value(0)}})
                      .toInt()
                : 0;
        w.filter->picker = [department](TListParams& p) {
            p.Key1 = department;
            p.Text1 = QStringLiteral("Отдел");
        };
        subdivision.ms.push_back(elapsedMs(&subdivision.cpu, [&] { w.bkpnClick(); }));
    }
    std::printf("  %d employee rows in %s\n", listed, qPrintable(month.toString(QStringLiteral("MM.yyyy"))));
    report("window: opening step (load)", opening);
    report("window: employee list of the month (month field left)", listWindow);
    report("window: employee list of one subdivision (picker)", subdivision);
    report("window: following the focused employee", followWindow);
    report("statement: employee list of the month, all rows fetched", listStatement);
    report("statement in the direct form, all rows fetched", listDirect);
    report("model: employee list of the month, without a grid", listModel);
    report("statements: following one employee", followStatement);
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = runsOption(args, 3);
    try {
        QTemporaryDir tmp;
        const ConnectionConfig config = databaseOption(args, tmp.path(), QStringLiteral("bench.fdb"));
        std::printf("database: %s\n", qPrintable(config.displayName()));
        DatabaseCreator::create(config);
        QSqlDatabase db = openConnection(config, QLatin1String(ConnectionConfig::UserAccount),
                                         QLatin1String(Connections::Work));

        const GeneratedInstitution g = generateLargeInstitution(db, {"otzkpn", "mtusl", "lsusl"});

        // A month in the middle of the year, with its full list.
        const QDate month = g.firstMonth.addMonths(5);
        const int focusMoves = 200;
        timeWindow<Tfmezpls>("Ввод услуг (Tfmezpls)", ServiceComposition::EmployeesSql,
                             DirectCompositionEmployees, month, runs, focusMoves, [&](int kp) {
                                 fetchAll(ServiceComposition::ServicesSql,
                                          ServiceComposition::servicesParams(month, kp));
                             });
        timeWindow<Tfmezpmt>("Ввод отработанных часов (Tfmezpmt)", WorkedHours::EmployeesSql,
                             DirectHoursEmployees, month, runs, focusMoves, [&](int kp) {
                                 fetchAll(WorkedHours::HoursSql, WorkedHours::hoursParams(month, kp));
                                 WorkedHours(db).payrollTotal(kp, month);
                             });
        std::printf("Справочник услуг: %.1f ms\n",
                    elapsedMs(nullptr, [] { fetchAll(ServiceComposition::DictionarySql, {}); }));
    } catch (const KovError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
