#include "engine/core/UserAccounts.h"

#include "engine/core/Db.h"
#include "engine/core/PasswordHash.h"

namespace {
constexpr qint32 AdminStatus = 0;

QString notFound(const QString& usr) {
    return QStringLiteral("Пользователь %1 не найден").arg(usr);
}

const QString SelfRemoval = QStringLiteral("Нельзя удалить самого себя");

QString lastAdministratorRemoval(const QString& usr) {
    return QStringLiteral("%1 — последний пользователь со статусом 0 (администратор); его удалить нельзя")
        .arg(usr);
}

// The stored form of a name that is looked up: trimmed, upper case.
QString normalized(const QString& name) {
    const QString upper = name.trimmed().toUpper();
    if (upper.isEmpty())
        throw KovError(QStringLiteral("Не указано имя пользователя"));
    if (upper.size() > 30)
        throw KovError(QStringLiteral("Имя пользователя длиннее 30 символов"));
    return upper;
}

// A new name is checked before trimming, so that "IVANOV<tab>" is refused rather than quietly stored as
// another name than the one given.
QString newName(const QString& name) {
    for (const QChar ch : name)
        // Format characters (a zero-width space, a change of writing direction) are as invisible: a name
        // holding one would list exactly like another user's.
        if (ch.category() == QChar::Other_Control || ch.category() == QChar::Other_Format)
            throw KovError(
                QStringLiteral("Имя пользователя не может содержать управляющие или невидимые "
                               "символы (перевод строки, табуляцию, пробел нулевой ширины и т. п.)"));
    return normalized(name);
}

// The user's status; the row is then written to (to the same value), so that a concurrent change of it
// waits for this transaction and then fails instead of racing. Throws when there is no such user.
qint32 lockedStatus(const QSqlDatabase& db, const QString& usr) {
    const QVariant status =
        scalar(db, QStringLiteral("select sts from sprrfp where usr=:usr"), {{"usr", usr}});
    if (!status.isValid())
        throw KovError(notFound(usr));
    runQuery(db, QStringLiteral("update sprrfp set sts=sts where usr=:usr"), {{"usr", usr}});
    return status.toInt();
}

// Refuses a change that would leave no user of status 0. The other administrators' rows are written to
// (unchanged) as well, so two administrators demoting or removing each other at once cannot both succeed.
void keepAnAdministrator(const QSqlDatabase& db, const QString& usr, const QString& refusal) {
    QSqlQuery q = runQuery(db, QStringLiteral("update sprrfp set sts=sts where sts=:sts and usr<>:usr"),
                           {{"sts", AdminStatus}, {"usr", usr}});
    if (q.numRowsAffected() < 1)
        throw KovError(refusal);
}

bool isSignedIn(const QString& usr, const QString& signedIn) {
    return !signedIn.isEmpty() && usr == signedIn.trimmed().toUpper();
}

} // namespace

namespace UserAccounts {
void add(const QSqlDatabase& db, const QString& name, qint32 status, const QString& password) {
    const QString usr = newName(name);
    TransactionScope tx(db);
    runQuery(db, QStringLiteral("insert into sprrfp (usr,pass,sts) values(:usr,:pass,:sts)"),
             {{"usr", usr}, {"pass", PasswordHash::hash(password)}, {"sts", status}});
    tx.commit();
}

void setPassword(const QSqlDatabase& db, const QString& name, const QString& password) {
    const QString usr = normalized(name);
    TransactionScope tx(db);
    QSqlQuery q = runQuery(db, QStringLiteral("update sprrfp set pass=:pass where usr=:usr"),
                           {{"pass", PasswordHash::hash(password)}, {"usr", usr}});
    if (q.numRowsAffected() != 1)
        throw KovError(notFound(usr));
    tx.commit();
}

void setStatus(const QSqlDatabase& db, const QString& name, qint32 status, const QString& signedIn) {
    const QString usr = normalized(name);
    TransactionScope tx(db);
    const qint32 current = lockedStatus(db, usr);
    if (current == status)
        return;
    if (isSignedIn(usr, signedIn))
        throw KovError(QStringLiteral("Нельзя изменить статус самому себе"));
    if (current == AdminStatus)
        keepAnAdministrator(db, usr,
                            QStringLiteral("%1 — последний пользователь со статусом 0 (администратор); "
                                           "его статус изменить нельзя")
                                .arg(usr));
    runQuery(db, QStringLiteral("update sprrfp set sts=:sts where usr=:usr"),
             {{"sts", status}, {"usr", usr}});
    tx.commit();
}

void remove(const QSqlDatabase& db, const QString& name, const QString& signedIn) {
    const QString usr = normalized(name);
    if (isSignedIn(usr, signedIn))
        throw KovError(SelfRemoval);
    TransactionScope tx(db);
    if (lockedStatus(db, usr) == AdminStatus)
        keepAnAdministrator(db, usr, lastAdministratorRemoval(usr));
    runQuery(db, QStringLiteral("delete from sprrfp where usr=:usr"), {{"usr", usr}});
    tx.commit();
}

QString removalRefusal(const QSqlDatabase& db, const QString& name, const QString& signedIn) {
    const QString usr = normalized(name);
    if (isSignedIn(usr, signedIn))
        return SelfRemoval;
    const QVariant status =
        scalar(db, QStringLiteral("select sts from sprrfp where usr=:usr"), {{"usr", usr}});
    if (!status.isValid())
        return notFound(usr);
    if (status.toInt() == AdminStatus &&
        !scalar(db, QStringLiteral("select first 1 1 from sprrfp where sts=:sts and usr<>:usr"),
                {{"sts", AdminStatus}, {"usr", usr}})
             .isValid())
        return lastAdministratorRemoval(usr);
    return {};
}

QVector<UserAccount> list(const QSqlDatabase& db) {
    QVector<UserAccount> users;
    QSqlQuery q = runQuery(db, QStringLiteral("select usr,sts,pass from sprrfp order by usr"));
    while (nextRow(q))
        users.push_back(
            {q.value(0).toString(), q.value(1).toInt(), PasswordHash::isHash(q.value(2).toString())});
    return users;
}
} // namespace UserAccounts
