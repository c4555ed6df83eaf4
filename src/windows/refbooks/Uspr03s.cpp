/*
 * Sets up the list of services from the coded book, which supplies the query, the key field and
 * the removal, and ties it to the service editor. fillParams hands the number and name of the
 * current row to a caller.
 */
#include "windows/refbooks/Uspr03s.h"

#include "engine/refbooks/CodedBook.h"
#include "windows/forms/Launchers.h"
#include "windows/refbooks/Uspr03e.h"

TfmSpr03s::TfmSpr03s(QWidget* parent) : TfmAbstrSpr(parent) {
    setWindowTitle(QStringLiteral("Услуги"));
    setDesignedSize(799, 425);
    ListSetup setup;
    const CodedBook& book = CodedBook::services();
    setup.mainSql = book.listSql();
    setup.keyField = book.codeField();
    setup.remove = [this, &book](int code) { book.remove(connection(), code); };
    // The number fills %1 first and the name goes in last, so a percent sign inside a name stays
    // plain text.
    setup.deleteQuestion = [this] {
        return QStringLiteral("Удалить услугу %1 «%2»?")
            .arg(currentValue(QStringLiteral("USL")).toInt())
            .arg(currentValue(QStringLiteral("NMKL")).toString().trimmed());
    };
    setup.captions = {QStringLiteral("Номер"), QStringLiteral("Наименование"),
                      QStringLiteral("Код в классификаторе")};
    setupList(setup);
    grid()->setRelativeWidths({34, 544, 199});
    setEditor(EditService);
}

void TfmSpr03s::fillParams(TListParams& params) const {
    params.Key1 = currentValue(QStringLiteral("USL")).toInt();
    params.Text1 = currentValue(QStringLiteral("NMKL")).toString();
}

void ShowServices(TListParams& params) {
    Launchers::showList<TfmSpr03s>(params);
}
