#include "windows/payroll/Uimpzpm.h"

#include "engine/core/Connections.h"
#include "windows/forms/Launchers.h"
#include "windows/forms/MonthField.h"
#include "windows/service/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

TfmImpdolm::TfmImpdolm(QWidget* parent)
    : PayrollImportWindow(PayrollImportKind::Monthly, parent), tm(new QTimer(this)) {
    setWindowTitle(QStringLiteral("Загрузка данных по зарплате за месяц"));
    tm->setObjectName(QStringLiteral("tm"));
    // A single 200 ms shot lets the window be drawn before the payroll base is opened, which
    // blocks the interface while it lasts.
    tm->setSingleShot(true);
    tm->setInterval(200);
    connect(tm, &QTimer::timeout, this, &TfmImpdolm::tmTimer);

    auto* caption = new QLabel(QStringLiteral("За "), this);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setBuddy(dt1);
    dateRow()->addWidget(caption);
    dateRow()->addWidget(dt1);
    dateRow()->addStretch(1);
    dateRow()->addWidget(bnImpUch);
}

void TfmImpdolm::load() {
    readSettings();
}

void TfmImpdolm::showEvent(QShowEvent* event) {
    PayrollImportWindow::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Reacting to them would read the date again and overwrite the month the user
    // entered.
    if (!event->spontaneous())
        tm->start();
}

void TfmImpdolm::tmTimer() {
    tm->stop();
    QDate actuality;
    try {
        actuality = readActuality();
    } catch (const std::exception& e) {
        // A stored date that is no date: told, and the window stays as it opened.
        Msg::error(Launchers::failureText(e));
        return;
    }
    // readActuality has already shown its message. actuality_ stays unread, so mayImport will try
    // again.
    if (!actuality.isValid())
        return;
    // The date and its key are stored together; actualityCurrent relies on both describing the
    // same base.
    actuality_ = actuality;
    actualityPaths_ = sourcesKey();
    dt1->setValue(actuality);
}

// Covers only the payroll base, because the date is read from that one alone. Changing its mode
// from 0 to 32 changes the key, while editing the reference base path does not.
QString TfmImpdolm::sourcesKey() const {
    const PayrollSources where = sources();
    return QStringLiteral("%1|%2").arg(where.payroll.path).arg(where.payroll.mode);
}

bool TfmImpdolm::actualityCurrent() {
    // Both conditions are needed: the date must have been read, and the fields must still name the
    // base it was read from.
    if (actuality_ != unreadActuality() && actualityPaths_ == sourcesKey())
        return true;
    // Never read, or read from another base: read again from the base the import is to use.
    QDate actuality;
    try {
        actuality = readActuality();
    } catch (const std::exception& e) {
        Msg::error(Launchers::failureText(e));
        return false;
    }
    if (!actuality.isValid())
        return false;
    // dt1 is left alone here, unlike in tmTimer, so the month the user chose is the one that gets
    // checked.
    actuality_ = actuality;
    actualityPaths_ = sourcesKey();
    return true;
}

bool TfmImpdolm::mayImport() {
    // The month is checked before actualityCurrent, so an empty field is reported without opening
    // the base.
    const QDate month = dt1->value();
    if (!month.isValid()) {
        Msg::error(QStringLiteral("Укажите месяц!"));
        return false;
    }
    if (!actualityCurrent())
        return false;
    // Nothing is opened for a month after the actuality date (the engine refuses it as well).
    if (actuality_ < month) {
        // The comparison is strict, so the actuality date itself, which tmTimer puts into the
        // field, is accepted.
        Msg::error(actualityRefusal(actuality_, month));
        return false;
    }
    return true;
}

PayrollImportSummary TfmImpdolm::runImport(PayrollBaseAdapter& adapter, const PayrollSources& sources,
                                           MessageSink& sink, Progress& progress) {
    // actuality_ is current here because the button handler calls mayImport first and stops when
    // it returns false.
    return importPayrollMonth(Connections::conn(), adapter, sources, dt1->value(), actuality_, sink,
                              &progress);
}

QString TfmImpdolm::summarySql() const {
    return MonthlySummarySql;
}

QVariantMap TfmImpdolm::summaryParams() const {
    // The imported month, whatever day was entered: the month's rows are stored under its first day.
    const QDate month = dt1->value();
    // For 17 May 2023 the parameter is 1 May 2023.
    return {{QStringLiteral("fd1"), QDate(month.year(), month.month(), 1)}};
}

void ShowPayrollMonthImport() {
    auto* window = new TfmImpdolm(QApplication::activeWindow());
    try {
        window->load();
        // The timer started by showEvent fires inside this event loop, so tmTimer reports its own
        // failures and the catch below serves mainly load.
        window->exec();
    } catch (const std::exception& e) {
        Msg::plain(Launchers::failureText(e));
    }
    delete window;
}
