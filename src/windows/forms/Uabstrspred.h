#pragma once

#include "engine/core/Db.h"
#include "windows/forms/Uabstr.h"

#include <QSqlDatabase>
#include <QSqlRecord>

class IntegerField;
class QToolBar;

// The edit window of one record: a tool bar with Save and Cancel. A new record (key 0) is proposed the
// table's greatest code + 1 in an editable code field; an existing record is read by its key with the
// code field disabled. Save runs the insert or update in its own transaction and closes the window; a
// refused save is rolled back, its message shown, and the window stays open with what was typed.
class TfmAbstrSprEd : public TfmAbstr {
    Q_OBJECT
public:
    explicit TfmAbstrSprEd(QWidget* parent = nullptr);

    // Reads the record (or proposes a code for a new one). Throws on database failures.
    virtual void load(int key);
    int key() const { return key_; }
    bool saved() const { return saved_; }

protected:
    struct RecordSetup {
        QString maxCodeSql; // "select max(code) ... "
        QString selectSql;  // reads the record by its key (one parameter)
        QString insertSql;  // named parameters: `codeParam` and those of values()
        QString updateSql;
        IntegerField* codeField = nullptr; // where the code is shown and, for a new record, typed
        const char* codeParam = nullptr;   // the code's parameter name in the insert and update
        QString emptyCodeMessage;          // shown when a new record is saved without a code
    };
    // Also gives Save and Cancel their handlers.
    void setupRecord(const RecordSetup& setup);

    // The fields windows fill in.
    virtual void showProposedCode(int code) = 0;
    virtual void showRecord(const QSqlRecord& record) = 0;
    // Parameter values of the insert or update other than the code (the base binds that); throws
    // KovError with a message for the user to refuse the save.
    virtual QList<Binding> values() const = 0;

    QSqlDatabase connection() const;
    QToolBar* toolBar() const { return toolBar_; }

    virtual void acSaveExecute();
    virtual void acCancelExecute();

private:
    // The code a new record is saved under; throws KovError when there is none the record can take.
    int newCode() const;

    RecordSetup setup_;
    QToolBar* toolBar_;
    int key_ = 0;
    bool saved_ = false;
    bool noFreeCode_ = false; // the greatest code is the largest number: nothing to propose
};
