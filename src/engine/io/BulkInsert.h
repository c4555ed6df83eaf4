#pragma once

#include "engine/io/MessageSink.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

// Inserts many rows into one table with few statements: rows are queued and written in batches, each
// batch one EXECUTE BLOCK with positional parameters (one round trip through a server).
//
// Runs inside the caller's transaction: a TransactionScope must be open on the connection. When the
// database refuses a batch for its data (isDataRefusal), the batch's rows are inserted one by one: each
// refused row is reported to the sink with the database's text and where it was, and skipped, as a guarded
// single insert would be. Any other failure throws DbError and ends the operation; the caller's scope rolls
// back what was written.
//
// finish() must be called once the rows are added. An insert that goes away with rows it never wrote,
// other than while an exception unwinds, is a mistake in the program: it logs a critical message and makes
// the enclosing transaction refuse to commit (TransactionScope::refuseCommit), so the rows are never lost
// silently.
class BulkInsert {
public:
    // Text columns take the type of their table column.
    enum class Type { Integer, Double, Date, Text };
    struct Column {
        const char* name;
        Type type;
    };

    static constexpr int DefaultBatchRows = 100;

    // Throws KovError when no transaction scope is open on the connection.
    BulkInsert(QSqlDatabase db, const QString& table, std::vector<Column> columns, MessageSink& sink,
               int batchRows = DefaultBatchRows);
    ~BulkInsert();
    BulkInsert(const BulkInsert&) = delete;
    BulkInsert& operator=(const BulkInsert&) = delete;

    // Queues a row, values in column order (an invalid or null QVariant writes NULL); a full batch is
    // written. A row of another width than the columns throws KovError and is not queued. `row` and `key`
    // say where the row came from when it is refused; by default its ordinal number among the rows added
    // (from 1) and the table with the row's values.
    void add(std::initializer_list<QVariant> values, qint64 row = 0, const QString& key = QString());
    void add(const QVariantList& values, qint64 row = 0, const QString& key = QString());
    // Writes the queued rows.
    void finish();

    // Rows added so far, and the ordinal numbers (0-based, in the order added) of the refused ones.
    qsizetype rowCount() const { return added_; }
    const std::vector<qsizetype>& failedRows() const { return failed_; }

private:
    // Where a queued row came from, when the caller said.
    struct Origin {
        qsizetype index; // ordinal number among the rows added
        qint64 row;
        QString key;
    };

    template <typename Values> void queue(const Values& values, qint64 row, const QString& key);
    void writeBatch(int rows);
    void writeOneByOne(int rows);
    QSqlQuery& blockStatement(int rows);
    QString blockText(int rows) const;
    QString columnList() const;
    // The row number and key a refused row is reported with: the row's `index` among those added, at
    // `offset` among those queued.
    std::pair<qint64, QString> origin(qsizetype index, int offset) const;

    QSqlDatabase db_;
    QString table_;
    std::vector<Column> columns_;
    MessageSink& sink_;
    int batchRows_;
    int exceptionsAtStart_;
    QVariantList pending_;
    std::vector<Origin> origins_; // of the queued rows
    qsizetype added_ = 0;
    qsizetype written_ = 0; // rows already sent (written or refused)
    std::vector<qsizetype> failed_;
    std::optional<QSqlQuery> fullBatch_;
    std::optional<QSqlQuery> partial_;
    std::optional<QSqlQuery> single_;
};
