#include "TestDatabase.h"

#include "engine/core/DatabaseCreator.h"
#include "engine/core/Db.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QUuid>

namespace {
// The database every embedded fixture of this test program starts from: built once from the schema,
// then copied per fixture, which is far quicker than creating each one. Built whole before it is copied,
// whatever the creation does.
QString embeddedTemplate() {
    static QTemporaryDir folder;
    static const QString path = [] {
        ConnectionConfig config;
        config.database = QDir(folder.path()).filePath(QStringLiteral("template.fdb"));
        DatabaseCreator::create(config);
        return config.database;
    }();
    return path;
}

bool freshDatabases() {
    return qEnvironmentVariableIntValue("KOV_TEST_FRESH_DATABASES") == 1;
}
} // namespace

void createEmbeddedDatabase(const QString& path) {
    if (freshDatabases()) {
        ConnectionConfig config;
        config.database = path;
        DatabaseCreator::create(config);
        return;
    }
    const QString from = embeddedTemplate();
    if (!QFile::copy(from, path))
        throw KovError(QStringLiteral("cannot copy the test database %1 to %2").arg(from, path));
}

TestDatabase::TestDatabase() {
    const QString serverSetup = qEnvironmentVariable("KOV_TEST_CONNECTION_DIR");
    const QString name =
        QStringLiteral("kov-%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    if (serverSetup.isEmpty()) {
        config_.database = QDir(dir_.path()).filePath(name);
    } else {
        config_ = ConnectionConfig::load(serverSetup);
        config_.database = QDir(qEnvironmentVariable("KOV_TEST_SERVER_DIR")).filePath(name);
    }
    try {
        if (onServer())
            DatabaseCreator::create(config_);
        else
            createEmbeddedDatabase(config_.database);
        config_.save(dir_.path());
    } catch (const KovError& e) {
        // A constructor cannot fail a test: say why before the test framework reports the exception.
        qCritical("cannot create the test database %s: %s", qPrintable(config_.displayName()),
                  qPrintable(e.text()));
        throw;
    }
}

TestDatabase::~TestDatabase() {
    // Server databases are left in KOV_TEST_SERVER_DIR, which the test run removes as a whole.
    for (const QString& c : connections_)
        closeConnection(c);
}

QSqlDatabase TestDatabase::user(const QString& name) {
    connections_ << name;
    return openConnection(config_, QLatin1String(ConnectionConfig::UserAccount), name);
}

QSqlDatabase TestDatabase::admin(const QString& name) {
    connections_ << name;
    return openConnection(config_, QLatin1String(ConnectionConfig::AdminAccount), name);
}

void execOrFail(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        QTest::qFail(qPrintable(QStringLiteral("%1: %2").arg(sql, dbErrorText(q.lastError()))), __FILE__,
                     __LINE__);
}
