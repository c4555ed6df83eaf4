// kovctl: the administrator's command-line tool. Creates databases, maintains users and runs the
// calculation and its reports without windows.
#include "KovctlContext.h"

#include "engine/core/Db.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <map>

int cmdImportCosts(const KovctlContext& ctx); // CmdImportCosts.cpp
int cmdPayrollPack(const KovctlContext& ctx); // CmdPayrollPack.cpp

namespace {
const char* Usage = R"(usage: kovctl [--db DATABASE] COMMAND ...

DATABASE is a file path (embedded engine), host:path or host/port:path (Firebird server); without it the
database of FDConnectionDefs.ini beside kovctl is used.

commands:
  init-db [--demo]                  create a new database (and fill the demo institution)
  user add NAME --status N          add a user; the password is read from standard input
  user passwd NAME                  set a user's password, read from standard input
  user list                         list the users
  calc --npp N --from YYYY-MM-DD --to YYYY-MM-DD
                                    run calculation N for the period and print hours and percentages
  report costs|hours --npp N [--period-end YYYY-MM-DD] --out FILE.xlsx
                                    write a report workbook of calculation N
  import-costs FILE                 load a month's expenses from a cost workbook (ПР_MM_YYYY.xlsx ...)
  payroll-pack SPEC.json OUT.bas    build a payroll base file from its JSON description (no database)
)";

const std::map<QString, KovctlCommand>& commands() {
    static const std::map<QString, KovctlCommand> table = {
        {QStringLiteral("init-db"), cmdInitDb},
        {QStringLiteral("user"), cmdUser},
        {QStringLiteral("calc"), cmdCalc},
        {QStringLiteral("report"), cmdReport},
        {QStringLiteral("import-costs"), cmdImportCosts},
        {QStringLiteral("payroll-pack"), cmdPayrollPack},
    };
    return table;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);

    QString dbOverride;
    if (args.value(0) == QLatin1String("--db")) {
        dbOverride = args.value(1);
        args = args.mid(2);
        if (dbOverride.isEmpty()) {
            err(QStringLiteral("--db requires a database name"));
            return 2;
        }
    }
    const QString command = args.value(0);
    const auto found = commands().find(command);
    if (found == commands().end()) {
        err(QString::fromUtf8(Usage));
        return 2;
    }

    try {
        KovctlContext ctx;
        const QString folder = QCoreApplication::applicationDirPath();
        const bool haveFiles = QFileInfo::exists(folder + QStringLiteral("/FDConnectionDefs.ini"));
        // payroll-pack works on files alone and needs no connection definition.
        const bool needsDb = command != QLatin1String("payroll-pack");
        if (needsDb && (haveFiles || dbOverride.isEmpty()))
            ctx.config = ConnectionConfig::load(folder);
        if (!dbOverride.isEmpty())
            ctx.config.overrideDatabase(dbOverride);
        ctx.args = args.mid(1);
        return found->second(ctx);
    } catch (const KovError& e) {
        err(e.text());
        return 1;
    } catch (const std::exception& e) {
        err(QString::fromLocal8Bit(e.what()));
        return 1;
    }
}
