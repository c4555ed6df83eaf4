/*
 * Sets up the list of organizations from the coded book, which supplies the query, the key field
 * and the removal, and ties it to the editor of one organization. fillParams hands the current row
 * back to a caller.
 */
#include "windows/refbooks/Uspr01s.h"

#include "engine/refbooks/CodedBook.h"
#include "windows/forms/Launchers.h"
#include "windows/refbooks/Uspr01e.h"

TfmSpr01s::TfmSpr01s(QWidget* parent) : TfmAbstrSpr(parent) {
    setWindowTitle(QStringLiteral("Организации"));
    setDesignedSize(799, 425);
    ListSetup setup;
    const CodedBook& book = CodedBook::organizations();
    setup.mainSql = book.listSql();
    setup.keyField = book.codeField();
    // The lambda refers to the book itself, not to the local name, so the book must outlive the
    // window.
    setup.remove = [this, &book](int code) { book.remove(connection(), code); };
    // The text is built when asked, from the row current then.
    setup.deleteQuestion = [this] {
        return QStringLiteral("Удалить организацию %1 «%2»?")
            .arg(currentValue(QStringLiteral("KORG")).toInt())
            .arg(currentValue(QStringLiteral("NM")).toString().trimmed());
    };
    setup.sortColumn = 0; // the list is shown by code
    setup.captions = {QStringLiteral("Код"), QStringLiteral("Наименование")};
    setupList(setup);
    grid()->setRelativeWidths({120, 657});
    setEditor(EditOrganization);
}

void TfmSpr01s::fillParams(TListParams& params) const {
    params.Key1 = currentValue(QStringLiteral("KORG")).toInt();
    params.Text1 = currentValue(QStringLiteral("NM")).toString();
}

void ShowOrganizations(TListParams& params) {
    Launchers::showList<TfmSpr01s>(params);
}
