#pragma once

#include "engine/core/ConnectionConfig.h"

#include <QSqlDatabase>
#include <QTemporaryDir>

#include <memory>

// A fresh KOV database for one test: an embedded file in a temporary folder, or, when the environment
// names a server set-up (KOV_TEST_CONNECTION_DIR: a folder with an FDConnectionDefs.ini whose Server is
// set, and KOV_TEST_SERVER_DIR: a folder the server can write), a new database on that server reached
// with the accounts and passwords of that file.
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

// Runs a statement on the connection and fails the test (QFAIL) in the caller when it fails.
void execOrFail(const QSqlDatabase& db, const QString& sql);
