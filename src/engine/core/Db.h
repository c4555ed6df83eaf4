#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include "engine/core/KovError.h"

#include <initializer_list>
#include <optional>
#include <utility>

class DbError : public KovError {
public:
    using KovError::KovError;
};

// The database's own message for a failure, falling back on the driver's when the database gave none. For
// the failures a person can do something about (a duplicate key, a full disk, an overflow, a text too long,
// an impossible value) a first line says what happened and what to do; the database's text follows.
QString dbErrorText(const QSqlError& error);

// Whether the database refused a statement for the data it was given: a primary, unique or foreign key,
// a check or not-null constraint, an exception raised by a trigger, a text longer than its column or a
// number out of its range. Such a row is reported and skipped by the operations that guard their rows.
// Any other failure (I/O, a full disk, a lost connection, a lock conflict, a missing right) ends the
// operation, and its transaction rolls back.
bool isDataRefusal(const QSqlError& error);

// Prepares a statement with bound parameters; throws DbError when the database refuses it.
QSqlQuery prepareQuery(const QSqlDatabase& db, const QString& sql);
// Executes a prepared statement; throws DbError on failure.
void execQuery(QSqlQuery& query);
// Moves to the next row; false past the last one. A row the database fails to fetch (an overflow in a sum,
// a lost connection) throws DbError, so an error is never read as the end of the rows.
bool nextRow(QSqlQuery& query);

using Binding = std::pair<const char*, QVariant>;
// Prepares, binds the named values and executes in one call.
QSqlQuery runQuery(const QSqlDatabase& db, const QString& sql, std::initializer_list<Binding> values = {});
// The first column of the first row, or an invalid QVariant when the query returns no row.
QVariant scalar(const QSqlDatabase& db, const QString& sql, std::initializer_list<Binding> values = {});

// An explicit transaction that rolls back on destruction unless commit() was called, so no failure
// leaves half a change behind.
//
// Scopes nest. The connection's open scopes are tracked per connection (on its driver):
// - The outermost scope owns the database transaction. If a transaction was left open on the connection
//   by code outside any scope, it is committed first (the program's rule "commit an open transaction,
//   start one, run, commit"); then the scope starts its own. Its commit() commits; a commit the database
//   refuses throws DbError with the database's text, and nothing of the transaction is kept.
// - A scope opened while another is open on the same connection is a savepoint of that transaction: its
//   commit() releases the savepoint, its rollback() or destruction without commit undoes its own work
//   alone, and the outer scope decides what is finally kept.
// Scopes end in the reverse order they began (declare them as locals). A scope whose enclosing scope
// already rolled back has nothing left to do: its rollback does nothing and its commit() throws DbError.
// commit() of a scope with an inner scope still open throws DbError; so does a nested scope when the
// transaction of its enclosing scope was ended behind its back (a direct commit on the connection).
class TransactionScope {
public:
    explicit TransactionScope(QSqlDatabase db);
    ~TransactionScope();
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    void commit();
    void rollback();

    // Whether this scope is a savepoint of an enclosing scope's transaction.
    bool isNested() const { return depth_ > 1; }

    // Makes the outermost transaction open on the connection refuse to commit: its commit() rolls back and
    // throws DbError with `reason`. For work found unfinished where no exception may be thrown (a
    // destructor), so that it is never committed incomplete. False when no scope is open on the connection.
    static bool refuseCommit(const QSqlDatabase& db, const QString& reason);
    // Whether a scope is open on the connection.
    static bool isOpen(const QSqlDatabase& db);

private:
    void beginTransaction();
    void beginSavepoint();
    void undo();
    bool stillOpen() const;

    QSqlDatabase db_;
    int depth_ = 0; // 1 for the outermost scope of the connection
    bool open_ = false;
    // The outermost scope's statement that rolls its transaction back after a failed commit: it is prepared
    // inside the transaction, so it still reaches it once the driver has let go of a transaction whose
    // commit the database refused.
    std::optional<QSqlQuery> rollbackAfterFailedCommit_;
};
