/*
 * Edits which services an employee has in a month, moving them between a grid with his composition
 * and a grid with the dictionary. The button handlers take the focused keys, let the engine change
 * the database and reread the composition, never altering the grid's rows themselves. load() has
 * to run first: until then the window shows a preset month and empty grids. The employee list and
 * its signals come from the base class, which calls reloadFocused when the focus moves.
 */
#include "windows/entry/Ezpls.h"

#include "engine/core/Connections.h"
#include "engine/core/Db.h"
#include "engine/entry/ServiceComposition.h"
#include "windows/entry/EntryPanel.h"
#include "windows/forms/KovGrid.h"
#include "windows/forms/Launchers.h"
#include "windows/forms/MonthField.h"
#include "windows/forms/QueryGrid.h"
#include "windows/service/Messages.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {
// Shown from construction until load() runs, and afterwards too if the database yields no valid
// opening month.
const QDate InitialMonth(2018, 1, 1);
const QString ListMustBeEmpty = QStringLiteral("Список услуг должен быть пуст!");
const QString NothingLastMonth = QStringLiteral("Нет данных за прошлый месяц!");

// The grid moves into the box as its child. The box itself gets a parent only when the caller puts
// it into the window's layout.
QWidget* titled(const QString& title, QWidget* grid) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* label = new QLabel(title);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    layout->addWidget(label);
    layout->addWidget(grid, 1);
    return box;
}

// Reads a grid's statement anew, the focus staying on the row with the same code (first column) where it
// is still there, else going to the first row.
void reopen(KovGrid* grid, QSqlQueryModel* model, const QString& sql, const QVariantMap& params,
            const QStringList& captions) {
    // Taken before the reading, which resets the model and with it the current index.
    const QModelIndex current = grid->currentIndex();
    // Stays null when no row is focused, and the search below is then skipped.
    const QVariant kept = current.isValid() ? model->record(current.row()).value(0) : QVariant();
    QueryGrid::open(model, Connections::conn(), sql, params, captions);
    int row = 0;
    // With 7 kept, rows that now read 3, 5, 7, 12 give row 2; if 7 is gone, row stays 0. Should a
    // code occur twice, the last row with it is taken.
    for (int r = 0; !kept.isNull() && r < model->rowCount(); ++r)
        if (model->record(r).value(0) == kept)
            row = r;
    if (model->rowCount() > 0)
        grid->setCurrentIndex(model->index(row, 0));
}

QPushButton* arrowButton(const QString& text, const QString& hint, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setToolTip(hint);
    // Keeps Enter in another field from pressing the button, which would change data.
    b->setAutoDefault(false);
    b->setFixedWidth(72);
    return b;
}
} // namespace

Tfmezpls::Tfmezpls(QWidget* parent)
    : EntryWindow(parent), grZpu1(new KovGrid(this)), grZpu2(new KovGrid(this)),
      qryZpu1(new QSqlQueryModel(this)), qryZpu2(new QSqlQueryModel(this)),
      badd(arrowButton(QStringLiteral("< ---"), QStringLiteral("Добавить"), this)),
      baddall(arrowButton(QStringLiteral("<< ---"), QStringLiteral("Добавить все услуги"), this)),
      bdel(arrowButton(QStringLiteral(" --- >"), QStringLiteral("Удалить"), this)),
      bper(arrowButton(QStringLiteral("<>"), QStringLiteral("Перенести из прошлого месяца"), this)) {
    setWindowTitle(QStringLiteral("Ввод услуг"));
    setDesignedSize(1100, 620);

    grZpu1->setModel(qryZpu1);
    grZpu1->setRelativeWidths({60, 200});
    grZpu2->setModel(qryZpu2);
    grZpu2->setRelativeWidths({40, 200});

    // The buttons between the composition and the dictionary, each under its caption.
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(4);
    buttons->addStretch(1);
    const std::pair<QString, QPushButton*> items[] = {{QStringLiteral("Добавить"), badd},
                                                      {QStringLiteral("Добавить все"), baddall},
                                                      {QStringLiteral("Удалить"), bdel},
                                                      {QStringLiteral("Перенос"), bper}};
    for (const auto& [caption, button] : items) {
        auto* label = new QLabel(caption, this);
        label->setAlignment(Qt::AlignHCenter);
        buttons->addWidget(label, 0, Qt::AlignHCenter);
        buttons->addWidget(button, 0, Qt::AlignHCenter);
        buttons->addSpacing(10);
    }
    buttons->addStretch(2);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(10, 0, 10, 10);
    body->setSpacing(8);
    // The three grids share the width 5 to 4 to 4, while the button column has no stretch factor.
    // grZpu is created by the base class but placed only here.
    body->addWidget(titled(QStringLiteral("Сотрудники"), grZpu), 5);
    body->addWidget(titled(QStringLiteral("Состав услуг"), grZpu1), 4);
    body->addLayout(buttons);
    body->addWidget(titled(QStringLiteral("Справочник услуг"), grZpu2), 4);
    layoutMain()->addLayout(body, 1);

    dt1->setValue(InitialMonth);
    connect(badd, &QPushButton::clicked, this, &Tfmezpls::baddClick);
    connect(baddall, &QPushButton::clicked, this, &Tfmezpls::baddallClick);
    connect(bdel, &QPushButton::clicked, this, &Tfmezpls::bdelClick);
    connect(bper, &QPushButton::clicked, this, &Tfmezpls::bper_Click);
}

// The month is set before the employees are read, because their parameters are taken from dt1.
// Reading them also fills the composition, through the list's focusChanged signal, so only the
// dictionary remains to be opened here.
void Tfmezpls::load() {
    const QDate opening = ServiceComposition(Connections::conn()).openingMonth();
    dt1->setValue(opening.isValid() ? opening : InitialMonth);
    reloadEmployees();
    // Takes no parameters and does not depend on the month or the employee, so the handlers never
    // reread it.
    QueryGrid::open(qryZpu2, Connections::conn(), ServiceComposition::DictionarySql, {},
                    {QStringLiteral("Код"), QStringLiteral("Услуга")});
    // Gives the add button a focused service from the start.
    if (qryZpu2->rowCount() > 0)
        grZpu2->setCurrentIndex(qryZpu2->index(0, 0));
}

QString Tfmezpls::employeesSql() const {
    return ServiceComposition::EmployeesSql;
}

// Also runs with no employee focused: the empty key is passed on and the statement is still
// executed, rather than the previous employee's rows being left in place.
void Tfmezpls::reloadFocused() {
    reopen(grZpu1, qryZpu1, ServiceComposition::ServicesSql,
           ServiceComposition::servicesParams(month(), employees->focusedKey()),
           {QStringLiteral("Код услуги"), QStringLiteral("Наименование")});
}

// Expects the code in column 0. The optional keeps "no row focused" apart from a code of 0, which
// toInt would also give for a missing value.
std::optional<int> Tfmezpls::focusedCode(const KovGrid* grid, const QSqlQueryModel* model) const {
    const QModelIndex current = grid->currentIndex();
    if (!current.isValid() || model->rowCount() == 0)
        return std::nullopt;
    return model->record(current.row()).value(0).toInt();
}

void Tfmezpls::baddClick() {
    const std::optional<int> kp = employees->focusedKey();
    // The service to add is the one focused in the dictionary; bdelClick takes its code from the
    // composition instead.
    const std::optional<int> usl = focusedCode(grZpu2, qryZpu2);
    if (!kp || !usl) {
        Msg::error(Texts::NothingSelected);
        return;
    }
    try {
        ServiceComposition(Connections::conn()).addOne(*kp, month(), *usl);
    } catch (const KovError& e) {
        Msg::error(e.text());
    }
    // Reached after a failure as well, so the grid shows what is stored however the write ended.
    // The added service does not take the focus: reopen keeps it on the code focused before.
    dsImpDataChange();
}

// Needs only an employee; the focus in the dictionary plays no part.
void Tfmezpls::baddallClick() {
    const std::optional<int> kp = employees->focusedKey();
    if (!kp) {
        Msg::error(Texts::NothingSelected);
        return;
    }
    try {
        ServiceComposition(Connections::conn()).addAll(*kp, month());
    } catch (const KovError& e) {
        Msg::error(e.text());
    }
    dsImpDataChange();
}

void Tfmezpls::bdelClick() {
    const std::optional<int> kp = employees->focusedKey();
    // Empty when the composition has no rows, so removing from an empty list ends in the message
    // below.
    const std::optional<int> usl = focusedCode(grZpu1, qryZpu1);
    if (!kp || !usl) {
        Msg::error(Texts::NothingSelected);
        return;
    }
    try {
        ServiceComposition(Connections::conn()).remove(*kp, month(), *usl);
    } catch (const KovError& e) {
        Msg::error(e.text());
    }
    dsImpDataChange();
}

// Copies the previous month's services for the focused employee only. The engine decides whether
// that is possible and reports it as an outcome, while a KovError means that the attempt itself
// failed.
void Tfmezpls::bper_Click() {
    const std::optional<int> kp = employees->focusedKey();
    if (!kp) {
        Msg::error(Texts::NothingSelected);
        return;
    }
    ServiceComposition::CopyResult result{};
    try {
        result = ServiceComposition(Connections::conn()).copyFromPreviousMonth(*kp, month());
    } catch (const KovError& e) {
        Msg::error(e.text());
        dsImpDataChange();
        // Returning matters: result is still value-initialised, and the switch would announce
        // whichever outcome has the value 0.
        return;
    }
    // Only a finished copy calls for a reread; the other two outcomes just tell why nothing was
    // copied. There is no default, so a compiler can warn when an outcome is added.
    switch (result.outcome) {
    case ServiceComposition::CopyOutcome::ListNotEmpty:
        Msg::plain(ListMustBeEmpty);
        break;
    case ServiceComposition::CopyOutcome::NothingLastMonth:
        Msg::plain(NothingLastMonth);
        break;
    case ServiceComposition::CopyOutcome::Copied:
        dsImpDataChange();
        break;
    }
}

void ShowServiceComposition() {
    Launchers::showWindow<Tfmezpls>();
}
