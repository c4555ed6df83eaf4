#include "windows/refbooks/Uspr01s.h"

#include "windows/forms/Launchers.h"
#include "windows/refbooks/Uspr01e.h"

TfmSpr01s* fmSpr01s = nullptr;

TfmSpr01s::TfmSpr01s(QWidget* parent) : TfmAbstrSpr(parent) {
    setWindowTitle(QStringLiteral("Организации"));
    setDesignedSize(799, 425);
    ListSetup setup;
    setup.mainSql = QStringLiteral("select korg,nm from sprorg");
    setup.keyField = QStringLiteral("KORG");
    setup.deleteSql = QStringLiteral("delete from sprorg where korg=:korg");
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
    Launchers::showList(params, fmSpr01s);
}
