#pragma once

#include "engine/core/ConnectionConfig.h"

#include <QSqlDatabase>
#include <QTemporaryDir>

#include <memory>

// A fresh KOV database for one test: an embedded file in a temporary folder, copied from a database the
// test program builds once from the schema; or, when the environment names a server set-up
// (KOV_TEST_CONNECTION_DIR: a folder with an FDConnectionDefs.ini whose Server is set, and
// KOV_TEST_SERVER_DIR: a folder the server can write), a new database on that server reached with the
// accounts and passwords of that file. KOV_TEST_FRESH_DATABASES=1 builds every embedded database from the
// schema instead, as a server run does (to see what the copy saves).
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();

    const ConnectionConfig& config() const { return config_; }
    bool onServer() const { return !config_.server.isEmpty(); }

    // Connections named uniquely per call site; closed when the fixture goes.
    QSqlDatabase user(const QString& name = QStringLiteral("test_usr"));
    QSqlDatabase admin(const QString& name = QStringLiteral("test_adm"));

    // A temporary folder for settings and connection files of the program under test. Its
    // FDConnectionDefs.ini already points at this database.
    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    ConnectionConfig config_;
    QStringList connections_;
};

// An embedded KOV database at `path`, as `kovctl init-db` makes it (a copy of the test program's template),
// for tests that hand a file to a program of their own.
void createEmbeddedDatabase(const QString& path);

// Runs a statement on the connection and fails the test (QFAIL) in the caller when it fails.
void execOrFail(const QSqlDatabase& db, const QString& sql);
