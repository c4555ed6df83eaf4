#pragma once

#include "windows/forms/Uabstrspr.h"

// The list of calculation services; also a picker (Key1 = number, Text1 = name).
class TfmSpr03s : public TfmAbstrSpr {
    Q_OBJECT
public:
    explicit TfmSpr03s(QWidget* parent = nullptr);

protected:
    void fillParams(TListParams& params) const override;
};

void ShowServices(TListParams& params);
