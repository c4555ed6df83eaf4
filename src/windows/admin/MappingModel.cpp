/*
 * Holds the table that maps payroll or cost services to calculation services, with a filter for
 * rows at stake and a combo box editor for the mapping. reset() copies the rows of one kind and
 * remembers their targets as read; the delegate offers choices() and writes the chosen one through
 * setData(), which checks it against the snapshot. Edits stay in memory: changes() compares the
 * rows with the remembered targets and gives the caller the list to store. The colours, tooltips
 * and the filter all rest on isAtStake().
 */
#include "windows/admin/MappingModel.h"

#include "engine/io/NumberText.h"

#include <QAbstractProxyModel>
#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QTimer>

using namespace ServiceMappings;

namespace {
// An unset mapping becomes a null QVariant, and setData() turns null back into an unset one; the
// editor compares and stores targets in this form.
QVariant toVariant(const std::optional<int>& value) {
    return value ? QVariant(*value) : QVariant();
}

// The model's row behind an index of the grid, which may show it through filters.
int sourceRow(QModelIndex index) {
    // Proxies may be stacked, so the index is mapped down until its model is no proxy. With the
    // filter on, row 0 of the grid may be row 5 of the model, and choices(row) needs the latter.
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(index.model()))
        index = proxy->mapToSource(index);
    return index.row();
}
} // namespace

MappingModel::MappingModel(Kind kind, QObject* parent) : QAbstractTableModel(parent), kind_(kind) {}

void MappingModel::reset(const Snapshot& snapshot) {
    beginResetModel();
    snapshot_ = snapshot;
    rows_ = kind_ == Kind::Payroll ? snapshot.payroll : snapshot.cost;
    // rows_ now holds the rows of this kind, so both lists are dropped from the copy. What is used
    // of snapshot_ later is its calculation services, its months and its checks.
    snapshot_.payroll.clear();
    snapshot_.cost.clear();
    // read_ runs parallel to rows_ by position, so the rows must not be reordered, added or
    // removed outside reset().
    read_.clear();
    for (const Row& row : rows_)
        read_.push_back(row.target);
    endResetModel();
}

QList<MappingModel::Choice> MappingModel::choices() const {
    QList<Choice> list;
    // Only a cost mapping can be put back to unset. With calculation services 3 and 7 beside
    // NoService, a cost row offers four choices and a payroll row three.
    if (kind_ == Kind::Cost)
        list.push_back({targetText(std::nullopt), std::nullopt});
    list.push_back({targetText(NoService), NoService});
    // NoService already stands in the list under its own wording, so it is skipped here to avoid a
    // second entry.
    for (const CalcService& s : snapshot_.calcServices)
        if (s.usl != NoService)
            list.push_back({targetText(s.usl), s.usl});
    return list;
}

// A payroll total gets a single choice, which stores NoService; that is how a wrong mapping of it
// is undone.
QList<MappingModel::Choice> MappingModel::choices(int row) const {
    if (isTotal(row))
        return {{QStringLiteral("итог зарплаты"), NoService}};
    return choices();
}

bool MappingModel::isTotal(int row) const {
    return kind_ == Kind::Payroll && isPayrollTotal(rows_.at(row).code);
}

// The cases go from special to ordinary: unset, NoService, a service found by its number, and last
// a number the list does not contain. A target of 12 with no such service is shown as "12 — нет в
// справочнике услуг", so a stale mapping stays visible.
QString MappingModel::targetText(const std::optional<int>& target) const {
    if (!target)
        return QStringLiteral("не задана");
    if (*target == NoService)
        return kind_ == Kind::Payroll ? QStringLiteral("нет") : QStringLiteral("общие затраты");
    for (const CalcService& s : snapshot_.calcServices)
        if (s.usl == *target)
            return QStringLiteral("%1 — %2").arg(s.usl).arg(s.name);
    return QStringLiteral("%1 — нет в справочнике услуг").arg(*target);
}

// Gives the first row with this code, or -1 when there is none.
int MappingModel::rowOf(int code) const {
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_.at(i).code == code)
            return i;
    return -1;
}

// A row is at stake when it carries hours or money that would be left out: loaded 500 with an
// unset target counts, loaded 0 does not, whatever its target. For a total the rule turns round,
// and its loaded value plays no part.
bool MappingModel::isAtStake(int row) const {
    const Row& r = rows_.at(row);
    if (isTotal(row)) // at stake only when mapped by mistake: it then distorts the shares
        return r.target && snapshot_.isCalcService(*r.target) && *r.target != NoService;
    return r.loaded != 0 && !snapshot_.isMapped(r.target);
}

int MappingModel::atStakeCount() const {
    int count = 0;
    for (int i = 0; i < rows_.size(); ++i)
        count += isAtStake(i) ? 1 : 0;
    return count;
}

// Compares with the targets as read, not with the history of edits: a row changed from 3 to 5 and
// back to 3 is not listed. Only reset() renews the base, so until then the same changes are
// returned again, even if they have been stored.
QVector<Change> MappingModel::changes() const {
    QVector<Change> list;
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_.at(i).target != read_.at(i))
            list.push_back({kind_, rows_.at(i).code, rows_.at(i).target});
    return list;
}

// The table is flat, so a valid parent has no rows; the same holds for the columns.
int MappingModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int MappingModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MappingModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const Row& r = rows_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Code:
            return r.code;
        case Name:
            return r.name;
        case Target:
            if (isTotal(index.row()))
                return isAtStake(index.row())
                           ? QStringLiteral("итог зарплаты (ошибочно: %1)").arg(targetText(r.target))
                           : QStringLiteral("итог зарплаты");
            return targetText(r.target);
        case Loaded:
            // Zero is left blank in the display, while Qt::EditRole below still gives the number.
            return r.loaded == 0 ? QString() : groupedNumber(r.loaded);
        }
        return {};
    // Raw values instead of texts: the delegate finds the current choice by comparing this target
    // with those of choices().
    case Qt::EditRole:
        switch (index.column()) {
        case Code:
            return r.code;
        case Name:
            return r.name;
        case Target:
            return toVariant(r.target);
        case Loaded:
            return r.loaded;
        }
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == Code || index.column() == Loaded)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::BackgroundRole:
        // A colour of its own rather than the skin's: the row must stand out in every skin.
        if (isAtStake(index.row()))
            return QBrush(QColor(255, 196, 170));
        return {};
    case Qt::ForegroundRole:
        // The background is a fixed light colour, so the text is fixed too; a skin with light text
        // would be unreadable on it.
        if (isAtStake(index.row()))
            return QBrush(Qt::black);
        return {};
    case Qt::FontRole:
        // Bold marks a target that differs from the one read, the same test as in changes().
        if (index.column() == Target && r.target != read_.at(index.row())) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::ToolTipRole:
        if (isTotal(index.row()))
            return isAtStake(index.row())
                       ? QStringLiteral("Итог зарплаты сопоставлен услуге расчета: его часы искажают доли "
                                        "услуг. Выберите «итог зарплаты»")
                       : QStringLiteral("Итог зарплаты: часы уже учтены по услугам, не распределяются");
        if (isAtStake(index.row()))
            return kind_ == Kind::Payroll
                       ? QStringLiteral("Часы этой услуги не попадут в расчет: не выбрана услуга расчета")
                       : QStringLiteral("Затраты этой услуги не попадут в расчет: не выбрана услуга расчета");
        return {};
    // Answers for every column of the row, so the filter may ask column 0.
    case AtStakeRole:
        return isAtStake(index.row());
    }
    return {};
}

QVariant MappingModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const bool payroll = kind_ == Kind::Payroll;
    const QDate month = payroll ? snapshot_.payrollMonth : snapshot_.costMonth;
    switch (section) {
    case Code:
        return QStringLiteral("Код");
    case Name:
        return payroll ? QStringLiteral("Услуга зарплаты") : QStringLiteral("Услуга затрат");
    case Target:
        return QStringLiteral("Услуга расчета");
    case Loaded: {
        const QString what = payroll ? QStringLiteral("Часы") : QStringLiteral("Сумма");
        // Without a valid month the title is only the word for hours or sum; otherwise the month
        // and year of the loaded values follow it.
        if (!month.isValid())
            return what;
        return QStringLiteral("%1 за %2").arg(what, month.toString(QStringLiteral("MM.yyyy")));
    }
    }
    return {};
}

Qt::ItemFlags MappingModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A payroll total is fixed; only a wrong mapping of it can be undone.
    if (index.isValid() && index.column() == Target && (!isTotal(index.row()) || isAtStake(index.row())))
        f |= Qt::ItemIsEditable;
    return f;
}

bool MappingModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.column() != Target || index.row() >= rows_.size())
        return false;
    std::optional<int> target;
    // Null asks to unset the mapping; anything else must convert to a number. isChoosable() then
    // decides whether this kind may take the target.
    if (!value.isNull()) {
        bool ok = false;
        target = value.toInt(&ok);
        if (!ok)
            return false;
    }
    if (!snapshot_.isChoosable(kind_, target))
        return false;
    // A total only leaves a wrong mapping, for "итог зарплаты".
    if (isTotal(index.row()) && (!isAtStake(index.row()) || target != NoService))
        return false;
    Row& r = rows_[index.row()];
    // The signal covers the whole row, because the colour and tooltip of the other columns depend
    // on the target too. It also makes the proxy test the row again by default: a row mapped while
    // only rows at stake are shown may leave the list at once. Setting the same target again
    // succeeds without a signal.
    if (r.target != target) {
        r.target = target;
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    }
    return true;
}

void MappingFilter::setOnlyAtStake(bool only) {
    if (only == onlyAtStake_)
        return;
    onlyAtStake_ = only;
    invalidateFilter();
}

bool MappingFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (!onlyAtStake_)
        return true;
    // Asks the model through its role, so the rule for being at stake is kept in one place.
    return sourceModel()->index(sourceRow, 0, sourceParent).data(MappingModel::AtStakeRole).toBool();
}

// The model is kept as a plain pointer that is not owned, so it must outlive the delegate's use.
// It is needed beside the index, which may belong to a proxy that has no choices().
MappingDelegate::MappingDelegate(const MappingModel* model, QObject* parent)
    : QStyledItemDelegate(parent), mappings_(model) {}

QWidget* MappingDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    if (index.column() != MappingModel::Target)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* combo = new QComboBox(parent);
    // Item i of the box is choice i of the list. setEditorData() and setModelData() build the same
    // list again and go by position, so the order must not depend on anything that changes while
    // the editor is open.
    for (const MappingModel::Choice& c : mappings_->choices(sourceRow(index)))
        combo->addItem(c.text);
    // A choice is taken as soon as it is made, without leaving the cell.
    connect(combo, &QComboBox::activated, this, [this, combo] {
        // createEditor() is const but the signals are not, hence the cast. commitData comes first:
        // it makes the view store the choice through setModelData() while the editor still exists.
        auto* self = const_cast<MappingDelegate*>(this);
        emit self->commitData(combo);
        emit self->closeEditor(combo);
    });
    // The list opens at once: choosing is the only thing the cell is for.
    QTimer::singleShot(0, combo, [combo] { combo->showPopup(); });
    return combo;
}

void MappingDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo)
        return QStyledItemDelegate::setEditorData(editor, index);
    const QVariant current = index.data(Qt::EditRole);
    const QList<MappingModel::Choice> list = mappings_->choices(sourceRow(index));
    // Null equals null here, so an unset cost row selects "не задана". An unset payroll row has no
    // such choice and goes on to the placeholder.
    for (int i = 0; i < list.size(); ++i)
        if (toVariant(list.at(i).target) == current) {
            combo->setCurrentIndex(i);
            return;
        }
    // A mapping that cannot be chosen again (empty, or not a service) stays shown until another is chosen.
    combo->setPlaceholderText(index.data(Qt::DisplayRole).toString());
    combo->setCurrentIndex(-1);
}

void MappingDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const {
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo)
        return QStyledItemDelegate::setModelData(editor, model, index);
    const QList<MappingModel::Choice> list = mappings_->choices(sourceRow(index));
    // Index -1 means the placeholder is still shown; leaving the cell then keeps the old mapping.
    if (combo->currentIndex() < 0 || combo->currentIndex() >= list.size())
        return;
    // Writes through the model the view passed, which may be the filter, because the index belongs
    // to that one. The value still goes through the checks of MappingModel::setData().
    model->setData(index, toVariant(list.at(combo->currentIndex()).target));
}
