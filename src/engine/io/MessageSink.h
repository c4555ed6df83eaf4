#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A row the database refused, which the operation reported and skipped.
struct RowFailure {
    // A failure known only by its text converts implicitly.
    RowFailure(const QString& failureText, qint64 rowNumber = 0, const QString& rowKey = QString())
        : text(failureText), row(rowNumber), key(rowKey) {}

    QString text; // the database's own text, shown to the user unchanged
    qint64 row;   // the row's number in its source, counted from 1; 0 when unknown
    QString key;  // what identifies the row (its key or its values); empty when unknown

    // Where the row was, for a log or the command line: "строка 5, kp=3"; empty when unknown.
    QString where() const {
        QStringList parts;
        if (row > 0)
            parts << QStringLiteral("строка %1").arg(row);
        if (!key.isEmpty())
            parts << key;
        return parts.join(QStringLiteral(", "));
    }
};

// How engine operations report what the user must see without stopping the operation: a single row that
// the database refused and that was skipped, or a diagnostic shown when the operation ends. Engine code
// never shows anything.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void rowFailed(const RowFailure& failure) = 0;
    virtual void diagnostic(const QString& text) { rowFailed(text); }
};

// Collects the reports, for the command-line tool and for tests.
class CollectingSink : public MessageSink {
public:
    QStringList failures;      // the texts of the refused rows, in order
    QList<RowFailure> refused; // the same rows, with where they were
    QStringList diagnostics;
    void rowFailed(const RowFailure& failure) override {
        failures << failure.text;
        refused << failure;
    }
    void diagnostic(const QString& text) override { diagnostics << text; }
};

// Passes every report on to `target` and counts the refused rows.
class CountingSink final : public MessageSink {
public:
    explicit CountingSink(MessageSink& target) : target_(target) {}
    void rowFailed(const RowFailure& failure) override {
        ++count_;
        target_.rowFailed(failure);
    }
    void diagnostic(const QString& text) override { target_.diagnostic(text); }
    int count() const { return count_; }

private:
    MessageSink& target_;
    int count_ = 0;
};

// For steps that are all or nothing: a refused row ends the operation (DbError with the database's text),
// and its transaction rolls back. The text may be preceded by what is known of the row: its number
// ("Строка N: ", NameRow) or its number and key as RowFailure::where() says them ("строка N, kp=3: ",
// NamePlace, for data a program generated and must load whole).
class EndingSink final : public MessageSink {
public:
    enum RowNumber { TextOnly, NameRow, NamePlace };
    explicit EndingSink(RowNumber rowNumber = TextOnly) : rowNumber_(rowNumber) {}
    void rowFailed(const RowFailure& failure) override;

private:
    RowNumber rowNumber_;
};
