#pragma once

#include "windows/forms/KeyTreeModel.h"
#include "windows/forms/Uabstrspr.h"

class QSplitter;
class QTreeView;

// The employees by subdivision: the subdivisions as a tree on the left, the employees of the selected
// subdivision in the grid on the right. Opened for browsing (from the menu: nothing to choose) and as the
// picker of an employee (Continue, Enter, double-click on the grid: Key1 = kp, Key2 = owner, Text1 =
// sname, Text2 = fname) or of a subdivision (double-click on the tree: the same four fields of the
// subdivision's row). It writes nothing.
class TfmSpr02s : public TfmAbstrSpr {
    Q_OBJECT
public:
    explicit TfmSpr02s(QWidget* parent = nullptr);

    // Hides the base's: the tree's double-click writes into the caller's record too.
    void setListParams(TListParams* params);
    // The launcher's load: the grid starts empty (no subdivision chosen) and the tree is read. Throws
    // DbError.
    void loadData() override;
    // Reads the subdivisions into the tree, top-level nodes expanded one level. Throws DbError.
    void buildTree();

    // Moves the tree's selection to this subdivision as a click on its node does; false for a key that is
    // not in the tree.
    bool selectSubdivision(int kp);
    // The subdivision whose employees the grid shows; 0 before any was selected.
    int shownOwner() const { return shownOwner_; }
    // How many times the employees were read for a selected node.
    int employeeReads() const { return employeeReads_; }

    QTreeView* tree() const { return tv_; }
    KeyTreeModel* treeModel() const { return treeModel_; }
    QSplitter* splitter() const { return splitter_; }

    // Chooses the selected subdivision and closes, as a double-click on the tree does.
    void tvDblClick();

protected:
    void fillParams(TListParams& params) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The selection is about to move to this node.
    void tvChanging(const QModelIndex& node);
    void readEmployees(const QVariant& owner);

    QSplitter* splitter_;
    QTreeView* tv_;
    KeyTreeModel* treeModel_;
    TListParams* chosen_ = nullptr;
    int shownOwner_ = 0;
    bool nodeShown_ = false;
    int employeeReads_ = 0;
};

// Opens the window modally; the caller reads Key1 afterwards (0: nothing was chosen).
void ShowEmployees(TListParams& params);
