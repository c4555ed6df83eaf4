#include "engine/core/UserAccounts.h"

#include "engine/core/Db.h"
#include "engine/core/PasswordHash.h"

namespace {
QString normalized(const QString& name) {
    const QString upper = name.trimmed().toUpper();
    if (upper.isEmpty())
        throw KovError(QStringLiteral("Не указано имя пользователя"));
    if (upper.size() > 30)
        throw KovError(QStringLiteral("Имя пользователя длиннее 30 символов"));
    return upper;
}
} // namespace

namespace UserAccounts {
void add(const QSqlDatabase& db, const QString& name, qint32 status, const QString& password) {
    const QString usr = normalized(name);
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
        throw KovError(QStringLiteral("Пользователь %1 не найден").arg(usr));
    tx.commit();
}

QVector<UserAccount> list(const QSqlDatabase& db) {
    QVector<UserAccount> users;
    QSqlQuery q = runQuery(db, QStringLiteral("select usr,sts,pass from sprrfp order by usr"));
    while (q.next())
        users.push_back(
            {q.value(0).toString(), q.value(1).toInt(), PasswordHash::isHash(q.value(2).toString())});
    return users;
}
} // namespace UserAccounts
