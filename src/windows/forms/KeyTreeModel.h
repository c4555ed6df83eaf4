#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QString>

// A tree of keyed rows, as the subdivisions are kept: each row names its parent by key. Built depth
// first, each node's children in the order of the rows. A row whose parent is 0 or no row's key is at
// the top; rows whose parents run in a cycle (a row its own parent included) are reached from no top
// row: the cycle is broken at one of its rows, which goes to the top with the others under it. Every
// row is placed exactly once, and building never follows a cycle (nor recurses, so any depth is fine).
class KeyTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    struct Row {
        int key = 0;
        int parentKey = 0;
        QString name;
    };
    enum Role { KeyRole = Qt::UserRole + 1, ParentKeyRole };

    explicit KeyTreeModel(QObject* parent = nullptr);

    // Replaces the tree; of rows with the same key only the first is taken.
    void setRows(const QList<Row>& rows);
    void clear() { setRows({}); }
    // The node of a key; invalid for a key not in the tree.
    QModelIndex indexOfKey(int key) const;
    // The key of a node; 0 for an invalid index.
    int key(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // DisplayRole: the name; KeyRole: the key; ParentKeyRole: the parent key the row gave.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct Node {
        Row row;
        int parent = -1;  // node number of the parent, -1 at the top
        int position = 0; // row under the parent
        QList<int> children;
    };
    const QList<int>& childrenOf(const QModelIndex& parent) const;

    QList<Node> nodes_;
    QList<int> top_;
    QHash<int, int> byKey_;
};
