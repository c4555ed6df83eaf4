#include "engine/core/DatabaseCreator.h"

#include "engine/core/Db.h"
#include "engine/core/UserAccounts.h"

#include <QFile>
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
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, utf8.constData(), SQL_DIALECT_V6, nullptr) != 0)
        throw DbError(statusText(status));
    isc_detach_database(status, &db);
}

QString readResource(const QString& path) {
    initDbResources();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KovError(QStringLiteral("Не найден сценарий %1").arg(path));
    return QString::fromUtf8(file.readAll());
}
} // namespace

namespace DatabaseCreator {
QStringList splitStatements(const QString& script) {
    QStringList statements;
    QString current;
    for (const QString& line : script.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--")))
            continue;
        current += line + QLatin1Char('\n');
        if (trimmed.endsWith(QLatin1Char(';'))) {
            current = current.trimmed();
            current.chop(1);
            statements << current;
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

void runScript(const QSqlDatabase& db, const QString& resourcePath) {
    TransactionScope tx(db);
    for (const QString& statement : splitStatements(readResource(resourcePath))) {
        QSqlQuery q(db);
        if (!q.exec(statement))
            throw DbError(dbErrorText(q.lastError()) + QStringLiteral("\n") + statement.left(200));
    }
    tx.commit();
}

void create(const ConnectionConfig& config) {
    createEmpty(config);
    const QString name = QStringLiteral("kov_create");
    {
        QSqlDatabase db = openConnection(config, QLatin1String(ConnectionConfig::AdminAccount), name);
        runScript(db, QStringLiteral(":/db/schema.sql"));
        runScript(db, QStringLiteral(":/db/grants.sql"));
    }
    closeConnection(name);
}

void loadDemo(const QSqlDatabase& db) {
    runScript(db, QStringLiteral(":/db/demo.sql"));
    for (const DemoLogin& login : DemoLogins)
        UserAccounts::add(db, QLatin1String(login.name), login.status, QLatin1String(login.password));
}
} // namespace DatabaseCreator
