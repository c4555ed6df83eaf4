#pragma once

#include "windows/service/Uservice.h"

#include <QDate>
#include <QObject>
#include <QSqlDatabase>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <optional>

class KovGrid;
class MonthField;
class QLineEdit;
class QSqlQueryModel;
class QToolButton;

// The band over the data-entry windows: the month ("За ") and the subdivision filter ("Подразделение"
// with its "..." picker). The filter starts with no subdivision (everyone); a cancelled picker leaves the
// filter and its name as they were.
class EntryFilterBar : public QWidget {
    Q_OBJECT
public:
    explicit EntryFilterBar(QWidget* parent = nullptr);

    MonthField* dt1;
    QLineEdit* lekpn;
    QToolButton* bkpn;

    // The first day of the month shown.
    QDate month() const;
    // The chosen subdivision's key; 0 for none.
    int subdivision() const { return subdivision_; }

    // Opens the picker of employees and subdivisions; ShowEmployees unless a test puts its own.
    std::function<void(TListParams&)> picker;
    void bkpnClick();

signals:
    // A subdivision was chosen in the picker (not when it was cancelled).
    void subdivisionChosen();

private:
    int subdivision_ = 0;
};

// The employee list of a data-entry window: "Ф И О", "ТН", "Должность" over a statement whose first
// column is the employee key (not shown). Read-only; several rows can be selected, the work is done on the
// focused one.
class EmployeeList : public QObject {
    Q_OBJECT
public:
    explicit EmployeeList(QWidget* parent);

    KovGrid* grid() const { return grid_; }
    QSqlQueryModel* model() const { return model_; }

    // Reads the list anew; the focus stays on the same employee where he is still listed, else it goes to
    // the first row. Throws DbError, and the list stays as it was.
    void open(const QSqlDatabase& db, const QString& sql, const QVariantMap& params);
    // The key of the focused employee; nothing in an empty list.
    std::optional<int> focusedKey() const;
    // Focuses a row, as a click on it does.
    void focusRow(int row);

signals:
    // The focused employee changed, or the list was read anew.
    void focusChanged();

private:
    KovGrid* grid_;
    QSqlQueryModel* model_;
    bool opening_ = false;
};
