#include "engine/audit/UpgradeLog.h"

#include "engine/audit/ChangeLog.h"
#include "engine/core/Db.h"

void UpgradeLog::beginMigration(const QSqlDatabase& db) {
    // A procedure created in the running transaction cannot be executed before that transaction commits:
    // only one committed before the migration counts.
    ready_ = scalar(db, QStringLiteral("select count(*) from rdb$procedures where rdb$procedure_name = "
                                       "'KOV_LOG'"))
                 .toInt() > 0;
}

void UpgradeLog::migrationApplied(const QSqlDatabase& db, int number, const QString& name) {
    pending_ << name;
    if (!ready_)
        return;
    ChangeLog::write(db, ChangeLog::Kind::Upgrade, what(pending_), versionText(from_), versionText(number));
    from_ = number;
    pending_.clear();
}

QString UpgradeLog::what(const QStringList& names) {
    if (names.size() == 1)
        return QStringLiteral("миграция ") + names.first();
    return QStringLiteral("миграции %1 … %2").arg(names.first(), names.last());
}

QString UpgradeLog::versionText(int version) {
    return QStringLiteral("версия %1").arg(version);
}
