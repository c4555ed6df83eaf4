/*
 * Builds the month and subdivision band and the employee list of a data-entry window. The band
 * keeps the chosen subdivision's key beside its displayed name and signals a new choice; the list
 * runs the statement handed to it, puts the focus back and signals once per reading. Neither
 * refers to the other, so their owner has to pass the band's month and subdivision into the list's
 * parameters and call open again when they change.
 */
#include "windows/entry/EntryPanel.h"

#include "engine/core/Connections.h"
#include "engine/core/KovError.h"
#include "engine/staff/SubdivisionTree.h"

#include "windows/forms/KovGrid.h"
#include "windows/forms/MonthField.h"
#include "windows/forms/QueryGrid.h"
#include "windows/refbooks/Uspr02s.h"
#include "windows/service/Messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQueryModel>
#include <QToolButton>

EntryFilterBar::EntryFilterBar(QWidget* parent)
    : QWidget(parent), dt1(new MonthField(this)), lekpn(new QLineEdit(this)), bkpn(new QToolButton(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(6);
    auto* monthLabel = new QLabel(QStringLiteral("За "), this);
    monthLabel->setBuddy(dt1);
    row->addWidget(monthLabel);
    dt1->setObjectName(QStringLiteral("dt1"));
    dt1->setFixedWidth(150);
    row->addWidget(dt1);
    row->addSpacing(24);
    auto* subdivisionLabel = new QLabel(QStringLiteral("Подразделение"), this);
    subdivisionLabel->setBuddy(bkpn);
    row->addWidget(subdivisionLabel);
    lekpn->setObjectName(QStringLiteral("lekpn"));
    lekpn->setReadOnly(true);
    // Display only: the Tab key passes over the name and goes on to the button that changes it.
    lekpn->setFocusPolicy(Qt::NoFocus);
    lekpn->setMinimumWidth(280);
    row->addWidget(lekpn, 1);
    bkpn->setObjectName(QStringLiteral("bkpn"));
    bkpn->setText(QStringLiteral("..."));
    row->addWidget(bkpn);
    row->addStretch(1);

    connect(bkpn, &QToolButton::clicked, this, &EntryFilterBar::bkpnClick);
    dt1->tellRefusals();
    picker = [](TListParams& params) { ShowEmployees(params); };
}

QDate EntryFilterBar::month() const {
    return dt1->value();
}

// The picker runs to its end and leaves its choice in params.Key1. The key and the name are
// replaced together, and only after the lookup has succeeded, so a failed lookup leaves the old
// filter whole. The signal comes last because its receivers read subdivision().
void EntryFilterBar::bkpnClick() {
    TListParams params;
    params.Picking = true;
    picker(params);
    // Nothing chosen: the list keeps the filter it shows.
    if (params.Key1 == 0)
        return;
    // An employee chosen stands for his subdivision.
    std::optional<Staff::Subdivision> chosen;
    try {
        chosen = Staff::subdivisionOf(Connections::conn(), params.Key1);
    } catch (const KovError& e) {
        Msg::error(e.text());
        return;
    }
    if (!chosen) {
        Msg::error(QStringLiteral("Подразделение выбранной записи не найдено"));
        return;
    }
    subdivision_ = chosen->kp;
    lekpn->setText(chosen->name);
    emit subdivisionChosen();
}

namespace {
// The list's headings belong to the model rather than being set after each reading: a heading set anew
// makes the grid fit its thousands of rows again. A cell's whole text is its tooltip, as the rows show one
// line.
class EmployeeListModel : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;
    QVariant data(const QModelIndex& index, int role) const override {
        return QSqlQueryModel::data(index, role == Qt::ToolTipRole ? int(Qt::DisplayRole) : role);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // Indexed by the statement's column order. Column 0 is the employee key, which the grid
        // hides, so its caption is empty.
        static const QString captions[] = {QString(), QStringLiteral("Ф И О"), QStringLiteral("ТН"),
                                           QStringLiteral("Должность")};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4 &&
            section < columnCount())
            return captions[section];
        return QSqlQueryModel::headerData(section, orientation, role);
    }
};
} // namespace

EmployeeList::EmployeeList(QWidget* parent)
    : QObject(parent), grid_(new KovGrid(parent)), model_(new EmployeeListModel(this)) {
    grid_->setModel(model_);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid_->setHiddenColumns({0});
    grid_->setRelativeWidths({150, 50, 150});
    // Thousands of employees: rows of one line, not measured one by one whenever the grid lays out.
    grid_->setWordWrap(false);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Lets the row height set below hold where the style's own minimum is taller. With a font 16
    // pixels high the rows become 22.
    grid_->verticalHeader()->setMinimumSectionSize(1);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    // Connected after setModel, which gives the grid a new selection model. Moving between cells
    // of one row does not count as a change of employee.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!opening_)
            emit focusChanged();
    });
}

// The focused key is read before the query replaces the rows. While opening_ is set, the focus
// changes caused by the reading stay silent; a failure clears the flag and passes the exception on
// without a signal.
void EmployeeList::open(const QSqlDatabase& db, const QString& sql, const QVariantMap& params) {
    const std::optional<int> kept = focusedKey();
    opening_ = true;
    try {
        QueryGrid::open(model_, db, sql, params);
    } catch (...) {
        opening_ = false;
        throw;
    }
    grid_->verticalHeader()->reset(); // every row one line high, also those fitted when the list was reset
    // Row 0 serves when the employee is gone. With key 8 kept, a new list of 3, 5, 8 gives row 2,
    // and a list of 5, 12 gives row 0.
    int row = 0;
    for (int r = 0; kept && r < model_->rowCount(); ++r)
        if (model_->index(r, 0).data().toInt() == *kept) {
            row = r;
            break;
        }
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(model_->index(row, 1));
    // The flag is lowered first, then one signal is sent even if the list is empty or the same
    // employee is focused, since his data may belong to another month now.
    opening_ = false;
    emit focusChanged();
}

// A row out of range is ignored. The signal comes from the selection model, so focusing the row
// that is already current sends none.
void EmployeeList::focusRow(int row) {
    if (row >= 0 && row < model_->rowCount())
        grid_->setCurrentIndex(model_->index(row, 1));
}

// The key is taken from column 0 of the current row, whichever cell of it is current.
std::optional<int> EmployeeList::focusedKey() const {
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid() || model_->rowCount() == 0)
        return std::nullopt;
    return model_->index(current.row(), 0).data().toInt();
}
