#include "windows/forms/KeyTreeModel.h"

#include <QSet>

#include <utility>

KeyTreeModel::KeyTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

void KeyTreeModel::setRows(const QList<Row>& rows) {
    beginResetModel();
    nodes_.clear();
    top_.clear();
    byKey_.clear();
    for (const Row& r : rows) {
        if (byKey_.contains(r.key))
            continue;
        byKey_.insert(r.key, int(nodes_.size()));
        nodes_.append(Node{r, -1, 0, {}});
    }

    // Each node's would-be children, in the order of the rows.
    QHash<int, QList<int>> childrenByKey;
    for (int n = 0; n < nodes_.size(); ++n)
        childrenByKey[nodes_[n].row.parentKey].append(n);
    QList<bool> placed(nodes_.size(), false);

    // Depth first with a stack of its own: (node, parent) pairs, children pushed in reverse so they come
    // off in the rows' order. A node is placed the first time it comes off, never again.
    auto placeFrom = [&](int start) {
        QList<std::pair<int, int>> stack{{start, -1}};
        while (!stack.isEmpty()) {
            const auto [n, parent] = stack.takeLast();
            if (placed[n])
                continue;
            placed[n] = true;
            Node& node = nodes_[n];
            QList<int>& siblings = parent < 0 ? top_ : nodes_[parent].children;
            node.parent = parent;
            node.position = int(siblings.size());
            siblings.append(n);
            const QList<int> children = childrenByKey.value(node.row.key);
            for (auto it = children.crbegin(); it != children.crend(); ++it)
                if (!placed[*it])
                    stack.append({*it, n});
        }
    };

    for (int n = 0; n < nodes_.size(); ++n) {
        const int parentKey = nodes_[n].row.parentKey;
        if (parentKey == 0 || !byKey_.contains(parentKey))
            placeFrom(n);
    }
    // What is left hangs on a cycle. Walk up from the first such row until a row repeats: that row is on
    // the cycle; it goes to the top and takes the cycle and everything hanging on it along.
    for (int n = 0; n < nodes_.size(); ++n) {
        if (placed[n])
            continue;
        QSet<int> seen;
        int at = n;
        while (!seen.contains(at)) {
            seen.insert(at);
            at = byKey_.value(nodes_[at].row.parentKey);
        }
        placeFrom(at);
    }
    endResetModel();
}

QModelIndex KeyTreeModel::indexOfKey(int key) const {
    const auto it = byKey_.constFind(key);
    if (it == byKey_.cend())
        return {};
    return createIndex(nodes_[*it].position, 0, quintptr(*it));
}

int KeyTreeModel::key(const QModelIndex& index) const {
    return index.isValid() && index.model() == this ? nodes_[int(index.internalId())].row.key : 0;
}

const QList<int>& KeyTreeModel::childrenOf(const QModelIndex& parent) const {
    return parent.isValid() ? nodes_[int(parent.internalId())].children : top_;
}

QModelIndex KeyTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0 || (parent.isValid() && parent.column() != 0))
        return {};
    const QList<int>& children = childrenOf(parent);
    if (row >= children.size())
        return {};
    return createIndex(row, 0, quintptr(children[row]));
}

QModelIndex KeyTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid())
        return {};
    const int p = nodes_[int(child.internalId())].parent;
    if (p < 0)
        return {};
    return createIndex(nodes_[p].position, 0, quintptr(p));
}

int KeyTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(childrenOf(parent).size());
}

int KeyTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant KeyTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.model() != this)
        return {};
    const Row& row = nodes_[int(index.internalId())].row;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return row.name;
    case KeyRole:
        return row.key;
    case ParentKeyRole:
        return row.parentKey;
    default:
        return {};
    }
}
