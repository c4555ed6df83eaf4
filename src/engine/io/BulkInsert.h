#pragma once

#include "engine/io/MessageSink.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <optional>
#include <vector>

// Inserts many rows into one table with few statements: rows are queued and written in batches, each
// batch one EXECUTE BLOCK with positional parameters (one round trip through a server). When the
// database refuses a batch, its rows are inserted one by one: each refused row is reported to the sink
// with the database's text and skipped, as a guarded single insert would be. Runs inside the caller's
// transaction.
class BulkInsert {
public:
    enum class Type { Integer, Double, Date };
    struct Column {
        const char* name;
        Type type;
    };

    static constexpr int DefaultBatchRows = 100;

    BulkInsert(QSqlDatabase db, const QString& table, std::vector<Column> columns, MessageSink& sink,
               int batchRows = DefaultBatchRows);

    // Queues a row, values in column order (an invalid QVariant writes NULL); a full batch is written.
    void add(std::initializer_list<QVariant> values);
    void add(const QVariantList& values);
    // Writes the queued rows.
    void finish();

    // Rows added so far, and the ordinal numbers (0-based, in the order added) of the refused ones.
    qsizetype rowCount() const { return added_; }
    const std::vector<qsizetype>& failedRows() const { return failed_; }

private:
    void rowAdded();
    void writeBatch(int rows);
    void writeOneByOne(int rows);
    QSqlQuery& blockStatement(int rows);
    QString blockText(int rows) const;

    QSqlDatabase db_;
    QString table_;
    std::vector<Column> columns_;
    MessageSink& sink_;
    int batchRows_;
    QVariantList pending_;
    qsizetype added_ = 0;
    qsizetype written_ = 0; // rows already sent (written or refused)
    std::vector<qsizetype> failed_;
    std::optional<QSqlQuery> fullBatch_;
    std::optional<QSqlQuery> partial_;
    std::optional<QSqlQuery> single_;
};
