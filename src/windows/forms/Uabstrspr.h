#pragma once

#include "windows/forms/KovGrid.h"
#include "windows/forms/Uabstr.h"
#include "windows/service/Uservice.h"

#include <QSqlDatabase>
#include <QSqlQueryModel>

#include <functional>

class QSortFilterProxyModel;
class QToolBar;

// The list window: a tool bar (Add, Edit, Delete | Continue | Print) over a read-only grid of the main
// query `qryKpn`, with the conventions shared by the reference books: Edit, Delete and Continue are in
// use only while the list has rows; Add and Edit open the record's edit window and re-read the list when
// it was saved; Delete asks, then runs the window's delete statement in its own transaction; Continue
// (Enter, double-click) hands the current row to the caller and closes; Esc closes.
class TfmAbstrSpr : public TfmAbstr {
    Q_OBJECT
public:
    explicit TfmAbstrSpr(QWidget* parent = nullptr);

    void setListParams(TListParams* params) { params_ = params; }
    // Closes and re-opens the main query; the current row stays on the same key where it still exists.
    virtual void loadData();

    KovGrid* grid() const { return grid_; }
    QSqlQueryModel* qryKpn() const { return qryKpn_; }
    bool isEmpty() const;
    int rowCount() const;
    // The value of a field of the current row (in the order the grid shows it).
    QVariant currentValue(const QString& field) const;
    void selectRow(int row);

    // The edit launcher that Add and Edit call: key 0 for a new record; returns whether it was saved.
    using Editor = std::function<bool(int key)>;
    void setEditor(Editor editor) { editor_ = std::move(editor); }

protected:
    struct ListSetup {
        QString mainSql;    // the main query
        QString keyField;   // field of the record key, e.g. "KORG"
        QString deleteSql;  // delete statement with one parameter, e.g. "delete from x where k=:k"
        int sortColumn = -1; // column the grid sorts by (ascending); -1 keeps the query's order
        QStringList captions; // column headings, in the query's column order
        bool choosesRow = true; // Continue hands the row to the caller; false: no Continue here
        // Deletes the record by key instead of deleteSql (for a record with rows of its own elsewhere).
        std::function<void(int key)> remove;
    };
    // Derived windows call this once in their constructor.
    void setupList(const ListSetup& setup);
    // Fills the caller's record from the current row.
    virtual void fillParams(TListParams& params) const = 0;
    QSqlDatabase connection() const;
    QToolBar* toolBar() const { return toolBar_; }

    void acAddExecute();
    void acEditExecute();
    void acDelExecute();
    void acEnterExecute();

private:
    void updateActionStates();
    int currentKey() const;
    int sourceRow(int viewRow) const;

    ListSetup setup_;
    TListParams* params_ = nullptr;
    Editor editor_;
    QToolBar* toolBar_;
    KovGrid* grid_;
    QSqlQueryModel* qryKpn_;
    QSortFilterProxyModel* view_;
};
