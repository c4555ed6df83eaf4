// kovctl: the administrator's command-line tool. Creates databases, maintains users and runs the
// calculation and its reports without windows.
#include "KovctlCommands.h"

#include "engine/core/ProgramVersion.h"
#include "engine/core/SettingsPlaces.h"
#include "engine/io/WorkbookWriter.h"
#include "print/PdfExport.h"

#include "engine/core/Db.h"
#include "engine/platform/ShutdownSignals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {
// The options before the command: --db DATABASE, --help, --version.
QString globalOptions(const QStringList& globals) {
    if (globals.contains(QLatin1String("--help")) || globals.contains(QLatin1String("-h"))) {
        out(QString::fromUtf8(KovctlUsage).trimmed());
        throw HelpShown{};
    }
    if (globals.contains(QLatin1String("--version"))) {
        out(ProgramVersion::versionLine(QStringLiteral("kovctl")));
        throw HelpShown{};
    }
    CommandLine cl(QString(), QStringLiteral("COMMAND ..."), QString());
    cl.addOption(QStringLiteral("db"), QStringLiteral("DATABASE"), QString());
    cl.parse(globals);
    if (cl.isSet(QStringLiteral("db")) && cl.value(QStringLiteral("db")).isEmpty())
        throw UsageError(QStringLiteral("Не указано значение параметра --db DATABASE"));
    return cl.value(QStringLiteral("db"));
}

// Where the command's name is: after the options before it, of which only --db takes a value.
qsizetype commandIndex(const QStringList& args) {
    qsizetype i = 0;
    while (i < args.size() && args[i].startsWith(QLatin1Char('-')) && args[i] != QLatin1String("--"))
        i += args[i] == QLatin1String("--db") ? 2 : 1;
    return std::min(i, args.size());
}

// A connection definition file that is a folder is named as such, not left to the settings reader.
void checkDefinitionFiles(const QString& folder) {
    for (const char* name : {"FDConnectionDefs.ini", "FDDrivers.ini"}) {
        const QFileInfo file(QDir(folder).filePath(QLatin1String(name)));
        if (file.isDir())
            throw KovError(QStringLiteral("%1 — это папка, а не файл описания подключения")
                               .arg(QDir::toNativeSeparators(file.filePath())));
    }
}

int run(const QStringList& args) {
    const qsizetype at = commandIndex(args);
    const QString dbOverride = globalOptions(args.mid(0, at));
    if (at < args.size() && args[at] == QLatin1String("--"))
        throw UsageError(QStringLiteral("Не указана команда (справка: kovctl --help)"));
    const QString command = args.value(at);
    if (command.isEmpty())
        throw UsageError(QStringLiteral("Не указана команда (справка: kovctl --help)"));
    const auto found = kovctlCommands().find(command);
    if (found == kovctlCommands().end())
        throw UsageError(QStringLiteral("Неизвестная команда %1 (справка: kovctl --help)").arg(command));

    KovctlContext ctx;
    ctx.command = command;
    ctx.args = args.mid(at + 1);
    const SettingsPlaces places = SettingsPlaces::standard(QCoreApplication::applicationDirPath());
    const QString folder = places.connectionFolder();
    const bool haveFiles = !folder.isEmpty();
    // payroll-pack works on files alone and needs no connection definition, nor does a command's help.
    const QStringList own = ctx.args.mid(0, ctx.args.indexOf(QStringLiteral("--")));
    const bool needsDb = command != QLatin1String("payroll-pack") &&
                         !own.contains(QStringLiteral("--help")) && !own.contains(QStringLiteral("-h"));
    // restore names its database itself: without the files beside kovctl it restores to a local file.
    const bool namesItsDatabase = !dbOverride.isEmpty() || command == QLatin1String("restore");
    // With no connection file anywhere, "init-db --demo" sets the user up: the demo database and a
    // connection file for it in the user's own folder, so that kov then starts on it.
    const bool newSetup = !haveFiles && dbOverride.isEmpty() && command == QLatin1String("init-db") &&
                          own.contains(QStringLiteral("--demo"));
    if (newSetup) {
        ctx.newSetupFolder = places.perUserFolder();
        ctx.config.database = QDir(ctx.newSetupFolder).filePath(QStringLiteral("kov-demo.fdb"));
    } else if (needsDb && (haveFiles || !namesItsDatabase)) {
        checkDefinitionFiles(haveFiles ? folder : places.program);
        ctx.config = ConnectionConfig::load(places);
    }
    if (!dbOverride.isEmpty())
        ctx.config.overrideDatabase(dbOverride);
    return found->second(ctx);
}

// Output that could not be written (a full disk, a closed pipe) makes the command a failure, never a
// success nobody saw.
int checkedOutput(int status) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return status;
    err(QStringLiteral("Не удалось вывести результат: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    return status == ExitStatus::Ok ? ExitStatus::Failure : status;
}

// A command's failure, said unless a signal caused it: then the cancelled statement's text would only hide
// what happened.
int failed(const QString& text, int status) {
    if (shutdownSignal() == 0)
        err(text);
    return status;
}

int runCommand(const QStringList& args) {
    try {
        return checkedOutput(run(args));
    } catch (const HelpShown&) {
        return ExitStatus::Ok;
    } catch (const UsageError& e) {
        return failed(e.text(), ExitStatus::Usage);
    } catch (const KovError& e) {
        return failed(e.text(), ExitStatus::Failure);
    } catch (const std::exception& e) {
        return failed(QString::fromLocal8Bit(e.what()), ExitStatus::Failure);
    }
}

// A command a signal stopped has rolled its work back; its connections are detached now, so that another
// program waiting on its locks goes on at once.
int endedBySignal(int signal) {
    for (const QString& name : QSqlDatabase::connectionNames())
        closeConnection(name);
    err(QStringLiteral("Прервано сигналом %1: незаписанные изменения отменены")
            .arg(QStringLiteral("SIG") + QString::fromLocal8Bit(signalAbbreviation(signal))));
    return shutdownExitStatus(signal);
}
} // namespace

int main(int argc, char** argv) {
    installShutdownSignals(); // before the first connection, so the Firebird client installs none
    installQuietMessageHandler();
    // Printed pages (an --out FILE.pdf) need fonts, which only the GUI library's application object
    // provides; it runs without a display.
    bool writesPdf = false;
    for (int i = 1; i < argc; ++i)
        writesPdf |= isPdfPath(QString::fromLocal8Bit(argv[i]));
    if (writesPdf && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app = writesPdf ? std::make_unique<QGuiApplication>(argc, argv)
                                                      : std::make_unique<QCoreApplication>(argc, argv);
    if (writesPdf)
        enablePdfReports();
    const int status = runCommand(QCoreApplication::arguments().mid(1));
    // Work committed before the signal came counts as done.
    const int signal = shutdownSignal();
    if (signal != 0 && status != ExitStatus::Ok && status != ExitStatus::RefusedRows)
        return endedBySignal(signal);
    return status;
}
