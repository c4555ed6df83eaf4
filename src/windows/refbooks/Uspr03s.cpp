#include "windows/refbooks/Uspr03s.h"

#include "windows/forms/Launchers.h"
#include "windows/refbooks/Uspr03e.h"

TfmSpr03s* fmSpr03s = nullptr;

TfmSpr03s::TfmSpr03s(QWidget* parent) : TfmAbstrSpr(parent) {
    setWindowTitle(QStringLiteral("Услуги"));
    setDesignedSize(799, 425);
    ListSetup setup;
    setup.mainSql = QStringLiteral("select usl,nmkl,kodkl from spruslz");
    setup.keyField = QStringLiteral("USL");
    setup.deleteSql = QStringLiteral("delete from spruslz where usl=:usl");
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
    Launchers::showList(params, fmSpr03s);
}
