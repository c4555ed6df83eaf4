/*
 * Manages the program's user accounts from the command line. The first argument is looked up in a
 * table of actions, whose row supplies the help text and tells which arguments the parser should
 * accept; a chain of tests on the same name then does the work. Each action checks its arguments,
 * and reads a password where it needs one, before it opens the administrator's connection. A new
 * action therefore needs a row in the table, its name in the list used by the error messages and a
 * branch in the chain.
 */
#include "KovctlContext.h"

#include "engine/core/Db.h"
#include "engine/core/UserAccounts.h"

#include <algorithm>
#include <iterator>

namespace {
// One row of the action table. The two flags steer the parsing: takesName allows one positional
// argument instead of none, and takesStatus declares the --status option.
struct UserAction {
    const char* name;
    const char* synopsis;
    const char* description;
    bool takesName;
    bool takesStatus;
};

const UserAction Actions[] = {
    {"add", "NAME --status N", "Adds a user; the password is read from standard input.", true, true},
    {"passwd", "NAME", "Sets a user's password, read from standard input.", true, false},
    {"status", "NAME --status N", "Changes a user's status.", true, true},
    {"delete", "NAME", "Deletes a user.", true, false},
    {"list", "", "Lists the users: name, status and how the password is kept.", false, false},
};

// Kept by hand next to the table, as it is used only in error messages; the lookup does not read
// it.
const QString ActionList = QStringLiteral("add, passwd, status, delete, list");
} // namespace

int cmdUser(const KovctlContext& ctx) {
    const QString action = ctx.args.value(0);
    // Help for the command as a whole is built from the table, one usage line per action. It is
    // answered before the lookup, which would refuse --help as an unknown action.
    if (action == QLatin1String("--help") || action == QLatin1String("-h")) {
        QString usage;
        for (const UserAction& a : Actions)
            usage += QStringLiteral("usage: kovctl [--db DATABASE] user %1 %2\n")
                         .arg(QLatin1String(a.name), QLatin1String(a.synopsis));
        out(usage.trimmed());
        return 0;
    }
    const auto found = std::find_if(std::begin(Actions), std::end(Actions),
                                    [&](const UserAction& a) { return action == QLatin1String(a.name); });
    if (found == std::end(Actions))
        throw UsageError(action.isEmpty()
                             ? QStringLiteral("Не указана команда user (%1)").arg(ActionList)
                             : QStringLiteral("Неизвестная команда user %1 (%2)").arg(action, ActionList));

    CommandLine cl(QStringLiteral("user ") + action, QLatin1String(found->synopsis),
                   QLatin1String(found->description));
    if (found->takesStatus)
        cl.addOption(QStringLiteral("status"), QStringLiteral("N"),
                     QStringLiteral("0 administrator, 1 and above other users"));
    // The lower limit is 0 even for actions that need a name, so a missing name reaches the
    // command's own message below.
    cl.parse(ctx.args.mid(1), 0, found->takesName ? 1 : 0);

    if (action == QLatin1String("list")) {
        for (const UserAccount& user : UserAccounts::list(ctx.openAdmin()))
            out(QStringLiteral("%1\t%2\t%3")
                    .arg(user.name)
                    .arg(user.status)
                    .arg(user.hashed ? QStringLiteral("хеш") : QStringLiteral("пароль не зашифрован")));
        return 0;
    }

    const QString name = cl.positional().value(0);
    if (name.isEmpty())
        throw UsageError(QStringLiteral("Не указано имя пользователя"));

    // A lambda, because the option is declared only for actions that take a status; the others
    // must not ask for it.
    const auto status = [&cl] {
        const std::optional<int> value = cl.integer(QStringLiteral("status"));
        if (!value)
            throw UsageError(QStringLiteral("Укажите статус пользователя: --status N"));
        return *value;
    };

    if (action == QLatin1String("add")) {
        // The status is checked before the prompt, so nobody types a password for a command that
        // is then refused.
        const int sts = status();
        const QString password = readPassword("Пароль: ");
        UserAccounts::add(ctx.openAdmin(), name, sts, password);
        out(QStringLiteral("Пользователь %1 добавлен").arg(name.trimmed().toUpper()));
        return 0;
    }
    if (action == QLatin1String("passwd")) {
        // Read before openAdmin, so no administrator's connection is held open while the prompt
        // waits.
        const QString password = readPassword("Новый пароль: ");
        UserAccounts::setPassword(ctx.openAdmin(), name, password);
        out(QStringLiteral("Пароль пользователя %1 изменён").arg(name.trimmed().toUpper()));
        return 0;
    }
    // The command line has no signed-in user; the rule that keeps a user of status 0 holds all the same.
    if (action == QLatin1String("status")) {
        const int sts = status();
        UserAccounts::setStatus(ctx.openAdmin(), name, sts);
        out(QStringLiteral("Статус пользователя %1: %2").arg(name.trimmed().toUpper()).arg(sts));
        return 0;
    }
    if (action == QLatin1String("delete")) {
        UserAccounts::remove(ctx.openAdmin(), name);
        out(QStringLiteral("Пользователь %1 удален").arg(name.trimmed().toUpper()));
        return 0;
    }
    return 0; // every action of the table is handled above
}
