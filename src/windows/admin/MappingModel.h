#pragma once

#include "engine/admin/ServiceMappings.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>

// The rows of one mapping (payroll services or cost services) as the administrator edits them: code,
// name, the calculation service chosen, and what the latest loaded month holds under the service. Only
// the mapping is edited, and only to a value the administrator may choose; the edits stay in the model
// until the window saves them.
class MappingModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Code, Name, Target, Loaded, ColumnCount };
    // Whether the row is unmapped and carries hours or money (a bool, on every column).
    static constexpr int AtStakeRole = Qt::UserRole + 1;

    struct Choice {
        QString text;
        std::optional<int> target;
    };

    MappingModel(ServiceMappings::Kind kind, QObject* parent = nullptr);

    // Shows the rows of `kind` from the snapshot; the month heads the column of loaded values.
    void reset(const ServiceMappings::Snapshot& snapshot);

    ServiceMappings::Kind kind() const { return kind_; }
    // What the mapping column offers, in order: "нет"/"общие затраты" first, then the calculation services.
    QList<Choice> choices() const;
    // What the mapping column of `row` offers: a payroll total only "итог зарплаты", the others choices().
    QList<Choice> choices(int row) const;
    // A payroll total (101, 102): a fixed row, editable only to undo a wrong mapping.
    bool isTotal(int row) const;
    QString targetText(const std::optional<int>& target) const;

    std::optional<int> target(int row) const { return rows_.at(row).target; }
    int rowOf(int code) const;
    bool isAtStake(int row) const;
    int atStakeCount() const;
    // The rows whose mapping differs from what was read.
    QVector<ServiceMappings::Change> changes() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The mapping column takes a calculation service number, 100, or (cost services only) an empty value
    // for none; anything else is refused and the row keeps its mapping.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    ServiceMappings::Kind kind_;
    ServiceMappings::Snapshot snapshot_; // calculation services and the month; rows below
    QVector<ServiceMappings::Row> rows_;
    QVector<std::optional<int>> read_; // the mappings as read, for changes()
};

// Shows all rows, or only those at stake.
class MappingFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setOnlyAtStake(bool only);
    bool onlyAtStake() const { return onlyAtStake_; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    bool onlyAtStake_ = false;
};

// The mapping column's editor: a drop-down list of the model's choices, so nothing else can be entered.
class MappingDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    MappingDelegate(const MappingModel* model, QObject* parent = nullptr);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    const MappingModel* mappings_;
};
