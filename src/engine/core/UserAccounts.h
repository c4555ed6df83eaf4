#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVector>

// Maintenance of the user table for the administrator's tool. Names are stored in upper case, since the
// login window upper-cases what is typed.
struct UserAccount {
    QString name;
    qint32 status = 0;
    bool hashed = false;
};

namespace UserAccounts {
void add(const QSqlDatabase& db, const QString& name, qint32 status, const QString& password);
void setPassword(const QSqlDatabase& db, const QString& name, const QString& password);
QVector<UserAccount> list(const QSqlDatabase& db);
} // namespace UserAccounts
