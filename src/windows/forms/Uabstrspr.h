#pragma once

#include "windows/forms/KovGrid.h"
#include "windows/forms/Uabstr.h"
#include "windows/service/Uservice.h"

#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QVariantMap>

#include <functional>
#include <optional>

class QSortFilterProxyModel;
class QToolBar;

// The list window: a tool bar (Add, Edit, Delete | Continue) over a read-only grid of the main
// query `qryKpn`, with the conventions shared by the reference books: Edit, Delete and Continue are in
// use only while the list has rows; Add and Edit open the record's edit window and re-read the list when
// it was saved; Delete asks, then has the engine delete the current row; Continue
// (Enter, double-click) hands the current row to the caller and closes; Esc closes. Continue is offered
// only to a caller picking a row (TListParams::Picking); otherwise a double-click edits the row.
// The main query may take named parameters, bound anew each time the list is read; the grid sits under
// the tool bar unless the window takes it into a layout of its own (beside a tree, under a period).
class TfmAbstrSpr : public TfmAbstr {
    Q_OBJECT
public:
    explicit TfmAbstrSpr(QWidget* parent = nullptr);

    // The caller's record, given before the list is first read; a list read without one, or with one
    // whose Picking is not set, does not offer Continue.
    void setListParams(TListParams* params) { params_ = params; }
    // Whether the list was opened to choose a row.
    bool picking() const { return params_ && params_->Picking && setup_.choosesRow; }
    // Closes and re-opens the main query with its parameters as they are set now; the current row stays
    // on the same key where it still exists. Throws DbError. The first read settles whether the list
    // offers Continue.
    virtual void loadData();

    // A parameter of the main query (":owner" or "owner"), bound at the next loadData(); a null QVariant
    // binds SQL null.
    void setQueryParam(const QString& name, const QVariant& value);
    void setQueryParams(const QVariantMap& params);
    // By name without the colon.
    const QVariantMap& queryParams() const { return queryParams_; }

    KovGrid* grid() const { return grid_; }
    bool isEmpty() const;
    int rowCount() const;
    // The value of a field of the current row (in the order the grid shows it).
    QVariant currentValue(const QString& field) const;
    void selectRow(int row);

    // The edit launcher that Add and Edit call: no key for a new record (any stored code, 0 and below
    // too, is a record to edit); returns whether it was saved.
    using Editor = std::function<bool(std::optional<int> key)>;
    void setEditor(Editor editor) { editor_ = std::move(editor); }

protected:
    struct ListSetup {
        QString mainSql;        // the main query, as the engine gives it
        QString keyField;       // field of the record key, e.g. "KORG"
        int sortColumn = -1;    // column the grid sorts by (ascending); -1 keeps the query's order
        QStringList captions;   // column headings, in the query's column order
        bool choosesRow = true; // Continue hands the row to the caller; false: no Continue here
        // Deletes the record by key through the engine; throws KovError. Without it Delete does nothing.
        std::function<void(int key)> remove;
        // Why the record may not be deleted (empty: it may), told instead of asking. Throws KovError.
        std::function<QString(int key)> removalRefusal;
        // The question before deleting the current row, naming it; "Удалить запись?" without it.
        std::function<QString()> deleteQuestion;
    };
    // Derived windows call this once in their constructor.
    void setupList(const ListSetup& setup);
    // Takes the grid out of the main layout for the window to place in its own (a splitter with a tree
    // in front, say); it stays the list's grid, with its action states and double-click.
    KovGrid* takeGrid();
    // Fills the caller's record from the current row.
    virtual void fillParams(TListParams& params) const = 0;
    QSqlDatabase connection() const;
    QToolBar* toolBar() const { return toolBar_; }

    // The handlers of the common actions; a window overrides the ones it handles otherwise.
    virtual void acAddExecute();
    virtual void acEditExecute();
    virtual void acDelExecute();
    virtual void acEnterExecute();
    virtual void acCancelExecute();

    // Puts the actions in or out of use for the list as it is now (rows or none, the current row); a window
    // with actions of its own extends it. Runs after each read and each move of the current row.
    virtual void updateActionStates();

private:
    void gridDoubleClicked();
    // The key of the current row; none on an empty list.
    std::optional<int> currentKey() const;
    int sourceRow(int viewRow) const;

    ListSetup setup_;
    bool useSettled_ = false; // whether Continue is offered, decided at the first read
    QVariantMap queryParams_;
    TListParams* params_ = nullptr;
    Editor editor_;
    QToolBar* toolBar_;
    KovGrid* grid_;
    QSqlQueryModel* qryKpn_;
    QSortFilterProxyModel* view_;
};
