/*
 * A list window over sprorg that shows each organization's code and name. ShowOrganizations opens
 * it, and fillParams passes the current row back as Key1 and Text1.
 */
#include "Uspr01s.h"

#include "Uspr01e.h"
#include "forms/Launchers.h"

TfmSpr01s* fmSpr01s = nullptr;

TfmSpr01s::TfmSpr01s(QWidget* parent) : TfmAbstrSpr(parent) {
    setWindowTitle(QStringLiteral("Организации"));
    setDesignedSize(799, 425);
    setupList({QStringLiteral("select korg,nm from sprorg"), QStringLiteral("KORG"),
               QStringLiteral("delete from sprorg where korg=:korg"), 0,
               {QStringLiteral("Код"), QStringLiteral("Наименование")}});
    // Relative shares in the order of the select's columns, code then name.
    grid()->setRelativeWidths({120, 657});
    setEditor(EditOrganization);
}

void TfmSpr01s::fillParams(TListParams& params) const {
    // A null or non-numeric code becomes 0.
    params.Key1 = currentValue(QStringLiteral("KORG")).toInt();
    params.Text1 = currentValue(QStringLiteral("NM")).toString();
}

void ShowOrganizations(TListParams& params) { Launchers::showList(params, fmSpr01s); }
