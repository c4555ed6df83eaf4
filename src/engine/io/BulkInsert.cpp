/*
 * Queues rows as one flat list of values and sends each batch to Firebird as an EXECUTE BLOCK of
 * INSERTs, falling back to single inserts when the block is refused for its data. Adding a row
 * writes a batch as soon as enough rows wait, and finish() writes the remainder. Both write paths
 * advance written_ and empty the queue, so added_ - written_ is the number of rows still waiting.
 * The destructor uses that difference to detect rows left behind.
 */
#include "engine/io/BulkInsert.h"

#include "engine/core/Db.h"
#include "engine/io/GuardedStatement.h"

#include <QDate>

#include <algorithm>
#include <exception>

namespace {
// Firebird allows 255 table contexts in one statement: one per INSERT of the block.
constexpr int MaxBlockRows = 250;

// The same type text serves the block's parameters and the casts of the single insert, so a value
// is converted alike on both paths.
QString parameterType(const QString& table, const BulkInsert::Column& column) {
    switch (column.type) {
    case BulkInsert::Type::Integer:
        return QStringLiteral("integer");
    case BulkInsert::Type::Double:
        return QStringLiteral("double precision");
    case BulkInsert::Type::Date:
        return QStringLiteral("date");
    case BulkInsert::Type::Text:
        // The column's own length and character set: a longer text is refused as it would be by a
        // single insert.
        return QStringLiteral("type of column %1.%2").arg(table, QLatin1String(column.name));
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return QStringLiteral("integer");
}

QString valueText(const QVariant& value) {
    if (value.isNull())
        return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::Double:
        // With 15 significant digits 1234567.89 is shown in full; the default of 6 would give
        // 1.23457e+06.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    default:
        return value.toString();
    }
}
} // namespace

// A batch size of 0 becomes 1 and one of 1000 becomes 250. The number of exceptions in flight is
// kept so that the destructor can tell a new one from those already unwinding here.
BulkInsert::BulkInsert(QSqlDatabase db, const QString& table, std::vector<Column> columns, MessageSink& sink,
                       int batchRows)
    : db_(std::move(db)), table_(table), columns_(std::move(columns)), sink_(sink),
      batchRows_(std::clamp(batchRows, 1, MaxBlockRows)), exceptionsAtStart_(std::uncaught_exceptions()) {
    if (!TransactionScope::isOpen(db_))
        throw KovError(QStringLiteral("Строки таблицы %1 пишутся вне транзакции").arg(table_));
    pending_.reserve(batchRows_ * static_cast<int>(columns_.size()));
}

BulkInsert::~BulkInsert() {
    const qsizetype unwritten = added_ - written_;
    // While an exception unwinds, the caller's transaction scope rolls everything back anyway.
    if (unwritten == 0 || std::uncaught_exceptions() > exceptionsAtStart_)
        return;
    qCritical("BulkInsert: %lld rows for table %s were never written (finish() was not called); "
              "the transaction will refuse to commit",
              static_cast<long long>(unwritten), qPrintable(table_));
    TransactionScope::refuseCommit(
        db_, QStringLiteral("Строки таблицы %1 не записаны (%2): изменения не сохранены")
                 .arg(table_)
                 .arg(unwritten));
}

void BulkInsert::add(std::initializer_list<QVariant> values, qint64 row, const QString& key) {
    queue(values, row, key);
}

void BulkInsert::add(const QVariantList& values, qint64 row, const QString& key) {
    queue(values, row, key);
}

// The width is checked before anything is queued, so pending_ always holds whole rows and the
// value of row r, column c is at r * width + c.
template <typename Values> void BulkInsert::queue(const Values& values, qint64 row, const QString& key) {
    if (static_cast<size_t>(values.size()) != columns_.size())
        throw KovError(QStringLiteral("Строка %1 для таблицы %2: значений %3, а столбцов %4")
                           .arg(row > 0 ? row : added_ + 1)
                           .arg(table_)
                           .arg(values.size())
                           .arg(columns_.size()));
    for (const QVariant& v : values)
        pending_.append(v);
    if (row > 0 || !key.isEmpty())
        origins_.push_back({added_, row, key});
    ++added_;
    // Equality is enough: rows arrive one at a time and a completed batch brings the difference
    // back to 0.
    if (added_ - written_ == batchRows_)
        writeBatch(batchRows_);
}

void BulkInsert::finish() {
    // A second call finds 0 rows and does nothing.
    const int rows = static_cast<int>(added_ - written_);
    if (rows > 0)
        writeBatch(rows);
}

QString BulkInsert::columnList() const {
    QString list;
    for (const Column& c : columns_)
        list += (list.isEmpty() ? QString() : QStringLiteral(",")) + QLatin1String(c.name);
    return list;
}

QString BulkInsert::blockText(int rows) const {
    const QString names = columnList();
    QStringList types;
    for (const Column& c : columns_)
        types << parameterType(table_, c);

    QString header;
    QString body;
    // The counter runs on across rows, so pN takes the value at pending_[N]. For columns A and B
    // and two rows, the header declares p0 to p3, and the inserts use (:p0,:p1) and (:p2,:p3).
    int p = 0;
    for (int r = 0; r < rows; ++r) {
        body += QStringLiteral("insert into %1 (%2) values (").arg(table_, names);
        for (size_t c = 0; c < columns_.size(); ++c, ++p) {
            header +=
                QStringLiteral("%1p%2 %3 = ?").arg(p ? QStringLiteral(",") : QString()).arg(p).arg(types[c]);
            body += QStringLiteral("%1:p%2").arg(c ? QStringLiteral(",") : QString()).arg(p);
        }
        body += QStringLiteral(");\n");
    }
    return QStringLiteral("execute block (%1) as begin\n%2end").arg(header, body);
}

QSqlQuery& BulkInsert::blockStatement(int rows) {
    if (rows == batchRows_) {
        // The text depends only on the number of rows, so the full batch is prepared once and
        // reused with new values.
        if (!fullBatch_)
            fullBatch_ = prepareQuery(db_, blockText(rows));
        return *fullBatch_;
    }
    // The last, shorter batch of a table gets its own statement; it is used once.
    partial_ = prepareQuery(db_, blockText(rows));
    return *partial_;
}

void BulkInsert::writeBatch(int rows) {
    // A single row needs no block, and going straight to the plain insert saves a second attempt
    // if it is refused.
    if (rows == 1) {
        writeOneByOne(1);
        return;
    }
    QSqlQuery& block = blockStatement(rows);
    for (int i = 0; i < pending_.size(); ++i)
        block.bindValue(i, pending_[i]);
    if (block.exec()) {
        // Advanced only on success. After a refusal written_ must still point at the batch's first
        // row, because writeOneByOne() counts on from there.
        written_ += rows;
        pending_.clear();
        origins_.clear();
        return;
    }
    const QSqlError error = block.lastError();
    if (!isDataRefusal(error))
        throw DbError(dbErrorText(error));
    // The block is one statement: the database undid all of it. Find the refused rows one by one.
    writeOneByOne(rows);
}

void BulkInsert::writeOneByOne(int rows) {
    if (!single_) {
        // Each value typed as in the block: the driver would otherwise describe it by its column and
        // silently cut a number too large for it or turn a NULL for a NOT NULL column into 0, where the
        // database must refuse the row.
        QString values;
        for (const Column& c : columns_)
            values += (values.isEmpty() ? QString() : QStringLiteral(",")) +
                      QStringLiteral("cast(? as %1)").arg(parameterType(table_, c));
        single_ = prepareQuery(
            db_, QStringLiteral("insert into %1 (%2) values (%3)").arg(table_, columnList(), values));
    }
    const int width = static_cast<int>(columns_.size());
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < width; ++c)
            single_->bindValue(c, pending_[r * width + c]);
        if (!single_->exec()) {
            // written_ is the row's index among all rows added, r its place in the queue. With
            // batches of 100, the fifth row of the second batch has written_ = 104 and r = 4, and
            // is reported as row 105 unless the caller gave a number.
            const auto [row, key] = origin(written_, r);
            reportRefusedRow(single_->lastError(), sink_, row, key);
            failed_.push_back(written_);
        }
        // A refused row counts as dealt with too, so it is not tried again and the destructor does
        // not take it for a lost one.
        ++written_;
    }
    // Cleared only after the loop, because origin() reads the refused row's values and source from
    // these lists.
    pending_.clear();
    origins_.clear();
}

std::pair<qint64, QString> BulkInsert::origin(qsizetype index, int offset) const {
    std::pair<qint64, QString> f{index + 1, QString()};
    const auto given =
        std::find_if(origins_.begin(), origins_.end(), [&](const Origin& o) { return o.index == index; });
    if (given != origins_.end()) {
        if (given->row > 0)
            f.first = given->row;
        f.second = given->key;
    }
    // The values stand in for a missing key even when the caller gave a row number.
    if (f.second.isEmpty()) {
        QStringList values;
        const int width = static_cast<int>(columns_.size());
        for (int c = 0; c < width; ++c)
            values << QLatin1String(columns_[c].name) + QLatin1Char('=') +
                          valueText(pending_[offset * width + c]);
        f.second = QStringLiteral("%1 (%2)").arg(table_, values.join(QStringLiteral(", ")));
    }
    return f;
}
