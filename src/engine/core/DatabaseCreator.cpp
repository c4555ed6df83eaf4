#include "engine/core/DatabaseCreator.h"

#include "engine/core/Db.h"
#include "engine/core/EmbeddedEngine.h"
#include "engine/core/SchemaVersion.h"
#include "engine/core/UserAccounts.h"
#include "engine/costs/CommonCostService.h"
#include "engine/platform/FileReplace.h"
#include "engine/platform/ShutdownSignals.h"
#include "engine/platform/UserIds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <ibase.h>

// The scripts live in a static library: their resources must be registered by hand.
static void initDbResources() {
    Q_INIT_RESOURCE(db);
}

namespace {
QString quoted(const QString& text) {
    QString q = text;
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

QString statusText(const ISC_STATUS* status) {
    QString text;
    char buf[1024];
    const ISC_STATUS* vector = status;
    while (fb_interpret(buf, sizeof buf, &vector) > 0) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QString::fromUtf8(buf);
    }
    return text;
}

// CREATE DATABASE cannot be prepared with parameters; the names are quoted as SQL literals.
void createEmpty(const ConnectionConfig& config) {
    EmbeddedEngine::prepare(config.firebirdHome);
    const QString account = QLatin1String(ConnectionConfig::AdminAccount);
    QString sql =
        QStringLiteral("CREATE DATABASE %1 USER %2").arg(quoted(config.displayName()), quoted(account));
    const QString password = config.passwordFor(account);
    if (!password.isEmpty())
        sql += QStringLiteral(" PASSWORD ") + quoted(password);
    sql += QStringLiteral(" PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8");

    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    const QByteArray utf8 = sql.toUtf8();
    // The client's first call installs its own signal handlers; the program's own come back right after.
    const ISC_STATUS failed =
        isc_dsql_execute_immediate(status, &db, &tr, 0, utf8.constData(), SQL_DIALECT_V6, nullptr);
    reclaimShutdownSignals();
    if (failed != 0)
        throw DbError(statusText(status));
    isc_detach_database(status, &db);
}

// The first version's schema and grants, every migration since, and whatever the caller adds, through one
// ADM_KOV connection that is closed on return.
void fillNew(const ConnectionConfig& config, const std::function<void(const QSqlDatabase&)>& fill) {
    const QString name = QStringLiteral("kov_create");
    try {
        QSqlDatabase db = openConnection(config, QLatin1String(ConnectionConfig::AdminAccount), name);
        DatabaseCreator::runScript(db, QStringLiteral(":/db/schema.sql"));
        DatabaseCreator::runScript(db, QStringLiteral(":/db/grants.sql"));
        // Before the migrations, whose change log would otherwise count the new base's own row as an edit.
        CommonCostService::ensure(db);
        SchemaVersion::upgrade(db);
        if (fill)
            fill(db);
    } catch (...) {
        closeConnection(name);
        throw;
    }
    closeConnection(name);
}

// The name an embedded database is built under: beside the target, with the builder's process number, so
// that a build killed half-way never blocks the next one.
QString buildingName(const QString& target, qint64 pid) {
    return QStringLiteral("%1.%2.creating").arg(target).arg(pid);
}

// Removes what builds of the same target left when they were killed (their process is gone).
void removeStrayBuilds(const QString& target) {
    const QFileInfo info(target);
    const QRegularExpression pattern(QLatin1Char('^') + QRegularExpression::escape(info.fileName()) +
                                     QStringLiteral("\\.([0-9]+)\\.creating$"));
    const QStringList names = info.absoluteDir().entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (!m.hasMatch())
            continue;
        const qint64 pid = m.captured(1).toLongLong();
        if (pid != QCoreApplication::applicationPid() && UserIds::processHasEnded(pid))
            QFile::remove(info.absoluteDir().filePath(name));
    }
}

void createEmbedded(const ConnectionConfig& config, const std::function<void(const QSqlDatabase&)>& fill) {
    const QString problem = config.embeddedPathProblem();
    if (!problem.isEmpty())
        throw DbError(problem);
    const QString target = QFileInfo(config.database).absoluteFilePath();
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        throw DbError(QStringLiteral("Файл %1 уже существует: новая база данных создается только на "
                                     "свободном месте")
                          .arg(target));
    if (!QFileInfo(target).absoluteDir().exists())
        throw DbError(QStringLiteral("Нет папки %1").arg(QFileInfo(target).absolutePath()));
    removeStrayBuilds(target);

    ConnectionConfig building = config;
    building.database = buildingName(target, QCoreApplication::applicationPid());
    const QByteArray buildingPath = QFile::encodeName(building.database);
    // A signal ends the program at once: the half-built file goes with it.
    ShutdownCleanupGuard removeOnSignal(removeFileCleanup, const_cast<char*>(buildingPath.constData()));
    try {
        createEmpty(building);
        fillNew(building, fill);
    } catch (...) {
        QFile::remove(building.database);
        throw;
    }
    // Into place in one step, never over a file that appeared meanwhile.
    const FileReplace::Result moved = FileReplace::moveToFreeName(building.database, target);
    if (!moved.placed()) {
        QFile::remove(building.database);
        if (moved.outcome == FileReplace::Outcome::TargetTaken)
            throw DbError(QStringLiteral("Файл %1 уже существует: новая база данных создается только на "
                                         "свободном месте")
                              .arg(target));
        throw DbError(
            QStringLiteral("Не удалось поместить новую базу данных в %1: %2").arg(target, moved.reason));
    }
}

} // namespace

namespace DatabaseCreator {

// Removes a database whose building or restore failed on a server (the server keeps the file; only it can
// remove it).
void dropOnServer(const ConnectionConfig& config) {
    const QString account = QLatin1String(ConnectionConfig::AdminAccount);
    QByteArray dpb;
    const auto add = [&dpb](char tag, const QByteArray& value) {
        dpb += tag;
        dpb += static_cast<char>(value.size());
        dpb += value;
    };
    dpb += static_cast<char>(isc_dpb_version1);
    add(isc_dpb_user_name, account.toUtf8());
    const QString password = config.passwordFor(account);
    if (!password.isEmpty())
        add(isc_dpb_password, password.toUtf8());
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    const QByteArray name = config.displayName().toUtf8();
    const ISC_STATUS failed = isc_attach_database(status, 0, name.constData(), &db,
                                                  static_cast<short>(dpb.size()), dpb.constData());
    reclaimShutdownSignals();
    if (failed == 0)
        isc_drop_database(status, &db);
}
QString readScript(const QString& resourcePath) {
    initDbResources();
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        throw KovError(QStringLiteral("Не найден сценарий %1").arg(resourcePath));
    return QString::fromUtf8(file.readAll());
}

QStringList splitStatements(const QString& script) {
    // "set term" changes the text that ends a statement, as in isql, so that bodies of triggers and
    // procedures may hold semicolons.
    static const QRegularExpression setTerm(QStringLiteral("^set\\s+term\\s+(\\S+)\\s*(\\S+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString terminator = QStringLiteral(";");
    QStringList statements;
    QString current;
    for (const QString& line : script.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--")))
            continue;
        const QRegularExpressionMatch term = setTerm.match(trimmed);
        if (current.isEmpty() && term.hasMatch() && term.captured(2) == terminator) {
            terminator = term.captured(1);
            continue;
        }
        current += line + QLatin1Char('\n');
        if (trimmed.endsWith(terminator)) {
            current = current.trimmed();
            current.chop(terminator.size());
            statements << current.trimmed();
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

void runScript(const QSqlDatabase& db, const QString& resourcePath) {
    TransactionScope tx(db);
    for (const QString& statement : splitStatements(readScript(resourcePath))) {
        QSqlQuery q(db);
        if (!q.exec(statement))
            throw DbError(dbErrorText(q.lastError()) + QStringLiteral("\n") + statement.left(200));
    }
    tx.commit();
}

void create(const ConnectionConfig& config, const std::function<void(const QSqlDatabase&)>& fill) {
    if (config.server.isEmpty()) {
        createEmbedded(config, fill);
        return;
    }
    createEmpty(config);
    try {
        fillNew(config, fill);
    } catch (...) {
        dropOnServer(config);
        throw;
    }
}

void loadDemo(const QSqlDatabase& db) {
    runScript(db, QStringLiteral(":/db/demo.sql"));
    for (const DemoLogin& login : DemoLogins)
        UserAccounts::add(db, QLatin1String(login.name), login.status, QLatin1String(login.password));
}
} // namespace DatabaseCreator
