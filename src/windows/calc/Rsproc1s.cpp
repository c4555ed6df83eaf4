/*
 * Presents the list of calculations and runs the work done on the current one: creating, editing,
 * deleting, comparing, approving and opening its norms. The constructor describes the list to the
 * base class through a ListSetup, then adds the buttons, whose enabled state updateActionStates
 * derives from the row count, the current row's STS and the user's status. Approval and its
 * withdrawal write through connSYS, after which reloadJournal reads the list again and returns to
 * the same number. The four detail models live as long as the window; openDetails fills them for
 * one calculation and closeDetails closes them around an edit.
 */
#include "windows/calc/Rsproc1s.h"

#include "engine/audit/CalcApproval.h"
#include "engine/audit/ClosedMonths.h"
#include "engine/calc/CalcJournal.h"
#include "engine/calc/ResultTables.h"
#include "engine/core/Connections.h"
#include "engine/core/Db.h"
#include "engine/core/Ucompar.h"
#include "windows/calc/CompareWindow.h"
#include "windows/calc/JournalStateDelegate.h"
#include "windows/calc/Rsproc1e.h"
#include "windows/forms/Icons.h"
#include "windows/forms/Launchers.h"
#include "windows/forms/NumberDelegate.h"
#include "windows/forms/QueryGrid.h"
#include "windows/norm/NormativeWindow.h"
#include "windows/norm/VolumeWindow.h"
#include "windows/service/Messages.h"
#include <QMenu>
#include <QToolButton>

#include <QInputDialog>
#include <QSortFilterProxyModel>
#include <QToolBar>

namespace {
// The journal's columns (ListSql) that the window reads by position.
constexpr int HoursColumn = 3;
constexpr int SummaColumn = 4;
constexpr int StateColumn = 5;
constexpr int StsColumn = 10;

// Captions of the calculation window's grids; a re-opened query brings the field names back.
const QStringList RkpCaptions{QString(), QStringLiteral("ФИО"), QStringLiteral("Услуга"),
                              QStringLiteral("Часы")};
const QStringList OmuCaptions{QStringLiteral("Код"), QStringLiteral("Услуга"),
                              QStringLiteral("Часы (расчет)"), QStringLiteral("Часы (загружено)"),
                              QStringLiteral("Процент")};
const QStringList CostCaptions{QString(),
                               QStringLiteral("КОСГУ"),
                               QStringLiteral("Статья"),
                               QStringLiteral("Услуга"),
                               QStringLiteral("Сумма"),
                               QStringLiteral("Объем")};
} // namespace

// The order of steps matters: setupList comes before the grid is adjusted, and the buttons are
// made before updateActionStates is called for them. The two std::function members are set last
// and can be replaced from outside, since the handlers look them up at the moment of the click.
Tfmrs1s::Tfmrs1s(QWidget* parent)
    : TfmAbstrSpr(parent), qryRkp(new QSqlQueryModel(this)), qryNz(new QSqlQueryModel(this)),
      qryOmu(new QSqlQueryModel(this)), qryPz(new QSqlQueryModel(this)) {
    setWindowTitle(QStringLiteral("Журнал расчетов затрат"));
    setDesignedSize(1180, 520);

    ListSetup setup;
    setup.mainSql = CalcJournal::ListSql;
    setup.keyField = QStringLiteral("NPP");
    setup.captions = {QStringLiteral("Номер"),
                      QStringLiteral("С"),
                      QStringLiteral("По"),
                      QStringLiteral("Часы"),
                      QStringLiteral("Затраты, руб."),
                      QStringLiteral("Состояние"),
                      QStringLiteral("Рассчитал"),
                      QStringLiteral("Когда"),
                      QStringLiteral("Утвердил"),
                      QStringLiteral("Утвержден")};
    setup.choosesRow = false;
    // Deleting a calculation takes its result rows with it, in the same transaction. An approved one is
    // refused before the question.
    setup.remove = [](int npp) { CalcJournal::remove(Connections::conn(), npp); };
    // The approval is read from the database when a deletion is asked for, not from the grid row,
    // so an approval given by another user since the last reload still refuses the deletion.
    setup.removalRefusal = [](int npp) {
        const CalcApproval::State state = CalcApproval::of(Connections::conn(), npp);
        return state.approved ? CalcApproval::refusal(npp, state) : QString();
    };
    setup.deleteQuestion = [this] {
        return QStringLiteral("Удалить расчет %1?")
            .arg(CalcJournal::title({currentNpp(), currentFd1(), currentFd2()}));
    };
    setupList(setup);
    // The captions cover columns 0 to 9. STS, at position 10, has to stay in the model because the
    // state delegate is given its index and currentApproved reads it by name; hiding it leaves ten
    // visible columns for the ten widths below.
    grid()->setHiddenColumns({StsColumn});
    grid()->setRelativeWidths({50, 80, 80, 80, 110, 230, 90, 120, 90, 120}); // the visible columns
    grid()->setItemDelegateForColumn(1, new JournalDateDelegate(this));
    grid()->setItemDelegateForColumn(2, new JournalDateDelegate(this));
    grid()->setItemDelegateForColumn(HoursColumn, new NumberDelegate(2, this));
    grid()->setItemDelegateForColumn(SummaColumn, new NumberDelegate(2, this));
    grid()->setItemDelegateForColumn(StateColumn, new JournalStateDelegate(StsColumn, this));

    // The journal chooses nothing, and the normative costs are reached through "Нормативы": Continue and
    // "Создать расчет по нормативным затратам" are not offered.
    withdraw({CommonAction::Enter, CommonAction::CreateNorm});

    // Two calculations side by side: the two rows chosen (Ctrl+click), or the current one and the one
    // before it (the first with the one after it), to be changed in the comparison window.
    grid()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    toolBar()->addSeparator();
    acCompare = toolBar()->addAction(commonIcon(CommonIcon::Compare), QStringLiteral("Сравнить"));
    acCompare->setObjectName(QStringLiteral("acCompare"));
    acCompare->setToolTip(QStringLiteral("Сравнить два расчета: выбранные (Ctrl+щелчок) или текущий с "
                                         "предыдущим (первый — со следующим)"));
    connect(acCompare, &QAction::triggered, this, [this] {
        const std::pair<int, int> numbers = comparedNumbers();
        // An empty journal gives {0, 0}, and this test keeps that pair from opening a comparison.
        if (numbers.first > 0)
            ShowCompareWindow(numbers.first, numbers.second);
    });
    // The connection belongs to the selection model the grid has at this point. Setting another
    // model on the grid later would create a new selection model, and the buttons would no longer
    // follow the selection.
    connect(grid()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateActionStates(); });

    // The volumes and the normative costs of the current calculation, under one button.
    toolBar()->addSeparator();
    // Turns a function that takes a calculation number into a click handler. The number is read at
    // the click, so one handler serves whichever row is current then. The parameter is a plain
    // function pointer, so a lambda passed here must capture nothing.
    const auto forCurrent = [this](void (*showWindow)(int)) {
        return [this, showWindow] {
            if (rowCount() == 0) {
                Msg::error(Texts::NothingSelected);
                return;
            }
            showWindow(currentNpp());
        };
    };
    auto* normMenu = new QMenu(this);
    acVolumes = normMenu->addAction(QStringLiteral("Показатели объема"));
    acNormative = normMenu->addAction(QStringLiteral("Нормативные затраты"));
    connect(acVolumes, &QAction::triggered, this, forCurrent([](int npp) { ShowVolumeWindow(npp); }));
    connect(acNormative, &QAction::triggered, this, forCurrent(&ShowNormativeWindow));
    normButton = new QToolButton(this);
    normButton->setText(QStringLiteral("Нормативы"));
    normButton->setIcon(commonIcon(CommonIcon::Normative));
    normButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    normButton->setToolTip(QStringLiteral("Показатели объема и нормативные затраты текущего расчета"));
    normButton->setMenu(normMenu);
    normButton->setPopupMode(QToolButton::InstantPopup);
    toolBar()->addWidget(normButton);
    addApprovalActions();
    updateActionStates();

    auto* sorted = new QSortFilterProxyModel(this);
    sorted->setSourceModel(qryRkp);
    sorted->setSortRole(Qt::EditRole);
    // The proxy's sort is stable: rows with an equal service keep the order in which qryRkp
    // delivered them. The order of names therefore rests on the query, and sorting here by a
    // second column would undo the grouping.
    sorted->sort(2, Qt::AscendingOrder); // service order, names in order within a service
    sorted->setDynamicSortFilter(true);
    // The calculation window's grids can hold these pointers across re-opened queries, because
    // openDetails refills the same model objects and does not replace them.
    dsRkp = sorted;
    dsNz = qryNz;
    dsOmu = qryOmu;
    dsPz = qryPz;

    openCalculation = [this](int mode) { OpenCalculation(this, mode); };
    askReason = [this](const QString& title) -> std::optional<QString> {
        bool ok = false;
        const QString text =
            QInputDialog::getText(this, title, QStringLiteral("Причина:"), QLineEdit::Normal, QString(), &ok);
        // Cancel and an empty answer stay distinct: Cancel gives nullopt and ends the withdrawal,
        // while OK with nothing typed passes an empty string on to withdrawCurrent.
        return ok ? std::optional<QString>(text) : std::nullopt;
    };
}

// Called from the constructor after the Compare and norms buttons exist. updateActionStates takes
// a non-null acApprove as the sign that the whole set is ready, so a button added to that method
// must be created before acApprove or get its own null test.
void Tfmrs1s::addApprovalActions() {
    toolBar()->addSeparator();
    acApprove = toolBar()->addAction(commonIcon(CommonIcon::Approve), QStringLiteral("Утвердить"));
    acApprove->setObjectName(QStringLiteral("acApprove"));
    acApprove->setToolTip(QStringLiteral("Утвердить текущий расчет: его нельзя будет изменить или удалить"));
    connect(acApprove, &QAction::triggered, this, [this] {
        if (isEmpty())
            Msg::error(Texts::NothingSelected);
        else
            approveCurrent();
    });
    acUnapprove = toolBar()->addAction(commonIcon(CommonIcon::Withdraw), QStringLiteral("Снять утверждение"));
    acUnapprove->setObjectName(QStringLiteral("acUnapprove"));
    acUnapprove->setToolTip(QStringLiteral("Снять утверждение текущего расчета, указав причину"));
    connect(acUnapprove, &QAction::triggered, this, [this] {
        if (isEmpty()) {
            Msg::error(Texts::NothingSelected);
            return;
        }
        const std::optional<QString> reason =
            askReason(QStringLiteral("Снятие утверждения расчета № %1").arg(currentNpp()));
        if (reason)
            withdrawCurrent(*reason);
    });
}

bool Tfmrs1s::currentApproved() const {
    // A null STS converts to 0, so a row without a state counts as not approved.
    return currentValue(QStringLiteral("STS")).toInt() == 1;
}

void Tfmrs1s::updateActionStates() {
    // The base decides about the common actions first; the lines below deal with this window's own
    // buttons.
    TfmAbstrSpr::updateActionStates();
    // Called by the base while the journal's own buttons are still being made.
    if (!acApprove)
        return;
    const bool any = !isEmpty();
    // With fewer than two rows comparedNumbers could at best pair a calculation with itself, so
    // the button stays off.
    acCompare->setEnabled(rowCount() >= 2);
    normButton->setEnabled(any);
    // Approving and withdrawing are the administrator's; the other users see the state only.
    const bool administrator = c_p && c_p->UserStatus == 0;
    // The two conditions differ only in currentApproved, so at most one of the two buttons is
    // enabled. Without a c_p object both stay off.
    acApprove->setEnabled(administrator && any && !currentApproved());
    acUnapprove->setEnabled(administrator && any && currentApproved());
}

bool Tfmrs1s::approveCurrent() {
    // The number is taken before anything is written, because reloading the journal may move the
    // current row, and reloadJournal needs the number to find its way back.
    const int npp = currentNpp();
    const QString user = c_p ? c_p->UserName : QString();
    try {
        if (!CalcApproval::approve(Connections::connSYS(), npp, user)) {
            Msg::information(QStringLiteral("Расчет № %1 уже утвержден").arg(npp));
            return false;
        }
        // The period comes from the approval state, read once approve has succeeded. The approval
        // does not depend on the answer to the question that follows: answering no leaves the
        // months open and the calculation approved.
        const CalcApproval::State state = CalcApproval::of(Connections::conn(), npp);
        const QString period = state.fd1.toString(QStringLiteral("MM.yyyy")) + QStringLiteral(" – ") +
                               state.fd2.toString(QStringLiteral("MM.yyyy"));
        // The loop starts on the first day of the month of fd1 and goes on while that day is not
        // after fd2. For 15.01 to 31.03 it closes the months of 01.01, 01.02 and 01.03 and stops
        // at 01.04. Starting from day 1 also keeps addMonths from shortening a date such as the
        // 31st.
        if (Msg::askYesNo(QStringLiteral("Расчет № %1 утвержден. Закрыть месяцы его периода (%2)?")
                              .arg(npp)
                              .arg(period)))
            for (QDate m(state.fd1.year(), state.fd1.month(), 1); m <= state.fd2; m = m.addMonths(1))
                ClosedMonths::close(Connections::connSYS(), m, user);
    } catch (const KovError& e) {
        Msg::error(e.text());
    }
    reloadJournal(npp);
    return true;
}

bool Tfmrs1s::withdrawCurrent(const QString& reason) {
    const int npp = currentNpp();
    bool withdrawn = false;
    try {
        withdrawn = CalcApproval::withdraw(Connections::connSYS(), npp, reason);
        if (!withdrawn)
            Msg::information(QStringLiteral("Расчет № %1 не утвержден").arg(npp));
    } catch (const KovError& e) {
        Msg::error(e.text());
    }
    // The journal is read again after a success, a refusal and an error alike, so the row and its
    // buttons show what the database holds now.
    reloadJournal(npp);
    return withdrawn;
}

void Tfmrs1s::openDetails(int npp) {
    // All four queries take the same single parameter, so they always describe one calculation. A
    // query added here also needs its close in closeDetails.
    const QVariantMap params{{QStringLiteral("npp"), npp}};
    QueryGrid::open(qryRkp, Connections::conn(), ResultTables::EmployeeHoursSql, params, RkpCaptions);
    QueryGrid::open(qryNz, Connections::conn(), ResultTables::DistributedCostsSql, params, CostCaptions);
    QueryGrid::open(qryOmu, Connections::conn(), ResultTables::ServiceSharesSql, params, OmuCaptions);
    QueryGrid::open(qryPz, Connections::conn(), ResultTables::DirectCostsSql, params, CostCaptions);
}

void Tfmrs1s::closeDetails() {
    QueryGrid::close(qryRkp);
    QueryGrid::close(qryNz);
    QueryGrid::close(qryOmu);
    QueryGrid::close(qryPz);
}

// Compares column 0, which holds NPP, with the number. When the number is no longer in the list,
// the current row stays where loadData left it.
void Tfmrs1s::reloadJournal(int npp) {
    loadData();
    for (int r = 0; r < rowCount(); ++r)
        if (grid()->model()->index(r, 0).data(Qt::EditRole).toInt() == npp)
            selectRow(r);
}

int Tfmrs1s::currentNpp() const {
    return currentValue(QStringLiteral("NPP")).toInt();
}

QDate Tfmrs1s::currentFd1() const {
    return currentValue(QStringLiteral("FD1")).toDate();
}

QDate Tfmrs1s::currentFd2() const {
    return currentValue(QStringLiteral("FD2")).toDate();
}

std::pair<int, int> Tfmrs1s::comparedNumbers() const {
    QList<int> chosen;
    for (const QModelIndex& index : grid()->selectionModel()->selectedRows(0))
        chosen << index.data(Qt::EditRole).toInt();
    // Sorting puts the smaller number first whatever the order of the clicks. One chosen row, or
    // three and more, falls through to the pair built around the current row.
    std::sort(chosen.begin(), chosen.end());
    if (chosen.size() == 2)
        return {chosen[0], chosen[1]};
    if (isEmpty())
        return {0, 0};
    // The one before the current; the first has none before it and goes with the one after it.
    const int current = currentNpp();
    // Finds the nearest smaller and nearest larger number in one pass over all rows, so the
    // journal's row order does not matter. With 3, 5 and 8 in the list, current 8 gives {5, 8},
    // current 5 gives {3, 5}, and current 3 has nothing before it and gives {3, 5}.
    std::optional<int> before, after;
    for (int r = 0; r < rowCount(); ++r) {
        const int npp = grid()->model()->index(r, 0).data(Qt::EditRole).toInt();
        if (npp < current && (!before || npp > *before))
            before = npp;
        if (npp > current && (!after || npp < *after))
            after = npp;
    }
    if (before)
        return {*before, current};
    // A journal with a single calculation ends here with the same number twice.
    return {current, after.value_or(current)};
}

// Add and Edit open the calculation window instead of an edit launcher.
void Tfmrs1s::acAddExecute() {
    // No details are opened beforehand, as there is no calculation to show yet. The close
    // afterwards covers queries opened through openDetails while the window was in use.
    openCalculation(0);
    closeDetails();
}

void Tfmrs1s::acEditExecute() {
    if (isEmpty())
        return;
    // The details are opened first so that the calculation window finds its grids filled, and
    // closed once openCalculation returns.
    openDetails(currentNpp());
    openCalculation(1);
    closeDetails();
}

void ShowCalcJournal(TListParams& params) {
    Launchers::showList<Tfmrs1s>(params);
}

Qt::Alignment JournalDateDelegate::alignment(const QModelIndex& index) const {
    // Runs the same initStyleOption that painting uses on a blank option, so the answer cannot
    // drift from what is drawn.
    QStyleOptionViewItem option;
    initStyleOption(&option, index);
    return option.displayAlignment;
}

void JournalDateDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    // The base must run first: it fills the option, and the alignment set after it replaces
    // whatever it chose.
    NumberDelegate::initStyleOption(option, index);
    option->displayAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
}
