#include "windows/forms/Uabstrspred.h"

#include "engine/core/Connections.h"
#include "windows/service/Messages.h"

#include <QVBoxLayout>

TfmAbstrSprEd::TfmAbstrSprEd(QWidget* parent)
    : TfmAbstr(parent), toolBar_(addToolBar({CommonAction::Save, CommonAction::Cancel})) {}

QSqlDatabase TfmAbstrSprEd::connection() const { return Connections::conn(); }

void TfmAbstrSprEd::setupRecord(const RecordSetup& setup) {
    setup_ = setup;
    setHandler(CommonAction::Save, [this] { acSaveExecute(); });
    setHandler(CommonAction::Cancel, [this] { reject(); });
}

void TfmAbstrSprEd::load(int key) {
    key_ = key;
    if (key == 0) {
        // The greatest code of an empty table reads as 0.
        showProposedCode(scalar(connection(), setup_.maxCodeSql).toInt() + 1);
        return;
    }
    QSqlQuery query = prepareQuery(connection(), setup_.selectSql);
    query.bindValue(0, key);
    execQuery(query);
    if (!query.next())
        throw KovError(QStringLiteral("Запись с кодом %1 не найдена: возможно, её удалили на другом рабочем месте")
                           .arg(key));
    showRecord(query.record());
}

void TfmAbstrSprEd::acSaveExecute() {
    try {
        const QList<Binding> bindings = values();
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
