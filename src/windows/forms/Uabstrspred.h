#pragma once

#include "windows/forms/Uabstr.h"

#include <QSqlDatabase>
#include <QVariantMap>

#include <optional>

class CodedBook;
class IntegerField;
class QToolBar;

// The edit window of one record of a coded reference book: a tool bar with Save and Cancel. A new record
// (no key) is proposed the book's next code in an editable code field; an existing record, whatever its
// code, is read by its key with the code field disabled. Save has the engine write the record and closes
// the window; a refused save shows its message, and the window stays open with what was typed. Closing
// it with the fields changed since they were read asks "Сохранить изменения?" first.
class TfmAbstrSprEd : public TfmAbstr {
    Q_OBJECT
public:
    explicit TfmAbstrSprEd(QWidget* parent = nullptr);

    // Reads the record (or proposes a code for a new one). Throws on database failures.
    virtual void load(std::optional<int> key);
    // The record's key; none for a new record.
    std::optional<int> key() const { return key_; }
    bool saved() const { return saved_; }

protected:
    struct RecordSetup {
        const CodedBook* book = nullptr;
        IntegerField* codeField = nullptr; // where the code is shown and, for a new record, typed
        QString emptyCodeMessage;          // shown when a new record is saved without a code
    };
    // Also gives Save and Cancel their handlers.
    void setupRecord(const RecordSetup& setup);

    // The fields windows fill in.
    virtual void showProposedCode(int code) = 0;
    // The record's fields by lower-case name.
    virtual void showRecord(const QVariantMap& fields) = 0;
    // The values of the record's fields other than the code, by lower-case name; throws KovError with a
    // message for the user to refuse the save.
    virtual QVariantMap values() const = 0;

    QSqlDatabase connection() const;
    QToolBar* toolBar() const { return toolBar_; }

    virtual void acSaveExecute();
    virtual void acCancelExecute();

private:
    // Has the engine write the record; false, with the refusal shown, when it was not written.
    bool save();
    // The fields as shown (the code field's text and values()), to tell an edit from what was read.
    QVariantMap shownFields() const;

    // The code a new record is saved under, as typed; throws KovError when the field is empty.
    int typedCode() const;

    RecordSetup setup_;
    QToolBar* toolBar_;
    std::optional<int> key_;
    QVariantMap loadedFields_;
    bool saved_ = false;
    bool noFreeCode_ = false; // the greatest code is the largest number: nothing to propose
};
