#include "KovctlContext.h"

#include "engine/core/Db.h"
#include "engine/core/UserAccounts.h"

int cmdUser(const KovctlContext& ctx) {
    const QString action = ctx.args.value(0);
    if (action == QLatin1String("list")) {
        for (const UserAccount& user : UserAccounts::list(ctx.openAdmin()))
            out(QStringLiteral("%1\t%2\t%3")
                    .arg(user.name)
                    .arg(user.status)
                    .arg(user.hashed ? QStringLiteral("хеш") : QStringLiteral("пароль не зашифрован")));
        return 0;
    }

    const QString name = ctx.args.value(1);
    if (name.isEmpty() || name.startsWith(QLatin1String("--")))
        throw KovError(QStringLiteral("Не указано имя пользователя"));

    if (action == QLatin1String("add")) {
        bool ok = false;
        const int status = ctx.option(QStringLiteral("--status")).toInt(&ok);
        if (!ok)
            throw KovError(QStringLiteral("Укажите статус пользователя: --status N"));
        const QString password = readPassword("Пароль: ");
        UserAccounts::add(ctx.openAdmin(), name, status, password);
        out(QStringLiteral("Пользователь %1 добавлен").arg(name.trimmed().toUpper()));
        return 0;
    }
    if (action == QLatin1String("passwd")) {
        const QString password = readPassword("Новый пароль: ");
        UserAccounts::setPassword(ctx.openAdmin(), name, password);
        out(QStringLiteral("Пароль пользователя %1 изменён").arg(name.trimmed().toUpper()));
        return 0;
    }
    throw KovError(QStringLiteral("Неизвестная команда user %1 (add, passwd, list)").arg(action));
}
