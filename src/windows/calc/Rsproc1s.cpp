#include "windows/calc/Rsproc1s.h"

#include "engine/calc/CalcJournal.h"
#include "engine/calc/ResultTables.h"
#include "engine/core/Connections.h"
#include "engine/core/Db.h"
#include "windows/calc/CompareWindow.h"
#include "windows/calc/Rsproc1e.h"
#include "windows/forms/Launchers.h"
#include "windows/forms/NumberDelegate.h"
#include "windows/forms/QueryGrid.h"
#include "windows/norm/NormativeWindow.h"
#include "windows/norm/VolumeWindow.h"
#include <QMenu>
#include <QToolButton>

#include <QSortFilterProxyModel>
#include <QToolBar>

Tfmrs1s* fmrs1s = nullptr;

namespace {
const QString JournalSql =
    QStringLiteral("select rs.npp,rs.fd1,rs.fd2, rs.summa,rs.hours from rsjrn rs order by rs.npp");
const QString RkpSql = QStringLiteral(
    "select n.npp,z.sname,n.usl,n.hours from rskpur n left join spruslz r on r.usl=n.usl left join otzkpn z "
    "on z.kp=n.kp where n.npp=:npp order by z.sname,n.usl");
const QString NzSql =
    QStringLiteral("select n.npp,z.kosg,z.nm1,n.usl,n.summa,n.vol from rszatrr n left join spruslz r on "
                   "r.usl=n.usl left join "
                   "sprst z on z.kosg=n.kosg and z.kodst=n.kodst where n.npp=:npp order by z.kosg,z.nm1");

// Captions of the calculation window's grids; a re-opened query brings the field names back.
const QStringList RkpCaptions{QString(), QStringLiteral("ФИО"), QStringLiteral("Услуга"),
                              QStringLiteral("Часы")};
const QStringList OmuCaptions{QStringLiteral("Услуга"), QStringLiteral("Имя"), QStringLiteral("Часы(расч)"),
                              QStringLiteral("часы(загр)"), QStringLiteral("Прцент")};
const QStringList NzCaptions{QString(),
                             QStringLiteral("КОСГОУ"),
                             QStringLiteral("Статья"),
                             QStringLiteral("Услуга"),
                             QStringLiteral("Сумма"),
                             QStringLiteral("Объем")};
} // namespace

Tfmrs1s::Tfmrs1s(QWidget* parent)
    : TfmAbstrSpr(parent), qryRkp(new QSqlQueryModel(this)), qryNz(new QSqlQueryModel(this)),
      qryOmu(new QSqlQueryModel(this)) {
    setWindowTitle(QStringLiteral("Журнал расчетов затрат"));
    setDesignedSize(900, 520);

    ListSetup setup;
    setup.mainSql = JournalSql;
    setup.keyField = QStringLiteral("NPP");
    setup.captions = {QStringLiteral("номер"), QStringLiteral("с"), QStringLiteral("по"), QString(),
                      QStringLiteral("Часы")};
    setup.choosesRow = false;
    // Deleting a calculation takes its result rows with it, in the same transaction.
    setup.remove = [](int npp) { CalcJournal::remove(Connections::conn(), npp); };
    setupList(setup);
    grid()->setHiddenColumns({3}); // SUMMA is not shown
    grid()->setRelativeWidths({60, 90, 90, 90});
    grid()->setItemDelegateForColumn(1, new JournalDateDelegate(this));
    grid()->setItemDelegateForColumn(2, new JournalDateDelegate(this));
    grid()->setItemDelegateForColumn(4, new NumberDelegate(2, this));

    // "Создать расчет по нормативным затратам" stands before "Печать", out of use; "Печать" does nothing.
    QAction* print = action(CommonAction::Print);
    toolBar()->insertAction(print, action(CommonAction::CreateNorm));
    toolBar()->insertSeparator(print);
    setHandler(CommonAction::Print, [] {});

    // Two calculations side by side: the two rows chosen (Ctrl+click), or the current one and the one
    // before it, to be changed in the comparison window.
    grid()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QAction* compare = toolBar()->addAction(QStringLiteral("Сравнить"));
    connect(compare, &QAction::triggered, this, [this] {
        const std::pair<int, int> numbers = comparedNumbers();
        if (numbers.first > 0)
            ShowCompareWindow(numbers.first, numbers.second);
    });

    // The volumes and the normative costs of the current calculation, under one button.
    toolBar()->addSeparator();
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
    auto* normButton = new QToolButton(this);
    normButton->setText(QStringLiteral("Нормативы"));
    normButton->setMenu(normMenu);
    normButton->setPopupMode(QToolButton::InstantPopup);
    toolBar()->addWidget(normButton);

    auto* sorted = new QSortFilterProxyModel(this);
    sorted->setSourceModel(qryRkp);
    sorted->setSortRole(Qt::EditRole);
    sorted->sort(2, Qt::AscendingOrder); // service order, names in order within a service
    sorted->setDynamicSortFilter(true);
    dsRkp = sorted;
    dsNz = qryNz;
    dsOmu = qryOmu;

    openCalculation = [](int mode) { OpenCalculation(mode); };
}

void Tfmrs1s::openDetails(int npp) {
    const QVariantMap params{{QStringLiteral("npp"), npp}};
    QueryGrid::open(qryRkp, Connections::conn(), RkpSql, params, RkpCaptions);
    QueryGrid::open(qryNz, Connections::conn(), NzSql, params, NzCaptions);
    QueryGrid::open(qryOmu, Connections::conn(), ResultTables::ServiceSharesSql, params, OmuCaptions);
}

void Tfmrs1s::closeDetails() {
    QueryGrid::close(qryRkp);
    QueryGrid::close(qryNz);
    QueryGrid::close(qryOmu);
}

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
    std::sort(chosen.begin(), chosen.end());
    if (chosen.size() == 2)
        return {chosen[0], chosen[1]};
    if (isEmpty())
        return {0, 0};
    const int current = currentNpp();
    int before = current;
    for (int r = 0; r < rowCount(); ++r) {
        const int npp = grid()->model()->index(r, 0).data(Qt::EditRole).toInt();
        if (npp < current && (before == current || npp > before))
            before = npp;
    }
    return {before, current};
}

// Add and Edit open the calculation window instead of an edit launcher.
void Tfmrs1s::acAddExecute() {
    openCalculation(0);
    closeDetails();
}

void Tfmrs1s::acEditExecute() {
    if (isEmpty())
        return;
    openDetails(currentNpp());
    openCalculation(1);
    closeDetails();
}

void ShowCalcJournal(TListParams& params) {
    Launchers::showList(params, fmrs1s);
}

Qt::Alignment JournalDateDelegate::alignment(const QModelIndex& index) const {
    QStyleOptionViewItem option;
    initStyleOption(&option, index);
    return option.displayAlignment;
}

void JournalDateDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    NumberDelegate::initStyleOption(option, index);
    option->displayAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
}
