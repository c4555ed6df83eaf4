#include "windows/payroll/Uimpzp.h"

#include "engine/core/Connections.h"
#include "windows/forms/Launchers.h"
#include "windows/forms/MonthField.h"
#include "windows/service/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TfmImpdol::TfmImpdol(QWidget* parent)
    : PayrollImportWindow(PayrollImportKind::Initial, parent), dt2(new MonthField(this)) {
    setWindowTitle(QStringLiteral("Импорт должностей"));
    dt2->setObjectName(QStringLiteral("dt2"));
    dt2->setFixedWidth(150);
    dt2->setKeepsDay(true);
    dt2->setValue(QDate(2018, 1, 1));
    dt2->tellRefusals();

    auto* from = new QLabel(QStringLiteral("За период с"), this);
    from->setBuddy(dt1);
    auto* to = new QLabel(QStringLiteral("по"), this);
    to->setBuddy(dt2);
    dateRow()->addWidget(from);
    dateRow()->addWidget(dt1);
    dateRow()->addSpacing(6);
    dateRow()->addWidget(to);
    dateRow()->addWidget(dt2);
    dateRow()->addStretch(1);
    dateRow()->addWidget(bnImpUch);
}

void TfmImpdol::load() {
    // Must come first: readActuality opens the base named in the fields that this call fills.
    readSettings();
    const QDate actuality = readActuality();
    if (!actuality.isValid())
        return;
    // An actuality date of 17 May 2023 gives the period from 1 January 2023 to 17 May 2023.
    dt1->setValue(QDate(actuality.year(), 1, 1));
    dt2->setValue(actuality);
}

bool TfmImpdol::mayImport() {
    if (!dt1->value().isValid() || !dt2->value().isValid()) {
        Msg::error(QStringLiteral("Укажите период!"));
        return false;
    }
    return true;
}

PayrollImportSummary TfmImpdol::runImport(PayrollBaseAdapter& adapter, const PayrollSources& sources,
                                          MessageSink& sink, Progress& progress) {
    return importPayrollInitial(Connections::conn(), adapter, sources, dt1->value(), dt2->value(), sink,
                                &progress);
}

QString TfmImpdol::summarySql() const {
    return InitialSummarySql;
}

QVariantMap TfmImpdol::summaryParams() const {
    // The imported months, whatever days were entered: the months' rows are stored under their first days.
    const QDate from = dt1->value();
    const QDate to = dt2->value();
    // A period from 15 March to 20 May gives 1 March and 1 May, which matches the dates the rows
    // are stored under.
    return {{QStringLiteral("fd1"), QDate(from.year(), from.month(), 1)},
            {QStringLiteral("fd2"), QDate(to.year(), to.month(), 1)}};
}

void ShowPayrollInitialImport() {
    // The window is created without delete-on-close handling here, so it is deleted explicitly
    // after either outcome.
    auto* window = new TfmImpdol(QApplication::activeWindow());
    try {
        window->load();
        window->exec();
    } catch (const std::exception& e) {
        Msg::plain(Launchers::failureText(e));
    }
    delete window;
}
