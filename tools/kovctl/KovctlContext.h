#pragma once

#include "engine/core/ConnectionConfig.h"

#include <QSqlDatabase>
#include <QStringList>

#include <functional>
#include <map>

// What every command gets: the connection definition (from the files beside the executable, or the
// database named by --db) and its own arguments.
struct KovctlContext {
    ConnectionConfig config;
    QStringList args;

    // Opens the work connection (USR_KOV) or the administrator's (ADM_KOV); throws DbError.
    QSqlDatabase openUser() const;
    QSqlDatabase openAdmin() const;

    // Value of "--name VALUE" among the arguments, or empty.
    QString option(const QString& name) const;
    bool flag(const QString& name) const;
};

using KovctlCommand = std::function<int(const KovctlContext&)>;

// Reads a password from standard input without echo when it is a terminal.
QString readPassword(const char* prompt);
// Writes to standard output / error in the terminal's encoding.
void out(const QString& text);
void err(const QString& text);

int cmdInitDb(const KovctlContext& ctx);
int cmdUser(const KovctlContext& ctx);
int cmdCalc(const KovctlContext& ctx);
int cmdReport(const KovctlContext& ctx);
