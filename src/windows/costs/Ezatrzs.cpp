/*
 * Lists the cost lines between two dates, read-only, on top of the general list window. The
 * constructor describes the query and its columns and puts the period row above the grid and the
 * total below it. Opening the list and leaving a changed date both end in reread, which passes the
 * dates to the query and notes them in readPeriod_ for the next comparison.
 */
#include "windows/costs/Ezatrzs.h"

#include "engine/costs/CostJournal.h"
#include "windows/forms/DateField.h"
#include "windows/forms/GridFooter.h"
#include "windows/forms/Launchers.h"
#include "windows/forms/NumberDelegate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QDate FirstPeriodDay(2018, 1, 1);
// Positions in setup.captions counted from 0, where column 0 is the hidden one; they must move
// with the captions.
constexpr int NameColumn = 1;
constexpr int SummaColumn = 5;
constexpr int VolColumn = 6;

QLabel* label(const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text);
    l->setBuddy(buddy);
    return l;
}
} // namespace

Tfmezatrzs::Tfmezatrzs(QWidget* parent)
    : TfmAbstrSpr(parent), dt1(new DateField(this)), dt2(new DateField(this)) {
    setWindowTitle(QStringLiteral("Затраты"));
    setDesignedSize(1000, 560);

    ListSetup setup;
    setup.mainSql = CostJournal::LinesSql;
    setup.keyField = QStringLiteral("USL");
    setup.captions = {QString(),
                      QStringLiteral("Услуга"),
                      QStringLiteral("КОСГУ"),
                      QStringLiteral("Статья"),
                      QStringLiteral("ТМЦ"),
                      QStringLiteral("Сумма"),
                      QStringLiteral("Объем"),
                      QStringLiteral("Источник")};
    setupList(setup);
    // The journal only reads: adding, editing and deleting are not offered.
    withdraw({CommonAction::Add, CommonAction::Edit, CommonAction::Del});

    dt1->setObjectName(QStringLiteral("dt1"));
    dt2->setObjectName(QStringLiteral("dt2"));
    dt1->setValue(FirstPeriodDay);
    dt2->setValue(QDate(2018, 1, 31));
    dt1->setFixedWidth(120);
    dt2->setFixedWidth(120);
    auto* period = new QHBoxLayout;
    period->setContentsMargins(10, 6, 10, 6);
    period->setSpacing(6);
    period->addWidget(label(QStringLiteral("С"), dt1));
    period->addWidget(dt1);
    period->addSpacing(12);
    period->addWidget(label(QStringLiteral("по"), dt2));
    period->addWidget(dt2);
    period->addStretch(1);

    KovGrid* gr = takeGrid();
    gr->setObjectName(QStringLiteral("gr"));
    gr->setHiddenColumns({0});
    gr->setItemDelegateForColumn(SummaColumn, new NumberDelegate(2, this));
    gr->setItemDelegateForColumn(VolColumn, new NumberDelegate(2, this));
    // Seven widths for eight captions: the hidden column 0 has none.
    gr->setRelativeWidths({220, 60, 240, 220, 100, 70, 70});
    footer = new GridFooter(gr, {SummaColumn}, 2, this);
    footer->setLabel(NameColumn, QStringLiteral("Итого"));
    layoutMain()->addLayout(period);
    layoutMain()->addWidget(gr, 1);
    layoutMain()->addWidget(footer);

    // Leaving either date reads the list again when the period changed.
    connect(dt1, &DateField::exited, this, &Tfmezatrzs::dt1Exit);
    connect(dt2, &DateField::exited, this, &Tfmezatrzs::dt2Exit);
}

// The period runs from the date found to the end of its month: 1 February 2024 gives 1 to 29
// February. The list is read even if the dates stay the same, since this is the opening step.
void Tfmezatrzs::loadData() {
    const QDate latest = CostJournal::latestMonth(connection());
    if (latest.isValid()) {
        dt1->setValue(latest);
        dt2->setValue(QDate(latest.year(), latest.month(), latest.daysInMonth()));
    } else {
        dt1->setValue(FirstPeriodDay);
        dt2->setValue(FirstPeriodDay);
    }
    reread();
}

void Tfmezatrzs::dt1Exit() {
    rereadIfChanged();
}

void Tfmezatrzs::dt2Exit() {
    rereadIfChanged();
}

// Tabbing through the date fields without changing them costs no query.
void Tfmezatrzs::rereadIfChanged() {
    if (period() != readPeriod_)
        reread();
}

std::pair<QDate, QDate> Tfmezatrzs::period() const {
    return {dt1->value(), dt2->value()};
}

// The parameters must be set before the base class runs the query. The call names TfmAbstrSpr
// because a plain loadData() would come back to this class's override, which resets the dates and
// calls reread again without end.
void Tfmezatrzs::reread() {
    setQueryParams(CostJournal::periodParams(dt1->value(), dt2->value()));
    readPeriod_ = period();
    TfmAbstrSpr::loadData();
}

// The names are columns of the journal's query; a value that is null becomes 0 or an empty text.
void Tfmezatrzs::fillParams(TListParams& params) const {
    params.Key1 = currentValue(QStringLiteral("USL")).toInt();
    params.Key2 = currentValue(QStringLiteral("KOSG")).toInt();
    params.Text1 = currentValue(QStringLiteral("NUSL")).toString();
}

void ShowCostJournal(TListParams& params) {
    Launchers::showList<Tfmezatrzs>(params);
}
