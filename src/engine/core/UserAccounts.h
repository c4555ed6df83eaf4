#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVector>

// Maintenance of the user table, through the administrator's connection (the only one that may touch it).
// Names are stored in upper case, since the login window upper-cases what is typed.
//
// The table always keeps a user of status 0, who alone administers: the last one can be neither removed
// nor given another status. A signed-in user (`signedIn`, empty when the caller has none, as on the command
// line) can neither remove themselves nor give themselves another status.
struct UserAccount {
    QString name;
    qint32 status = 0;
    bool hashed = false;
};

namespace UserAccounts {
// Refuses a name that is empty, longer than 30 characters or holds a control character (a line break,
// a tab, any C0 or C1 control, DEL): such a name could never be typed at sign-in.
void add(const QSqlDatabase& db, const QString& name, qint32 status, const QString& password);
void setPassword(const QSqlDatabase& db, const QString& name, const QString& password);
void setStatus(const QSqlDatabase& db, const QString& name, qint32 status, const QString& signedIn = {});
void remove(const QSqlDatabase& db, const QString& name, const QString& signedIn = {});
// Why `remove` would refuse the user as the table stands now: the text it would throw, empty when the user
// may be removed. Reads only; `remove` checks again under its locks.
QString removalRefusal(const QSqlDatabase& db, const QString& name, const QString& signedIn = {});
QVector<UserAccount> list(const QSqlDatabase& db);
} // namespace UserAccounts
