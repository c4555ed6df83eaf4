#pragma once

#include "windows/forms/NumberDelegate.h"
#include "windows/forms/Uabstrspr.h"

#include <optional>

class QSortFilterProxyModel;
class QToolButton;

// The journal of calculations. It also owns the four result queries of a calculation, which the
// calculation window shows: hours by employee and service (qryRkp), hours and percentages by service
// (qryOmu), distributed costs (qryNz) and direct costs (qryPz).
class Tfmrs1s : public TfmAbstrSpr {
    Q_OBJECT
public:
    explicit Tfmrs1s(QWidget* parent = nullptr);

    // Opens the detail queries on calculation `npp` (re-reads them when open).
    void openDetails(int npp);
    void closeDetails();
    // Re-reads the journal and keeps its current row on `npp` where it exists.
    void reloadJournal(int npp);
    int currentNpp() const;
    QDate currentFd1() const;
    QDate currentFd2() const;
    // The calculations "Сравнить" compares: the two rows chosen, else the one before the current and the
    // current one (the first with the one after it); {0, 0} on an empty journal.
    std::pair<int, int> comparedNumbers() const;

    QSqlQueryModel* qryRkp;
    QSqlQueryModel* qryNz;
    QSqlQueryModel* qryOmu;
    QSqlQueryModel* qryPz;
    // What the calculation window's grids show (qryRkp in service order).
    QAbstractItemModel* dsRkp;
    QAbstractItemModel* dsNz;
    QAbstractItemModel* dsOmu;
    QAbstractItemModel* dsPz;

    // Opens the calculation window (mode 0: a new calculation, 1: the current one); replaceable in tests.
    std::function<void(int mode)> openCalculation;
    // "Сравнить": in use from two calculations on.
    QAction* acCompare = nullptr;
    // "Нормативы" on the tool bar: the volumes and the normative costs of the current calculation.
    QToolButton* normButton = nullptr;
    QAction* acVolumes = nullptr;
    QAction* acNormative = nullptr;

    // Approves the current calculation through the administrator's connection, then offers to close the
    // months of its period; false when it was approved already. Failures are shown.
    bool approveCurrent();
    // Withdraws the current calculation's approval with the reason; false when it was none or failed
    // (shown).
    bool withdrawCurrent(const QString& reason);
    // Asks the reason of a withdrawal; nothing when the user cancels. Replaceable in tests.
    std::function<std::optional<QString>(const QString& title)> askReason;
    QAction* acApprove = nullptr;
    QAction* acUnapprove = nullptr;

protected:
    void addApprovalActions();
    // Whether the current calculation is approved.
    bool currentApproved() const;
    // Compare, the norms, Approve and Withdraw follow the journal's rows and the current one's state.
    void updateActionStates() override;
    void fillParams(TListParams&) const override {}
    void acAddExecute() override;
    void acEditExecute() override;
};

void ShowCalcJournal(TListParams& params);

// The journal's "с" and "по": dates shown as dd.MM.yyyy and centred, as dates are, not right-aligned as
// numbers.
class JournalDateDelegate : public NumberDelegate {
    Q_OBJECT
public:
    explicit JournalDateDelegate(QObject* parent = nullptr) : NumberDelegate(0, parent) {}
    // The alignment a cell of the column is drawn with.
    Qt::Alignment alignment(const QModelIndex& index) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
