#pragma once

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

// The change log (chglog): every change of data a calculation depends on, with the program's user, the
// time, the workstation, the kind, the row and the values before and after. Triggers write the entries of
// mappings, compositions, hours, users, approvals and closed months; the engine's bulk writers (imports)
// write one entry of their own through write(). Entries are written in the transaction of the change, so
// a change rolled back leaves none. Only the administrator's account reads the log; nobody changes it.
namespace ChangeLog {

// Kinds of entries, as the log and its window name them.
namespace Kind {
inline const QString Mapping = QStringLiteral("сопоставление");
inline const QString Composition = QStringLiteral("состав услуг");
inline const QString Hours = QStringLiteral("часы");
inline const QString User = QStringLiteral("пользователь");
inline const QString Import = QStringLiteral("импорт");
inline const QString Approval = QStringLiteral("утверждение");
inline const QString ClosedMonth = QStringLiteral("закрытие месяца");
inline const QString Upgrade = QStringLiteral("обновление базы");
} // namespace Kind
// Every kind, in the order the log window offers them.
QStringList kinds();

// Declares on the connection who works through it and where, for the entries its changes leave. Called
// once a connection is open and the user known (the desktop program after the login, kovctl with the
// system's user name).
void identify(const QSqlDatabase& db, const QString& user, const QString& workstation);
// Inside a transaction: the rows it writes are logged by the caller as one entry, not one per row.
void markBulk(const QSqlDatabase& db);
// Inside a transaction: why the change is made (an opened month, a withdrawn approval); the entry its
// trigger writes keeps it.
void setReason(const QSqlDatabase& db, const QString& reason);
// Inside the caller's transaction: one entry.
void write(const QSqlDatabase& db, const QString& kind, const QString& what, const QString& before,
           const QString& after);

struct Entry {
    qint64 id = 0;
    QDateTime time;
    QString user;
    QString workstation;
    QString kind;
    QString what;
    QString before;
    QString after;
};

// Which entries to read; an empty or invalid field does not filter.
struct Filter {
    QDate from; // first day included
    QDate to;   // last day included
    QString user;
    QString kind;
    QString what; // entries whose row name starts with this text
};

// The entries that pass the filter, oldest first. Needs the administrator's connection.
QVector<Entry> read(const QSqlDatabase& db, const Filter& filter);

} // namespace ChangeLog
