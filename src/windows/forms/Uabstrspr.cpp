/*
 * Shows the rows of a main query in a grid and runs the commands on them. loadData() reads the
 * query into qryKpn_, view_ sorts it, and grid_ shows the sorted rows, so a row number from the
 * grid must pass through sourceRow() before a record is read. A derived window calls setupList()
 * before the first loadData(), and the caller's record has to be set by then too. Add, Edit and
 * Delete finish by reading the list again, while Continue fills the caller's record and closes.
 */
#include "windows/forms/Uabstrspr.h"

#include "engine/core/Connections.h"
#include "engine/core/Db.h"
#include "windows/forms/QueryGrid.h"
#include "windows/service/Messages.h"

#include <QSortFilterProxyModel>
#include <QSqlRecord>
#include <QVBoxLayout>

TfmAbstrSpr::TfmAbstrSpr(QWidget* parent)
    : TfmAbstr(parent), toolBar_(addToolBar({CommonAction::Add, CommonAction::Edit, CommonAction::Del,
                                             CommonAction::Enter, CommonAction::Print},
                                            {3, 4})),
      grid_(new KovGrid(this)), qryKpn_(new QSqlQueryModel(this)), view_(new QSortFilterProxyModel(this)) {
    // No list prints (reports are built where their calculation is): Print is not offered.
    withdraw({CommonAction::Print});
    layoutMain()->addWidget(grid_, 1);

    view_->setSourceModel(qryKpn_);
    view_->setSortRole(Qt::EditRole);
    // setModel() gives the grid a new selection model, so the connection to selectionModel() below
    // has to come after it.
    grid_->setModel(view_);
    connect(grid_, &KovGrid::doubleClickedAnywhere, this, &TfmAbstrSpr::gridDoubleClicked);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfmAbstrSpr::updateActionStates);

    setHandler(CommonAction::Cancel, [this] { acCancelExecute(); });
}

// The grid only leaves the layout here: its model and signal connections stay, so double-click and
// action states work wherever it is placed.
KovGrid* TfmAbstrSpr::takeGrid() {
    layoutMain()->removeWidget(grid_);
    return grid_;
}

// trigger() respects a disabled Edit; the direct call to acEnterExecute() does not check the
// action, so that method tests for an empty list itself.
void TfmAbstrSpr::gridDoubleClicked() {
    if (picking())
        acEnterExecute();
    else
        trigger(CommonAction::Edit);
}

void TfmAbstrSpr::setupList(const ListSetup& setup) {
    setup_ = setup;
    if (setup_.choosesRow)
        setHandler(CommonAction::Enter, [this] { acEnterExecute(); });
    if (setup_.remove)
        setHandler(CommonAction::Del, [this] { acDelExecute(); });
    setHandler(CommonAction::Add, [this] { acAddExecute(); });
    setHandler(CommonAction::Edit, [this] { acEditExecute(); });
    // Comes after the handlers, which enable their actions: with no rows read yet, Edit, Delete
    // and Continue go out of use.
    updateActionStates();
}

void TfmAbstrSpr::setQueryParam(const QString& name, const QVariant& value) {
    // Names are kept without the colon, so ":owner" and "owner" set the same entry and the later
    // value wins.
    queryParams_.insert(name.startsWith(QLatin1Char(':')) ? name.mid(1) : name, value);
}

void TfmAbstrSpr::setQueryParams(const QVariantMap& params) {
    queryParams_.clear();
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        setQueryParam(it.key(), it.value());
}

QSqlDatabase TfmAbstrSpr::connection() const {
    return Connections::conn();
}

void TfmAbstrSpr::loadData() {
    // Outside a pick, Continue would only close the list: it is not offered.
    if (!useSettled_ && !picking())
        withdraw({CommonAction::Enter});
    // Withdrawing cannot be undone, so the choice is made once; a caller's record set after this
    // read does not bring Continue back.
    useSettled_ = true;
    // Taken before the query is re-opened, while the old current row can still be read.
    const std::optional<int> keptKey = currentKey();
    QueryGrid::open(qryKpn_, connection(), setup_.mainSql, queryParams_, setup_.captions);
    if (setup_.sortColumn >= 0)
        view_->sort(setup_.sortColumn, Qt::AscendingOrder);

    // Row 0 is the fallback when the kept key is gone: with keys 3, 5, 9 shown and 9 deleted, the
    // row with 3 becomes current.
    int row = 0;
    const int keyColumn = qryKpn_->record().indexOf(setup_.keyField);
    for (int r = 0; keptKey && r < view_->rowCount(); ++r)
        if (view_->index(r, keyColumn).data(Qt::EditRole).toInt() == keptKey)
            row = r;
    selectRow(row);
    // Called directly because an empty result selects no row and may send no row change.
    updateActionStates();
}

bool TfmAbstrSpr::isEmpty() const {
    return view_->rowCount() == 0;
}

int TfmAbstrSpr::rowCount() const {
    return view_->rowCount();
}

void TfmAbstrSpr::selectRow(int row) {
    if (row >= 0 && row < view_->rowCount())
        grid_->setCurrentIndex(view_->index(row, 0));
}

int TfmAbstrSpr::sourceRow(int viewRow) const {
    return view_->mapToSource(view_->index(viewRow, 0)).row();
}

QVariant TfmAbstrSpr::currentValue(const QString& field) const {
    // With no current cell the first shown row stands in.
    const int viewRow = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
    if (isEmpty())
        return {};
    return qryKpn_->record(sourceRow(viewRow)).value(field);
}

std::optional<int> TfmAbstrSpr::currentKey() const {
    if (isEmpty())
        return std::nullopt;
    return currentValue(setup_.keyField).toInt();
}

void TfmAbstrSpr::updateActionStates() {
    const bool hasRows = !isEmpty();
    setActionAvailable(CommonAction::Edit, hasRows);
    setActionAvailable(CommonAction::Del, hasRows);
    setActionAvailable(CommonAction::Enter, hasRows);
}

void TfmAbstrSpr::acAddExecute() {
    if (editor_ && editor_(std::nullopt))
        loadData();
}

void TfmAbstrSpr::acEditExecute() {
    // On an empty list currentKey() is none, which the editor would take as a request for a new
    // record.
    if (isEmpty())
        return;
    if (editor_ && editor_(currentKey()))
        loadData();
}

void TfmAbstrSpr::acDelExecute() {
    if (isEmpty()) {
        Msg::error(Texts::NothingSelected);
        return;
    }
    const int key = *currentKey();
    try {
        // A refusal is told before the question, so the user is not asked to confirm a deletion
        // that cannot happen.
        if (setup_.removalRefusal) {
            if (const QString refusal = setup_.removalRefusal(key); !refusal.isEmpty()) {
                Msg::error(refusal);
                return;
            }
        }
        if (!Msg::askYesNo(setup_.deleteQuestion ? setup_.deleteQuestion() : Texts::DeleteRecord))
            return;
        setup_.remove(key);
    } catch (const KovError& e) {
        Msg::error(e.text());
        return;
    }
    loadData();
}

void TfmAbstrSpr::acCancelExecute() {
    reject();
}

void TfmAbstrSpr::acEnterExecute() {
    if (isEmpty()) {
        Msg::error(Texts::NothingSelected);
        return;
    }
    // Filled before accept(), so the caller finds the row in its record when the window closes.
    if (params_)
        fillParams(*params_);
    accept();
}
