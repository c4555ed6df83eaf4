#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <optional>

// A reference book whose rows are keyed by a whole-number code the user gives a new row: the
// organizations (sprorg) and the services (spruslz). Its list, the code proposed for a new row, and the
// reading, saving and deleting of one row, each write in a transaction of its own.
class CodedBook {
public:
    // sprorg: korg, nm (name), ksv (code in the consolidated base).
    static const CodedBook& organizations();
    // spruslz: usl, nmkl (name), kodkl (code in the classifier).
    static const CodedBook& services();

    // The list's statement: every row, code first; the organizations also give their name, the services
    // their name and classifier code.
    const QString& listSql() const { return list_; }
    // The code's field name as the list's rows carry it ("KORG", "USL").
    const QString& codeField() const { return codeField_; }

    // The code proposed for a new row: the greatest code + 1, 1 for an empty book. Nothing when the
    // greatest is the largest whole number already: no code follows it, and the user types a free one.
    // Throws DbError.
    std::optional<int> nextCode(const QSqlDatabase& db) const;

    // The row with this code: its fields by their lower-case names, the code included. Throws KovError
    // when there is none (deleted on another workstation), DbError on a database failure.
    QVariantMap read(const QSqlDatabase& db, int code) const;

    // Adds a row under `code` with the other fields' values (by lower-case name). A code of 0 or below is
    // refused with KovError, nothing written; a taken code or a value the column refuses with DbError,
    // the book as before.
    void insert(const QSqlDatabase& db, int code, const QVariantMap& values) const;
    // Writes the other fields of the row with this code (whatever the code, 0 and below too). Throws
    // KovError when the row is gone (deleted on another workstation), DbError when the database refuses;
    // the book stays as before either way.
    void update(const QSqlDatabase& db, int code, const QVariantMap& values) const;
    // Deletes the row with this code. Throws DbError when the database refuses (a trigger guarding a row
    // in use), nothing deleted.
    void remove(const QSqlDatabase& db, int code) const;

private:
    struct Statements {
        QString list;
        QString greatestCode; // one row, one column; null for an empty book
        QString read;         // one parameter: the code
        QString insert;       // the code's parameter and one per other field
        QString update;
        QString remove; // one parameter: the code
    };
    CodedBook(Statements statements, QString codeField);
    void write(const QSqlDatabase& db, const QString& sql, int code, const QVariantMap& values) const;

    QString list_;
    Statements sql_;
    QString codeField_;
};
