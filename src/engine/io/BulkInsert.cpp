#include "engine/io/BulkInsert.h"

#include "engine/core/Db.h"

#include <algorithm>

namespace {
// Firebird allows 255 table contexts in one statement: one per INSERT of the block.
constexpr int MaxBlockRows = 250;

const char* sqlTypeName(BulkInsert::Type type) {
    switch (type) {
    case BulkInsert::Type::Integer:
        return "integer";
    case BulkInsert::Type::Double:
        return "double precision";
    case BulkInsert::Type::Date:
        return "date";
    }
    return "integer";
}
} // namespace

BulkInsert::BulkInsert(QSqlDatabase db, const QString& table, std::vector<Column> columns, MessageSink& sink,
                       int batchRows)
    : db_(std::move(db)), table_(table), columns_(std::move(columns)), sink_(sink),
      batchRows_(std::clamp(batchRows, 1, MaxBlockRows)) {
    pending_.reserve(batchRows_ * static_cast<int>(columns_.size()));
}

void BulkInsert::add(std::initializer_list<QVariant> values) {
    Q_ASSERT(values.size() == columns_.size());
    for (const QVariant& v : values)
        pending_.append(v);
    rowAdded();
}

void BulkInsert::add(const QVariantList& values) {
    Q_ASSERT(size_t(values.size()) == columns_.size());
    pending_.append(values);
    rowAdded();
}

void BulkInsert::rowAdded() {
    ++added_;
    if (added_ - written_ == batchRows_)
        writeBatch(batchRows_);
}

void BulkInsert::finish() {
    const int rows = static_cast<int>(added_ - written_);
    if (rows > 0)
        writeBatch(rows);
}

QString BulkInsert::blockText(int rows) const {
    QString columnList;
    for (const Column& c : columns_)
        columnList += (columnList.isEmpty() ? QString() : QStringLiteral(",")) + QLatin1String(c.name);

    QString header;
    QString body;
    int p = 0;
    for (int r = 0; r < rows; ++r) {
        body += QStringLiteral("insert into %1 (%2) values (").arg(table_, columnList);
        for (size_t c = 0; c < columns_.size(); ++c, ++p) {
            header += QStringLiteral("%1p%2 %3 = ?")
                          .arg(p ? QStringLiteral(",") : QString())
                          .arg(p)
                          .arg(QLatin1String(sqlTypeName(columns_[c].type)));
            body += QStringLiteral("%1:p%2").arg(c ? QStringLiteral(",") : QString()).arg(p);
        }
        body += QStringLiteral(");\n");
    }
    return QStringLiteral("execute block (%1) as begin\n%2end").arg(header, body);
}

QSqlQuery& BulkInsert::blockStatement(int rows) {
    if (rows == batchRows_) {
        if (!fullBatch_)
            fullBatch_ = prepareQuery(db_, blockText(rows));
        return *fullBatch_;
    }
    // The last, shorter batch of a table gets its own statement; it is used once.
    partial_ = prepareQuery(db_, blockText(rows));
    return *partial_;
}

void BulkInsert::writeBatch(int rows) {
    if (rows == 1) {
        writeOneByOne(1);
        return;
    }
    QSqlQuery& block = blockStatement(rows);
    for (int i = 0; i < pending_.size(); ++i)
        block.bindValue(i, pending_[i]);
    if (block.exec()) {
        written_ += rows;
        pending_.clear();
        return;
    }
    // The block is one statement: the database undid all of it. Find the refused rows one by one.
    writeOneByOne(rows);
}

void BulkInsert::writeOneByOne(int rows) {
    if (!single_) {
        QString columnList, marks;
        for (const Column& c : columns_) {
            columnList += (columnList.isEmpty() ? QString() : QStringLiteral(",")) + QLatin1String(c.name);
            marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
        }
        single_ = prepareQuery(
            db_, QStringLiteral("insert into %1 (%2) values (%3)").arg(table_, columnList, marks));
    }
    const int width = static_cast<int>(columns_.size());
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < width; ++c)
            single_->bindValue(c, pending_[r * width + c]);
        if (!single_->exec()) {
            sink_.rowFailed(dbErrorText(single_->lastError()));
            failed_.push_back(written_);
        }
        ++written_;
    }
    pending_.clear();
}
