#pragma once

#include "windows/forms/Uabstrspr.h"

// The list of organizations; also a picker (Key1 = code, Text1 = name).
class TfmSpr01s : public TfmAbstrSpr {
    Q_OBJECT
public:
    explicit TfmSpr01s(QWidget* parent = nullptr);

protected:
    void fillParams(TListParams& params) const override;
};

void ShowOrganizations(TListParams& params);
