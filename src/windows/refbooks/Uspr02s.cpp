#include "windows/refbooks/Uspr02s.h"

#include "engine/core/Db.h"
#include "engine/refbooks/EmployeeList.h"
#include "engine/staff/SubdivisionTree.h"
#include "windows/forms/Launchers.h"
#include "windows/service/Messages.h"

#include <QEvent>
#include <QHeaderView>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
// The columns of qryKpn: KP, OWNER, TN, SNAME, FNAME, SNAMEOW; the grid shows TN and SNAME.
constexpr int TnColumn = 2;
constexpr int SnameColumn = 3;
constexpr int TreeWidth = 343;
} // namespace

TfmSpr02s::TfmSpr02s(QWidget* parent)
    : TfmAbstrSpr(parent), splitter_(new QSplitter(Qt::Horizontal, this)), tv_(new QTreeView(splitter_)),
      treeModel_(new KeyTreeModel(this)) {
    setWindowTitle(QStringLiteral("Сотрудники"));
    setDesignedSize(923, 466);

    ListSetup setup;
    setup.mainSql = EmployeeList::OfSubdivisionSql;
    setup.keyField = QStringLiteral("KP");
    QStringList captions(6);
    captions[TnColumn] = QStringLiteral("ТН");
    captions[SnameColumn] = QStringLiteral("Ф И О");
    setup.captions = captions;
    setupList(setup);
    // The list only reads and chooses: adding, editing and deleting are not offered.
    withdraw({CommonAction::Add, CommonAction::Edit, CommonAction::Del});

    tv_->setObjectName(QStringLiteral("tv"));
    tv_->setModel(treeModel_);
    tv_->setHeaderHidden(true);
    tv_->setSelectionMode(QAbstractItemView::SingleSelection);
    tv_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tv_->setUniformRowHeights(true);
    tv_->viewport()->installEventFilter(this);
    // A move of the selection by keys or mouse, and a click on the node already selected (which moves
    // nothing and so is not re-read).
    connect(tv_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { tvChanging(current); });
    connect(tv_, &QTreeView::clicked, this, [this](const QModelIndex& node) { tvChanging(node); });

    KovGrid* gr = takeGrid();
    gr->setObjectName(QStringLiteral("gr"));
    gr->setHiddenColumns({0, 1, 4, 5});
    gr->setRelativeWidths({120, 440});
    splitter_->addWidget(gr);
    splitter_->setChildrenCollapsible(false);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({TreeWidth, 923 - TreeWidth});
    layoutMain()->addWidget(splitter_, 1);
}

void TfmSpr02s::setListParams(TListParams* params) {
    chosen_ = params;
    TfmAbstrSpr::setListParams(params);
}

void TfmSpr02s::loadData() {
    // The grid starts empty: no subdivision is chosen yet (an unset owner matches no row).
    setQueryParam(QStringLiteral("owner"), QVariant());
    TfmAbstrSpr::loadData();
    buildTree();
}

void TfmSpr02s::buildTree() {
    const QList<Staff::TreeRow> rows = Staff::readSubdivisionTree(connection());
    QList<KeyTreeModel::Row> nodes;
    nodes.reserve(rows.size());
    for (const Staff::TreeRow& r : rows)
        nodes.append({r.kp, r.owner, r.sname});

    // Re-reading keeps the node whose employees are shown; it is not read again.
    treeModel_->setRows(nodes);
    for (int r = 0; r < treeModel_->rowCount(); ++r)
        tv_->expand(treeModel_->index(r, 0));
    if (nodeShown_) {
        const QModelIndex shown = treeModel_->indexOfKey(shownOwner_);
        if (shown.isValid())
            tv_->selectionModel()->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect);
    }
}

bool TfmSpr02s::selectSubdivision(int kp) {
    const QModelIndex node = treeModel_->indexOfKey(kp);
    if (!node.isValid())
        return false;
    tvChanging(node);
    tv_->selectionModel()->setCurrentIndex(node, QItemSelectionModel::ClearAndSelect);
    return true;
}

void TfmSpr02s::tvChanging(const QModelIndex& node) {
    if (!node.isValid())
        return;
    const int key = treeModel_->key(node);
    if (nodeShown_ && key == shownOwner_)
        return;
    // The node shown is the one highlighted (a tree that takes the focus makes its first node current
    // without selecting it).
    if (tv_->selectionModel()->currentIndex() == node && !tv_->selectionModel()->isSelected(node))
        tv_->selectionModel()->select(node, QItemSelectionModel::ClearAndSelect);
    try {
        readEmployees(key);
    } catch (const KovError& e) {
        Msg::error(e.text());
    }
}

void TfmSpr02s::readEmployees(const QVariant& owner) {
    setQueryParam(QStringLiteral("owner"), owner);
    // Marked shown before the read: a failed read is not retried by clicking the same node again.
    shownOwner_ = owner.toInt();
    nodeShown_ = true;
    ++employeeReads_;
    TfmAbstrSpr::loadData();
    // With a subdivision chosen, Continue stays in use on an empty list too, and says that no employee
    // is chosen rather than doing nothing.
    setActionAvailable(CommonAction::Enter, true);
}

void TfmSpr02s::fillParams(TListParams& params) const {
    params.Key1 = currentValue(QStringLiteral("KP")).toInt();
    params.Key2 = currentValue(QStringLiteral("OWNER")).toInt();
    params.Text1 = currentValue(QStringLiteral("SNAME")).toString();
    params.Text2 = currentValue(QStringLiteral("FNAME")).toString();
}

void TfmSpr02s::tvDblClick() {
    const QModelIndex node = tv_->selectionModel()->currentIndex();
    if (!node.isValid())
        return;
    const std::optional<EmployeeList::Row> row = EmployeeList::row(connection(), treeModel_->key(node));
    if (chosen_) {
        chosen_->Key1 = treeModel_->key(node);
        chosen_->Text1 = node.data(Qt::DisplayRole).toString();
        chosen_->Key2 = row ? row->owner : 0;
        chosen_->Text2 = row ? row->fname : QString();
    }
    accept();
}

bool TfmSpr02s::eventFilter(QObject* watched, QEvent* event) {
    // Outside a pick the tree's double-click only opens or closes the node.
    if (watched == tv_->viewport() && event->type() == QEvent::MouseButtonDblClick && picking()) {
        try {
            tvDblClick();
        } catch (const KovError& e) {
            Msg::error(e.text());
        }
        return true;
    }
    return TfmAbstrSpr::eventFilter(watched, event);
}

void ShowEmployees(TListParams& params) {
    Launchers::showList<TfmSpr02s>(params);
}
