#include "windows/forms/Uabstrspred.h"

#include "engine/core/Connections.h"
#include "engine/core/KovError.h"
#include "engine/refbooks/CodedBook.h"
#include "windows/forms/Fields.h"
#include "windows/service/Messages.h"

#include <QVBoxLayout>

#include <limits>

TfmAbstrSprEd::TfmAbstrSprEd(QWidget* parent)
    : TfmAbstr(parent), toolBar_(addToolBar({CommonAction::Save, CommonAction::Cancel})) {}

QSqlDatabase TfmAbstrSprEd::connection() const {
    return Connections::conn();
}

void TfmAbstrSprEd::setupRecord(const RecordSetup& setup) {
    setup_ = setup;
    setHandler(CommonAction::Save, [this] { acSaveExecute(); });
    setHandler(CommonAction::Cancel, [this] { acCancelExecute(); });
    setUnsavedChanges([this] { return !saved_ && shownFields() != loadedFields_; },
                      [this] { return save(); });
}

QVariantMap TfmAbstrSprEd::shownFields() const {
    QVariantMap fields;
    try {
        fields = values();
    } catch (const KovError& e) {
        // A field that does not read as a value: its refusal stands for it.
        fields.insert(QStringLiteral("#refusal"), e.text());
    }
    fields.insert(QStringLiteral("#code"), setup_.codeField->text());
    return fields;
}

void TfmAbstrSprEd::load(std::optional<int> key) {
    Q_ASSERT(setup_.book && setup_.codeField);
    key_ = key;
    if (!key) {
        // With no code left to propose the field stays empty and says so; the user types a free code
        // (Save explains again).
        const std::optional<int> next = setup_.book->nextCode(connection());
        noFreeCode_ = !next;
        if (next) {
            showProposedCode(*next);
        } else {
            setup_.codeField->clear();
            setup_.codeField->setPlaceholderText(QStringLiteral("введите свободный код"));
            setup_.codeField->setFocus();
        }
    } else {
        showRecord(setup_.book->read(connection(), *key));
        setup_.codeField->setEnabled(false);
    }
    loadedFields_ = shownFields();
}

// Tests whether the field holds a number, not which one, so a typed 0 is returned as a code.
int TfmAbstrSprEd::typedCode() const {
    const std::optional<int> code = setup_.codeField->number();
    if (code)
        return *code;
    if (noFreeCode_)
        throw KovError(
            QStringLiteral("Наибольший возможный код %1 уже занят: введите свободный код меньше него")
                .arg(std::numeric_limits<int>::max()));
    throw KovError(setup_.emptyCodeMessage);
}

bool TfmAbstrSprEd::save() {
    try {
        // An existing record is addressed by the key it was read with, not by what the field shows.
        if (key_)
            setup_.book->update(connection(), *key_, values());
        else
            setup_.book->insert(connection(), typedCode(), values());
    } catch (const KovError& e) {
        Msg::error(e.text());
        return false;
    }
    saved_ = true;
    return true;
}

void TfmAbstrSprEd::acSaveExecute() {
    if (save())
        accept();
}

void TfmAbstrSprEd::acCancelExecute() {
    reject();
}
