/*
 * Takes an employee's hours per service, typed straight into a grid and written to the database
 * cell by cell. Two totals stand under the employee list, the hours loaded from payroll and the
 * sum over services, and leaving an edited employee whose totals differ brings up a message. The
 * members beginning with "shown" remember whom the grid holds, because the list's focus has
 * already moved on when that check runs. Messages caused by an edit are queued until the grid is
 * done with it.
 */
#include "windows/entry/Ezpmt.h"

#include "engine/core/Connections.h"
#include "engine/core/Db.h"
#include "engine/entry/WorkedHours.h"
#include "engine/io/NumberText.h"
#include "windows/entry/EntryPanel.h"
#include "windows/forms/EditableTableModel.h"
#include "windows/forms/KovGrid.h"
#include "windows/forms/Launchers.h"
#include "windows/forms/MonthField.h"
#include "windows/forms/NumberDelegate.h"
#include "windows/forms/QueryGrid.h"
#include "windows/service/Messages.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQueryModel>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Shared by the grid's model, its delegate and the texts of the totals, so all three round alike.
constexpr int HoursDecimals = 2;
// The order must match the columns given to the model in the constructor. The last enumerator
// hides the enum's own name, so HoursColumn in an expression is the value 2.
enum HoursColumn { CodeColumn, NameColumn, HoursColumn };
} // namespace

Tfmezpmt::Tfmezpmt(QWidget* parent)
    : EntryWindow(parent), grZpu1(new KovGrid(this)),
      // The code column is read-only: hours are written under the code of their row and no other.
      qryZpu1(new EditableTableModel({{QStringLiteral("USL1"), QStringLiteral("Код услуги"), false},
                                      {QStringLiteral("NM"), QStringLiteral("Название"), false},
                                      {QStringLiteral("HOURSD"), QStringLiteral("Часы"), true}},
                                     HoursDecimals, this)),
      ezch(new QLineEdit(this)), ezchu(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Ввод отработанных часов"));
    setDesignedSize(1000, 620);

    grZpu1->setModel(qryZpu1);
    grZpu1->setEditableInPlace(true);
    grZpu1->setItemDelegateForColumn(HoursColumn, new NumberDelegate(HoursDecimals, this));
    grZpu1->setRelativeWidths({50, 200, 60});

    ezch->setObjectName(QStringLiteral("ezch"));
    ezch->setReadOnly(true);
    ezch->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ezch->setFixedWidth(100);
    ezch->setText(QStringLiteral("0"));
    ezchu->setObjectName(QStringLiteral("ezchu"));
    ezchu->setReadOnly(true);
    ezchu->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ezchu->setFixedWidth(100);
    ezchu->setText(QStringLiteral("0"));

    auto* totalRow = new QHBoxLayout;
    totalRow->addStretch(1);
    auto* totalLabel = new QLabel(QStringLiteral("Загружено часов"), this);
    totalLabel->setBuddy(ezch);
    totalRow->addWidget(totalLabel);
    totalRow->addWidget(ezch);
    totalRow->addSpacing(12);
    auto* perServiceLabel = new QLabel(QStringLiteral("По услугам"), this);
    perServiceLabel->setBuddy(ezchu);
    totalRow->addWidget(perServiceLabel);
    totalRow->addWidget(ezchu);

    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    left->addWidget(grZpu, 1);
    left->addLayout(totalRow);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(10, 0, 10, 10);
    body->setSpacing(8);
    body->addLayout(left, 1);
    body->addWidget(grZpu1, 1);
    layoutMain()->addLayout(body, 1);

    dt1->setValue(WorkedHours::FallbackMonth);
    connect(qryZpu1, &EditableTableModel::valueCommitted, this, &Tfmezpmt::qryZpu1AfterPost);
    connect(qryZpu1, &EditableTableModel::entryRefused, this,
            [this](int, int, const QVariant& entry) { entryRefused(entry); });
}

QString Tfmezpmt::totalText(double hours) {
    return groupedNumber(hours, HoursDecimals);
}

// The month goes first, as the employees are read for the month shown; the hours then follow
// through the list's focusChanged signal.
void Tfmezpmt::load() {
    dt1->setValue(WorkedHours(Connections::conn()).openingMonth());
    reloadEmployees();
}

QString Tfmezpmt::employeesSql() const {
    return WorkedHours::EmployeesSql;
}

QString Tfmezpmt::mismatchText(const QString& name, double perService, double total) {
    // Nothing entered per service is no mismatch. Otherwise 0.005, half the smallest step of two
    // decimals, absorbs binary rounding: 149.99 against 150 is reported, while a sum that is off
    // by a billionth is not.
    if (perService == 0 || std::abs(perService - total) < 0.005)
        return QString();
    // The difference is loaded minus entered: 160 loaded and 150 entered give 10, while 170
    // entered gives -10.
    return QStringLiteral("%1: по услугам введено %2 ч, загружено %3 ч. Разница %4 ч в расчет не войдет "
                          "или будет учтена сверх загруженного.")
        .arg(name.trimmed(), totalText(perService), totalText(total), totalText(total - perService));
}

double Tfmezpmt::hoursPerService() const {
    double sum = 0;
    // Rows whose code is NoService or higher stay in the grid but do not count. An empty hours
    // cell adds 0.
    for (int r = 0; r < qryZpu1->rowCount(); ++r)
        if (qryZpu1->value(r, CodeColumn).toInt() < WorkedHours::NoService)
            sum += qryZpu1->value(r, HoursColumn).toDouble();
    return sum;
}

void Tfmezpmt::showPerService() {
    ezchu->setText(totalText(hoursPerService()));
}

// Silent when the same employee is read again, when he has no payroll total or when nothing was
// edited. Moving to no employee at all counts as leaving, since the optionals themselves are
// compared.
void Tfmezpmt::warnOnLeaving(std::optional<int> next) {
    if (!shownKp_ || shownKp_ == next || !shownTotal_ || !shownEdited_)
        return;
    if (const QString text = mismatchText(shownName_, hoursPerService(), *shownTotal_); !text.isEmpty())
        Msg::information(text);
}

void Tfmezpmt::reloadFocused() {
    const std::optional<int> kp = employees->focusedKey();
    // Must come before the model is refilled: the check sums the rows still in the grid, which
    // belong to the employee being left.
    warnOnLeaving(kp);
    QSqlQuery query =
        QueryGrid::run(Connections::conn(), WorkedHours::HoursSql, WorkedHours::hoursParams(month(), kp));
    qryZpu1->readQuery(query);
    // The field shows zero both for a missing total and for a total of 0, but warnOnLeaving
    // compares only where a total exists.
    std::optional<double> total;
    if (kp)
        total = WorkedHours(Connections::conn()).payrollTotal(*kp, month());
    ezch->setText(totalText(total.value_or(0)));
    showPerService();
    // Set only after the grid and both totals have been filled, so a query that fails earlier
    // leaves the old employee recorded with his rows.
    shownKp_ = kp;
    shownTotal_ = total;
    // Each reading starts afresh, so only edits made since then can lead to a warning.
    shownEdited_ = false;
    shownName_ = kp ? employees->model()->index(grZpu->currentIndex().row(), 1).data().toString() : QString();
}

// The work runs from the event loop after the caller has returned, so it must hold local values by
// copy. If the window is destroyed first, the queued call is dropped.
void Tfmezpmt::afterEdit(std::function<void()> work) {
    // Boxes and re-reads wait until the grid has finished taking the edit.
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

void Tfmezpmt::qryZpu1AfterPost(int row, int column, const QVariant& value) {
    if (column != HoursColumn)
        return;
    // The employee and month of the moment of the edit: a click on another employee commits the edit
    // before it moves the focus.
    const std::optional<int> kp = employees->focusedKey();
    if (!kp) {
        // No employee to write for: the typed value goes again.
        afterEdit([this] {
            Msg::error(Texts::NothingSelected);
            dsImpDataChange();
        });
        return;
    }
    // Taken from the edited row, not from the focused one, which may differ by now.
    const int usl = qryZpu1->value(row, CodeColumn).toInt();
    try {
        WorkedHours(Connections::conn()).post(*kp, month(), usl, value.toDouble());
        // Summed from the grid's model, without a further query.
        showPerService();
        // Reached only when the write succeeded, so a refused write does not by itself arm the
        // warning. The comparison ties the mark to the employee whose rows the grid holds.
        shownEdited_ = shownKp_ == kp;
    } catch (const KovError& e) {
        // The cell keeps what was typed; focusing the employee again shows what is stored.
        afterEdit([text = e.text()] { Msg::error(text); });
    }
}

// Nothing reaches the database on this path; the text only quotes the entry, with its white space
// collapsed, and states the accepted form.
void Tfmezpmt::entryRefused(const QVariant& entry) {
    const QString text =
        QStringLiteral("«%1» — не число часов. Введите число не меньше 0, не более чем с двумя знаками после "
                       "запятой (например 12,5); часы не записаны.")
            .arg(entry.toString().simplified());
    afterEdit([text] { Msg::error(text); });
}

void ShowWorkedHours() {
    Launchers::showWindow<Tfmezpmt>();
}
