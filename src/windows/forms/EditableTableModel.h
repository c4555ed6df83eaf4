#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QVariant>

#include <optional>

class QSqlQuery;

// Rows held by the window and edited in place, as the hours grid has them: key and name columns are
// read-only, number columns take a number of at least 0 with at most `decimals` decimals. A refused
// entry keeps the old value; a changed value that is kept is announced once (valueCommitted), for the
// window to write it to the database. The rows are not re-read after an edit: the cell keeps what the
// user entered, whatever the database made of it.
class EditableTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;         // the query field it is read from, also its name for value()
        QString caption;       // the heading
        bool editable = false; // a number column typed into
    };

    explicit EditableTableModel(QList<Column> columns, int decimals = 2, QObject* parent = nullptr);

    // Replaces all rows; each row holds one value per column.
    void setRows(QList<QVariantList> rows);
    // Replaces all rows by those of an executed query, each column read from its field (by name, in any
    // case). Throws KovError when the query lacks a column's field.
    void readQuery(QSqlQuery& query);
    void clear();

    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& field) const;
    // The column read from `field`, -1 if none.
    int columnOf(const QString& field) const;

    // The number an entry stands for: a number or a text (decimal comma or point, spaces around
    // allowed), at least 0, with at most `decimals` decimals; an empty entry stands for 0. Nothing for
    // anything else (a sign, letters, an exponent, more decimals, group separators).
    static std::optional<double> parseNumber(const QVariant& entry, int decimals);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // An edit changed the value of a cell and it is stored in the row.
    void valueCommitted(int row, int column, const QVariant& value);
    // An entry was refused; the cell keeps its old value.
    void entryRefused(int row, int column, const QVariant& entry);

private:
    QList<Column> columns_;
    int decimals_;
    QList<QVariantList> rows_;
};
