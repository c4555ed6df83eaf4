#include "windows/forms/Uabstrspred.h"

#include "engine/core/Connections.h"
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
}

void TfmAbstrSprEd::load(int key) {
    Q_ASSERT(setup_.codeField);
    key_ = key;
    if (key == 0) {
        // The greatest code of an empty table reads as 0. When it is already the largest whole number
        // there is no "next" code: rather than propose a number that wraps round to a negative one, the
        // field stays empty and says so, and the user types a free code below it (Save explains again).
        const qint64 greatest = scalar(connection(), setup_.maxCodeSql).toLongLong();
        noFreeCode_ = greatest >= std::numeric_limits<int>::max();
        if (noFreeCode_) {
            setup_.codeField->clear();
            setup_.codeField->setPlaceholderText(QStringLiteral("введите свободный код"));
            setup_.codeField->setFocus();
        } else {
            showProposedCode(int(greatest) + 1);
        }
        return;
    }
    QSqlQuery query = prepareQuery(connection(), setup_.selectSql);
    query.bindValue(0, key);
    execQuery(query);
    if (!nextRow(query))
        throw KovError(
            QStringLiteral("Запись с кодом %1 не найдена: возможно, её удалили на другом рабочем месте")
                .arg(key));
    showRecord(query.record());
    setup_.codeField->setEnabled(false);
}

int TfmAbstrSprEd::newCode() const {
    const std::optional<int> code = setup_.codeField->number();
    if (!code) {
        if (noFreeCode_)
            throw KovError(
                QStringLiteral("Наибольший возможный код %1 уже занят: введите свободный код меньше него")
                    .arg(std::numeric_limits<int>::max()));
        throw KovError(setup_.emptyCodeMessage);
    }
    // Code 0 stands for "a new record" when a list opens the edit window, and a list offers no way to
    // reach a negative one: a record under such a code could be added but never edited.
    if (*code < 1)
        throw KovError(QStringLiteral("Код должен быть больше нуля"));
    return *code;
}

void TfmAbstrSprEd::acSaveExecute() {
    try {
        // An existing record is addressed by the key it was read with, not by what the field shows.
        QList<Binding> bindings{{setup_.codeParam, key_ == 0 ? newCode() : key_}};
        bindings += values();
        TransactionScope tx(connection());
        QSqlQuery query = prepareQuery(connection(), key_ == 0 ? setup_.insertSql : setup_.updateSql);
        for (const auto& [name, value] : bindings)
            query.bindValue(QLatin1Char(':') + QLatin1String(name), value);
        execQuery(query);
        if (key_ != 0 && query.numRowsAffected() == 0)
            throw KovError(QStringLiteral("Запись не сохранена: её удалили на другом рабочем месте"));
        tx.commit();
    } catch (const KovError& e) {
        Msg::error(e.text());
        return;
    }
    saved_ = true;
    accept();
}

void TfmAbstrSprEd::acCancelExecute() {
    reject();
}
