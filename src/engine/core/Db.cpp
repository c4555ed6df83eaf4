#include "engine/core/Db.h"

#include "engine/platform/ShutdownSignals.h"

#include <QRegularExpression>
#include <QSqlDriver>

#include <algorithm>
#include <vector>

namespace {
// The program's own exceptions (closed month, approved calculation) carry the whole message to show. The
// driver gives them as "exception N", the name, the message and where it was raised, on separate lines or
// joined by " - ".
const QRegularExpression
    OwnException(QStringLiteral("^exception \\d+\\s*(?:\\n|-)\\s*-?(E_[A-Z_]+)\\s*(?:\\n|- )\\s*-?(.*?)\\s*"
                                "(?:(?:\\n|- )\\s*-?At (?:procedure|trigger|block) .*)?$"),
                 QRegularExpression::DotMatchesEverythingOption);
const QString ClosedMonthException = QStringLiteral("E_MONTH_CLOSED");

// What a person can act on, for the database's texts that say it only in its own terms; the database's text
// follows on a line of its own.
QString explanation(const QString& text) {
    const auto has = [&text](const char* part) {
        return text.contains(QLatin1String(part), Qt::CaseInsensitive);
    };
    if (has("violation of PRIMARY or UNIQUE KEY"))
        return QStringLiteral(
            "Такая запись уже есть: ее ключ (код, имя) совпадает с ключом существующей записи");
    // A file that cannot be opened at all is not a full disk.
    if (has("I/O error during \"open\"") && has("No such file or directory"))
        return QStringLiteral("Файл базы данных не найден: проверьте путь к базе данных");
    if (has("I/O error during \"open\"") && has("Permission denied"))
        return QStringLiteral("Нет доступа к файлу базы данных: у учетной записи нет прав на чтение и запись "
                              "этого файла");
    if (has("I/O error") || has("No space left on device"))
        return QStringLiteral(
            "Не удалось записать в файл базы данных (диск заполнен или недоступен): освободите "
            "место и повторите, изменения не сохранены");
    if (has("Floating-point overflow") || has("numeric overflow") || has("Integer overflow"))
        return QStringLiteral(
            "Сумма вышла за пределы чисел базы данных: в данных есть слишком большие значения "
            "(проверьте загруженные суммы и часы)");
    if (has("string right truncation"))
        return QStringLiteral("Текст длиннее, чем помещается в поле базы данных: сократите его");
    if (has("validation error for column"))
        return QStringLiteral(
            "Значение не подходит для поля базы данных (например, дата с годом 0000): исправьте "
            "его");
    return QString();
}
} // namespace

QString dbErrorText(const QSqlError& error) {
    const QRegularExpressionMatch own = OwnException.match(error.databaseText().trimmed());
    if (own.hasMatch())
        return own.captured(2);
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    const QString explained = explanation(text);
    return explained.isEmpty() ? text : explained + QLatin1Char('\n') + text;
}

bool isDataRefusal(const QSqlError& error) {
    // Firebird's SQLCODEs, which the driver gives as the native error code.
    static const QStringList refusals = {
        QStringLiteral("-803"), // primary or unique key
        QStringLiteral("-530"), // foreign key
        QStringLiteral("-297"), // check constraint
        QStringLiteral("-625"), // not null, a domain's check
        QStringLiteral("-836"), // an exception raised by a trigger or procedure
        QStringLiteral("-802"), // string truncation, numeric overflow, division by zero
    };
    const QString code = error.nativeErrorCode();
    // A closed month refuses the whole operation, not one row of it.
    if (OwnException.match(error.databaseText().trimmed()).captured(1) == ClosedMonthException)
        return false;
    if (refusals.contains(code))
        return true;
    // The driver cuts a text at its column's size in bytes; cut inside a character, the text reaches the
    // database malformed instead of too long. The SQLCODE (-104) is shared with errors in a statement's
    // text, which show at preparation, never for a row.
    return code == QLatin1String("-104") &&
           error.databaseText().startsWith(QLatin1String("Malformed string"), Qt::CaseInsensitive);
}

QSqlQuery prepareQuery(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DbError(dbErrorText(query.lastError()));
    return query;
}

void execQuery(QSqlQuery& query) {
    if (!query.exec())
        throw DbError(dbErrorText(query.lastError()));
}

bool nextRow(QSqlQuery& query) {
    if (query.next())
        return true;
    if (query.lastError().isValid())
        throw DbError(dbErrorText(query.lastError()));
    return false;
}

QSqlQuery runQuery(const QSqlDatabase& db, const QString& sql, std::initializer_list<Binding> values) {
    QSqlQuery query = prepareQuery(db, sql);
    for (const auto& [name, value] : values)
        query.bindValue(QLatin1Char(':') + QLatin1String(name), value);
    execQuery(query);
    return query;
}

QVariant scalar(const QSqlDatabase& db, const QString& sql, std::initializer_list<Binding> values) {
    QSqlQuery query = runQuery(db, sql, values);
    return nextRow(query) ? query.value(0) : QVariant();
}

namespace {
const QString TransactionEnded = QStringLiteral("Транзакция уже завершена: изменения не сохранены");
const QString InnerScopeOpen =
    QStringLiteral("Транзакция не подтверждена: вложенная в нее операция еще не завершена");
const QString CannotBegin = QStringLiteral("Не удалось начать транзакцию");
const QString CannotCommit = QStringLiteral("Не удалось подтвердить транзакцию");

// The scopes open on one connection, outermost first. A child of the connection's driver, so it lives
// exactly as long as the connection and is shared by every handle of it.
class OpenScopes : public QObject {
public:
    explicit OpenScopes(QObject* driver) : QObject(driver) { setObjectName(Name); }

    std::vector<const TransactionScope*> scopes;
    QString commitRefusal; // why the outermost transaction must not commit, if it must not

    static OpenScopes* find(const QSqlDatabase& db) {
        QSqlDriver* driver = db.driver();
        return driver
                   ? static_cast<OpenScopes*>(driver->findChild<QObject*>(Name, Qt::FindDirectChildrenOnly))
                   : nullptr;
    }
    static OpenScopes& of(const QSqlDatabase& db) {
        OpenScopes* open = find(db);
        return open ? *open : *new OpenScopes(db.driver());
    }

private:
    static inline const QString Name = QStringLiteral("kovTransactionScopes");
};

QString savepointName(int depth) {
    return QStringLiteral("kov_scope_%1").arg(depth);
}

QString textOr(const QSqlError& error, const QString& fallback) {
    const QString text = dbErrorText(error);
    return text.isEmpty() ? fallback : text;
}

// Whether the driver holds a transaction on the connection: it refuses to start a second one. Asks the
// database nothing when one is open.
bool driverTransactionOpen(QSqlDatabase& db) {
    if (!db.transaction())
        return true;
    db.rollback();
    return false;
}

void execOrThrow(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw DbError(dbErrorText(query.lastError()));
}
} // namespace

TransactionScope::TransactionScope(QSqlDatabase db) : db_(std::move(db)) {
    OpenScopes& open = OpenScopes::of(db_);
    depth_ = static_cast<int>(open.scopes.size()) + 1;
    if (depth_ == 1)
        beginTransaction();
    else
        beginSavepoint();
    open.scopes.push_back(this);
    open_ = true;
}

void TransactionScope::beginTransaction() {
    if (!db_.transaction()) {
        // A transaction left open on the connection by code outside any scope: commit it, then start ours.
        if (!db_.commit() || !db_.transaction())
            throw DbError(textOr(db_.lastError(), CannotBegin));
    }
    rollbackAfterFailedCommit_.emplace(db_);
    if (!rollbackAfterFailedCommit_->prepare(QStringLiteral("rollback"))) {
        const QString text = textOr(rollbackAfterFailedCommit_->lastError(), CannotBegin);
        rollbackAfterFailedCommit_.reset();
        db_.rollback();
        throw DbError(text);
    }
}

void TransactionScope::beginSavepoint() {
    if (!driverTransactionOpen(db_))
        throw DbError(TransactionEnded);
    execOrThrow(db_, QStringLiteral("savepoint ") + savepointName(depth_));
}

bool TransactionScope::stillOpen() const {
    const OpenScopes* open = OpenScopes::find(db_);
    return open_ && open && static_cast<int>(open->scopes.size()) >= depth_ &&
           open->scopes[depth_ - 1] == this;
}

TransactionScope::~TransactionScope() {
    rollback();
}

void TransactionScope::commit() {
    if (!open_)
        return;
    if (!stillOpen()) {
        open_ = false;
        throw DbError(TransactionEnded);
    }
    OpenScopes& open = OpenScopes::of(db_);
    if (open.scopes.back() != this)
        throw DbError(InnerScopeOpen);
    if (!driverTransactionOpen(db_)) {
        open.scopes.clear();
        open.commitRefusal.clear();
        rollbackAfterFailedCommit_.reset();
        open_ = false;
        throw DbError(TransactionEnded);
    }

    if (depth_ > 1) {
        // On failure the scope stays open, and its destruction undoes its work.
        execOrThrow(db_,
                    QStringLiteral("release savepoint ") + savepointName(depth_) + QStringLiteral(" only"));
        open.scopes.pop_back();
        open_ = false;
        return;
    }

    if (!open.commitRefusal.isEmpty()) {
        const QString reason = open.commitRefusal;
        rollback();
        throw DbError(reason);
    }
    // A program asked to end keeps nothing it had not committed yet.
    if (shutdownSignal() != 0) {
        rollback();
        throw DbError(QStringLiteral("Операция прервана"));
    }
    open.scopes.clear();
    open_ = false;
    if (!db_.commit()) {
        const QString text = textOr(db_.lastError(), CannotCommit);
        // The driver has let go of the transaction, but the database keeps a transaction whose commit it
        // refused open, with its changes and locks, until it is rolled back.
        if (rollbackAfterFailedCommit_)
            rollbackAfterFailedCommit_->exec();
        rollbackAfterFailedCommit_.reset();
        throw DbError(text);
    }
    rollbackAfterFailedCommit_.reset();
}

void TransactionScope::rollback() {
    if (!open_)
        return;
    open_ = false;
    OpenScopes* open = OpenScopes::find(db_);
    if (!open)
        return;
    const auto self = std::find(open->scopes.begin(), open->scopes.end(), this);
    if (self == open->scopes.end())
        return; // rolled back with an enclosing scope

    if (depth_ == 1) {
        open->scopes.clear();
        open->commitRefusal.clear();
        rollbackAfterFailedCommit_.reset();
        db_.rollback();
        return;
    }
    // Inner scopes still open end with this one.
    open->scopes.erase(self, open->scopes.end());
    const QString name = savepointName(depth_);
    QSqlQuery query(db_);
    if (query.exec(QStringLiteral("rollback to savepoint ") + name)) {
        query.exec(QStringLiteral("release savepoint ") + name + QStringLiteral(" only"));
        return;
    }
    // This scope's work could not be undone alone: the whole transaction must not commit it.
    const QString text = dbErrorText(query.lastError());
    qWarning("transaction scope: cannot roll back to savepoint %s: %s", qPrintable(name), qPrintable(text));
    if (open->commitRefusal.isEmpty())
        open->commitRefusal = text.isEmpty() ? TransactionEnded : text;
}

bool TransactionScope::refuseCommit(const QSqlDatabase& db, const QString& reason) {
    OpenScopes* open = OpenScopes::find(db);
    if (!open || open->scopes.empty())
        return false;
    if (open->commitRefusal.isEmpty())
        open->commitRefusal = reason;
    return true;
}

bool TransactionScope::isOpen(const QSqlDatabase& db) {
    const OpenScopes* open = OpenScopes::find(db);
    return open && !open->scopes.empty();
}
